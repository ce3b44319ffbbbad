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
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
work=$(mktemp -d /tmp/hrm-pg.XXXXXX)
PGDATA=$work/data; PGSOCK=$work/sock
PGPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
runpg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
stop_pg() {
  runpg "$PGBIN/pg_ctl" -D "$PGDATA" -m fast -w stop >/dev/null 2>&1
  rm -rf "$work"
}
trap stop_pg EXIT
if [ "$(id -u)" -eq 0 ]; then
  install -d -o postgres -g postgres -m 700 "$PGDATA"
  install -d -o postgres -g postgres -m 755 "$PGSOCK"
  chmod 755 "$work"
else
  mkdir -p "$PGDATA" "$PGSOCK"; chmod 700 "$PGDATA"
fi
runpg "$PGBIN/initdb" -D "$PGDATA" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null || exit 1
runpg "$PGBIN/pg_ctl" -D "$PGDATA" -l "$PGDATA/server.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $PGPORT -k $PGSOCK -c fsync=off -c max_connections=200" start >/dev/null || exit 1
(cd "$build" && HRM_TEST_ENGINE=psql HRM_PG_HOST=127.0.0.1 HRM_PG_PORT=$PGPORT HRM_PG_USER=postgres \
  ctest --output-on-failure -j "$jobs") || status=1
exit $status
