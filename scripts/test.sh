#!/usr/bin/env bash
# Every test: C++ (CTest), UI (Vitest, the import order check and its tests), helpers (node --test),
# end-to-end (real app under Xvfb).
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="$(nproc)"
failed=()

echo "== C++ tests"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE e2e || failed+=(native)

echo "== UI tests"
(cd ui && npx vitest run) || failed+=(ui)
node ui/scripts/import-order.mjs || failed+=(ui-import-order)
node --test ui/scripts/import-order.test.mjs || failed+=(ui-import-order-tests)

if [ -d helpers/test ]; then
  echo "== helper tests"
  HARROWMINT_BUILD_DIR="$build" node --test helpers/test/ || failed+=(helpers)
fi

echo "== end-to-end tests"
ctest --test-dir "$build" --output-on-failure -L e2e || failed+=(e2e)

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
