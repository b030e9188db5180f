#!/usr/bin/env bash
# Every test: C++ (CTest), UI (Vitest, the import order check and its tests), helpers (node --test),
# end-to-end (real app under Xvfb, two suites at a time: each has its own display, bus and HOME).
# Each group's time is printed after it ("== C++ tests took 1:23").
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
jobs="$(nproc)"
e2e_jobs="${HM_E2E_JOBS:-2}"
failed=()

group_start=0
begin() {
  echo "== $1"
  group_name="$1"
  group_start=$(date +%s)
}
end() {
  local took=$(($(date +%s) - group_start))
  printf '== %s took %d:%02d\n' "$group_name" $((took / 60)) $((took % 60))
}

begin "C++ tests"
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE e2e || failed+=(native)
end

begin "UI tests"
(cd ui && npx vitest run) || failed+=(ui)
node ui/scripts/import-order.mjs || failed+=(ui-import-order)
node --test ui/scripts/import-order.test.mjs || failed+=(ui-import-order-tests)
end

if [ -d helpers/test ]; then
  begin "helper tests"
  HARROWMINT_BUILD_DIR="$build" node --test helpers/test/ || failed+=(helpers)
  end
fi

begin "end-to-end tests"
ctest --test-dir "$build" --output-on-failure -L e2e -j "$e2e_jobs" || failed+=(e2e)
end

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all test suites passed"
