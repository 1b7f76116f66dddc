#!/usr/bin/env bash
# scripts/check-layers passes a tree whose includes go down the order and fails,
# naming the file and both folders, on one include that goes up.
set -u
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/platform/core" "$tree/core" "$tree/missions" "$tree/ui"
echo '#include "platform/core/Runtime.h"' > "$tree/core/GameManager.cpp"
printf '#include "core/GameManager.h"\n#include <vector>\n' > "$tree/missions/MissionsManager.cpp"
printf '#include "missions/MissionsManager.h"\n#include "core/GameManager.h"\n' > "$tree/ui/UiManager.cpp"

fail() { echo "FAIL: $1"; exit 1; }

out=$("$script" "$tree") || fail "a tree with only downward includes was refused: $out"

echo '#include "ui/UiManager.h"' >> "$tree/missions/MissionsManager.cpp"
if out=$("$script" "$tree"); then fail "an upward include passed: $out"; fi
grep -q 'missions/MissionsManager.cpp:3: missions/ includes ui/' <<<"$out" \
  || fail "the message does not name the file, the line and both folders: $out"

echo '#include "core/SaveKeys.h"' > "$tree/platform/core/Runtime.cpp"
out=$("$script" "$tree")
grep -q 'platform/core/Runtime.cpp:1: platform/ includes core/' <<<"$out" \
  || fail "platform/ including the game was not reported: $out"
echo "PASS"
