#!/usr/bin/env bash
# Regenerates the program's pictures under resources/:
#   icons/32/<name>.png and icons/16/<name>.png   (taken from the Tango and Oxygen icon themes)
#   pictures/splash.jpg (470x294) and pictures/about.png (120x120)
#   LICENSES/ (copyright files of the icon themes used)
#   resources.qrc (lists all of the above pictures)
#
# Run by hand when a picture has to change; the build never runs it, the
# generated files are kept in the source tree.
#
# Needs (Debian): tango-icon-theme oxygen-icon-theme imagemagick librsvg2-bin fonts-noto-cjk
#   apt-get install -y tango-icon-theme oxygen-icon-theme imagemagick librsvg2-bin fonts-noto-cjk
#
# Usage: resources/make_pictures.sh [--icons-only | --pictures-only]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"

TANGO=/usr/share/icons/Tango
OXYGEN=/usr/share/icons/oxygen/base
# Prefer the real ImageMagick binary over any wrapper earlier in PATH.
if [[ -x /usr/bin/convert ]]; then CONVERT=/usr/bin/convert; else CONVERT=convert; fi
# Do not let PNG writes embed time stamps: regenerating must not change unchanged pictures.
PNGOPT=(-strip -define png:exclude-chunks=date,time)

FONT_SANS="Noto-Sans-CJK-SC"
FONT_SANS_BOLD="Noto-Sans-CJK-SC-Bold"
FONT_SERIF_BOLD="Noto-Serif-CJK-SC-Bold"

die() { echo "make_pictures.sh: $*" >&2; exit 1; }

check_tools() {
    [[ -d $TANGO ]] || die "tango-icon-theme is not installed"
    [[ -d $OXYGEN ]] || die "oxygen-icon-theme is not installed"
    command -v rsvg-convert >/dev/null || die "rsvg-convert (librsvg2-bin) is not installed"
    local out
    out=$("$CONVERT" -version 2>/dev/null) || true
    [[ $out == *ImageMagick* ]] || die "ImageMagick convert is not installed"
    out=$("$CONVERT" -list font)
    grep -q "Font: $FONT_SANS_BOLD\$" <<<"$out" || die "font $FONT_SANS_BOLD (fonts-noto-cjk) is not installed"
}

# Logical name -> source picture.  "t:" = Tango, "o:" = Oxygen.
# "base+overlay" puts a small copy of the overlay in the lower right corner.
ICONS=(
    # main window commands
    "company        o:view-bank"
    "password       o:dialog-password"
    "permissions    t:system-users"
    "server         t:network-server"
    "cleanup        t:edit-clear"
    "backup         o:document-save-all"
    "idcard         o:edit-find-user"
    "department     o:resource-group"
    "codes          o:view-form-table"
    "awardcodes     o:rating"
    "leavecodes     t:x-office-calendar"
    "trainingcodes  o:applications-education-university"
    "assesscodes    o:view-pim-tasks"
    "payitems       o:view-currency-list"
    "employees      o:x-office-address-book"
    "employeelist   o:view-pim-contacts"
    "awards         o:view-certificate"
    "leave          o:view-calendar-holiday"
    "training       o:applications-education"
    "assessments    o:view-task"
    "transfers      o:system-switch-user"
    "contracts      o:document-edit-sign"
    "paysheet       o:view-bank-account"
    "assessstats    o:office-chart-bar"
    "contractstats  o:office-chart-pie"
    # main tool bar
    "navbar         o:view-sidetree"
    "login          o:object-unlocked"
    "printsetup     t:printer+t:preferences-system"
    "query          t:system-search"
    "print          t:document-print"
    "export         t:x-office-spreadsheet+o:go-next"
    "exit           t:system-log-out"
    # window and auxiliary menus
    "cascade        o:window-duplicate"
    "tilehorizontal o:view-split-top-bottom"
    "tilevertical   o:view-split-left-right"
    "nextwindow     o:window-next"
    "closewindow    o:window-close"
    "closeall       o:window-duplicate+o:edit-delete"
    "calculator     t:accessories-calculator"
    "notepad        t:accessories-text-editor"
    "help           t:help-browser"
    "about          o:help-about"
    "website        t:internet-web-browser"
    # list window tool bars
    "add            o:list-add"
    "edit           o:document-edit"
    "delete         o:edit-delete"
    "save           t:document-save"
    "cancel         o:dialog-cancel"
    "first          t:go-first"
    "prior          t:go-previous"
    "next           t:go-next"
    "last           t:go-last"
    "refresh        t:view-refresh"
    "columns        o:view-file-columns"
    "close          o:dialog-close"
    "find           t:edit-find"
)
# Tree nodes of the department tree: 16x16 only.
TREE_ICONS=(
    "tree-closed    t:folder"
    "tree-open      t:folder-open"
    "tree-leaf      t:text-x-generic"
)

