#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DEXAM_BUILD_TESTS=ON -DEXAM_BUILD_BENCH=ON
cmake --build build
export QT_QPA_PLATFORM=offscreen

# The MySQL tests talk to a private server started here and stopped when this script ends.
# Without it they skip, unless REQUIRE_MYSQL=1 (CI) makes them fail.
if server_env=$(scripts/mariadb-test-server.sh start); then
  eval "$server_env"
  trap 'scripts/mariadb-test-server.sh stop "$EXAM_MYSQL_PID" "$EXAM_MYSQL_DIR"' EXIT
else
  echo "test.sh: no MariaDB test server; the MySQL tests will skip or fail" >&2
fi
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The same suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/sanitize-tests.sh
