#!/usr/bin/env bash
# Builds everything and runs the tests; the "display" tests run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
jobs="$(nproc)"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest -L display --output-on-failure -j 1
ctest -LE display --output-on-failure -j "$jobs"
