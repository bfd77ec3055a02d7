#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan) in build-fuzz/ and runs each one
# for the given seconds, side by side, on its seed corpus (scripts/fuzz-seeds.sh). A crash, a hang or a sanitizer
# report fails the run; the input that caused it is kept in build-fuzz/findings/. Called by scripts/test.sh --fuzz
# SECONDS; QM_JOBS sets how many build jobs and targets run at once (the cores by default).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
step() { echo "== $(date -u +%T) (${SECONDS}s): $*"; }

# clang and its fuzzer runtime are needed here only.
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

step "main build of the data generator and the pack tool, which make the seeds"
QM_SETUP_TARGETS="qm-data qm-pak" scripts/setup.sh
jobs="${QM_JOBS:-$(nproc)}"

step "fuzz build"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON \
  ${QM_CMAKE_ARGS:-} > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_targets

# The targets of the in-game readers boot the game on the generated data beside them.
build/bin/qm-data build-fuzz/bin > /dev/null

step "seeds"
seeds=build-fuzz/seeds
rm -rf build-fuzz/corpus build-fuzz/findings build-fuzz/logs
mkdir -p build-fuzz/corpus build-fuzz/findings build-fuzz/logs
scripts/fuzz-seeds.sh "$seeds" build/bin "build-fuzz/bin/%s"

step "fuzzing, ${seconds}s each"
failed=0
pids=()
names=()
for binary in build-fuzz/bin/*_fuzz; do
  name=$(basename "$binary")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  mkdir -p "build-fuzz/corpus/$name"
  # New inputs go to the working corpus; the seeds stay as made. Leaks are not findings: the game keeps some
  # memory until exit on purpose.
  ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy "$binary" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$PWD/build-fuzz/findings/$name-" "$PWD/build-fuzz/corpus/$name" "$PWD/$seeds/$name" \
    > "build-fuzz/logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/logs/${names[$i]}.log" |
      grep -o '[0-9]*$') runs, no finding"
  else
    failed=1
    echo "${names[$i]}: FINDING"
    tail -n 60 "build-fuzz/logs/${names[$i]}.log"
  fi
done
step "done"
exit "$failed"
