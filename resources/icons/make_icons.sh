#!/usr/bin/env bash
# Draws the 24x24 toolbar and menu icons with ImageMagick. The PNG files are kept in the
# repository; run this again only to change them. With file names as arguments
# (make_icons.sh snippet.png) only those are drawn and the others are left as they are.
set -euo pipefail
cd "$(dirname "$0")"
FONT=DejaVu-Sans-Bold
only=" $* "
# The last argument is the file drawn; 8 bits per channel keep the files small.
new() {
    local out=${*: -1}
    [[ $only == "  " || $only == *" $out "* ]] || return 0
    convert -size 24x24 xc:none "$@"
    mogrify -depth 8 "$out"
}

doc=(-fill white -stroke '#555555' -strokewidth 1 -draw "polygon 4,1 15,1 20,6 20,22 4,22"
     -fill '#dddddd' -draw "polygon 15,1 15,6 20,6")
floppy=(-fill '#2f5fb3' -stroke '#1c3a70' -strokewidth 1 -draw "roundrectangle 2,2 21,21 2,2"
        -fill white -stroke none -draw "rectangle 6,3 17,9"
        -fill '#1c3a70' -draw "rectangle 13,4 15,8"
        -fill '#dfe6f3' -draw "rectangle 5,13 18,20")
jar=(-fill '#8a5a2b' -stroke '#5a3a1a' -strokewidth 1 -draw "rectangle 7,2 16,5"
     -fill '#c8904f' -draw "roundrectangle 4,6 19,22 4,4"
     -fill '#f3e2c4' -stroke none -draw "rectangle 7,11 16,16")
tri() { echo "-fill $1 -stroke $2 -strokewidth 1 -draw polygon\ $3"; }

# Opens first.java: a page with a star.
new "${doc[@]}" -fill '#f2b600' -stroke '#a67c00' -draw "polygon 12,8 13.8,12.5 18,12.8 14.8,15.6 15.8,20 12,17.6 8.2,20 9.2,15.6 6,12.8 10.2,12.5" first.png
# Open: a folder.
new -fill '#e8b341' -stroke '#9c7219' -strokewidth 1 -draw "polygon 1,5 9,5 11,7 21,7 21,20 1,20" \
    -fill '#f6d27a' -draw "polygon 3,10 23,10 20,20 1,20" open.png
new "${floppy[@]}" save.png
# Save as: the floppy with a pencil.
new "${floppy[@]}" -stroke '#c0392b' -strokewidth 3 -draw "line 12,21 22,11" \
    -stroke '#f5cba7' -strokewidth 3 -draw "line 10,23 12,21" saveas.png
# Parameters: a gear.
new -fill '#7f8c8d' -stroke '#4d5656' -strokewidth 4 -draw "stroke-dasharray 3 3 circle 12,12 12,3" \
    -strokewidth 1 -fill '#95a5a6' -draw "circle 12,12 12,5" -fill white -draw "circle 12,12 12,9" settings.png
# Compile with a script: a terminal showing "sh".
new -fill '#2c3e50' -stroke '#17202a' -strokewidth 1 -draw "roundrectangle 1,3 22,20 2,2" \
    -fill '#2ecc71' -stroke none -font "$FONT" -pointsize 10 -annotate +4+16 'sh' compile_sh.png
# Compile JavaFX: a terminal showing "FX".
new -fill '#2c3e50' -stroke '#17202a' -strokewidth 1 -draw "roundrectangle 1,3 22,20 2,2" \
    -fill '#f39c12' -stroke none -font "$FONT" -pointsize 10 -annotate +4+16 'FX' compile_fx.png
# Compile (direct): a green tick in a circle.
new -fill '#27ae60' -stroke '#1e8449' -strokewidth 1 -draw "circle 12,12 12,1" \
    -fill none -stroke white -strokewidth 3 -draw "polyline 6,12 10,17 18,7" compile.png
