#!/usr/bin/env bash
# grumb-server against nginx on this machine, in one run: requests a second and the slowest request
# for the published version text at 64, 512 and 4096 kept-alive connections, then new TLS connections
# a second (a full handshake and one request each). Both serve with one worker per core and send the
# same reply (nginx is given grumb-server's headers); wrk (Debian's, scripts/setup.sh --bench) loads
# them over 127.0.0.1 from the same machine, the two servers in turn ROUNDS times a row, so that the
# load of other work on a shared machine falls on both alike. Prints a Markdown table of the medians.
# Usage: bench/server_bench.sh [SERVER_BINARY] [SECONDS] [ROUNDS]
#        (default build/ci/grumb-server, 10 s a turn, 3 rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
server="${1:-build/ci/grumb-server}"
seconds="${2:-10}"
rounds="${3:-3}"
cores=$(nproc)
loaders=$((cores < 8 ? cores : 8))
[ -x "$server" ] || { echo "server bench: build $server first" >&2; exit 1; }
command -v wrk >/dev/null && command -v nginx >/dev/null || scripts/setup.sh --bench

work=$(mktemp -d -t grumb-server-bench.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ulimit -n "$(ulimit -Hn)"
chmod 755 "$work"

# The tests' self-signed certificate (an ECDSA P-256 key) for both servers.
sed -n '/localhostCertificate = R"(/,/)"/p' tests/server/test_certificate.h | sed '1s/.*R"(//; $d' >"$work/cert.pem"
sed -n '/localhostPrivateKey = R"(/,/)"/p' tests/server/test_certificate.h | sed '1s/.*R"(//; $d' >"$work/key.pem"

# Every connection comes from 127.0.0.1 here, as from a load balancer: no limit per address (a server
# from before that option has none).
per_address=()
"$server" --help | grep -q -- --max-per-address && per_address=(--max-per-address 0)

# Starts grumb-server with the given options and sets the variable NAME to its port (not in a
# subshell, so that its process is stopped at the end with the others).
start_grumb() {
    local name=$1
    shift
    "$server" --port 0 --version 1.0.0 "${per_address[@]}" "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
    local port
    for _ in $(seq 100); do
        port=$(sed -n 's|.*listening on https\?://127.0.0.1:\([0-9]*\).*|\1|p' "$work/$name.log" 2>/dev/null)
        if [ -n "$port" ]; then
            printf -v "$name" '%s' "$port"
            return
        fi
        sleep 0.1
    done
    echo "server bench: grumb-server did not start" >&2
    exit 1
}
start_grumb grumb_http
start_grumb grumb_https --cert "$work/cert.pem" --key "$work/key.pem"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
nginx_http=$(free_port)
nginx_https=$(free_port)
cat >"$work/nginx.conf" <<CONF
$([ "$(id -u)" -eq 0 ] && echo "user root;")
worker_processes $cores;
worker_rlimit_nofile 20000;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.error.log warn;
events { worker_connections 8192; }
http {
    access_log off;
    client_body_temp_path $work/body; proxy_temp_path $work/proxy; fastcgi_temp_path $work/fastcgi;
    uwsgi_temp_path $work/uwsgi; scgi_temp_path $work/scgi;
    keepalive_requests 1000000;
    server {
        listen 127.0.0.1:$nginx_http;
        listen 127.0.0.1:$nginx_https ssl;
        ssl_certificate $work/cert.pem;
        ssl_certificate_key $work/key.pem;
        ssl_session_cache off;
        ssl_session_tickets off;
        # grumb-server's reply: its body and headers (nginx adds Server and Connection on its own).
        location = /Pondelix/VersionGP.txt {
            default_type "text/plain; charset=utf-8";
            add_header Cache-Control no-store;
            add_header Access-Control-Allow-Origin *;
            add_header Access-Control-Expose-Headers Date;
            return 200 "1.0.0";
        }
    }
}
CONF
nginx -p "$work" -c "$work/nginx.conf" &
pids+=($!)
sleep 1

# "REQUESTS_PER_SECOND MAX_LATENCY_MS ERRORS" of one wrk run.
load() {
    local url=$1 connections=$2
    shift 2
    wrk -t "$loaders" -c "$connections" -d "${seconds}s" "$@" "$url" >"$work/wrk.out" 2>&1 || true
    local rate max errors
    rate=$(awk '/Requests\/sec/ {printf "%.0f", $2}' "$work/wrk.out")
    # The slowest request in milliseconds, whatever unit wrk chose.
    max=$(awk '$1 == "Latency" {v = $4; m = 1; if (v ~ /us$/) m = 0.001; else if (v ~ /ms$/) m = 1;
                                else if (v ~ /s$/) m = 1000; sub(/[a-z]+$/, "", v); printf "%.0f", v * m}' "$work/wrk.out")
    errors=$(awk '/Socket errors|Non-2xx/ {sub(/^ +/, ""); gsub(/ /, "_"); printf "%s;", $0}' "$work/wrk.out")
    echo "${rate:-0} ${max:-0} ${errors:--}"
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }

# One row: both servers ROUNDS times in turn; prints "| NAME | nginx | grumb-server | ratio |".
row() {
    local name=$1 nginx_url=$2 grumb_url=$3 connections=$4
    shift 4
    local n_rates="" g_rates="" n_max=0 g_max=0 errors=""
    for _ in $(seq "$rounds"); do
        read -r rate max err < <(load "$nginx_url" "$connections" "$@")
        n_rates+="$rate"$'\n'
        n_max=$((max > n_max ? max : n_max))
        read -r rate max err2 < <(load "$grumb_url" "$connections" "$@")
        g_rates+="$rate"$'\n'
        g_max=$((max > g_max ? max : g_max))
        [ "$err$err2" = "--" ] || errors+=" nginx ${err} grumb-server ${err2}"
    done
    local n g
    n=$(printf '%s' "$n_rates" | median)
    g=$(printf '%s' "$g_rates" | median)
    echo "| $name | $n, ${n_max} ms | $g, ${g_max} ms | $((100 * g / (n > 0 ? n : 1))) % (each: $(echo $g_rates | tr ' ' '/') against $(echo $n_rates | tr ' ' '/'))${errors:+; errors:$errors} |"
}

echo "| Load ($cores cores, wrk -t $loaders, $rounds × ${seconds} s each in turn) | nginx req/s (median), slowest | grumb-server req/s (median), slowest | grumb-server / nginx |"
echo "|---|---|---|---|"
path=/Pondelix/VersionGP.txt
for connections in 64 512 4096; do
    row "$connections kept-alive connections" "http://127.0.0.1:$nginx_http$path" "http://127.0.0.1:$grumb_http$path" \
        "$connections"
done
row "TLS: a new connection for each request, 64 at a time" "https://127.0.0.1:$nginx_https$path" \
    "https://127.0.0.1:$grumb_https$path" 64 -H "Connection: close"
