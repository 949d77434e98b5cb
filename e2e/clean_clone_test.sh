#!/usr/bin/env bash
# The README's second command as another user of the machine runs it: a
# user made for the test (useradd), a clone of the committed tree in that
# user's home, the packages already there (as root installs them), and
# scripts/test run as that user, who is not root, from a login shell. It
# must pass, skipping with a printed reason what needs root or a mount
# namespace of its own, and leave no file of that user's in /tmp.
#
# Making a user needs root; as another user the test is skipped, which is
# also why the run inside does not start this test again.
#
#   e2e/clean_clone_test.sh BIN_DIR   (BIN_DIR is not used: the clone builds)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

if [ "$(id -u)" != 0 ]; then
  echo "SKIP: making a user to run the tests as needs root"
  exit 77
fi
for tool in useradd userdel su git; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: no $tool to make a user and clone the project for it"
    exit 77
  fi
done

# The packages, as root installs them for the user (scripts/test as root
# installs what is missing).
. "$top/scripts/packages.sh"
if ! weft_ensure_packages; then
  echo "FAIL: the packages could not be installed"
  exit 1
fi

user="weftnew$$"
if ! useradd --create-home --shell /bin/bash "$user"; then
  echo "FAIL: could not make the user $user"
  exit 1
fi
home=$(getent passwd "$user" | cut -d: -f6)
log="$home/test.log"

# Ends what the run may have left running, by process id, and removes the
# user with its home.
cleanup() {
  cd /
  local pids
  pids=$(pgrep -u "$user" || true)
  [ -z "$pids" ] || kill -9 $pids 2>/dev/null
  find /tmp /var/tmp -depth -user "$user" -delete 2>/dev/null
  userdel --remove --force "$user" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The project's folder need not be readable by others: root clones it and
# gives the clone to the user, as a user's own "git clone" would make it.
if ! git clone --quiet "$top" "$home/tessarin" || ! chown -R "$user:" "$home/tessarin"; then
  echo "FAIL: could not clone the project into $home"
  exit 1
fi

su -l "$user" -c 'cd ~/tessarin && scripts/test' >"$log" 2>&1
code=$?
if [ "$code" -ne 0 ]; then
  fail "scripts/test as $user ends with $code; the end of its output:"
  tail -n 60 "$log"
fi
grep -E '^skipped: ' "$log"
grep -qE '^100% tests passed' "$log" || fail "ctest did not pass every test it ran"
grep -qE '^fuzz: .*no finding$' "$log" || fail "the fuzzers did not run"

left=$(pgrep -u "$user" | tr '\n' ' ')
[ -z "$left" ] || fail "processes of $user still run after the tests: $left"
leftovers=$(find /tmp /var/tmp -user "$user" -print 2>/dev/null | head -20)
[ -z "$leftovers" ] || fail "the run left files in /tmp: $leftovers"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
