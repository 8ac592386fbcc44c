#!/usr/bin/env bash
# Builds the fuzz targets with clang (folder build-fuzz) and runs each for a bounded time
# on its corpus in fuzz/corpus/<target>/. Argument: seconds per target (default 60).
# Further arguments name the targets to run (default: all). New inputs found go to
# build-fuzz/corpus/<target>/, findings to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
all=(gbk_conversion_fuzz ini_reader_fuzz date_time_fuzz text_rules_fuzz add_record_fuzz)
targets=("$@")
((${#targets[@]})) || targets=("${all[@]}")

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEXAM_BUILD_FUZZ=ON -DEXAM_SANITIZE=ON -DEXAM_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-4}" --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
root="$PWD"
status=0
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t" "build-fuzz/work/$t"
  echo "== $t: ${seconds}s"
  # Run from a scratch folder: whatever a target writes stays there.
  if ! (cd "build-fuzz/work/$t" &&
        "$root/build-fuzz/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
          -rss_limit_mb=2048 -print_final_stats=1 \
          -artifact_prefix="$root/build-fuzz/findings/$t/" \
          "$root/build-fuzz/corpus/$t" "$root/fuzz/corpus/$t" \
          >"$root/build-fuzz/$t.log" 2>&1); then
    echo "!! $t found a fault: see build-fuzz/$t.log and build-fuzz/findings/$t/"
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^#[0-9]+.*DONE" "build-fuzz/$t.log" | tail -2 || true
done
exit "$status"
