#!/usr/bin/env bash
# Renders the icon artwork to the PNG files the program embeds and installs (run by hand after
# editing the SVG; the PNGs are committed). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
# Each size is drawn larger than its pixels, then scaled down.
for size in 32 48 64 128 256; do
    convert -background none -density $((4 * size)) zhidu_icon.svg -resize "${size}x${size}" "PNG32:zhidu_${size}.png"
done
