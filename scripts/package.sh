#!/usr/bin/env bash
# Builds the program (without the tests) and its Debian package: build/hrm_<version>_<arch>.deb
# (or $HRM_BUILD_DIR). Install it with: sudo apt install ./build/hrm_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${HRM_BUILD_DIR:-$top/build}
"$top/scripts/install-deps.sh" >/dev/null
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target hrm hrm_manpage
(cd "$build" && cpack -G DEB --config CPackConfig.cmake)
ls "$build"/hrm_*.deb
