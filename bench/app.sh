#!/usr/bin/env bash
# The whole app in a real window; needs the test build (bench/run makes it) and, for the binary
# size, the release build when present.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/app.mjs
