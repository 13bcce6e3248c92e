#!/usr/bin/env bash
# The vault list and detail view with 10,000 logins in the real window; needs the test build
# (bench/run makes it), whose page talks to the loopback fakes this starts.
set -euo pipefail
cd "$(dirname "$0")/.."
node bench/logins.mjs
