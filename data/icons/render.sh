#!/bin/sh
# Renders the hand-written SVG icons to the PNGs the program and the desktop use.
# Needs rsvg-convert (Debian package librsvg2-bin). Run from anywhere; commit the output.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" hicolor/scalable/apps/mizuhane.svg -o "hicolor/${size}x${size}/apps/mizuhane.png"
done
mkdir -p toolbar
for source in toolbar-src/*.svg; do
    name=$(basename "$source" .svg)
    rsvg-convert -w 16 -h 16 "$source" -o "toolbar/$name.png"
done
