#!/usr/bin/env bash
# Runs benchmarks of two builds side by side and holds each figure of the
# newer build against the older one:
#   tools/bench-compare.sh BEFORE_BENCH_DIR AFTER_BENCH_DIR bench_name...
# Each benchmark of the two builds runs at the same time, so both meet the
# same machine load, on SQLite and (when KAVON_TEST_PG is set) on
# PostgreSQL. Every figure line of the newer build is printed as it stands,
# then a comparison line:
#   <figure> (before B, after A) after/before: <A/B> ratio, goal < 1.10 ratio: met
# A figure where more is better (a rate such as rows/s, or one whose goal
# is a floor, "goal >= 99 %") compares the other way round. A figure that can fall below zero (an overhead in %
# against hand-written SQL) has no ratio: where either side is below zero,
# the difference is printed instead:
#   <figure> (before B, after A) after - before: <A-B> <unit>
# KAVON_BENCH_RUNS=N repeats each pair and keeps each figure's median.
set -euo pipefail
before=${1:?usage: tools/bench-compare.sh BEFORE_DIR AFTER_DIR bench...}
after=${2:?usage: tools/bench-compare.sh BEFORE_DIR AFTER_DIR bench...}
shift 2
[ "$#" -ge 1 ] || { echo "name at least one benchmark" >&2; exit 2; }
runs=${KAVON_BENCH_RUNS:-1}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
work=$(mktemp -d /tmp/kavon-bench-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT

engines=(sqlite)
[ -n "${KAVON_TEST_PG:-}" ] && engines+=(pg)

# The figure lines of one output: "<name>\t<value>\t<unit>\t<goal's sign>"
# (a value may be below zero).
figures() {
  sed -n -E 's/^(.*): (-?[0-9.,]+) ([^,]+), goal ([<>]=?) .*$/\1\t\2\t\3\t\4/p' "$@" | tr -d ','
}

status=0
for engine in "${engines[@]}"; do
  for b in "$@"; do
    for side in before after; do : >"$work/$b.$engine.$side"; done
    for ((r = 1; r <= runs; ++r)); do
      KAVON_TEST_ENGINE=$engine "$before/$b" >"$work/out.before" 2>&1 &
      pb=$!
      KAVON_TEST_ENGINE=$engine "$after/$b" >"$work/out.after" 2>&1 &
      pa=$!
      wait "$pb" || { echo "$b ($engine): the older build failed" >&2; status=1; }
      wait "$pa" || { echo "$b ($engine): the newer build failed" >&2; status=1; }
      figures "$work/out.before" >>"$work/$b.$engine.before"
      figures "$work/out.after" >>"$work/$b.$engine.after"
      [ "$r" -eq 1 ] && grep -E ': .*, goal ' "$work/out.after" | sed 's/^/  /' >"$work/$b.$engine.lines" || true
    done
    echo "# $b on $engine"
    cat "$work/$b.$engine.lines"
    awk -F'\t' '
      function median(list,   n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      }
      FNR == NR { old[$1] = old[$1] " " $2; next }
      { now[$1] = now[$1] " " $2; unit[$1] = $3; sign[$1] = $4; if (!($1 in order)) { order[$1] = ++count; names[count] = $1 } }
      END {
        for (i = 1; i <= count; ++i) {
          f = names[i]
          if (!(f in old)) { printf "%s against before: new figure\n", f; continue }
          o = median(old[f]); n = median(now[f])
          if (o + 0 < 0 || n + 0 < 0) {
            printf "%s (before %s %s, after %s %s) after - before: %.2f %s\n", f, o, unit[f], n, unit[f], n - o, unit[f]
            continue
          }
          if (o + 0 == 0) { printf "%s against before: before was 0 %s, now %s\n", f, unit[f], n; continue }
          # More is better where the goal is a floor (">", ">=") or the
          # unit a rate ("rows/s").
          ratio = (unit[f] ~ /\/s$/ || sign[f] ~ /^>/) ? o / n : n / o
          printf "%s (before %s %s, after %s %s) after/before: %.2f ratio, goal < 1.10 ratio: %s\n",
                 f, o, unit[f], n, unit[f], ratio, (ratio < 1.10 ? "met" : "missed")
        }
      }' "$work/$b.$engine.before" "$work/$b.$engine.after"
  done
done
exit "$status"
