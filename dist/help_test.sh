#!/usr/bin/env bash
# drive --help lists every option the program takes, and the manual page describes each;
# --version prints the project's version and a commit.
#
# usage: help_test.sh DRIVE MANPAGE VERSION
set -uo pipefail
drive=$1
manual=$2
version=$3
status=0

options=$("$drive" --help | grep -oE '(^|[ ,])--[a-z][a-z-]*' | tr -d ' ,' | sort -u)
[ -n "$options" ] || { echo "FAILED: --help lists no option"; exit 1; }
for option in $options; do
  grep -q -- "$(sed 's/-/\\\\-/g' <<<"$option")" "$manual" ||
    { echo "FAILED: the manual page does not describe $option"; status=1; }
done
"$drive" --version | grep -qx "Throttle City $version (.*)" ||
  { echo "FAILED: --version says $("$drive" --version)"; status=1; }
[ $status -eq 0 ] && echo "--help lists $(wc -w <<<"$options") options, each in the manual page"
exit $status
