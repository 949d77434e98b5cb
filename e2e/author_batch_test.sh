#!/usr/bin/env bash
# Rebuild batch files of the kind a site's author writes, run by weftcmd
# with the suite's programs on the ordinary Linux PATH: a "for /d" loop over
# the albums with %%~nxd, an argument loop with "shift", a file that keeps
# its log beside itself with %~dp0, and one with setlocal and pushd. Each
# runs in a copy of the sample site; the same steps run by hand from the
# shell in another copy; the two sites, their pages, thumbnails and logs,
# come out the same.
#
#   e2e/author_batch_test.sh BIN_DIR
set -uo pipefail
if [ $# -ne 1 ]; then
  echo "usage: e2e/author_batch_test.sh BIN_DIR" >&2
  exit 2
fi
bin=$(cd "$1" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/author-batch.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
# The suite on PATH, as a user who installed it.
export PATH="$bin:$PATH"

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The sample site with the site kit and a "thumbs" folder in every album,
# made once; each case copies it twice, times kept, so that the pages that
# record a picture's time agree.
base="$work/base"
cp -a "$top/examples/gallery" "$base"
cp "$top/kit/"* "$base/icons/"
for album in birds city city/night lakes; do mkdir -p "$base/$album/thumbs"; done

# fresh NAME BATCHFILE TEXT: the two copies of the case, "hand/NAME/site"
# and "batch/NAME/site" (a page names its folder and the one above), the
# batch file written into both so that only what runs differs.
fresh() {
  mkdir -p "$work/hand/$1" "$work/batch/$1"
  cp -a "$base" "$work/hand/$1/site"
  cp -a "$base" "$work/batch/$1/site"
  printf '%s' "$3" | sed 's/$/\r/' >"$work/hand/$1/site/$2"
  cp -a "$work/hand/$1/site/$2" "$work/batch/$1/site/$2"
}

# same NAME: the site rebuilt by the batch file is the one rebuilt by hand.
# A slide page records the time it was made, which differs by when each
# ran: that time alone is left out of the comparison.
same() {
  local differences
  find "$work/hand/$1" "$work/batch/$1" -name '*.htm' -exec sed -i -E \
    's|(<META NAME="FILEINFO" CONTENT="[^"]*) [0-9]{2}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}">|\1 (time)">|' {} +
  differences=$(diff -r "$work/hand/$1/site" "$work/batch/$1/site" 2>&1) || fail "$1: the sites differ:"$'\n'"$differences"
  [ -s "$work/batch/$1/site/rebuild.log" ] || fail "$1: no log was written"
}

# expect NAME WHAT GOT WANTED
expect() {
  [ "$3" = "$4" ] || fail "$1: $2 is [$3], not [$4]"
}

# rebuild: the three steps of an album, run by hand in the current folder;
# minipix's lines go to the log LOG.
rebuild() {
  minipix >>"$1" && viewreel /B /H && galleria
}

# 1. A "for /d" loop over the albums, %%~nxd naming each in the log.
fresh albums albums.bat '@echo off
rem Rebuilds every album of the site, then the top page.
for /d %%d in (*) do (
  if exist "%%d\index.htm" (
    pushd "%%d"
    minipix >> "%~dp0rebuild.log"
    viewreel /B /H
    galleria
    popd
    echo rebuilt %%~nxd>> rebuild.log
  )
)
galleria
echo rebuilt the top page>> rebuild.log
'
(
  cd "$work/hand/albums/site" || exit 1
  for album in birds city lakes; do
    (cd "$album" && rebuild ../rebuild.log)
    echo "rebuilt $album" >>rebuild.log
  done
  galleria && echo "rebuilt the top page" >>rebuild.log
)
out=$(cd "$work/batch/albums/site" && weftcmd albums.bat 2>"$work/err"); code=$?
expect albums "the exit code" "$code" 0
expect albums "the output" "$out" ""
expect albums "the error output" "$(cat "$work/err")" ""
same albums

# 2. An argument loop with "shift": it ends after the last argument, and a
# name that is no album is said so in the log.
fresh arguments rebuild.bat '@echo off
rem rebuild ALBUM...: rebuilds the albums named, then the top page.
:next
if "%~1"=="" goto done
if not exist "%~1\nul" (
  echo skipping %~1>> rebuild.log
) else (
  cd "%~1"
  minipix >> ..\rebuild.log
  viewreel /B /H
  galleria
  cd ..
  echo rebuilt %~1>> rebuild.log
)
shift
goto next
:done
galleria
'
(
  cd "$work/hand/arguments/site" || exit 1
  (cd birds && rebuild ../rebuild.log) && echo "rebuilt birds" >>rebuild.log
  echo "skipping no such" >>rebuild.log
  (cd lakes && rebuild ../rebuild.log) && echo "rebuilt lakes" >>rebuild.log
  galleria
)
out=$(cd "$work/batch/arguments/site" && timeout 300 weftcmd rebuild birds "no such" lakes 2>"$work/err"); code=$?
expect arguments "the exit code" "$code" 0
expect arguments "the output" "$out" ""
expect arguments "the error output" "$(cat "$work/err")" ""
same arguments

# 3. A file that keeps its log beside itself (%~dp0), run from an album
# two folders below it.
fresh logged logged.bat '@echo off
rem Rebuilds the folder it is run in; the log stays beside this file.
echo %~n0 rebuilds a folder>> "%~dp0rebuild.log"
minipix >> "%~dp0rebuild.log"
viewreel /B /H >> "%~dp0rebuild.log"
galleria >> "%~dp0rebuild.log"
echo done, error level %ERRORLEVEL%>> "%~dp0rebuild.log"
'
(
  cd "$work/hand/logged/site/city/night" || exit 1
  echo "logged rebuilds a folder" >>../../rebuild.log
  minipix >>../../rebuild.log && viewreel /B /H >>../../rebuild.log && galleria >>../../rebuild.log
  echo "done, error level $?" >>../../rebuild.log
)
out=$(cd "$work/batch/logged/site/city/night" && weftcmd ../../logged.bat 2>"$work/err"); code=$?
expect logged "the exit code" "$code" 0
expect logged "the output" "$out" ""
expect logged "the error output" "$(cat "$work/err")" ""
same logged

# 4. setlocal and pushd: the album from the argument, its variable gone
# after the file; an album that is not there stops the file, and the
# folder it was run in stays current.
fresh local local.bat '@echo off
setlocal
set ALBUM=%~1
if "%ALBUM%"=="" set ALBUM=lakes
pushd "%~dp0%ALBUM%"
if errorlevel 1 (
  echo no album %ALBUM%>> "%~dp0rebuild.log"
  exit /b 1
)
minipix >> "%~dp0rebuild.log"
viewreel /B /H
galleria
popd
galleria
echo rebuilt %ALBUM% and the top page>> rebuild.log
endlocal
'
(
  cd "$work/hand/local/site" || exit 1
  (cd city && rebuild ../rebuild.log)
  galleria && echo "rebuilt city and the top page" >>rebuild.log
  (cd lakes && rebuild ../rebuild.log)
  galleria && echo "rebuilt lakes and the top page" >>rebuild.log
  echo "no album nowhere" >>rebuild.log
  echo "ALBUM is not left set" >>rebuild.log
)
out=$(cd "$work/batch/local/site" &&
  weftcmd /C 'call local city & call local & call local nowhere & if not defined ALBUM echo ALBUM is not left set>> rebuild.log' \
    2>"$work/err"); code=$?
expect local "the exit code" "$code" 1
expect local "the output" "$out" ""
expect local "the error output" "$(cat "$work/err")" "The system cannot find the path specified."
same local

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "author batch files: all checks passed"
