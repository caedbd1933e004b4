#!/bin/sh
# Installs the Debian 12 packages listed in debian-packages.txt, or in the
# list given. Does nothing when they are all present; uses sudo when not run
# as root.
#   install-deps.sh [PACKAGE_LIST]
set -eu
list="${1:-$(dirname "$0")/debian-packages.txt}"
missing=""
for p in $(grep -v '^#' "$list"); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
