#!/usr/bin/env bash
# Builds the game and starts it: in a window where a display exists, else headless with a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plimora
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/release/apps/plimora/plimora "$@"
fi
shot="$PWD/build/plimora-screenshot.png"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ./build/release/apps/plimora/plimora --headless --frames 180 --screenshot "$shot" "$@"
echo "No display found: ran 180 frames headless and wrote the last one to $shot"
