# Sourced by the scripts: makes sure the Debian packages they need are there.
# As root it installs what is missing with apt-get; as another user it
# prints the command to run as root, and stops the script.
#
# Packages come without their recommended ones (--no-install-recommends),
# which would bring desktop services (udisks2, polkit and the like) that
# nothing here uses. dbus-x11 is named so that the D-Bus session bus that
# the toolkit's settings ask for is started by the X session (the test
# display) rather than through the system's login service and system bus.

# What building the programs and making and serving the sample site need
# (scripts/demo installs these alone).
weft_build_packages="cmake ninja-build g++ libjpeg62-turbo-dev libfltk1.3-dev libx11-dev python3"
# What the tests and fuzzers need besides.
weft_packages="git libgtest-dev chromium chromium-driver xvfb xdotool xclip scrot x11-utils x11-xserver-utils openbox pcmanfm dbus-x11 fonts-dejavu-core clang-14 libclang-rt-14-dev"

# weft_ensure_packages [PACKAGE...]: both sets and the packages named.
weft_ensure_packages() {
  weft_ensure $weft_build_packages $weft_packages "$@"
}

# weft_ensure_build_packages: the build set alone.
weft_ensure_build_packages() {
  weft_ensure $weft_build_packages
}

weft_ensure() {
  local missing="" p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  local install="apt-get install -y --no-install-recommends$missing"
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || return 1
    $install -qq >/dev/null || return 1
    return 0
  fi
  # A fresh Debian has no sudo: su asks for root's password.
  echo "These packages are missing:$missing" >&2
  echo "Install them as root, then run this again:" >&2
  echo "    su -c 'apt-get update && $install'" >&2
  echo "or, where sudo is set up:" >&2
  echo "    sudo apt-get update && sudo $install" >&2
  return 1
}
