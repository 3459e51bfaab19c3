#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster for the tests.
#   usage: start-postgres.sh [FOLDER]      (default: $TMPDIR/kelvandar-pg)
# The folder holds the data, the socket, the server log and the file "env"
# that stop-postgres.sh reads. The server listens on 127.0.0.1 only, on port
# 55432 or the next free one (KELVANDAR_PG_PORT sets the first port tried).
# KELVANDAR_PG_MAX_CONNECTIONS sets the server's max_connections (200).
# The only line on standard output is the connection text for the tests:
#   KELVANDAR_TEST_PG="host=127.0.0.1 port=PORT user=postgres"
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

dir=${1:-$(pg_default_dir)}
env_file="$dir/env"
bindir=$(pg_bindir)

say() { echo "start-postgres: $*" >&2; }

# A cluster of ours already in the folder: reuse it if it runs, else clear it.
if [ -f "$env_file" ]; then
    source "$env_file"
    if as_pg_owner "$PG_BIN/pg_ctl" -D "$PG_DATA" status >/dev/null 2>&1; then
        say "already running in $dir"
        echo "KELVANDAR_TEST_PG=\"$KELVANDAR_TEST_PG\""
        exit 0
    fi
    rm -rf "$dir"
elif [ -e "$dir" ] && [ -n "$(ls -A "$dir")" ]; then
    say "error: $dir exists and is not a cluster of ours; pass an empty or new folder"
    exit 1
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
env_file="$dir/env"
chmod 700 "$dir"
if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$dir"
fi
if ! as_pg_owner test -w "$dir"; then
    say "error: the cluster's owner cannot write to $dir (try TMPDIR=/tmp)"
    rm -rf "$dir"
    exit 1
fi

fail() {
    say "error: $1"
    [ -f "$2" ] && tail -n 20 "$2" >&2
    rm -rf "$dir"
    exit 1
}

data="$dir/data"
socket="$dir/socket"
log="$dir/server.log"
as_pg_owner mkdir -p "$socket"
as_pg_owner "$bindir/initdb" -D "$data" -A trust -U postgres -E UTF8 --locale=C.UTF-8 \
    >"$dir/initdb.log" 2>&1 || fail "initdb failed" "$dir/initdb.log"

# Throwaway data: no need to survive a crash, so skip the disk flushes.
# Connections as a firm's server needs them: sixty workstations of two
# connections each (a workstation's lists read on a second one), the
# administrator's and the server's reserved ones (the busy-morning
# benchmark checks the number before it starts).
as_pg_owner tee -a "$data/postgresql.conf" >/dev/null <<CONF

# throwaway test cluster
listen_addresses = '127.0.0.1'
unix_socket_directories = '$socket'
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = ${KELVANDAR_PG_MAX_CONNECTIONS:-200}
CONF

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

first_port=${KELVANDAR_PG_PORT:-55432}
port=""
for ((candidate = first_port; candidate < first_port + 100; candidate++)); do
    port_in_use "$candidate" && continue
    as_pg_owner rm -f "$log"
    if as_pg_owner "$bindir/pg_ctl" -D "$data" -l "$log" -w -t 60 -o "-p $candidate" start >&2; then
        port=$candidate
        break
    fi
    # Another program took the port between the check and the start: next one.
    grep -q "could not bind\|could not create any TCP/IP sockets" "$log" 2>/dev/null \
        || fail "the server did not start" "$log"
done
[ -n "$port" ] || fail "no free port in $first_port..$((first_port + 99))" "$log"

conn="host=127.0.0.1 port=$port user=postgres"
{
    printf 'PG_DIR=%q\n' "$dir"
    printf 'PG_BIN=%q\n' "$bindir"
    printf 'PG_DATA=%q\n' "$data"
    printf 'PG_PORT=%q\n' "$port"
    printf 'KELVANDAR_TEST_PG=%q\n' "$conn"
} >"$env_file"

say "PostgreSQL running on 127.0.0.1:$port, folder $dir"
say "stop it with: bash scripts/stop-postgres.sh${1:+ $dir}"
echo "KELVANDAR_TEST_PG=\"$conn\""
