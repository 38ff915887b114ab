#!/usr/bin/env bash
# Builds the .deb from a finished build tree, checks what it lists, unpacks it into a scratch root
# and plays three levels headless with the installed game from a clean HOME.
# Usage: install_deb.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
work=$(mktemp -d /tmp/yoink-deb-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/out/yoink_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

# Every listed path is an installed one under /usr; nothing of the build or source tree.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/list"
if grep -v '^\./usr/' "$work/list" | grep -v '^\./$' >"$work/bad"; then fail "paths outside /usr: $(head -5 "$work/bad")"; fi
if grep -E 'CMakeFiles|_CPack|\.o$|\.a$|/build/|/tests/' "$work/list" >"$work/bad"; then fail "build files: $(head -5 "$work/bad")"; fi
for want in ./usr/games/yoink ./usr/share/yoink/assets/scenes/Main.json ./usr/share/yoink/assets/locale.json \
  ./usr/share/applications/org.yoink.Yoink.desktop ./usr/share/metainfo/org.yoink.Yoink.metainfo.xml \
  ./usr/share/man/man6/yoink.6.gz ./usr/share/icons/hicolor/16x16/apps/yoink.png \
  ./usr/share/icons/hicolor/48x48/apps/yoink.png ./usr/share/icons/hicolor/512x512/apps/yoink.png \
  ./usr/share/doc/yoink/copyright ./usr/share/doc/yoink/changelog.gz ./usr/share/doc/yoink/third-party-notices.txt; do
  grep -qxF "$want" "$work/list" || fail "missing $want"
done
# The assets are the tree's own, every file of them.
want=$(cd "$src/assets" && find . -type f | wc -l)
got=$(grep -c '^\./usr/share/yoink/assets/.*[^/]$' "$work/list")
[ "$want" = "$got" ] || fail "$got asset files packaged, the tree has $want"
deps=$(dpkg-deb -f "$deb" Depends)
for d in libsdl2 libsqlite3 fonts-wqy-microhei; do
  case "$deps" in *"$d"*) ;; *) fail "Depends lacks $d: $deps" ;; esac
done

dpkg-deb -x "$deb" "$work/root"
yoink=$work/root/usr/games/yoink
mkdir "$work/home"
# No YOINK_ASSETS, no XDG variables, no source tree reachable by path: only what the package installed.
run() { env -i HOME="$work/home" PATH=/usr/bin:/bin "$yoink" "$@"; }
run --version | grep -q . || fail "--version"
out=$(cd "$work" && run --headless --autoplay --levels 3 --seed 1 --json 2>"$work/stderr") || { tail -20 "$work/stderr" >&2; fail "autoplay exited with $?"; }
echo "$out"
case "$out" in *'"won":3,"lost":0'*) ;; *) fail "the installed game did not win three levels" ;; esac
[ -f "$work/home/.local/share/yoink/prefs.db" ] || fail "no save under the clean HOME"
[ -f "$work/home/.local/state/yoink/yoink.log" ] || fail "no log under the clean HOME"
# The man page reads as one.
zcat "$work/root/usr/share/man/man6/yoink.6.gz" | grep -q 'autoplay' || fail "man page lacks the options"
echo "installed package plays"
