#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (Release) into build-bench/ (or
# $HRM_BENCH_DIR) and runs hrm-bench, with a throwaway PostgreSQL server for the server figures.
# Arguments go to hrm-bench (e.g. --benchmark_filter='Pg|Psql').
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" || exit 1
build=${HRM_BENCH_DIR:-$top/build-bench}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHRM_BUILD_BENCH=ON >/dev/null || exit 1
cmake --build "$build" --parallel "$(nproc)" --target hrm-bench || exit 1
. "$top/scripts/pg-server.sh"
trap pg_stop EXIT
pg_start || exit 1
HRM_PG_HOST=127.0.0.1 HRM_PG_PORT=$PGPORT HRM_PG_USER=postgres "$build/bench/hrm-bench" "$@"
