#!/usr/bin/env bash
# cli_hostile_disk.sh CASE YOINK WORK: the command line on a disk or a data folder that works
# against it. Each case must end with a clear message and a non-zero status, never hang, never
# pass for a good run.
#   record_dev_full   --record /dev/full: every write of the recording fails
#   fifo_files        FIFOs at data/prefs.db and state/yoink.log (a FIFO blocks whoever opens it)
#   tmpfs_full        a 30-level run on a 120 KiB tmpfs (skipped, status 77, where none can be mounted)
#   tight_memory      starts under ulimit -v from 50 to 120 MB: each plays, or says it is out of
#                     memory (or the loader says it cannot map a library), never dies of a signal
#                     (skipped under the sanitizers, which need more address space than that)
set -uo pipefail
case_=$1 yoink=$2 work=$3/cli-hostile-$1
umount "$work/disk" 2>/dev/null  # left by a run that was killed
rm -rf "$work" && mkdir -p "$work"
fail() { echo "$case_: $*"; echo "--- stderr:"; cat "$work/err"; exit 1; }

case $case_ in
  record_dev_full)
    timeout 300 "$yoink" --headless --frames 30 --record /dev/full --data-dir "$work/p" >/dev/null 2>"$work/err"
    rc=$?
    [ $rc = 2 ] || fail "exit $rc, wanted 2"
    grep -q "cannot write the recording /dev/full" "$work/err" || fail "no message"
    ;;
  fifo_files)
    mkdir -p "$work/p/data" "$work/p/state"
    mkfifo "$work/p/data/prefs.db" "$work/p/state/yoink.log"
    timeout 120 "$yoink" --headless --frames 30 --data-dir "$work/p" >/dev/null 2>"$work/err"
    rc=$?
    [ $rc = 124 ] && fail "hung"
    [ $rc = 4 ] || fail "exit $rc, wanted 4"
    grep -q "prefs.db is not a regular file" "$work/err" || fail "prefs.db not refused"
    grep -q "yoink.log: it is not a regular file" "$work/err" || fail "yoink.log not refused"
    grep -q "progress could not be saved" "$work/err" || fail "no message at the end"
    [ -p "$work/p/data/prefs.db" ] || fail "the FIFO was replaced"
    ;;
  tmpfs_full)
    mkdir -p "$work/disk"
    mount -t tmpfs -o size=120k yoink-cli-full "$work/disk" 2>/dev/null || { echo "no tmpfs can be mounted here"; exit 77; }
    trap 'umount "$work/disk" 2>/dev/null' EXIT
    timeout 1200 "$yoink" --headless --autoplay --levels 30 --seed 1 --data-dir "$work/disk" >/dev/null 2>"$work/err"
    rc=$?
    [ $rc = 4 ] || fail "exit $rc, wanted 4"
    grep -q "progress could not be saved" "$work/err" || fail "no message at the end"
    [ "$(grep -c 'prefs: cannot write' "$work/err")" = 1 ] || fail "not exactly one warning"
    grep -q "prefs: cannot commit" "$work/err" && fail "a commit error per save"
    # Every SAVED is a save that reached the file: none after the warning.
    awk '/prefs: cannot write/ {full=1} full && /\[GAMEMANAGER\] SAVED/ {bad=1} END {exit bad}' "$work/err" ||
      fail "SAVED said of a save kept in memory"
    umount "$work/disk"
    ;;
  tight_memory)
    # Read all of ldd's list first: grep -q leaving early kills ldd with SIGPIPE, which pipefail
    # turned into "no sanitizer" now and then.
    libs=$(ldd "$yoink")
    if grep -q 'libasan\|libtsan' <<<"$libs"; then echo "a sanitizer build"; exit 77; fi
    : >"$work/err"
    for kb in 50000 60000 65000 70000 75000 80000 90000 100000 120000; do
      rm -rf "$work/p"
      (ulimit -v $kb; exec timeout 300 "$yoink" --headless --frames 60 --data-dir "$work/p") >/dev/null 2>"$work/run"
      rc=$?
      cat "$work/run" >>"$work/err"
      case $rc in
        0) ;;
        1) grep -q "out of memory" "$work/run" || fail "ulimit -v $kb: exit 1 without saying it is out of memory" ;;
        127) grep -q "error while loading shared libraries" "$work/run" || fail "ulimit -v $kb: exit 127" ;;
        *) fail "ulimit -v $kb: exit $rc" ;;
      esac
    done
    ;;
  *) echo "unknown case $case_"; exit 2 ;;
esac
rm -rf "$work"
