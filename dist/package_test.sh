#!/usr/bin/env bash
# The Debian package of a build tree: cpack makes it from the tree as built (nothing is
# rebuilt), it is unpacked into a scratch root as dpkg would install it, and the game there
# plays a race headless and draws a frame in a window of SDL's offscreen driver.
# Its Depends name the package of every library the game links, and the font.
#
# usage: package_test.sh BUILD_DIR SCRATCH_DIR VERSION   (exit 77: no dpkg tools, skipped)
set -uo pipefail
build=$1
scratch=$2
version=$3

for tool in dpkg-deb dpkg-shlibdeps dpkg-query file; do
  if ! command -v "$tool" >/dev/null; then
    echo "package test skipped: no $tool (scripts/deps installs dpkg-dev and file)"
    exit 77
  fi
done

status=0
fail() {
  echo "FAILED: $*"
  status=1
}

rm -rf "$scratch"
mkdir -p "$scratch"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"

[ "$(dpkg-deb -f "$deb" Package)" = throttle-city ] || fail "the package is not called throttle-city"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=" $(sed -E 's/\([^)]*\)//g; s/[,|]/ /g' <<<"$depends") "
[[ "$names" == *" fonts-wqy-microhei "* ]] || fail "Depends lacks fonts-wqy-microhei"
game="$root/usr/bin/throttle-city"
# The package of each library the game names itself (not of those they pull in), looked up
# under the path ldd gives, its real path, and that without /usr (merged /usr systems).
NeededPackages() {
  local needed path
  for needed in $(readelf -d "$1" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    path=$(ldd "$1" | awk -v lib="$needed" '$1 == lib && $2 == "=>" { print $3 }')
    owner=-  # none found
    for candidate in "$path" "$(realpath "$path")" "$(realpath "$path" | sed 's|^/usr||')"; do
      [ -n "$path" ] || break
      owner=$(dpkg-query -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1)
      [ -n "$owner" ] && break
    done
    echo "$needed ${owner:--}"
  done
}
while read -r needed owner; do
  [ "$owner" != - ] || { fail "no installed package ships $needed"; continue; }
  [[ "$names" == *" $owner "* ]] || fail "Depends lacks $owner, the package of $needed"
done < <(NeededPackages "$game")

[ -x "$game" ] || fail "no executable usr/bin/throttle-city"
[ "$(readlink "$root/usr/bin/drive")" = throttle-city ] || fail "usr/bin/drive is no link to throttle-city"
desktop="$root/usr/share/applications/throttle-city.desktop"
grep -qx "Exec=throttle-city" "$desktop" || fail "the desktop entry does not start throttle-city"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
fi
icon="$root/usr/share/icons/hicolor/256x256/apps/throttle-city.png"
file "$icon" | grep -q "PNG image data, 256 x 256" || fail "no 256x256 PNG icon: $(file "$icon")"
zcat "$root/usr/share/man/man6/throttle-city.6.gz" | grep -q "^.TH THROTTLE-CITY 6" ||
  fail "no manual page"

"$root/usr/bin/drive" --version | grep -qx "Throttle City $version (.*)" ||
  fail "drive --version says: $("$root/usr/bin/drive" --version)"
data="$scratch/data"
if ! "$game" --headless --play race --seed 1 --data-dir "$data" --summary "$scratch/race.json" \
  >"$scratch/race.txt" 2>&1; then
  cat "$scratch/race.txt"
  fail "the installed game's race did not exit 0"
fi
grep -q '"outcome": "success"' "$scratch/race.json" || fail "the installed game lost its race"
if ! SDL_VIDEODRIVER=offscreen "$game" --play race --seed 1 --data-dir "$data" \
  --screenshot "$scratch/frame.png" --after-seconds 4 >"$scratch/frame.txt" 2>&1; then
  cat "$scratch/frame.txt"
  fail "the installed game drew no frame"
fi
if grep -q '^\[error\]' "$data/game.log"; then
  grep '^\[error\]' "$data/game.log"
  fail "the installed game logged errors"
fi
[ $status -eq 0 ] && echo "the package installs and plays"
exit $status
