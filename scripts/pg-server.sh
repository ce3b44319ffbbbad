# Sourced by test.sh and bench.sh: a throwaway PostgreSQL server on 127.0.0.1 and a free port,
# in a temporary directory. pg_start sets PGPORT (and PGBIN, PGDATA); pg_stop stops it and
# removes the directory. As root the server runs as the postgres user (initdb refuses root).
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
pg_work=""
runpg() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
pg_start() {
  pg_work=$(mktemp -d /tmp/hrm-pg.XXXXXX)
  PGDATA=$pg_work/data; local sock=$pg_work/sock
  PGPORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  if [ "$(id -u)" -eq 0 ]; then
    install -d -o postgres -g postgres -m 700 "$PGDATA"
    install -d -o postgres -g postgres -m 755 "$sock"
    chmod 755 "$pg_work"
  else
    mkdir -p "$PGDATA" "$sock"; chmod 700 "$PGDATA"
  fi
  runpg "$PGBIN/initdb" -D "$PGDATA" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >/dev/null || return 1
  runpg "$PGBIN/pg_ctl" -D "$PGDATA" -l "$PGDATA/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $PGPORT -k $sock -c fsync=off -c max_connections=200" start >/dev/null
}
pg_stop() {
  [ -n "$pg_work" ] || return 0
  runpg "$PGBIN/pg_ctl" -D "$PGDATA" -m fast -w stop >/dev/null 2>&1
  rm -rf "$pg_work"
  pg_work=""
}
