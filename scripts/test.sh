#!/usr/bin/env bash
# Installs what is missing, then builds a normal, a Release and a sanitizer (ASan + UBSan)
# configuration and runs every test in each.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

scripts/build.sh build
# The backend's tests also run against the real PHREEQC when its source is beside the project
# (it is no Debian package): built once into the build folder, named by OVM_TEST_PHREEQC. A
# PHREEQC named by the caller is taken as it is; without one those tests are skipped.
phreeqc_source=$(pwd)/../shared/phreeqc
if [ -z "${OVM_TEST_PHREEQC:-}" ] && [ -x "$phreeqc_source/build.sh" ]; then
  OVM_TEST_PHREEQC=$("$phreeqc_source/build.sh" "$(pwd)/build/phreeqc" "$jobs" | tail -n 1)
  export OVM_TEST_PHREEQC
fi
echo "OVM_TEST_PHREEQC=${OVM_TEST_PHREEQC:-(not set: the tests against the real PHREEQC are skipped)}"
ctest --test-dir build --output-on-failure -j "$jobs"

# A Release build (as a packager makes one) must build cleanly too.
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release
ctest --test-dir build-release --output-on-failure -j "$jobs"

scripts/build.sh build-sanitize -DOVM_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
