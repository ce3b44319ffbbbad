#!/usr/bin/env bash
# Installs what is missing, builds, creates the database with demonstration data when there is
# none yet, and starts the program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${HRM_BUILD_DIR:-$top/build}
if [ ! -f "$build/Employees.mdb" ]; then
  "$build/hrm" --create-database "$build" --demo
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "没有图形显示，在虚拟显示 (Xvfb) 上启动程序" >&2
  exec xvfb-run -a -s "-screen 0 1366x768x24" "$build/hrm"
fi
exec "$build/hrm"
