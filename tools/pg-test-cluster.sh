#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the tests.
#   eval "$(tools/pg-test-cluster.sh start DIR)"   # exports KAVON_TEST_PG
#   tools/pg-test-cluster.sh stop DIR              # stops it and removes DIR
# The cluster listens only on a socket inside DIR; as root it runs as the
# unprivileged 'postgres' user (or 'nobody').
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?directory}
bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "PostgreSQL server binaries not found" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" = 0 ]; then
    local owner=postgres
    id "$owner" >/dev/null 2>&1 || owner=nobody
    runuser -u "$owner" -- "$@"
  else
    "$@"
  fi
}

case "$cmd" in
  start)
    # A server still running on this folder would, once it finds its data
    # gone, remove the socket the new one listens on: stop it first.
    if [ -f "$dir/data/postmaster.pid" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then
      owner=postgres; id "$owner" >/dev/null 2>&1 || owner=nobody
      chown "$owner" "$dir"
      chmod 0755 "$dir"
    fi
    as_owner "$bindir/initdb" -D "$dir/data" -U kavon --auth=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -c listen_addresses='' -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200 -c wal_level=logical" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    echo "export KAVON_TEST_PG='host=$dir port=5432 user=kavon'"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
