#!/usr/bin/env bash
# expect_exit.sh CODE REGEX COMMAND...: passes when COMMAND exits with CODE and its stderr
# matches REGEX.
code=$1 regex=$2
shift 2
err=$("$@" 2>&1 >/dev/null)
rc=$?
if [ "$rc" != "$code" ] || ! grep -Eq -- "$regex" <<<"$err"; then
  echo "exit $rc (wanted $code); stderr:"
  echo "$err"
  exit 1
fi
