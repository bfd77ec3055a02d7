#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer and UBSan) in build-fuzz/ and runs each one
# for the given seconds, side by side, on a seed corpus of the generated data's files and of files the game's own
# writers made (among them the location saves, written by the booted game). A crash, a hang or a sanitizer report
# fails the run; the input that caused it is kept in build-fuzz/findings/. Called by scripts/test.sh --fuzz SECONDS.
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
rm -rf "$seeds" build-fuzz/corpus build-fuzz/findings build-fuzz/logs
mkdir -p "$seeds" build-fuzz/corpus build-fuzz/findings build-fuzz/logs
data="$seeds/data"
build/bin/qm-data --loose "$data" > /dev/null
# seed TARGET FILE...: the files into the target's seed folder.
seed() {
  local target=$1
  shift
  mkdir -p "$seeds/$target"
  [ $# -eq 0 ] || cp "$@" "$seeds/$target/"
}
xml_with() { grep -rlZ --include='*.xml' -e "$1" "$data/Game" "$data/Game_en" "$data/GameTest" | xargs -0 -r echo; }
# Every scene file: the locations', the menus', the cutscenes' and all ten minigames', with their libraries.
# shellcheck disable=SC2046
seed scene_fuzz $(xml_with '<scene')
seed playlists_fuzz "$data/Game/properties/SetList.xml"
seed particles_fuzz "$data"/Game/particles/*.psi
# shellcheck disable=SC2046
seed cutscene_fuzz $(xml_with '<cutscene')
# shellcheck disable=SC2046
seed manifest_fuzz $(xml_with '<ResourceManifest')
seed atlas_fuzz "$data"/Game/properties/atlases/*.xml
seed font_fuzz "$data"/Game/fonts/*.txt
mkdir -p "$seeds/pak_input"
cp "$data"/Game/fonts/*.txt "$data/Game/properties/SetList.xml" "$seeds/pak_input/"
build/bin/qm-pak create "$seeds/small.pak" "$seeds/pak_input" > /dev/null
seed pak_fuzz "$seeds/small.pak"
# A played profile and the settings naming it, as the game writes them.
QM_FUZZ_WRITE_SEEDS="$PWD/$seeds/profile_files" build-fuzz/bin/profile_fuzz > /dev/null 2>&1
seed profile_fuzz "$seeds"/profile_files/Profile_*.xml
seed settings_fuzz "$seeds/profile_files/globalcfg.xml"
seed trap_level_fuzz "$data"/Game/properties/MinigameInstances/Trap/*.xml
seed labyrinth_level_fuzz "$data"/Game/properties/MinigameInstances/Labirynth/*.bin
seed sliders_level_fuzz "$data"/Game/properties/MinigameInstances/SlidersMinigameLevels/*.xml
seed two_matching_level_fuzz "$data"/Game/properties/MinigameInstances/TwoMatchingLevels/*.xml
seed hidden_matching_levels_fuzz "$data"/Game/properties/MinigameInstances/HiddenMatchingElements/*.xml
# The rotate game's rows and the order game's melodies stand in their scene files.
# shellcheck disable=SC2046
seed rotate_rows_fuzz $(xml_with 'Rotate')
# shellcheck disable=SC2046
seed order_melody_fuzz $(xml_with 'Melody')

# Location saves: the players' saves kept in tests/data/saves, and one of every location as this build writes it.
mkdir -p "$seeds/location_save_fuzz"
for save in tests/data/saves/*/*.locsave; do
  cp "$save" "$seeds/location_save_fuzz/$(basename "$(dirname "$save")").locsave"
done
QM_FUZZ_WRITE_SEEDS="$PWD/$seeds/location_save_fuzz" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="detect_leaks=0" build-fuzz/bin/location_save_fuzz > build-fuzz/logs/location_save_seeds.log 2>&1 ||
  { echo "the location saves could not be written:"; tail -n 40 build-fuzz/logs/location_save_seeds.log; exit 1; }
# The minigames' scene files behind the byte that picks the minigame, and progress values for each minigame.
QM_FUZZ_WRITE_SEEDS="$PWD/$seeds/minigame_scene_fuzz" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="detect_leaks=0" build-fuzz/bin/minigame_scene_fuzz > build-fuzz/logs/minigame_scene_seeds.log 2>&1 ||
  { echo "the minigame scenes could not be written:"; tail -n 40 build-fuzz/logs/minigame_scene_seeds.log; exit 1; }
mkdir -p "$seeds/minigame_progress_fuzz"
for game in 0 1; do
  printf "\\x0$game\\x00\\x00\\x00\\x00" > "$seeds/minigame_progress_fuzz/${game}_none"
  printf "\\x0$game\\x02\\x00\\x00\\x00" > "$seeds/minigame_progress_fuzz/${game}_two"
done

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
