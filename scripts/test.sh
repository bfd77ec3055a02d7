#!/usr/bin/env bash
# Builds everything and runs the tests; the "display" tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"

# The background loader, the application base beside it, the game's start, the thread helpers, the
# Direct3D stand-in's loader-thread textures and two groups loaded through the Direct3D 9 renderer under
# ThreadSanitizer (address-space randomisation off: some kernels map memory where the sanitizer cannot work).
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=thread \
      -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST > /dev/null
cmake --build build-tsan -j "$jobs" --target resources_tests app_tests game_tests platform_tests renderer_tests
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/resources_tests --gtest_filter='GroupsTest.*:LookupDuringLoadTest.*'
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/app_tests --gtest_filter='Threads*:*Worker*:AppBaseLoaderThread.*'
# The game's own start on the generated data: the start-up groups load on the loader thread; and the game
# booted by the tests' fixture, stepped and clicked.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R \
    build-tsan/bin/game_tests --gtest_filter='GameStartup.*:GameFixtureTest.*'
TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/platform_tests --gtest_filter='D3DThreads.*'
SDL_VIDEODRIVER=dummy TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/renderer_tests \
    --gtest_filter='D3DLoaderThread.*'
# Music streams: the decoding worker, the audio thread and the game thread.
SDL_AUDIODRIVER=dummy TSAN_OPTIONS="halt_on_error=1" setarch "$(uname -m)" -R build-tsan/bin/platform_tests \
  --gtest_filter='StreamTest.Worker*:SharedAudioOutput.*'

# The game on damaged data under AddressSanitizer and UBSan, on both renderers: only the game, the data
# and the one test executable are built. Leak reports are off: SDL and Mesa keep memory until exit, and
# the tests look for crashes and oversized allocations.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=address,undefined \
      -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST > /dev/null
ASAN_OPTIONS="detect_leaks=0" cmake --build build-asan -j "$jobs" --target quillmere qm-game-data app_display_tests \
  game_tests
ASAN_OPTIONS="detect_leaks=0" xvfb-run -a -s "-screen 0 1280x1024x24" setarch "$(uname -m)" -R \
  build-asan/bin/app_display_tests --gtest_filter='Cases/DamagedDataDisplay.*'
# Damaged location saves, read by the game; hidden-object lists whose owner drops them from their own handler.
# The sweep of rehashed damages stays in the plain run: one damage gives a string an absurd length, for which the
# archive library asks memory before reading; the game's allocator throws bad_alloc, which the load catches, but
# the sanitizer's cannot throw and aborts.
ASAN_OPTIONS="detect_leaks=0" setarch "$(uname -m)" -R build-asan/bin/game_tests \
  --gtest_filter='LocationSaveTest.*:Cases/DamagedSaveTest.*:HiddenObjects*:-LocationSaveTest.RehashedBodyDamagesNeverCrash'

cd build
xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L display --output-on-failure -j 1
ctest -LE display --output-on-failure -j "$jobs"
