#!/bin/sh
# Installs the Debian 12 packages Tavlo needs to build, test and run; only
# what is missing is installed, and no system service is started.
set -e
# Build tools.
PACKAGES="build-essential cmake ninja-build ccache pkg-config"
# The libraries of the stack: Qt 5 (with OpenGL, Charts and SVG), CGNS over
# HDF5, FFmpeg for video, libssh for remote runs, QtKeychain for passwords,
# Clipper for the polygons of plane cuts, zlib for the compressed pieces of undo steps.
PACKAGES="$PACKAGES zlib1g-dev qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5charts5-dev libqt5svg5-dev
libcgns-dev libhdf5-dev libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libssh-dev
qtkeychain-qt5-dev libglu1-mesa-dev libpolyclipping-dev"
# Tests and benchmarks: GoogleTest, Google Benchmark, a virtual X server with
# Mesa's software OpenGL, and an SSH server for the remote-computing tests.
PACKAGES="$PACKAGES libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri openssh-server"
missing=""
# Packages named as arguments are installed too (scripts/fuzz.sh asks for clang).
for p in $PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
# Packages must not start services while they install (openssh-server would
# start sshd): a policy that refuses every start, for the time of the install.
POLICY=/usr/sbin/policy-rc.d
if [ ! -e "$POLICY" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$POLICY" >/dev/null
    $SUDO chmod 755 "$POLICY"
    trap '$SUDO rm -f "$POLICY"' EXIT
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends $missing
