#!/bin/sh
# Draws the program's 128x128 icon "Varmo.png" with ImageMagick, in the style of the toolbar
# icons: a dark editor window with a cup of coffee and a green run triangle.
# Usage: make_app_icon.sh OUTPUT.png
set -eu
out=$1
convert -size 128x128 xc:none \
    -fill '#2c3e50' -stroke '#17202a' -strokewidth 3 -draw "roundrectangle 4,8 123,119 12,12" \
    -fill '#2980b9' -stroke none -draw "roundrectangle 6,10 121,30 10,10" -draw "rectangle 6,20 121,30" \
    -fill '#e74c3c' -draw "circle 18,20 18,25" -fill '#f1c40f' -draw "circle 32,20 32,25" \
    -fill '#2ecc71' -draw "circle 46,20 46,25" \
    -fill none -stroke '#ecf0f1' -strokewidth 4 -draw "bezier 32,62 24,54 40,48 32,40" \
    -draw "bezier 48,62 40,54 56,48 48,40" -draw "bezier 64,62 56,54 72,48 64,40" \
    -fill none -stroke '#ecf0f1' -strokewidth 6 -draw "arc 66,72 88,96 270,90" \
    -fill '#f39c12' -stroke '#b9770e' -strokewidth 3 -draw "polygon 16,68 78,68 72,104 22,104" \
    -fill '#b9770e' -stroke none -draw "rectangle 12,106 82,111" \
    -fill '#27ae60' -stroke '#1e8449' -strokewidth 3 -draw "polygon 94,78 118,95 94,112" \
    -depth 8 "$out"
