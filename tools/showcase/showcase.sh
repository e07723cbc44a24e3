#!/usr/bin/env bash
# The showcase picture: the character and a hired assistant with their stacks, the three cannon
# levels deployed, a boxed cannon and bullet packs at the machines, and one enemy of each kind at
# the base, in colour and in greyscale, at the phone's 540 x 960 (tools/showcase/README.md).
#   tools/showcase/showcase.sh [OUT_PREFIX] [BUILD]
# writes OUT_PREFIX.png and OUT_PREFIX-grey.png (default: showcase in the current folder).
# Needs a display-less SDL (the offscreen driver) and ImageMagick's convert for the grey copy.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-showcase}"
build="${2:-$root/build}"
program="$build/tools/showcase/stackfort_showcase"
[ -x "$program" ] || { echo "showcase.sh: $program is not built (make build)" >&2; exit 1; }
command -v convert >/dev/null || { echo "showcase.sh: convert not found (apt-get install imagemagick)" >&2; exit 1; }

# The character's last step lands at frame 2640 (t 44 s); the enemies are sent at 2300 and the
# slowest, the boss, stands at the base by 2790, when the assistant walks off with a pack.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen "$program" --enemies-at "${SHOWCASE_ENEMIES_AT:-2300}" \
  --frames "${SHOWCASE_FRAME:-2790}" --screenshot "$out.png" \
  --content "$here/content" --script "$here/script.jsonl" \
  --data-dir "$data" --reset-progress --seed 1
convert "$out.png" -colorspace Gray "$out-grey.png"
echo "wrote $out.png and $out-grey.png"
