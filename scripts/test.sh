#!/usr/bin/env bash
# Builds everything and runs the tests; the "display" tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"

# The background loader, the thread helpers and the Direct3D stand-in's loader-thread textures under
# ThreadSanitizer (address-space randomisation off: some kernels map memory where the sanitizer cannot work).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=thread \
      -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST > /dev/null
cmake --build build-tsan -j "$jobs" --target resources_tests app_tests platform_tests
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/resources_tests --gtest_filter='GroupsTest.*'
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/app_tests --gtest_filter='Threads*:*Worker*'
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/platform_tests --gtest_filter='D3DThreads.*'

cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L display --output-on-failure -j 1
ctest -LE display --output-on-failure -j "$jobs"
