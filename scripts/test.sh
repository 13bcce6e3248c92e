#!/usr/bin/env bash
# Sets up, builds and runs every check: formatting and lint, host tests (plain and under
# ASan/UBSan), page tests, the end-to-end suite against the real window, and the release package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
source scripts/env.sh

step() { printf '\n== %s\n' "$*"; }

step "formatting and lint"
cmake --preset test >/dev/null
cmake --build --preset test --target format-check
npm run --silent lint

step "build"
cmake --build --preset test

step "host tests"
ctest --preset test

step "host tests (and the app, for the shutdown suite) under AddressSanitizer and UBSan"
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan

step "host tests on Windows (mingw-w64, under Wine)"
cmake --preset windows >/dev/null
cmake --build --preset windows
# A prefix of its own under build/, made before the clock of any test runs; no display, no Mono
# or Gecko installers.
(
  export WINEPREFIX="$PWD/build/windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
  wineboot -i >/dev/null 2>&1
  wineserver -w
)
ctest --preset windows

step "page tests"
npm test

if compgen -G "tests/e2e/*.test.js" >/dev/null; then
  step "end-to-end tests"
  LOCKWELL_BINARY="$PWD/build/test/src/lockwell-desktop" npm run e2e
  step "shutdown under AddressSanitizer and UBSan"
  LOCKWELL_BINARY="$PWD/build/asan/src/lockwell-desktop" node --test tests/e2e/shutdown.test.js
fi

step "release package"
scripts/check-package.sh
