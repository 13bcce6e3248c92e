#!/usr/bin/env bash
# The sync screen in the real app with a 2 MiB post; needs the test build (bench/run makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/syncScreen.mjs
