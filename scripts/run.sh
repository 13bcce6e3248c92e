#!/usr/bin/env bash
# Sets up, builds the release binary and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/env.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/src/lockwell-desktop
