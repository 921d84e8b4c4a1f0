#!/usr/bin/env bash
# A private PostgreSQL server for the test run: its own folder, a loopback
# port, trust authentication for this machine only (but for the one account
# that signs in with a password), no system service.
# usage: pg-test-server.sh start DIR PORT   (prints the connection URL)
#        pg-test-server.sh stop DIR [--remove]
set -euo pipefail
action="$1"
dir="$(realpath -m "$2")"
bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

# The server refuses to run as root; root runs it as the postgres account.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$action" in
  start)
    port="$3"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    # Says why the server could not start, from its own log, and ends the run.
    fail() {
      echo "The private PostgreSQL server could not start: $1" >&2
      [ -f "$2" ] && tail -n 20 "$2" | sed 's/^/  | /' >&2
      exit 1
    }
    as_owner test -w "$dir" || fail "its account cannot write to $dir (a folder above it is closed to that account)" /dev/null
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      as_owner "$bindir/initdb" -D "$dir/data" --auth=trust --no-locale --encoding=UTF8 -U stelvan >"$dir/initdb.log" 2>&1 ||
        fail "initdb failed; its log ends:" "$dir/initdb.log"
    fi
    # One account signs in with a password (the credential tests); every other one is trusted.
    if ! as_owner grep -q '^host all stelvan_clerk ' "$dir/data/pg_hba.conf"; then
      as_owner sed -i '1i host all stelvan_clerk 127.0.0.1/32 scram-sha-256' "$dir/data/pg_hba.conf"
    fi
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c full_page_writes=off -c synchronous_commit=off" start >/dev/null ||
      fail "pg_ctl start failed; the server log ends:" "$dir/server.log"
    as_owner "$bindir/psql" -h 127.0.0.1 -p "$port" -U stelvan -d postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname='stelvan_test'" | grep -q 1 ||
      as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U stelvan stelvan_test
    echo "postgresql://stelvan@127.0.0.1:$port/stelvan_test"
    ;;
  stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    fi
    if [ "${3:-}" = "--remove" ]; then rm -rf "$dir"; fi
    ;;
  *)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
