#!/usr/bin/env bash
# Fails when any C++ source differs from what clang-format would write. The sources are found on
# disk rather than asked of git, so the check runs in an unpacked archive and without git; build
# output and installed packages are left out, as the ignore file leaves them out of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
find . \( -name build -o -name node_modules -o -name .tools -o -name .git -o -name dist \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.hpp' \) -print0 |
  xargs -0 --no-run-if-empty clang-format --dry-run --Werror
