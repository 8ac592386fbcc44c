#!/bin/sh
# Saves PNG pictures of the four windows (bank choice, exam entry, practice, bank editor)
# and of the handed-in answer sheet, as a user sees them with the sample bank.
# Usage: scripts/screenshots.sh [output folder]   (default: build/screenshots)
# Runs offscreen; with SCREENSHOTS_XVFB=1 it runs under Xvfb instead (xvfb-run).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
out=${1:-"$build/screenshots"}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target take-screenshots sample-bank
mkdir -p "$out"

if [ "${SCREENSHOTS_XVFB:-0}" = 1 ]; then
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/take-screenshots" "$build/db/sample.db" "$out"
else
  QT_QPA_PLATFORM=offscreen "$build/tests/take-screenshots" "$build/db/sample.db" "$out"
fi
