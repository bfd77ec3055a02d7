#!/usr/bin/env bash
# Builds everything and runs the tests: every test of the main build side by side (each "display" test on an
# X server of its own, see tests/with_x_server.sh), then chosen suites under ThreadSanitizer and under
# AddressSanitizer with UndefinedBehaviorSanitizer.
#
#   scripts/test.sh --stress N   builds, then runs the main suite N times in a row while a CPU load of twice the
#                                cores keeps the machine busy, and prints each run's failures; nothing else.
#                                A test that fails only here waits on time rather than on what it waits for.
#   scripts/test.sh --fuzz S     builds and runs the fuzz targets instead, each for S seconds (scripts/fuzz.sh).
#   scripts/test.sh --sweep      builds, then runs only the leave sweep: every step of every location's walkthrough
#                                left in each way at each moment and continued (the CTest label "sweep", which the
#                                other runs leave out).
set -euo pipefail
cd "$(dirname "$0")/.."
usage() {
  echo "usage: $0 [--stress RUNS | --fuzz SECONDS | --sweep]" >&2
  exit 2
}
stress=0
sweep=0
case "${1:-}" in
  --stress)
    stress="${2:-}"
    [[ "$stress" =~ ^[1-9][0-9]*$ ]] || usage
    ;;
  --fuzz)
    [[ "${2:-60}" =~ ^[1-9][0-9]*$ ]] || usage
    exec scripts/fuzz.sh "${2:-60}"
    ;;
  --sweep)
    [ $# -eq 1 ] || usage
    sweep=1
    ;;
  "") ;;
  *) usage ;;
esac
# CI's log shows how long each step took.
step() { echo "== $(date -u +%T) (${SECONDS}s): $*"; }
step "build"
# Built from nothing here: the layers as unity builds, as in the sanitizer builds below (see CMakeLists.txt); no
# debug information (a failure names its file and line itself) and no benchmarks (nothing here runs them). These
# stay in build/'s cache; QM_CMAKE_ARGS given to this script come after them and win.
QM_CMAKE_ARGS="-DQM_UNITY_LAYERS=ON -DQM_DEBUG_INFO=-g0 -DQM_BENCHMARKS=OFF ${QM_CMAKE_ARGS:-}" scripts/setup.sh
jobs="$(nproc)"
logs="$(mktemp -d "${TMPDIR:-/tmp}/qm-test.XXXXXX")"
trap 'rm -rf "$logs"' EXIT

if [ "$sweep" -eq 1 ]; then
  step "sweep"
  cd build
  ctest --output-on-failure -j "$jobs" -L sweep
  step "done"
  exit 0
fi

# The load: twice as many busy loops as cores, ended with the script however it ends.
if [ "$stress" -gt 0 ]; then
  load=()
  stop_load() {
    local pid
    for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
    load=()
  }
  trap 'stop_load; rm -rf "$logs"' EXIT
  trap 'exit 130' INT TERM
  for ((i = 0; i < 2 * jobs; i++)); do
    (trap - EXIT; while :; do :; done) &
    load+=("$!")
  done
  step "stress: ${#load[@]} busy loops on $jobs cores, $stress runs of the main suite"
  cd build
  failed=0
  for ((run = 1; run <= stress; run++)); do
    step "stress run $run of $stress"
    if ctest --output-on-failure -j "$jobs" -LE sweep > "$logs/stress.$run.log" 2>&1; then
      echo "run $run: all passed"
    else
      failed=1
      echo "run $run: failures"
      # CTest's list of the failed tests, then where each failed.
      sed -n '/The following tests FAILED/,$p' "$logs/stress.$run.log"
      grep -E '^\[  FAILED  \]|Failure$|^[^ ].*:[0-9]+: (Failure|error)' "$logs/stress.$run.log" | sort -u || true
    fi
  done
  cd ..
  stop_load
  step "done"
  exit "$failed"
fi

step "tests"
cd build
# A failed step fails the run at its end, after the other steps had their say.
failed=0
ctest --output-on-failure -j "$jobs" -LE sweep || failed=1
cd ..

# The sanitizer steps take suites, one "PROGRAM [FILTER]" a line; a program without a filter runs whole.

# The test files of the program's tests the filter selects, as the main build's program lists them; none when it
# cannot list them (the program is then built whole).
chosen_files() { # program filter
  local json="$logs/chosen.json"
  if build/bin/"$1" --gtest_list_tests --gtest_filter="$2" --gtest_output="json:$json" > /dev/null; then
    sed -n 's/^ *"file": "\(.*\)",$/\1/p' "$json" | sed 's|\\/|/|g' | sort -u
  fi
  rm -f "$json"
}

# A sanitizer build in its own folder, of the suites' programs and the other targets given only, each program
# built from the test files of its chosen tests alone (QM_TEST_FILES); line tables are all its reports need. It
# copies the main build's data: the generator is a build tool, tested in the main suite, whose one fixed run under
# AddressSanitizer took an eighth of that build, and ThreadSanitizer has nothing to look at in its one thread.
sanitized_build() { # folder sanitizers suites [target...]
  local folder=$1 sanitize=$2 suites=$3
  shift 3
  local targets=("$@") files=() program filter list
  while read -r program filter; do
    targets+=("$program")
    if [ -n "$filter" ]; then
      list=$(chosen_files "$program" "$filter")
      [ -z "$list" ] || mapfile -t -O "${#files[@]}" files <<< "$list"
    fi
  done <<< "$suites"
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
        -DQM_SANITIZE="$sanitize" -DQM_TEST_FILES="$(IFS=';'; echo "${files[*]}")" \
        -DQM_GAME_DATA_FROM="$PWD/build/bin" > /dev/null
  cmake --build "$folder" -j "$jobs" --target "${targets[@]}"
}

