#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite twice: on SQLite, and on a
# throwaway PostgreSQL 15 server started on 127.0.0.1 and stopped again afterwards.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" || exit 1
"$top/scripts/build.sh" || exit 1
build=${HRM_BUILD_DIR:-$top/build}
jobs=$(nproc)

status=0
echo "=== 测试: SQLite ==="
(cd "$build" && HRM_TEST_ENGINE=sqlite ctest --output-on-failure -j "$jobs") || status=1

echo "=== 测试: PostgreSQL ==="
. "$top/scripts/pg-server.sh"
trap pg_stop EXIT
pg_start || exit 1
(cd "$build" && HRM_TEST_ENGINE=psql HRM_PG_HOST=127.0.0.1 HRM_PG_PORT=$PGPORT HRM_PG_USER=postgres \
  ctest --output-on-failure -j "$jobs") || status=1
exit $status
