#!/usr/bin/env bash
# The score server's boards under load: a board of a million players' runs, seeded straight into the
# database, then wrk against GET /v1/boards on 127.0.0.1 (bounded: DURATION seconds, CONNECTIONS at once).
#   bench/server-boards.sh BUILD_DIR sqlite|postgres [DURATION] [CONNECTIONS]
set -euo pipefail
build=$(cd "$1" && pwd); kind=$2; duration=${3:-10}; connections=${4:-32}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/th-bench-XXXXXX)
chmod 755 "$work"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  if [ "$kind" = postgres ]; then $as_pg "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
as_pg=""
if [ "$kind" = postgres ]; then
  pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort | tail -1)
  [ "$(id -u)" -eq 0 ] && as_pg="runuser -u postgres --" && chown postgres "$work"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  $as_pg "$pgbin/initdb" -D "$work/pg" -A trust -U postgres --no-sync >/dev/null
  $as_pg "$pgbin/pg_ctl" -D "$work/pg" -o "-k $work -p $port -c listen_addresses='' -c max_connections=200" -w \
    -l "$work/pg.log" start >/dev/null
  db="postgresql://postgres@/postgres?host=$work&port=$port"
else
  db="$work/runs.db"
fi

start_server() {
  "$build/tilt-highway-server" --db "$db" --listen 127.0.0.1:0 --workers 0 --work-dir "$work" "$@" \
    >"$work/out" 2>/dev/null &
  server_pid=$!
  for _ in $(seq 100); do grep -q listening "$work/out" 2>/dev/null && break; sleep 0.1; done
  server_port=$(sed -n 's/^listening 127.0.0.1://p' "$work/out")
}
# The first start makes the schema; the seed then fills it.
start_server
kill "$server_pid"; wait "$server_pid" || true; server_pid=""
echo "seeding a million runs ($kind)…"
seed_start=$(date +%s)
python3 "$here/seed_board.py" "$kind" "$db"
echo "seeded in $(( $(date +%s) - seed_start )) s"
start_server
player=$(python3 -c 'print("%032x" % 500000)')
for query in "/v1/boards/1?limit=10" "/v1/boards/1?limit=10&around=$player"; do
  echo "== GET $query: ${duration} s, $connections connections, 4 threads"
  curl -sf "http://127.0.0.1:$server_port$query" | head -c 300; echo
  wrk -t4 -c"$connections" -d"${duration}s" --latency "http://127.0.0.1:$server_port$query" | \
    grep -E "Requests/sec|Latency|99%|50%|Non-2xx|Socket errors"
done
