#!/usr/bin/env bash
# Builds the benchmarks of what a player feels (frame cost at rest, pacing to the display, start and location
# switches) and runs them under Xvfb, each against its baseline in the same run. Five rounds each unless
# QM_BENCH_ROUNDS says otherwise; the tables at the end of each give min / median / max.
#   scripts/bench.sh            all four
#   scripts/bench.sh frame      bench_frame_cost only (also: pacing, switch, click)
set -euo pipefail
cd "$(dirname "$0")/.."

which="${1:-all}"
case "$which" in
  all | frame | pacing | switch | click) ;;
  *) echo "usage: $0 [all|frame|pacing|switch|click]" >&2; exit 2 ;;
esac
rounds="${QM_BENCH_ROUNDS:-5}"

QM_CMAKE_ARGS="-DQM_BENCHMARKS=ON ${QM_CMAKE_ARGS:-}" \
  QM_SETUP_TARGETS="quillmere qm-game-data bench_frame_cost bench_frame_floor bench_vsync_pacing bench_startup_cost bench_startup_floor" \
  scripts/setup.sh

cd build/bin
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }
if [ "$which" = all ] || [ "$which" = frame ]; then
  echo "== frame cost at rest against a bare window drawing one picture"
  QM_FRAME_COST_ROUNDS="$rounds" run ./bench_frame_cost
fi
if [ "$which" = all ] || [ "$which" = pacing ]; then
  echo "== pacing to the display (Direct3D 8 in a window against OpenGL: the Dx8WindowAgainstGl medians)"
  run ./bench_vsync_pacing
fi
if [ "$which" = all ] || [ "$which" = switch ]; then
  echo "== start and location switches against reading and decoding each location's own files"
  QM_STARTUP_ROUNDS="$rounds" run ./bench_startup_cost start switch
fi
if [ "$which" = all ] || [ "$which" = click ]; then
  echo "== a real click on Play: the first frame after it and the longest gap, against the menu's frame at rest"
  QM_STARTUP_ROUNDS="$rounds" run ./bench_startup_cost click
fi
