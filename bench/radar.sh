#!/usr/bin/env bash
# A breach radar scan of 1,000 logins in the real window against the loopback range fake; needs the
# test build (bench/run makes it), whose page asks the fake.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/radar.mjs
