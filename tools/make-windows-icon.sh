#!/bin/sh
# Draws the program icon of the Windows build (src/host/windows/resources/
# app_icon.ico): seven sizes from 16 to 256 px, 32-bit colour. Needs
# ImageMagick and the DejaVu fonts. Run it again only to change the icon.
set -eu
cd "$(dirname "$0")/.."
out=src/host/windows/resources/app_icon.ico
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
# The splash screen's colours: a navy tile, a white letter, the accent bar.
convert -size 256x256 xc:none -fill '#13203a' -draw 'roundrectangle 8,8 247,247 44,44' \
    -font "$font" -pointsize 190 -fill white -gravity center -annotate +0-14 'Z' \
    -fill '#FF5722' -draw 'roundrectangle 64,204 192,222 9,9' "$work/master.png"
for s in 16 24 32 48 64 128 256; do
    convert "$work/master.png" -resize "${s}x${s}" -depth 8 -define png:color-type=6 "$work/icon-$s.png"
done
convert "$work"/icon-16.png "$work"/icon-24.png "$work"/icon-32.png "$work"/icon-48.png \
    "$work"/icon-64.png "$work"/icon-128.png "$work"/icon-256.png "$out"
