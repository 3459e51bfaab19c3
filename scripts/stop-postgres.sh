#!/usr/bin/env bash
# Stops the throwaway PostgreSQL cluster started by start-postgres.sh and
# removes its folder.
#   usage: stop-postgres.sh [FOLDER]       (default: $TMPDIR/kelvandar-pg)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/common.sh"

dir=${1:-$(pg_default_dir)}
env_file="$dir/env"

# Only a folder holding our env file is ours to remove.
if [ ! -f "$env_file" ]; then
    echo "stop-postgres: no cluster in $dir" >&2
    exit 0
fi

source "$env_file"
if as_pg_owner "$PG_BIN/pg_ctl" -D "$PG_DATA" status >/dev/null 2>&1; then
    as_pg_owner "$PG_BIN/pg_ctl" -D "$PG_DATA" -w -m fast stop >&2
fi
rm -rf "$PG_DIR"
echo "stop-postgres: stopped, removed $PG_DIR" >&2
