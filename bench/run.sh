#!/bin/sh
# Builds the benchmarks in Release (build-bench/ beside the sources) and prints every step of
# the program beside its floor measured in the same run. Generated banks are kept in
# $TMPDIR/exam-bench-banks-v2 between runs.
#
#   bench/run.sh                 the whole table
#   REPETITIONS=5 bench/run.sh   more repetitions per figure (the median is shown)
#   REPETITIONS_100000=2         fewer for the hand-in at 100,000 questions (2 at least)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repetitions=${REPETITIONS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_BUILD_BENCH=ON \
  -DEXAM_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target exam_bench >/dev/null
bench=$build/bench/exam_bench

export QT_QPA_PLATFORM=offscreen
run() {
  "$bench" --benchmark_repetitions="${2:-$repetitions}" --benchmark_report_aggregates_only=true \
    --benchmark_color=false --benchmark_filter="$1" 2>/dev/null | grep '_median' >>"$out/results" || true
}

echo "Running the benchmarks (a few minutes; banks are generated on the first run)..." >&2
run 'BM_(Discovery|Loading|FacadeWalk|Sheet|Editor|Export)'
run 'BM_RegexGlobal'
# The practice window and the hand-in in a process of their own per size, so that their peak
# memory is their own. REPETITIONS_100000 sets fewer repetitions for the largest size.
for n in 1000 20000 100000; do
  reps=$repetitions
  [ "$n" = 100000 ] && reps=${REPETITIONS_100000:-$repetitions}
  run "BM_(Practice(Open|TurnPages)|HandIn|HandInLastRow)/$n\$" "$reps"
done

awk '
function ms(value, unit) {
  if (unit == "ns") return value / 1e6
  if (unit == "us") return value / 1e3
  if (unit == "s") return value * 1e3
  return value
}
{
  name = $1; sub(/_median$/, "", name)
  time[name] = ms($2, $3)
  for (i = 7; i <= NF; ++i) {
    if ($i ~ /^peak_MB=/) { split($i, kv, "="); peak[name] = kv[2] }
    if ($i ~ /^longest_ms=/) { split($i, kv, "="); longest[name] = kv[2] }
  }
}
function row(step, bench, floor, size, target,   t, f, ratio, per, mem) {
  key = bench "/" size
  if (!(key in time)) return
  t = time[key]
  ratio = "-"
  f = "-"
  if (floor != "" && ((floor "/" size) in time)) {
    f = sprintf("%.2f", time[floor "/" size])
    if (time[floor "/" size] > 0) ratio = sprintf("%.2f", t / time[floor "/" size])
  }
  per = sprintf("%.2f", t * 1000 / size)
  mem = (key in peak) ? sprintf("%.0f", peak[key]) : "-"
  printf "| %-34s | %7d | %10.2f | %10s | %6s | %9s | %8s | %-22s |\n", step, size, t, f, ratio, per, mem, target
}
END {
  printf "| %-34s | %7s | %10s | %10s | %6s | %9s | %8s | %-22s |\n", "step", "size", "time ms", "floor ms", "ratio", "us/item", "peak MB", "target"
  printf "|%s|%s|%s|%s|%s|%s|%s|%s|\n", "------------------------------------", "---------", "------------", "------------", "--------", "-----------", "----------", "------------------------"
  split("1 50 200", s1, " ")
  for (i = 1; i <= 3; ++i) row("bank discovery (files)", "BM_Discovery", "BM_DiscoveryFloor", s1[i], "linear")
  split("1000 20000 100000", s2, " ")
  for (i = 1; i <= 3; ++i) row("enter system -> questions loaded", "BM_Loading", "BM_LoadingFloor", s2[i], "<= 1.3x floor")
  for (i = 1; i <= 3; ++i) row("  of which facade query + walk", "BM_FacadeWalk", "BM_LoadingFloor", s2[i], "")
  for (i = 1; i <= 3; ++i) row("practice window: open", "BM_PracticeOpen", "", s2[i], "< 300 ms, < 200 MB")
  for (i = 1; i <= 3; ++i) row("practice window: turn every page", "BM_PracticeTurnPages", "", s2[i], "linear")
  for (i = 1; i <= 3; ++i) row("hand-in: build + write temp.htm", "BM_SheetWrite", "BM_SheetWriteFloor", s2[i], "<= 2x floor")
  for (i = 1; i <= 3; ++i) row("hand-in: view given page, painted", "BM_SheetShow", "", s2[i], "")
  for (i = 1; i <= 3; ++i) row("交卷 -> sheet first painted", "BM_HandIn", "", s2[i], "<= 100 ms, < 200 MB")
  for (i = 1; i <= 3; ++i) row("交卷 -> last row painted", "BM_HandInLastRow", "", s2[i], "at once")
  for (i = 1; i <= 3; ++i) {
    key = "BM_HandInLastRow/" s2[i]
    if (key in longest)
      printf "| %-34s | %7d | %10.2f | %10s | %6s | %9s | %8s | %-22s |\n", "  longest pause scrolling a page", s2[i], longest[key], "-", "-", "-", "-", "<= 50 ms"
  }
  for (i = 2; i <= 3; ++i) row("editor: fill the grid", "BM_EditorFill", "BM_EditorFillFloor", s2[i], "<= 1.5x floor")
  for (i = 2; i <= 3; ++i) row("editor: search (Title LIKE)", "BM_EditorSearch", "BM_EditorSearchFloor", s2[i], "linear")
  row("export .csv (rows)", "BM_ExportCsv", "BM_ExportCsvFloor", 100000, "")
  row("export .xls (rows, sheet limit)", "BM_ExportXls", "BM_ExportXlsFloor", 65535, "")
  for (i = 64; i <= 1024; i *= 4) row("regex: global match (KB subject)", "BM_RegexGlobal", "", i, "linear")
}' "$out/results"
