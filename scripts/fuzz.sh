#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UBSan (in build-fuzz), replays each target's seed corpus, then fuzzes each
# for FUZZ_SECONDS (default 20) seconds, two targets at a time. New inputs go
# to a scratch folder, not the committed corpus; a crash leaves its input in
# build-fuzz/findings/ and fails the script.
# Usage: bash scripts/fuzz.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
jobs=${FUZZ_JOBS:-2}

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz: error: clang is not installed (scripts/install-deps.sh installs clang-14)" >&2
  exit 1
fi
if ! echo 'int main(){}' | "$cxx" -x c++ -fsanitize=fuzzer-no-link,address,undefined -o /dev/null - 2>/dev/null; then
  echo "fuzz: error: $cxx cannot build with libFuzzer (install libclang-rt-14-dev)" >&2
  exit 1
fi

# -O1: several times the runs of -O0 in the same time, and still good stacks.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DCMAKE_C_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DBROADSIDE_SANITIZE=ON -DBROADSIDE_FUZZ=ON -DBROADSIDE_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_targets

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in tests/fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/findings
run_one() {
  local t=$1 seconds=$2
  local bin=build-fuzz/tests/fuzz/$t corpus=tests/fuzz/corpus/$t scratch=build-fuzz/scratch/$t
  rm -rf "$scratch"
  mkdir -p "$scratch"
  # The seeds first, each once; then a bounded run that starts from them.
  if ! "$bin" -runs=0 "$corpus" >"build-fuzz/findings/$t.replay.log" 2>&1; then
    echo "fuzz: $t: a seed of $corpus fails; see build-fuzz/findings/$t.replay.log" >&2
    return 1
  fi
  if ! "$bin" "$scratch" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
       -artifact_prefix="build-fuzz/findings/$t-" -print_final_stats=1 >"build-fuzz/findings/$t.log" 2>&1; then
    echo "fuzz: $t: found a failing input; see build-fuzz/findings/$t.log and build-fuzz/findings/$t-*" >&2
    return 1
  fi
  echo "fuzz: $t: seeds replayed, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/findings/$t.log" |
    grep -o '[0-9]*$') runs in ${seconds} s, no failure"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds"
