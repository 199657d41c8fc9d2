#!/bin/sh
# Compiler launcher of the benchmark check (bench/CMakeLists.txt): compiles
# the source for its errors only (-fsyntax-only, no code, no link) and
# leaves an empty object file so that the build sees the step done.
out=
prev=
for arg in "$@"; do
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
"$@" -fsyntax-only || exit $?
: >"$out"
