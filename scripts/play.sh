#!/usr/bin/env bash
# Builds the game and starts it on the generated data folder in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build/bin
exec ./quillmere "$@"
