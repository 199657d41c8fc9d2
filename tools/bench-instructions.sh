#!/usr/bin/env bash
# Counts the instructions two builds of a benchmark spend in named functions,
# under valgrind's callgrind, and holds the newer build against the older:
#   tools/bench-instructions.sh BEFORE_BENCH_DIR AFTER_BENCH_DIR BENCH [ARG...] -- FUNCTION...
# FUNCTION is a function's full name as callgrind shows it, with its
# wildcards * and ?, for example 'kavon::*::sender_store::find(*) const' or
# 'kavon::*::payam_form::refresh_received()'. Name it from its namespace
# and to its last character (')' or 'const'): a lambda inside a function,
# and the std::function wrapper that calls it, are named after the
# function too, and a run that entered one of them would count wrongly. Each is
# counted inclusively (with everything it calls, the engine's work in the
# process among it) over the whole run, one run of each build per function,
# counting only while that function runs. A count of instructions does not
# move with the machine's load, as a time does: use it where a timed
# comparison of two builds is drowned by the noise of a shared machine.
# Run a benchmark at a size valgrind finishes in minutes (its size
# argument). The embedded engine only: a server's work is not in the count.
# KAVON_BENCH_JOBS runs that many at once (default: half the cores).
# Prints, per function:
#   <function> instructions (before B, after A) after/before: R ratio, goal < 1.10 ratio: met
set -euo pipefail
usage="usage: tools/bench-instructions.sh BEFORE_DIR AFTER_DIR BENCH [ARG...] -- FUNCTION..."
before=${1:?$usage}
after=${2:?$usage}
bench=${3:?$usage}
shift 3
args=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
[ "${1:-}" = "--" ] || { echo "$usage" >&2; exit 2; }
shift
[ "$#" -ge 1 ] || { echo "name at least one function after --" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt install valgrind)" >&2; exit 2; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export KAVON_TEST_ENGINE=sqlite
jobs=${KAVON_BENCH_JOBS:-$(( ($(nproc) + 1) / 2 ))}
work=$(mktemp -d /tmp/kavon-bench-instructions-XXXXXX)
trap 'rm -rf "$work"' EXIT

# One line a run: <n> <side> <dir> <function>
n=0
for f in "$@"; do
  n=$((n + 1))
  printf '%s\tbefore\t%s\t%s\n' "$n" "$before" "$f"
  printf '%s\tafter\t%s\t%s\n' "$n" "$after" "$f"
done >"$work/runs"

run_one() {
  local n=$1 side=$2 dir=$3 f=$4
  shift 4
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$f" \
    --callgrind-out-file="$work/$n.$side.out" "$dir/$bench" "$@" >"$work/$n.$side.log" 2>&1 || true
  # The run's total: what the function and its callees spent.
  sed -n -E 's/^==[0-9]+== Collected : ([0-9]+).*/\1/p' "$work/$n.$side.log" >"$work/$n.$side.count"
  grep -q "goal" "$work/$n.$side.log" || echo "$bench ($side, $f) printed no figure" >"$work/$n.$side.failed"
}
export -f run_one
export work bench
tr '\n' '\0' <"$work/runs" | xargs -0 -P "$jobs" -I{} bash -c 'IFS=$'"'\t'"' read -r n side dir f <<<"{}"; run_one "$n" "$side" "$dir" "$f" "$@"' _ "${args[@]}"

status=0
n=0
for f in "$@"; do
  n=$((n + 1))
  for side in before after; do
    if [ -e "$work/$n.$side.failed" ]; then
      cat "$work/$n.$side.failed" >&2
      tail -n 5 "$work/$n.$side.log" >&2
      status=1
    fi
  done
  b=$(cat "$work/$n.before.count" 2>/dev/null || true)
  a=$(cat "$work/$n.after.count" 2>/dev/null || true)
  if [ -z "$b" ] || [ -z "$a" ] || [ "$b" = 0 ] || [ "$a" = 0 ]; then
    echo "$f: not run, or never called, in one of the builds" >&2
    status=1
    continue
  fi
  awk -v f="$f" -v b="$b" -v a="$a" 'BEGIN {
    r = a / b
    printf "%s instructions (before %.0f, after %.0f) after/before: %.3f ratio, goal < 1.10 ratio: %s\n", f, b, a, r, (r < 1.10 ? "met" : "missed")
  }'
done
exit "$status"
