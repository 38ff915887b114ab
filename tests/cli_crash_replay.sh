#!/usr/bin/env bash
# cli_crash_replay.sh YOINK WORK: a crash planted at frame 120 of level 2 leaves a report whose
# replay command, run as the report gives it (in a fresh profile, as the crashed run started
# from one), crashes the same way at the same frame of the level and of the session.
set -uo pipefail
yoink=$1 work=$2/cli-crash-replay
rm -rf "$work" && mkdir -p "$work"
fail() { echo "crash replay: $*"; for f in "$work"/err*; do echo "--- $f"; tail -n 20 "$f"; done; exit 1; }
# The kept report of the one crash in a profile, and its "where:" line.
where() { grep -h '^where:' "$1"/state/crashes/crash-*[0-9].txt; }

"$yoink" --headless --autoplay --levels 3 --seed 1 --data-dir "$work/a" --crash-test segv --crash-frame 2:120 \
  >/dev/null 2>"$work/err1"
rc=$?
[ $rc -gt 128 ] || fail "the planted crash did not happen (exit $rc)"

"$yoink" --headless --frames 1 --data-dir "$work/a" >/dev/null 2>"$work/err2" || fail "the next start failed"
command=$(sed -n 's/^\[I\] crash replay: //p' "$work/err2")
[ -n "$command" ] || fail "the report names no replay command"
case $command in "yoink --headless --replay "*" --seed 1 "*) ;; *) fail "unexpected command: $command" ;; esac
first=$(where "$work/a")
grep -q "^where: level 2, frame 120 of the level (frame [0-9]* of the session)$" <<<"$first" || fail "where: $first"

eval "set -- $command"
shift  # the program's name: this build's is run
"$yoink" "$@" --data-dir "$work/b" >/dev/null 2>"$work/err3"
rc=$?
[ $rc -gt 128 ] || fail "the replay did not crash (exit $rc)"
"$yoink" --headless --frames 1 --data-dir "$work/b" >/dev/null 2>"$work/err4" || fail "the start after the replay failed"
again=$(where "$work/b")
[ "$first" = "$again" ] || fail "the replay crashed elsewhere: '$again', not '$first'"
grep -q "crash in an earlier run.*writeThroughNullOnPurpose" "$work/err4" || fail "not the same crash"
rm -rf "$work"
