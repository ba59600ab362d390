#!/usr/bin/env bash
# Renders the icon artwork to the PNG files the program embeds (run by hand after editing the SVG;
# the PNGs are committed). Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
render() { convert -background none -density "$1" zhidu_icon.svg -resize "$2x$2" "PNG32:$3"; }
render 192 48 zhidu_48.png
render 128 32 zhidu_32.png
