#!/usr/bin/env bash
# Unlocking 10,000 logins: the key's derivation apart from the rest, and the upgrade of a vault of
# the earlier kind. Needs the test build (bench/run makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/unlock.mjs
