#!/usr/bin/env bash
# The sync HTTP service on loopback: GET /ping under wrk beside nginx answering the same body,
# POST /sync latency with a full-size vault, and the JSON work of a sync. Prints a markdown table;
# asserts nothing. LOCKWELL_BENCH_BUILD picks the build folder (default: the test preset's).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env.sh
build=${LOCKWELL_BENCH_BUILD:-build/test}
[ -f "$build/CMakeCache.txt" ] || cmake --preset test >/dev/null
cmake --build "$build" --target sync_bench_server json_bench >/dev/null

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
missing=()
command -v wrk >/dev/null || missing+=(wrk)
[ -x /usr/sbin/nginx ] || missing+=(nginx-light)
if [ ${#missing[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

tmp=$(mktemp -d)
chmod 755 "$tmp"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Ours: it picks a free port and writes it down once it listens.
"$build/bench/sync_bench_server" "$tmp/port" "$tmp/body.json" >/dev/null </dev/null &
pids+=($!)
for _ in $(seq 300); do grep -q . "$tmp/port" 2>/dev/null && break; sleep 0.1; done
ours=$(cat "$tmp/port")

# nginx with its own prefix and configuration, in the foreground of a background job.
ping_body='{"device":"Desktop","status":"Lockwell Desktop is ready!"}'
mkdir -p "$tmp/nginx/logs"
nginx_port=
for _ in 1 2 3 4 5; do
  candidate=$((20000 + RANDOM % 20000))
  port_open "$candidate" && continue
  cat >"$tmp/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $tmp/nginx/nginx.pid;
error_log $tmp/nginx/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $tmp/nginx/body;
  proxy_temp_path $tmp/nginx/proxy;
  fastcgi_temp_path $tmp/nginx/fastcgi;
  uwsgi_temp_path $tmp/nginx/uwsgi;
  scgi_temp_path $tmp/nginx/scgi;
  server {
    listen 127.0.0.1:$candidate;
    location = /ping {
      default_type application/json;
      return 200 '$ping_body';
    }
  }
}
CONF
  /usr/sbin/nginx -p "$tmp/nginx" -c "$tmp/nginx/nginx.conf" -g 'daemon off;' 2>>"$tmp/nginx/logs/start.log" &
  pid=$!
  for _ in $(seq 50); do port_open "$candidate" && break; sleep 0.1; done
  if port_open "$candidate"; then
    pids+=("$pid")
    nginx_port=$candidate
    break
  fi
  kill "$pid" 2>/dev/null || true
done
[ -n "$nginx_port" ] || { cat "$tmp/nginx/logs/"*.log >&2; echo "nginx did not start" >&2; exit 1; }

requests_per_second() { awk '/^Requests\/sec:/ { print $2 }'; }
# A percentile line of wrk --latency ("     99%   12.34ms") in milliseconds.
latency_ms() {
  awk -v p="$1%" '$1 == p {
    v = $2; unit = v; sub(/^[0-9.]+/, "", unit); sub(/[a-z]+$/, "", v)
    if (unit == "us") v /= 1000; else if (unit == "s") v *= 1000; else if (unit == "m") v *= 60000
    printf "%.2f", v
  }'
}

ours_rps=$(wrk -t2 -c64 -d10s "http://127.0.0.1:$ours/ping" | requests_per_second)
nginx_rps=$(wrk -t2 -c64 -d10s "http://127.0.0.1:$nginx_port/ping" | requests_per_second)
ratio=$(awk -v a="$ours_rps" -v b="$nginx_rps" 'BEGIN { printf "%.2f", a / b }')

cat >"$tmp/post.lua" <<'LUA'
local file = assert(io.open(os.getenv("SYNC_BENCH_BODY"), "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/json"
LUA
post=$(SYNC_BENCH_BODY="$tmp/body.json" wrk -t1 -c1 -d10s --latency -s "$tmp/post.lua" "http://127.0.0.1:$ours/sync")
p50=$(latency_ms 50 <<<"$post")
p99=$(latency_ms 99 <<<"$post")
refused=$(awk '/Non-2xx/ { print $NF }' <<<"$post")
body_bytes=$(stat -c %s "$tmp/body.json")

json=$("$build/bench/json_bench" --benchmark_format=csv 2>/dev/null)
mb_per_s() { awk -F, -v name="\"$1\"" '$1 == name { printf "%.0f", $6 / 1e6 }' <<<"$json"; }

cat <<TABLE
| measure | result | target |
|---|---|---|
| GET /ping, wrk 2 threads 64 connections 10 s: ours | $(printf '%.0f' "$ours_rps") req/s | |
| GET /ping, same load: nginx \`return 200\` | $(printf '%.0f' "$nginx_rps") req/s | |
| GET /ping: ours / nginx | $ratio | ≥ 0.5 |
| POST /sync, $body_bytes-byte body and as large a seeded vault: p50 | $p50 ms | ≤ 20 ms |
| POST /sync, same: p99 | $p99 ms | |
| JSON parse of the sync body | $(mb_per_s JsonParse) MB/s | |
| sorted serialisation of the vault | $(mb_per_s SortedSerialise) MB/s | |
| sync request without sockets, vault reply already rendered (parse, emit, reply) | $(mb_per_s SyncRequest) MB/s of body | |
TABLE
[ -z "$refused" ] || echo "note: $refused POST /sync requests were refused"
