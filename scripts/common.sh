# Shared helpers for the scripts in this folder; sourced, never run.

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: '$*' needs root, and sudo is not available" >&2
        return 1
    fi
}

# Runs a command as the owner of the PostgreSQL cluster. initdb and the server
# refuse root, so root hands them to the user postgres; anyone else runs them
# as themselves.
as_pg_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# The folder holding PostgreSQL's initdb and pg_ctl.
pg_bindir() {
    local dir
    if command -v pg_config >/dev/null 2>&1; then
        dir=$(pg_config --bindir 2>/dev/null || true)
        if [ -n "$dir" ] && [ -x "$dir/initdb" ]; then
            echo "$dir"
            return 0
        fi
    fi
    for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -x "$dir/initdb" ]; then
            echo "$dir"
            return 0
        fi
    done
    echo "error: PostgreSQL server programs not found (run: bash scripts/setup.sh)" >&2
    return 1
}

# The default folder of the throwaway PostgreSQL cluster.
pg_default_dir() {
    echo "${TMPDIR:-/tmp}/kelvandar-pg"
}