# Runs a test program split into gtest shards, $jobs processes at a time, in the program's folder as CTest
# does; a failed shard's output is shown at the end (finish_shards) and fails the run. New tests matching the
# filter are picked up by themselves. shards NAME FOLDER [VAR=value...] COMMAND... [--gtest_filter=...]
shards() {
  local name=$1 folder=$2
  shift 2
  local i
  for ((i = 0; i < jobs; i++)); do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    (env -C "$folder" GTEST_TOTAL_SHARDS="$jobs" GTEST_SHARD_INDEX="$i" "$@" > "$logs/$name.$i.log" 2>&1 ||
      echo "$name, shard $i of $jobs: exit code $?" > "$logs/$name.$i.failed") &
  done
}
finish_shards() {
  wait
  local failed=0 f
  for f in "$logs"/*.failed; do
    [ -e "$f" ] || continue
    failed=1
    cat "${f%.failed}.log"
    cat "$f"
  done
  rm -f "$logs"/*
  return "$failed"
}
# The suites in shards, with the environment given; a display program on an X server of its own.
sanitized_tests() { # name folder suites [VAR=value...] command...
  local name=$1 folder=$2 suites=$3
  shift 3
  local program filter run
  while read -r program filter; do
    run=("$@")
    if [[ "$program" == *_display_tests ]]; then
      run+=(env -u SDL_VIDEODRIVER "$PWD/tests/with_x_server.sh")
    fi
    run+=("./$program")
    [ -z "$filter" ] || run+=(--gtest_filter="$filter")
    shards "$name-${program%_tests}" "$folder" "${run[@]}"
  done <<< "$suites"
  finish_shards
}
norandom=(setarch "$(uname -m)" -R)

# Under ThreadSanitizer (address-space randomisation off: some kernels map memory where it cannot work): the
# background loader, the application base beside it, the thread helpers, the game's start (the start-up groups
# load on the loader thread) and the game booted by the tests' fixture, stepped and clicked; the Direct3D
# stand-in's loader-thread textures and two groups loaded through the Direct3D 9 renderer; music streams
# (the decoding worker, the audio thread and the game thread); pictures decoded ahead by a loader's helpers.
tsan_suites="resources_tests GroupsTest.*:LookupDuringLoadTest.*
app_tests Threads*:*Worker*:AppBaseLoaderThread.*
game_tests GameStartup.*:GameFixtureTest.*
platform_tests D3DThreads.*:StreamTest.Worker*:SharedAudioOutput.*
renderer_tests D3DLoaderThread.*
graphics_tests ImageFiles.ADecodeBatch*"
# The sanitizer builds come after the main suite, not beside it: even at the lowest priority a build beside the
# tests slowed them by two fifths on 8 cores (the cores' other halves and the memory are shared), more than it gained.
# Nor do the two builds run at once: each with a job per core, they took 331 s together on 8 cores against 272 s one
# after the other.
step "ThreadSanitizer build"
sanitized_build build-tsan thread "$tsan_suites"
step "ThreadSanitizer tests"
sanitized_tests tsan build-tsan/bin "$tsan_suites" TSAN_OPTIONS="halt_on_error=1" SDL_VIDEODRIVER=dummy \
  SDL_AUDIODRIVER=dummy "${norandom[@]}" || failed=1

# Under AddressSanitizer and UBSan: the scene, sound, renderer, platform, binding and widget suites whole; every
# table of damaged data in the game, minigame and scene suites (among them the replay of the inputs kept in
# tests/regression/ through the readers' entry points, minigames on damaged places, tuning and progress, and
# real location saves with an object id changed to name an object of another class); location saves and hidden-object lists whose owner
# drops them from their own handler; the game on damaged data on both renderers; and every minigame left through the
# in-game menu (a freed game still named by the widget manager is read without a crash unless ASan watches). Leak
# reports are off: SDL and Mesa keep memory until exit, and the tests look for crashes, undefined behaviour and
# oversized allocations.
# The suites' shards start in this order, the longest first: the minigames' leaves are two long tests (each opens
# every minigame twice), so only two of their shards have work, and started last they would end the step alone.
asan_suites="minigames_display_tests AllMinigames/MinigameLeaveTest.*
game_tests *Damaged*:LocationSaveTest.*:HiddenObjects*
app_display_tests Cases/DamagedDataDisplay.*
minigames_tests *Damaged*
scene_tests
sound_tests
renderer_tests
platform_tests
bindings_tests
widgets_tests"
step "AddressSanitizer build"
sanitized_build build-asan address,undefined "$asan_suites" quillmere qm-game-data
step "AddressSanitizer tests"
# A report's allocation and release stacks are kept to 10 calls, not 30: enough to find the fault, and capturing
# them at every allocation was an eighth of this step.
sanitized_tests asan build-asan/bin "$asan_suites" ASAN_OPTIONS="detect_leaks=0:malloc_context_size=10" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${norandom[@]}" ||
  failed=1
step "done"
exit "$failed"
