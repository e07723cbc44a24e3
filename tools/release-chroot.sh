#!/usr/bin/env bash
# Installs a built .deb into a clean Debian 12 system made from Debian's own packages and starts
# the game there: --version, a content check, a short headless run, one offscreen screenshot.
# Run as root (debootstrap and chroot need it); docs/RELEASE.md tells the steps.
#   usage: tools/release-chroot.sh STACKFORT.deb FOLDER [SHOT.png]
# FOLDER is made with debootstrap when it holds no system yet (a few minutes), and kept for the
# next run; SHOT.png receives the screenshot taken inside it.
set -euo pipefail
if [ $# -lt 2 ]; then
    echo "usage: $0 STACKFORT.deb FOLDER [SHOT.png]" >&2
    exit 2
fi
deb=$(realpath "$1")
root=$(realpath -m "$2")
shot=${3:-}
if [ "$(id -u)" -ne 0 ]; then
    echo "release-chroot: debootstrap and chroot need root" >&2
    exit 1
fi

step() { printf '\n$ %s\n' "$*"; }
# The mirror's address stays out of what is printed (the transcript goes into notes).
quiet_urls() { sed -E 's#(https?|ftp)://[^ ]+#<mirror>#g'; }
# A clean environment inside: what a player's login shell would have, no more.
inside() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
    step "debootstrap --variant=minbase bookworm $root"
    mkdir -p "$root"
    debootstrap --variant=minbase bookworm "$root" 2>&1 | quiet_urls | tail -n 3
fi

# The game finds its files through /proc/self/exe, as on any running Linux system.
# apt keeps its terminal log through a pseudo-terminal.
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mountpoint -q "$root/dev/pts" || mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
trap 'umount "$root/dev/pts" "$root/proc" 2>/dev/null || true' EXIT
cp "$deb" "$root/tmp/stackfort.deb"

step "cat /etc/debian_version"
inside cat /etc/debian_version
step "dpkg-query -W libgl1-mesa-dri libsdl2-2.0-0 stackfort   (before the install)"
inside dpkg-query -W libgl1-mesa-dri libsdl2-2.0-0 stackfort 2>&1 || true
step "apt-get update"
inside apt-get update -qq 2>&1 | quiet_urls
step "apt-get install --no-install-recommends /tmp/stackfort.deb"
# No recommended packages: the .deb's own dependencies must be enough to play.
log=$(mktemp)
status=0
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends /tmp/stackfort.deb \
    >"$log" 2>&1 || status=$?
quiet_urls <"$log" | grep -E '^(E|W):' || true
echo "$(grep -c '^Setting up' "$log") packages set up:"
grep '^Setting up' "$log" | awk '{print $3}' | sed 's/:amd64//' | tr '\n' ' ' | fold -s -w 100
echo
rm -f "$log"
echo "exit $status"
[ "$status" -eq 0 ]
step "dpkg-query -W libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libsdl2-2.0-0 stackfort"
inside dpkg-query -W libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libsdl2-2.0-0 stackfort
step "dpkg -L stackfort   (its files, without the folders)"
inside sh -c 'dpkg -L stackfort | while read -r f; do [ -f "$f" ] && echo "$f"; done'
step "stackfort --version"
inside stackfort --version
step "cd /tmp && stackfort --check-content"
inside sh -c 'cd /tmp && stackfort --check-content'
step "rm -rf /root/.local/share/stackfort && stackfort --headless --frames 600; echo exit \$?"
inside sh -c 'rm -rf /root/.local/share/stackfort && stackfort --headless --frames 600; echo "exit $?"'
step "ls /root/.local/share/stackfort && cat /root/.local/share/stackfort/stackfort.log"
inside sh -c 'ls /root/.local/share/stackfort && cat /root/.local/share/stackfort/stackfort.log'
step "SDL_VIDEODRIVER=offscreen stackfort --frames 120 --screenshot /tmp/shot.png; echo exit \$?"
inside sh -c 'SDL_VIDEODRIVER=offscreen stackfort --frames 120 --screenshot /tmp/shot.png; echo "exit $?"'
step "grep -E 'interface font|content|screenshot' /root/.local/share/stackfort/stackfort.log | tail -n 3"
inside sh -c "grep -E 'interface font|content|screenshot' /root/.local/share/stackfort/stackfort.log | tail -n 3"
if [ -n "$shot" ]; then
    cp "$root/tmp/shot.png" "$shot"
    echo
    echo "release-chroot: the screenshot is in $shot"
fi
