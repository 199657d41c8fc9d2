#!/usr/bin/env bash
# kavon developer entry point.
#   tools/dev.sh run    install what is missing, build, start kavon (SQLite)
#   tools/dev.sh test   install what is missing, build, run every test on
#                       SQLite and every database test again on PostgreSQL
#   tools/dev.sh build  install what is missing and build
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build"

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
  qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev qt6-translations-l10n qt6-l10n-tools libxlsxwriter-dev
  libsodium-dev libsqlite3-dev sqlite3 zlib1g-dev libpq-dev libicu-dev
  libcurl4-openssl-dev qt6-serialport-dev
  postgresql postgresql-client
  fonts-farsiweb fonts-dejavu-core
  poppler-utils libx11-dev
  xvfb xdotool imagemagick unzip
  sane-utils
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

do_build() {
  install_missing
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  local jobs
  jobs=$(nproc)
  ninja -C "$build" -j "$jobs" "$@"
}

persian_year() {
  # The fiscal year offered on a first run: the current Persian year.
  "$build/admin_tool/kavon-admin" persian-year 2>/dev/null || echo 1405
}

case "${1:-}" in
  build)
    do_build
    ;;
  run)
    # The program and its admin tool only; the tests are built by "test".
    do_build kavon kavon-admin
    home="${KAVON_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/kavon}"
    mkdir -p "$home"
    if [ ! -f "$home/SERVER.txt" ]; then
      printf 'local\r\n%s\r\n100\r\n' "$(persian_year)" > "$home/SERVER.txt"
    fi
    shift
    exec "$build/app/kavon" --home "$home" "$@"
    ;;
  test)
    do_build
    pgdir=$(mktemp -d /tmp/kavon-pg-XXXXXX)
    subdir=$(mktemp -d /tmp/kavon-pg-sub-XXXXXX)
    trap '"$root/tools/pg-test-cluster.sh" stop "$pgdir"; "$root/tools/pg-test-cluster.sh" stop "$subdir"' EXIT
    # A second cluster subscribes to the first in the replication test.
    KAVON_TEST_PG_SUBSCRIBER=$("$root/tools/pg-test-cluster.sh" start "$subdir" | sed -E "s/^export KAVON_TEST_PG='(.*)'$/\1/")
    eval "$("$root/tools/pg-test-cluster.sh" start "$pgdir")"
    export KAVON_TEST_PG KAVON_TEST_PG_SUBSCRIBER
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: tools/dev.sh run|test|build" >&2
    exit 2
    ;;
esac
