#!/bin/sh
# Installs the Debian 12 packages Tavlo needs to build, test and run; only
# what is missing is installed.
set -e
PACKAGES="build-essential cmake ninja-build ccache pkg-config qtbase5-dev qtbase5-dev-tools
libqt5opengl5-dev libqt5charts5-dev libqt5svg5-dev libcgns-dev libhdf5-dev libavformat-dev
libavcodec-dev libavutil-dev libswscale-dev libssh-dev qtkeychain-qt5-dev libgtest-dev libgmock-dev
libbenchmark-dev xvfb xauth libgl1-mesa-dri libglu1-mesa-dev openssh-server"
missing=""
# Packages named as arguments are installed too (scripts/fuzz.sh asks for clang).
for p in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi
