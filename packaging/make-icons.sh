#!/usr/bin/env bash
# Draws the icon's PNG sizes with ImageMagick from the same shapes as
# linux/talloraxml.svg (ImageMagick here cannot read SVG: its SVG reader needs a delegate
# that is not installed), and the Windows icon file from them. Run it after changing the
# SVG and commit the files it writes.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 256x256 xc:none \
  -fill '#1f5f8b' -draw 'roundrectangle 8,8 247,247 40,40' \
  -fill '#ffffff' -draw 'polygon 64,36 160,36 196,72 196,220 64,220' \
  -fill '#c9d9e6' -draw 'polygon 160,36 160,72 196,72' \
  -fill '#8aa4b8' -draw 'roundrectangle 84,90 175,99 5,5' \
                  -draw 'roundrectangle 84,114 175,123 5,5' \
                  -draw 'roundrectangle 84,138 143,147 5,5' \
  -fill '#1f5f8b' -draw 'rectangle 84,170 175,173' \
  -fill '#2e9e4f' -stroke '#ffffff' -strokewidth 8 -draw 'circle 184,188 228,188' \
  -fill none -stroke '#ffffff' -strokewidth 13 \
  -draw 'stroke-linecap round stroke-linejoin round polyline 162,188 178,205 208,172' \
  -depth 8 -define png:exclude-chunks=date,time linux/talloraxml-256.png
convert linux/talloraxml-256.png -resize 48x48 -depth 8 -define png:exclude-chunks=date,time linux/talloraxml-48.png

# The Windows icon: 16, 32 and 48 pixels as bitmaps, 256 as PNG (8-bit RGBA each).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48 256; do
  convert linux/talloraxml-256.png -resize ${size}x${size} -depth 8 -define png:exclude-chunks=date,time "PNG32:$work/$size.png"
done
python3 windows/make-ico.py windows/talloraxml.ico "$work"/16.png "$work"/32.png "$work"/48.png "$work"/256.png