# Compile and run: tick and a small triangle.
new -fill '#27ae60' -stroke '#1e8449' -strokewidth 1 -draw "circle 9,9 9,1" \
    -fill none -stroke white -strokewidth 2 -draw "polyline 5,9 8,12 13,6" \
    -fill '#2980b9' -stroke '#1f618d' -strokewidth 1 -draw "polygon 12,12 23,17.5 12,23" compile_run.png
# Compile an applet: a violet tick in a circle.
new -fill '#8e44ad' -stroke '#6c3483' -strokewidth 1 -draw "circle 12,12 12,1" \
    -fill none -stroke white -strokewidth 3 -draw "polyline 6,12 10,17 18,7" compile_applet.png
# Run: a green triangle.
new -fill '#27ae60' -stroke '#1e8449' -strokewidth 1 -draw "polygon 5,2 21,12 5,22" run.png
# Run with a script: a triangle over a terminal.
new -fill '#2c3e50' -stroke '#17202a' -strokewidth 1 -draw "roundrectangle 1,3 22,20 2,2" \
    -fill '#2ecc71' -stroke none -draw "polygon 7,6 17,11.5 7,17" run_sh.png
# Run JavaFX: an orange triangle.
new -fill '#f39c12' -stroke '#b9770e' -strokewidth 1 -draw "polygon 5,2 21,12 5,22" run_fx.png
# Run Swing: a blue triangle in a window frame.
new -fill white -stroke '#1f618d' -strokewidth 1 -draw "rectangle 1,2 22,21" -fill '#2980b9' -draw "rectangle 1,2 22,6" \
    -fill '#2980b9' -stroke none -draw "polygon 8,9 17,14 8,19" run_swing.png
# Run an applet: a violet triangle.
new -fill '#8e44ad' -stroke '#6c3483' -strokewidth 1 -draw "polygon 5,2 21,12 5,22" run_applet.png
# Build a jar.
new "${jar[@]}" jar.png
# Run a jar: the jar with a green triangle.
new "${jar[@]}" -fill '#27ae60' -stroke '#1e8449' -strokewidth 1 -draw "polygon 12,12 23,17.5 12,23" run_jar.png
# Add to the jar: the jar with a green plus.
new "${jar[@]}" -fill '#27ae60' -stroke '#1e8449' -strokewidth 1 -draw "circle 17,17 17,11" \
    -stroke white -strokewidth 2 -draw "line 14,17 20,17" -draw "line 17,14 17,20" jar_add.png
# Manifest: a page with lines and an "M".
new "${doc[@]}" -stroke '#7f8c8d' -strokewidth 1 -draw "line 7,15 17,15" -draw "line 7,18 17,18" \
    -fill '#c0392b' -stroke none -font "$FONT" -pointsize 9 -annotate +6+12 'M' manifest.png
# Save both files of the input/output panel: two floppies.
new -fill '#2f5fb3' -stroke '#1c3a70' -strokewidth 1 -draw "roundrectangle 6,1 22,17 2,2" \
    -draw "roundrectangle 1,6 17,22 2,2" -fill white -stroke none -draw "rectangle 4,7 13,11" \
    -fill '#dfe6f3' -draw "rectangle 4,16 14,21" save_files.png
# Reload the files: a circular arrow.
new -fill none -stroke '#2980b9' -strokewidth 3 -draw "arc 3,3 21,21 30,300" \
    -fill '#2980b9' -stroke none -draw "polygon 14,0 22,5 14,10" reload.png
# The items of the «Вставить» menu: a page of code with curly braces on a badge.
new "${doc[@]}" -stroke '#2980b9' -strokewidth 1 -draw "line 6,5 12,5" \
    -stroke '#7f8c8d' -draw "line 6,8 13,8" -draw "line 8,11 12,11" \
    -fill '#8e44ad' -stroke '#6c3483' -strokewidth 1 -draw "roundrectangle 8,12 23,23 2,2" \
    -fill none -stroke white -strokewidth 1.5 \
    -draw "polyline 13.5,14.5 12,14.5 12,17.5 10.5,17.5 12,17.5 12,20.5 13.5,20.5" \
    -draw "polyline 17.5,14.5 19,14.5 19,17.5 20.5,17.5 19,17.5 19,20.5 17.5,20.5" snippet.png
