#!/usr/bin/env bash
# Builds the game and starts it: in a window where a display exists, else headless with a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
# The simulated store signs receipts with its own key; these settings give the game its public half, so star
# packs can be bought in a desktop run. A --settings of the caller's comes later and wins.
settings=(--settings "$PWD/scripts/desktop-settings.json")
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target plimora
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec ./build/release/apps/plimora/plimora "${settings[@]}" "$@"
fi
shot="$PWD/build/plimora-screenshot.png"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ./build/release/apps/plimora/plimora "${settings[@]}" --headless --frames 180 --screenshot "$shot" "$@"
echo "No display found: ran 180 frames headless and wrote the last one to $shot"