# find_png THEME NAME SIZE -> path of the theme's own PNG at exactly that size, or nothing
find_png() {
    local theme=$1 name=$2 size=$3 root
    case $theme in
        t) root=$TANGO/${size}x${size} ;;
        o) root=$OXYGEN/${size}x${size} ;;
        *) die "unknown theme $theme" ;;
    esac
    [[ -d $root ]] || return 0
    find -L "$root" -name "$name.png" -print -quit
}

# render THEME NAME SIZE OUT -> writes the picture at SIZE x SIZE to OUT
render() {
    local theme=$1 name=$2 size=$3 out=$4 src s svg
    src=$(find_png "$theme" "$name" "$size")
    if [[ -n $src ]]; then
        cp "$src" "$out"
        return
    fi
    # No drawn picture at this size: prefer the theme's vector picture, else scale
    # down the nearest larger drawn one.
    if [[ $theme == t ]]; then
        svg=$(find -L "$TANGO/scalable" -name "$name.svg" -print -quit)
        if [[ -n $svg ]]; then
            rsvg-convert -w "$size" -h "$size" "$svg" -o "$out"
            return
        fi
    fi
    # Exact multiples first: they scale down cleanly.
    for s in $((size*2)) $((size*3)) $((size*4)) 22 32 48 64 128 256; do
        (( s > size )) || continue
        src=$(find_png "$theme" "$name" "$s")
        if [[ -n $src ]]; then
            "$CONVERT" "$src" -filter Lanczos -resize "${size}x${size}" "${PNGOPT[@]}" "PNG32:$out"
            return
        fi
    done
    die "no picture $theme:$name at size $size"
}

