#!/usr/bin/env bash
# Debian's package checker on the .deb of a finished build tree: any error or warning fails.
# Exits 77 (skipped) when lintian is not installed.
# Usage: lintian.sh BUILD_DIR
set -euo pipefail
command -v lintian >/dev/null || { echo "lintian is not installed: skipped"; exit 77; }
work=$(mktemp -d /tmp/yoink-lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT
cpack --config "$1/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/yoink_*.deb)
# Every tag lintian finds, overridden or not; E: and W: fail, the rest is shown.
lintian --no-tag-display-limit --display-level ">=pedantic" "$deb" | tee "$work/tags" || true
if grep -E '^[EW]: ' "$work/tags" >/dev/null; then
  echo "FAIL: lintian reports errors or warnings on $(basename "$deb")" >&2
  exit 1
fi
echo "lintian: no errors or warnings on $(basename "$deb")"
