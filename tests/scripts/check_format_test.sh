#!/usr/bin/env bash
# The format check in a source tree without .git on a machine where git fails: it still finds the
# sources itself, passes a formatted tree, skips build output and fails an unformatted source.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/tree/scripts" "$work/tree/host" "$work/tree/build/test" "$work/tree/node_modules/x"
printf '#!/bin/sh\necho "git: not installed" >&2\nexit 127\n' >"$work/bin/git"
chmod +x "$work/bin/git"
export PATH="$work/bin:$PATH"
cp "$root/scripts/check-format.sh" "$work/tree/scripts/"
cp "$root/.clang-format" "$work/tree/"

unformatted='int  main( ){return 0;}\n'
printf 'int main() { return 0; }\n' >"$work/tree/host/formatted.cpp"
printf "$unformatted" >"$work/tree/build/test/generated.cpp"
printf "$unformatted" >"$work/tree/node_modules/x/addon.hpp"
"$work/tree/scripts/check-format.sh"

printf "$unformatted" >"$work/tree/host/unformatted.cpp"
if "$work/tree/scripts/check-format.sh" 2>/dev/null; then
  echo "an unformatted source passed the check" >&2
  exit 1
fi
echo "format check works without git"
