#!/usr/bin/env bash
# One edit in a vault of 10,000 logins, through the real editor in the real window, until it is on
# disk; with the start-up steps of the host. Needs the test build (bench/run makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/save.mjs
