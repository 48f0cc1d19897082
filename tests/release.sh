#!/usr/bin/env bash
# The release made twice, independently, and the two compared: tests of
# CI's tree labelled release (tests/CMakeLists.txt, under
# TAVOLOZZA_TEST_RELEASE), each working in WORK alone:
#   bash tests/release.sh signed|second|compare WORK [TREE]
# signed: a clone of this tree's commit, tagged as the version, released
# into WORK/signed/dist, signed with a key made for the run in a gpg home
# of its own, whose public key is WORK/signed/KEYS (--keys: the release
# checks its signatures itself).
# second: unsigned, as a second maker would make it, into WORK/second/dist,
# from the commit of TREE (this tree's where none is given): another user
# (nobody, where this runs as root) with a home of its own, whose git
# writes CR LF (core.autocrlf, its own and its clone's, an eol attribute
# of its own and of its clone) and names another user, its own clone in a
# path of another length with a space, its own TMPDIR, left empty, another
# umask, time zone and locale, and a clock 400 days on (faketime).
# compare: the two must agree bit for bit on every file but the two
# signatures and the keys; where they do not, diffoscope says how.
# The jobs are CMAKE_BUILD_PARALLEL_LEVEL's, as scripts/release takes it.
set -euo pipefail
[[ ($# == 2 && $1 =~ ^(signed|second|compare)$) || ($# == 3 && $1 == second) ]] ||
  { echo "usage: bash tests/release.sh signed|second|compare WORK, or second WORK TREE" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
work=$2 from=${3:-$top}

signed() {
  local at=$work/signed clone version said
  rm -rf "$at"  # an earlier run's release of another version would stop it
  mkdir -p "$at"
  # gpg's agent wants its socket's path within 107 bytes. (Not local: the
  # trap that removes it runs after the function.)
  home=$at/gnupg
  if ((${#home} > 80)); then home=$(mktemp -d /tmp/tavolozza-gnupg.XXXXXX); else mkdir -m 700 "$home"; fi
  trap 'GNUPGHOME="$home" gpgconf --kill all >/dev/null 2>&1 || true; rm -rf "$home"' EXIT
  export GNUPGHOME=$home
  said=$(gpg --batch --passphrase '' --quick-gen-key 'tavolozza test <test@invalid>' ed25519 sign never 2>&1) ||
    { echo "gpg could not make the release's key: $said"; exit 1; }
  gpg --batch --armor --export test@invalid >"$at/KEYS"
  clone=$at/tavolozza
  git clone -q "$top" "$clone"
  version=$(cmake -P "$top/cmake/version.cmake" | sed -n 's/^version=//p')
  git -C "$clone" tag -f "v$version" >/dev/null
  "$clone/scripts/release" --sign test@invalid --keys "$at/KEYS" "$at/dist"
  (($(find "$at/dist" -name '*.asc' | wc -l) == 2)) || { echo "the signed release lacks its signatures"; exit 1; }
}

second() {
  local as=()
  rm -rf "$work/second"
  mkdir -p "$work/second"
  # The second maker works in a folder of its own in /tmp: the one this
  # tree is in may be closed to other users (a mktemp -d's), and its
  # release is copied here at the end. (Not local: the trap that removes
  # it runs after the function.)
  other=$(mktemp -d /tmp/tavolozza-second.XXXXXX)
  trap 'rm -rf "$other"' EXIT
  chmod 755 "$other"
  local clone="$other/the second maker/tavolozza" home=$other/home
  git clone -q --no-local "$from" "$clone"
  git -C "$clone" config core.autocrlf true
  mkdir -p "$home/.config/git" "$other/tmp"
  printf '[core]\n\tautocrlf = true\n[user]\n\tname = Second Maker\n\temail = second@invalid\n' >"$home/.gitconfig"
  echo '* text eol=crlf' >"$home/.config/git/attributes"
  echo '* text eol=crlf' >"$clone/.git/info/attributes"
  if ((EUID == 0)); then
    chown -R nobody: "$other"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  fi
  (umask 077 && "${as[@]}" env -i PATH="$PATH" HOME="$home" USER=nobody LOGNAME=nobody TMPDIR="$other/tmp" \
    TZ=Pacific/Kiritimati LANG=C.UTF-8 LC_ALL=C.UTF-8 ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} \
    ${CXX:+CXX="$CXX"} ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"} \
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f +400d "$clone/scripts/release" "$other/dist" >/dev/null)
  [[ -z $(find "$other/dist" -name '*.asc') ]] || { echo "the unsigned release has signatures"; exit 1; }
  [[ -z $(ls -A "$other/tmp") ]] || { echo "the second maker's release left in its TMPDIR: $(ls -A "$other/tmp")"; exit 1; }
  cp -R "$other/dist" "$work/second/dist"
}

compare() {
  local one=$work/signed/dist two=$work/second/dist
  if ! diff -rq -x '*.asc' -x KEYS "$one" "$two"; then
    diffoscope --exclude '*.asc' --exclude KEYS "$one" "$two" | head -200 || true
    echo "the two releases differ"
    exit 1
  fi
  echo "both releases are the same, bit for bit: $(find "$two" -type f | wc -l) files"
}

"$1"
