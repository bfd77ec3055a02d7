#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target, one folder per target, from the generated data's files and from
# files the game's own writers make (among them the location saves, written by the booted game), and fails when a
# target is left without seeds. Used by scripts/fuzz.sh (libFuzzer build) and by CTest's replay of the seeds
# (normal build).
#
#   scripts/fuzz-seeds.sh SEEDS TOOLS RUN
#
# SEEDS is the folder written anew; TOOLS the folder of qm-data and qm-pak; RUN runs one target, "%s" standing for
# its name ("build-fuzz/bin/%s", or "build/bin/qm_fuzz_replay %s").
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 3 ] || { echo "usage: $0 SEEDS TOOLS RUN" >&2; exit 2; }
seeds=$1
tools=$2
run_pattern=$3
rm -rf "$seeds"
mkdir -p "$seeds/logs"
seeds=$(cd "$seeds" && pwd)
data="$seeds/data"
"$tools/qm-data" --loose "$data" > /dev/null

# run TARGET [VAR=value...]: runs the target with the environment given (for its seed writers), logged.
run() {
  local target=$1
  shift
  local command
  # shellcheck disable=SC2059
  printf -v command "$run_pattern" "$target"
  # shellcheck disable=SC2086
  env "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=0" $command \
    > "$seeds/logs/$target.log" 2>&1 ||
    { echo "$target could not write its seeds:"; tail -n 40 "$seeds/logs/$target.log"; exit 1; }
}
# seed TARGET FILE...: the files into the target's seed folder.
seed() {
  local target=$1
  shift
  mkdir -p "$seeds/$target"
  [ $# -eq 0 ] || cp "$@" "$seeds/$target/"
}
xml_with() { grep -rlZ --include='*.xml' -e "$1" "$data/Game" "$data/Game_en" "$data/GameTest" | xargs -0 -r echo; }
# The smallest files of a kind: a fuzzer wants short inputs.
smallest() { find "$data" -name "$1" -printf '%s %p\n' | sort -n | head -n "$2" | cut -d' ' -f2-; }

# Every scene file: the locations', the menus', the cutscenes' and all ten minigames', with their libraries.
# shellcheck disable=SC2046
seed scene_fuzz $(xml_with '<scene')
seed playlists_fuzz "$data/Game/properties/SetList.xml"
seed particles_fuzz "$data"/Game/particles/*.psi
# shellcheck disable=SC2046
seed cutscene_fuzz $(xml_with '<cutscene')
# shellcheck disable=SC2046
seed cutscene_play_fuzz $(xml_with '<cutscene')
# shellcheck disable=SC2046
seed timeline_play_fuzz $(xml_with '<Timelines')
# shellcheck disable=SC2046
seed manifest_fuzz $(xml_with '<ResourceManifest')
seed atlas_fuzz "$data"/Game/properties/atlases/*.xml
seed font_fuzz "$data"/Game/fonts/*.txt
# shellcheck disable=SC2046
seed strings_fuzz $(xml_with '<Workbook')
seed splash_fuzz "$data/Game/Splashscreen.xml"
mkdir -p "$seeds/pak_input"
cp "$data"/Game/fonts/*.txt "$data/Game/properties/SetList.xml" "$seeds/pak_input/"
"$tools/qm-pak" create "$seeds/small.pak" "$seeds/pak_input" > /dev/null
seed pak_fuzz "$seeds/small.pak"
# Songs and sounds; an AU file (".snd") of eight mu-law samples beside the WAVE files.
# shellcheck disable=SC2046
seed ogg_fuzz $(smallest '*.ogg' 12)
# shellcheck disable=SC2046
seed mp3_fuzz $(smallest '*.mp3' 12)
# shellcheck disable=SC2046
seed wav_fuzz $(smallest '*.wav' 12)
printf '.snd\0\0\0\x18\0\0\0\x08\0\0\0\x01\0\0\x1f\x40\0\0\0\x01\x00\x7f\x80\xff\x10\x90\x20\xa0' \
  > "$seeds/wav_fuzz/mulaw.snd"
# Pictures: the data's PNG files, and the smallest of them as JPEG, GIF and TGA files.
# shellcheck disable=SC2046
seed png_fuzz $(smallest '*.png' 12)
for kind in jpeg gif tga; do
  run "${kind}_fuzz" QM_FUZZ_WRITE_SEEDS="$seeds/${kind}_fuzz" QM_FUZZ_PICTURES="$data"
done
# A played profile and the settings naming it, as the game writes them.
run profile_fuzz QM_FUZZ_WRITE_SEEDS="$seeds/profile_files"
seed profile_fuzz "$seeds"/profile_files/Profile_*.xml
seed settings_fuzz "$seeds/profile_files/globalcfg.xml"
seed trap_level_fuzz "$data"/Game/properties/MinigameInstances/Trap/*.xml
seed labyrinth_level_fuzz "$data"/Game/properties/MinigameInstances/Labirynth/*.bin
seed sliders_level_fuzz "$data"/Game/properties/MinigameInstances/SlidersMinigameLevels/*.xml
seed two_matching_level_fuzz "$data"/Game/properties/MinigameInstances/TwoMatchingLevels/*.xml
seed hidden_matching_levels_fuzz "$data"/Game/properties/MinigameInstances/HiddenMatchingElements/*.xml
# The rotate game's rows and the order game's melodies ("Sequence1", ...) stand in their scene files.
# shellcheck disable=SC2046
seed rotate_rows_fuzz $(xml_with 'Rotate')
# shellcheck disable=SC2046
seed order_melody_fuzz $(xml_with '"Sequence1"')

# Location saves: the players' saves kept in tests/data/saves, and one of every location as this build writes it.
mkdir -p "$seeds/location_save_fuzz"
for save in tests/data/saves/*/*.locsave; do
  cp "$save" "$seeds/location_save_fuzz/$(basename "$(dirname "$save")").locsave"
done
run location_save_fuzz QM_FUZZ_WRITE_SEEDS="$seeds/location_save_fuzz"
# The minigames' scene files behind the byte that picks the minigame, and progress values for each minigame.
run minigame_scene_fuzz QM_FUZZ_WRITE_SEEDS="$seeds/minigame_scene_fuzz"
mkdir -p "$seeds/minigame_progress_fuzz"
for game in 0 1; do
  printf "\\x0$game\\x00\\x00\\x00\\x00" > "$seeds/minigame_progress_fuzz/${game}_none"
  printf "\\x0$game\\x02\\x00\\x00\\x00" > "$seeds/minigame_progress_fuzz/${game}_two"
done

# Every target has its seeds.
missing=0
for source in fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  if [ -z "$(ls -A "$seeds/$target" 2>/dev/null)" ]; then
    echo "no seeds for $target"
    missing=1
  fi
done
exit "$missing"
