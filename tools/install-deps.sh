#!/usr/bin/env bash
# Installs the Debian packages the build needs; does nothing when they are all present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config dpkg-dev
  libsdl2-dev xvfb xauth libgl1-mesa-dri libegl-dev
  libbox2d-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libimgui-dev
  fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev clang-format
)
# Opt-in: a headless Chromium for checking the autoplay report page (its test skips without it).
if [ "${STACKFORT_WITH_CHROMIUM:-0}" = 1 ]; then
  packages+=(chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  runner=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  runner=(sudo)
else
  echo "install-deps: cannot install without root. Run this and try again:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${runner[@]}" apt-get update -qq
"${runner[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/stackfort-install-deps.log 2>&1 || { tail -n 30 /tmp/stackfort-install-deps.log >&2; echo "install-deps: apt-get install failed (log: /tmp/stackfort-install-deps.log)" >&2; exit 1; }
echo "install-deps: done"
