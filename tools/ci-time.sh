#!/usr/bin/env bash
# Times the README's test command as CI runs it on a new machine:
#   tools/ci-time.sh N
# clones this checkout (its committed state) into a temporary folder and runs
# `bash tools/dev.sh test` there pinned to N cores (taskset) with the compiler
# cache off, then prints one figure line per phase (install, configure, build,
# tests), as CI runs it (CI=true). KAVON_CI_CPUS=a,b,... picks the cores (default: the last N).
set -euo pipefail
n=${1:?usage: tools/ci-time.sh N (cores)}
root=$(cd "$(dirname "$0")/.." && pwd)
total=$(nproc --all)
[ "$n" -ge 1 ] && [ "$n" -le "$total" ] || { echo "N must be 1..$total" >&2; exit 2; }
cpus=${KAVON_CI_CPUS:-$(seq -s, $((total - n)) $((total - 1)))}

work=$(mktemp -d /tmp/kavon-ci-time-XXXXXX)
trap 'rm -rf "$work"' EXIT
git clone -q "$root" "$work/src"
phases="$work/phases"
echo "ci-time: $(git -C "$work/src" log -1 --format='%h %s'), cores $cpus, load $(cut -d' ' -f1-3 /proc/loadavg)"

start=$(date +%s)
status=0
CI=true CCACHE_DISABLE=1 KAVON_PHASE_TIMES="$phases" taskset -c "$cpus" \
  bash "$work/src/tools/dev.sh" test >"$work/run.log" 2>&1 || status=$?
end=$(date +%s)
if [ "$status" -ne 0 ]; then
  tail -n 60 "$work/run.log"
  echo "ci-time: the test command failed (exit $status)"
fi

# dev.sh writes "<phase> <wall seconds> <cpu seconds>" lines into $phases.
# On a loaded machine the pinned cores are shared with other work, so each
# phase also prints its processor time and what that comes to on N free cores.
figure() {   # phase, goal in minutes
  awk -v p="$1" -v n="$n" -v g="$2" '
    $1 == p { w += $2; c += $3 }
    END {
      m = w / 60; printf "ci %s on %d cores: %.1f min, goal < %s min: %s\n", p, n, m, g, (m < g ? "met" : "missed")
      printf "ci %s processor time: %.1f min (%.1f min on %d free cores)\n", p, c / 60, c / 60 / n, n
    }' "$phases" 2>/dev/null || true
}
figure install 5
figure configure 2
figure build 20
figure tests 10
awk -v s=$((end - start)) -v n="$n" 'BEGIN { m = s / 60; printf "ci whole run on %d cores: %.1f min, goal < 30 min: %s\n", n, m, (m < 30 ? "met" : "missed") }'
echo "ci-time: load after the run $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$status"
