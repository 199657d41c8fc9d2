#!/usr/bin/env bash
# kavon developer entry point.
#   tools/dev.sh run    install what is missing, build, start kavon (SQLite)
#   tools/dev.sh test   install what is missing, build, run every test on
#                       SQLite and every database test again on PostgreSQL
#   tools/dev.sh build  install what is missing and build
#   tools/dev.sh sanitize  the same tests as "test", built with the address
#                       and undefined-behaviour checkers into build-sanitize
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build"

# What the build and the tests need: compilers and build tools, the Qt and
# other libraries kavon links, PostgreSQL for the _pg tests, the fonts the
# print tests lay out with, and the tools the tests read PDFs, images and
# documents with (poppler-utils, imagemagick, unzip).
packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl1-mesa-dev
  qt6-charts-dev qt6-multimedia-dev libqt6opengl6-dev qt6-translations-l10n qt6-l10n-tools libxlsxwriter-dev
  libsodium-dev libsqlite3-dev sqlite3 zlib1g-dev libpq-dev libicu-dev
  libcurl4-openssl-dev qt6-serialport-dev
  libtiff-dev libzip-dev libsoxr-dev
  postgresql postgresql-client
  fonts-farsiweb fonts-dejavu-core
  poppler-utils libx11-dev
  imagemagick unzip
)
# Only for running the program by hand: scanning through SANE, and driving
# the screens under Xvfb as a person would.
run_packages=(sane-utils xvfb xdotool)

# Seconds of each phase, as "<phase> <wall seconds> <cpu seconds>" lines
# (cpu: user + system time of the phase's processes), when
# KAVON_PHASE_TIMES names a file (tools/ci-time.sh reads them).
phase_start=0
# `times` runs in this shell (a subshell would count only its own children):
# its second line is the processor time of the finished child processes.
cpu_seconds() {
  times >"$KAVON_PHASE_TIMES.cpu"
  awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.1f", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$KAVON_PHASE_TIMES.cpu"
}
phase_begin() {
  [ -n "${KAVON_PHASE_TIMES:-}" ] || return 0
  phase_start=$(date +%s.%N)
  cpu_seconds >"$KAVON_PHASE_TIMES.begin"
}
phase_end() {
  [ -n "${KAVON_PHASE_TIMES:-}" ] || return 0
  cpu_seconds >"$KAVON_PHASE_TIMES.end"
  awk -v p="$1" -v a="$phase_start" -v b="$(date +%s.%N)" -v c="$(cat "$KAVON_PHASE_TIMES.begin")" -v d="$(cat "$KAVON_PHASE_TIMES.end")" \
    'BEGIN { printf "%s %.1f %.1f\n", p, b - a, d - c }' >>"$KAVON_PHASE_TIMES"
}

install_missing() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "install: nothing to install (all $(( ${#packages[@]} + $# )) packages present)"
    return 0
  fi
  echo "install: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" = 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

do_build() {
  phase_begin
  install_missing ${extra_packages[@]+"${extra_packages[@]}"}
  phase_end install
  phase_begin
  if [ ! -f "$build/build.ninja" ]; then
    # CI compiles the benchmarks for their errors only (bench/CMakeLists.txt).
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${CI:+-DKAVON_BENCHMARKS=check} ${configure_options[@]+"${configure_options[@]}"} >/dev/null
  fi
  phase_end configure
  local jobs
  jobs=$(nproc)
  phase_begin
  ninja -C "$build" -j "$jobs" "$@"
  phase_end build
}
extra_packages=()
configure_options=()

# Every test on SQLite and every database test again on two throwaway
# PostgreSQL clusters, started here and removed as the shell exits.
run_tests() {
  phase_begin
  pgdir=$(mktemp -d /tmp/kavon-pg-XXXXXX)
  subdir=$(mktemp -d /tmp/kavon-pg-sub-XXXXXX)
  trap '"$root/tools/pg-test-cluster.sh" stop "$pgdir"; "$root/tools/pg-test-cluster.sh" stop "$subdir"' EXIT
  # A second cluster subscribes to the first in the replication test.
  KAVON_TEST_PG_SUBSCRIBER=$("$root/tools/pg-test-cluster.sh" start "$subdir" | sed -E "s/^export KAVON_TEST_PG='(.*)'$/\1/")
  eval "$("$root/tools/pg-test-cluster.sh" start "$pgdir")"
  export KAVON_TEST_PG KAVON_TEST_PG_SUBSCRIBER
  export QT_QPA_PLATFORM=offscreen
  status=0
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=$?
  phase_end tests
  exit "$status"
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
    extra_packages=("${run_packages[@]}")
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
    run_tests
    ;;
  sanitize)
    # The first fault stops its test program, which then fails. Leaks are
    # not looked for: Qt's own allocations still held at exit would fail
    # every program. The benchmarks are compiled for their errors only.
    build="$root/build-sanitize"
    configure_options=(-DKAVON_SANITIZE=address,undefined -DKAVON_BENCHMARKS=check)
    do_build
    export ASAN_OPTIONS=halt_on_error=1:detect_leaks=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$root/tools/ubsan.supp
    run_tests
    ;;
  *)
    echo "usage: tools/dev.sh run|test|build|sanitize" >&2
    exit 2
    ;;
esac
