#!/usr/bin/env bash
# 10,000 logins from a browser's CSV imported into a vault of 10,000 through the real window: the
# preview, the import to the list, and its save beside an ordinary save. Needs the test build
# (bench/run makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/import.mjs
