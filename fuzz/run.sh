#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, all at once:
#   fuzz/run.sh [seconds per target, default 600] [target ...]
# Each grows a working corpus in build-fuzz/corpus/<target>, seeded from fuzz/corpus/<target>;
# an input that breaks a check lands in build-fuzz/findings/<target>/. To keep new inputs in
# the committed corpus, merge them: fuzz/run.sh --merge [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-fuzz
merge=0
if [ "${1:-}" = "--merge" ]; then merge=1; shift; fi
seconds=600
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift; fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(filecontent encode textcontrol replaceall find regex conversions pagelayout)

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMIZUHANE_FUZZERS=ON -DMIZUHANE_BENCHMARKS=OFF > /dev/null
cmake --build "$build" --target fuzzers -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=0 # Qt keeps its caches to the end of the process

for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  if [ $merge -eq 1 ]; then
    "$build/fuzz/fuzz_$target" -merge=1 "fuzz/corpus/$target" "$build/corpus/$target" \
      > "$build/findings/$target.merge.log" 2>&1
  else
    timeout $((seconds + 120)) "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix="$build/findings/$target/" \
      "$build/corpus/$target" "fuzz/corpus/$target" > "$build/findings/$target.log" 2>&1 &
  fi
done
wait
status=0
for target in "${targets[@]}"; do
  if [ $merge -eq 0 ]; then
    echo "$target: $(grep -aE '^#[0-9]+.*(DONE|pulse)' "$build/findings/$target.log" | tail -1)"
  fi
  if compgen -G "$build/findings/$target/*" > /dev/null; then
    echo "$target: findings in $build/findings/$target/"
    status=1
  fi
done
exit $status
