#!/usr/bin/env bash
# Makes the desktop icon at the usual hicolor sizes from the program's window icon
# (resources/icons/{16,32}/employees.png). Run by hand when that icon changes; the PNGs are
# kept in packaging/icons/<size>/hrm.png. Needs ImageMagick.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/../resources/icons"
if [[ -x /usr/bin/convert ]]; then CONVERT=/usr/bin/convert; else CONVERT=convert; fi
for size in 16 22 24 32 48 64 128; do
    mkdir -p "$here/icons/${size}x${size}"
    from="$src/32/employees.png"
    [[ $size -le 16 ]] && from="$src/16/employees.png"
    "$CONVERT" "$from" -filter Lanczos -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "$here/icons/${size}x${size}/hrm.png"
done
