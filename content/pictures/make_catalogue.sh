#!/bin/sh
# Builds and runs make_catalogue.cpp: writes content/pictures/catalogue/*.png and marks/ring.png.
# Needs: g++, pkg-config, libsdl2-dev, libsdl2-ttf-dev, libsdl2-image-dev, fonts-noto-color-emoji.
set -e
here=$(cd "$(dirname "$0")" && pwd)
font=${EMOJI_FONT:-/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$tmp/make_catalogue" "$here/make_catalogue.cpp" \
  $(pkg-config --cflags --libs sdl2 SDL2_ttf SDL2_image)
mkdir -p "$here/catalogue" "$here/marks"
"$tmp/make_catalogue" "$font" "$here/catalogue"
