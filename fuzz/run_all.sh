#!/usr/bin/env bash
# Runs every fuzz target of the field services for a bounded time each.
#   fuzz/run_all.sh SECONDS
# Builds the targets first, with the fuzz preset (clang++, into build-fuzz/).
# New inputs go to a scratch corpus; the committed seeds stay as they are.
set -euo pipefail
seconds=${1:?usage: fuzz/run_all.sh SECONDS}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
(cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j"$(nproc)" >/dev/null)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in add_packed divide_binary move_binary move_rounded square_root; do
  mkdir -p "$scratch/$target"
  echo "== $target, $seconds s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$scratch/" "$scratch/$target" "$root/fuzz/corpus/$target" \
      2>"$scratch/$target.log"; then
    status=1
    tail -n 40 "$scratch/$target.log"
    mkdir -p "$build/fuzz-artifacts"
    cp "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$build/fuzz-artifacts/" 2>/dev/null || true
  fi
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units)' "$scratch/$target.log" || true
done
exit $status