# make_icon RECIPE SIZE OUT -> one icon, composed when RECIPE is base+overlay
make_icon() {
    local recipe=$1 size=$2 out=$3 base overlay osize tmp
    base=${recipe%%+*}
    if [[ $recipe == *+* ]]; then
        overlay=${recipe#*+}
        tmp=$(mktemp -d)
        render "${base%%:*}" "${base#*:}" "$size" "$tmp/base.png"
        # The badge is scaled down from the overlay picture of the same size.
        render "${overlay%%:*}" "${overlay#*:}" "$size" "$tmp/overlay.png"
        if (( size >= 32 )); then osize=18; else osize=11; fi
        "$CONVERT" "$tmp/base.png" \
            \( "$tmp/overlay.png" -filter Lanczos -resize "${osize}x${osize}" \) \
            -gravity SouthEast -geometry +0+0 -composite "${PNGOPT[@]}" "PNG32:$out"
        rm -rf "$tmp"
    else
        render "${base%%:*}" "${base#*:}" "$size" "$out"
    fi
}

make_icons() {
    local entry name recipe
    rm -rf icons
    mkdir -p icons/16 icons/32
    for entry in "${ICONS[@]}"; do
        read -r name recipe <<<"$entry"
        make_icon "$recipe" 32 "icons/32/$name.png"
        make_icon "$recipe" 16 "icons/16/$name.png"
    done
    for entry in "${TREE_ICONS[@]}"; do
        read -r name recipe <<<"$entry"
        make_icon "$recipe" 16 "icons/16/$name.png"
    done

    mkdir -p LICENSES
    cp /usr/share/doc/tango-icon-theme/copyright LICENSES/tango-icon-theme.copyright
    cp /usr/share/doc/oxygen-icon-theme/copyright LICENSES/oxygen-icon-theme.copyright
    local tv ov
    tv=$(dpkg-query -W -f='${Version}' tango-icon-theme 2>/dev/null || echo unknown)
    ov=$(dpkg-query -W -f='${Version}' oxygen-icon-theme 2>/dev/null || echo unknown)
    echo "icons/16 and icons/32 come from Debian's tango-icon-theme $tv (public domain, see tango-icon-theme.copyright) and oxygen-icon-theme $ov (LGPL-3+, see oxygen-icon-theme.copyright), each icon's source theme and name being listed in ../make_pictures.sh; pictures/splash.jpg and pictures/about.png are drawn by make_pictures.sh and include some of these icons." > LICENSES/README.md
}

# --- pictures -------------------------------------------------------------

# logo SIZE OUT: rounded blue square with the brand characters, used by
# the about window and on the start-up picture
make_logo() {
    local size=$1 out=$2 r
    local tmp; tmp=$(mktemp -d)
    r=$(( size * 22 / 120 ))
    "$CONVERT" -size "${size}x${size}" -define gradient:angle=135 gradient:'#1e88e5-#0d3c8c' "$tmp/grad.png"
    "$CONVERT" -size "${size}x${size}" xc:none -fill white \
        -draw "roundrectangle 0,0 $((size-1)),$((size-1)) $r,$r" "$tmp/mask.png"
    # soft highlight across the upper half
    "$CONVERT" -size "${size}x${size}" xc:none -fill 'rgba(255,255,255,0.13)' \
        -draw "ellipse $((size/2)),0 $((size*9/10)),$((size*11/20)) 0,360" "$tmp/shine.png"
    "$CONVERT" "$tmp/grad.png" "$tmp/shine.png" -composite \
        "$tmp/mask.png" -compose CopyOpacity -composite "$tmp/base.png"
    "$CONVERT" "$tmp/base.png" \
        -gravity center -font "$FONT_SERIF_BOLD" -fill white \
        -pointsize $(( size * 46 / 120 )) -annotate +0-$(( size * 9 / 120 )) "启衡" \
        -font "$FONT_SANS_BOLD" -fill '#bfe0ff' \
        -pointsize $(( size * 17 / 120 )) -annotate +0+$(( size * 34 / 120 )) "H R M" \
        "${PNGOPT[@]}" "PNG32:$out"
    rm -rf "$tmp"
}

make_about() {
    mkdir -p pictures
    make_logo 120 pictures/about.png
}

# icon tile for the start-up picture: a 48x48 icon on a translucent rounded card
make_tile() {
    local recipe=$1 out=$2 theme name src
    theme=${recipe%%:*}; name=${recipe#*:}
    local tmp; tmp=$(mktemp -d)
    src=$(find_png "$theme" "$name" 48)
    if [[ -n $src ]]; then
        cp "$src" "$tmp/icon.png"
    elif [[ $theme == t ]] && svg=$(find -L "$TANGO/scalable" -name "$name.svg" -print -quit) && [[ -n $svg ]]; then
        rsvg-convert -w 48 -h 48 "$svg" -o "$tmp/icon.png"
    else
        die "no 48x48 picture $recipe"
    fi
    "$CONVERT" -size 60x60 xc:none -fill 'rgba(255,255,255,0.20)' -stroke 'rgba(255,255,255,0.45)' \
        -strokewidth 1 -draw "roundrectangle 0.5,0.5 59.5,59.5 10,10" \
        "$tmp/icon.png" -gravity center -composite "PNG32:$out"
    rm -rf "$tmp"
}

make_splash() {
    local W=470 H=294
    local tmp; tmp=$(mktemp -d)
    mkdir -p pictures

    # background: diagonal blue gradient with a few soft circles
    "$CONVERT" -size ${W}x${H} -define gradient:angle=120 gradient:'#0b3d91-#2f8fe0' "$tmp/bg.png"
    "$CONVERT" -size ${W}x${H} xc:none \
        -fill 'rgba(255,255,255,0.07)' -draw "circle 420,40 420,190" \
        -fill 'rgba(255,255,255,0.05)' -draw "circle 470,250 470,380" \
        -fill 'rgba(255,255,255,0.06)' -draw "circle 30,300 30,380" \
        -fill 'rgba(255,255,255,0.04)' -draw "circle 250,-60 250,40" \
        "$tmp/deco.png"
    # bottom band where the start-up message sits
    "$CONVERT" -size ${W}x${H} xc:none -fill 'rgba(3,22,60,0.45)' \
        -draw "rectangle 0,$((H-40)) $W,$H" \
        -fill 'rgba(255,255,255,0.35)' -draw "rectangle 0,$((H-40)) $W,$((H-40))" \
        "$tmp/band.png"

    make_logo 72 "$tmp/logo.png"
    "$CONVERT" "$tmp/logo.png" \( +clone -background '#021030' -shadow 55x4+0+3 \) +swap \
        -background none -layers merge +repage "$tmp/logo_shadow.png"
    local i=0 recipe
    for recipe in o:x-office-address-book o:document-edit-sign o:view-bank-account o:office-chart-bar o:applications-education; do
        make_tile "$recipe" "$tmp/tile$i.png"
        i=$((i+1))
    done

    "$CONVERT" "$tmp/bg.png" "$tmp/deco.png" -composite "$tmp/band.png" -composite \
        "$tmp/logo_shadow.png" -geometry +20+26 -composite \
        -font "$FONT_SANS_BOLD" -fill 'rgba(0,0,0,0.35)' -pointsize 25 -annotate +115+69 "启衡人力资源管理软件(HRM)" \
        -fill white -annotate +114+67 "启衡人力资源管理软件(HRM)" \
        -font "$FONT_SANS" -fill '#d6e9ff' -pointsize 14 -annotate +115+96 "人事档案 · 合同 · 工资 · 考核" \
        -fill 'rgba(255,255,255,0.55)' -draw "rectangle 115,112 440,112" \
        -font "$FONT_SANS_BOLD" -fill '#ffffff' -pointsize 13 -gravity NorthEast -annotate +30+122 "v2.12" \
        -gravity NorthWest \
        "$tmp/tile0.png" -geometry +64+162 -composite \
        "$tmp/tile1.png" -geometry +136+162 -composite \
        "$tmp/tile2.png" -geometry +208+162 -composite \
        "$tmp/tile3.png" -geometry +280+162 -composite \
        "$tmp/tile4.png" -geometry +352+162 -composite \
        -font "$FONT_SANS" -fill white -pointsize 13 -annotate +28+$((H-28)) "正在启动……" \
        -fill 'rgba(255,255,255,0.25)' -draw "roundrectangle 300,$((H-23)) 440,$((H-17)) 3,3" \
        -fill 'rgba(255,255,255,0.85)' -draw "roundrectangle 300,$((H-23)) 360,$((H-17)) 3,3" \
        -strip -quality 92 -sampling-factor 4:4:4 "$tmp/splash.jpg"
    mv "$tmp/splash.jpg" pictures/splash.jpg
    rm -rf "$tmp"
}

# The resource file lists every picture; code refers to them as ":/icons/32/<name>.png".
make_qrc() {
    local f
    {
        echo '<!DOCTYPE RCC>'
        echo '<RCC version="1.0">'
        echo '    <qresource prefix="/">'
        for f in $(LC_ALL=C ls icons/32/*.png icons/16/*.png pictures/*); do
            echo "        <file>$f</file>"
        done
        echo '    </qresource>'
        echo '</RCC>'
    } > resources.qrc
}

check_tools
case ${1:-} in
    --icons-only) make_icons ;;
    --pictures-only) make_about; make_splash ;;
    "") make_icons; make_about; make_splash ;;
    *) die "unknown option $1" ;;
esac
make_qrc
echo "make_pictures.sh: done"
