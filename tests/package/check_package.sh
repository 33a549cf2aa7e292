#!/usr/bin/env bash
# Builds the Debian package and the portable tarball from a finished build and checks them as a
# school's administrator meets them: the package's file list and fields, lintian, install,
# upgrade, remove and purge (into a scratch root), and the program started through the
# /usr/bin link of the unpacked package and from the unpacked portable folder.
#
#   check_package.sh BUILD_DIR SOURCE_DIR      (needs an X display and a session bus)
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
program_pid=
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

cd "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >cpack-deb.log 2>&1 ||
    { cat cpack-deb.log >&2; exit 1; }
cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/out" >cpack-tgz.log 2>&1 ||
    { cat cpack-tgz.log >&2; exit 1; }
deb=$(ls "$work"/out/*.deb)
tgz=$(ls "$work"/out/*.tar.gz)

# --- What the package holds -------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' >files.txt
has() { grep -qxF -- "$1" files.txt; }
lacks() { ! grep -qF -- "$1" files.txt; }
for f in ./usr/lib/varmo-mini/Varmo-mini ./usr/lib/varmo-mini/Запуск0 \
    ./usr/lib/varmo-mini/ЗапускFX0 ./usr/lib/varmo-mini/Varmo.png \
    ./usr/lib/varmo-mini/doc/Java-CheatSheet_Edureka1.pdf \
    ./usr/lib/varmo-mini/doc/jlink_command.pdf ./usr/share/varmo-mini/key_java.ini \
    ./usr/lib/varmo-mini/varmo-check.jar ./usr/lib/varmo-mini/checker_messages.ini \
    ./usr/share/applications/varmo-mini.desktop \
    ./usr/share/icons/hicolor/128x128/apps/varmo-mini.png \
    ./usr/share/doc/varmo-mini/copyright ./usr/share/doc/varmo-mini/changelog.gz; do
    check "package holds $f" has "$f"
done
check "relative link /usr/bin/varmo-mini" has "./usr/bin/varmo-mini -> ../lib/varmo-mini/Varmo-mini"
# What the program writes into its own folder belongs to the user, not to the package.
for f in jdk.ini first.java Varmo-mini.desktop key_java.ini; do
    check "package does not own the program folder's $f" lacks "./usr/lib/varmo-mini/$f"
done
check "nothing under /opt" lacks "./opt"

field() { dpkg-deb -f "$deb" "$1"; }
for dep in libqt6widgets6 libqscintilla2-qt6-15 qt6-translations-l10n fonts-liberation2; do
    check "Depends names $dep" grep -q "$dep" <<<"$(field Depends)"
done
for rec in openjdk-17-jdk xdg-utils x-terminal-emulator; do
    check "Recommends names $rec" grep -q "$rec" <<<"$(field Recommends)"
done
for sug in openjfx chromium; do
    check "Suggests names $sug" grep -q "$sug" <<<"$(field Suggests)"
done

# lintian: no errors (warnings and notes are allowed).
lintian --fail-on error --tag-display-limit 0 "$deb" >lintian.txt 2>&1 || true
check "lintian reports no errors" bash -c "! grep -q '^E:' lintian.txt"
grep '^E:' lintian.txt >&2 || true

# --- Unpacked as it lies in the package --------------------------------------------------
x="$work/x"
dpkg-deb -x "$deb" "$x"
dpkg-deb -e "$deb" "$work/control"
check "menu entry passes desktop-file-validate" \
    desktop-file-validate "$x/usr/share/applications/varmo-mini.desktop"
check "menu entry opens a file with %f" grep -qx 'Exec=varmo-mini %f' \
    "$x/usr/share/applications/varmo-mini.desktop"
check "menu entry handles Java sources" grep -qx 'MimeType=text/x-java;' \
    "$x/usr/share/applications/varmo-mini.desktop"
check "binary is stripped" bash -c "! file -L '$x/usr/lib/varmo-mini/Varmo-mini' | grep -q 'not stripped'"
# The package's postinst puts the keyword list into the program folder.
DPKG_ROOT="$x" sh "$work/control/postinst" configure
check "postinst copies the default keyword list" \
    cmp -s "$x/usr/lib/varmo-mini/key_java.ini" "$source_dir/share/key_java.ini"

# --- Install, upgrade, remove, purge (dpkg into a scratch root) -------------------------
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
dpkg_root() {
    dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null "$@" \
        >>dpkg.log 2>&1 || { cat dpkg.log >&2; return 1; }
}
prog="$root/usr/lib/varmo-mini"
check "installs" dpkg_root -i "$deb"
check "install leaves the keyword list in the program folder" test -f "$prog/key_java.ini"
printf 'мой список\nSystem.out.println();\n' >"$prog/key_java.ini"
printf '/usr/lib/jvm/java-17-openjdk-amd64\n\n\nxterm\n' >"$prog/jdk.ini"
check "upgrades (installed again over itself)" dpkg_root -i "$deb"
check "upgrade keeps the teacher's keyword list" grep -qx 'мой список' "$prog/key_java.ini"
check "removes" dpkg_root -r varmo-mini
check "remove takes the program away" test ! -e "$prog/Varmo-mini"
check "remove keeps jdk.ini" test -f "$prog/jdk.ini"
check "remove keeps the keyword list" test -f "$prog/key_java.ini"
check "purges" dpkg_root -P varmo-mini
check "purge takes the written files and the folder away" test ! -e "$prog"

# --- cmake --install ---------------------------------------------------------------------
inst="$work/inst/usr"
env -u VARMO_PACKAGE cmake --install "$build" --prefix "$inst" >install.log 2>&1 ||
    { cat install.log >&2; exit 1; }
check "cmake --install puts the keyword list into the program folder" \
    cmp -s "$inst/lib/varmo-mini/key_java.ini" "$source_dir/share/key_java.ini"
check "cmake --install makes the relative link" \
    test "$(readlink "$inst/bin/varmo-mini")" = ../lib/varmo-mini/Varmo-mini
check "cmake --install adds the menu entry and its icon" bash -c \
    "test -f '$inst/share/applications/varmo-mini.desktop' && test -f '$inst/share/icons/hicolor/128x128/apps/varmo-mini.png'"
check "cmake --install puts launchers and documents beside the program" bash -c \
    "cd '$inst/lib/varmo-mini' && test -x Varmo-mini && test -x Запуск0 && test -x ЗапускFX0 && test -f Varmo.png && test -f doc/jlink_command.pdf"

# --- The program, started as a pupil starts it -------------------------------------------
# Types the start of a keyword, asks for completion and reads the editor back over the
# accessibility bus: the list beside the program was found through the link's real path.
started_from() { # started_from PROGRAM FOLDER_FOR_THE_SOURCE
    local exe=$1 folder=$2
    mkdir -p "$folder"
    printf 'abstrac\n' >"$folder/Hello.java"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb \
        "$exe" "$folder/Hello.java" >program.log 2>&1 &
    program_pid=$!
    local win
    win=$(timeout 60 xdotool search --sync --name 'Hello\.java' | head -n 1) || return 1
    # A click gives the editor the focus; the list opens on the first entry that begins with
    # the typed text, and Enter takes it.
    xdotool mousemove --window "$win" 400 200 click 1
    sleep 0.5
    xdotool key End ctrl+space
    sleep 0.5
    xdotool key Return
    local seen
    seen=$(/usr/bin/python3 "$source_dir/tests/e2e/read_editor_atspi.py" Varmo-mini Редактор 0)
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null || true
    program_pid=
    grep -q '"text": "abstract' <<<"$seen"
}
check "the unpacked package's program starts through /usr/bin/varmo-mini and finds its keyword list" \
    started_from "$x/usr/bin/varmo-mini" "$work/урок 1"
check "its launchers and documents lie beside the real program" bash -c \
    "cd '$(readlink -f "$x/usr/bin/varmo-mini" | xargs dirname)' && test -x Запуск0 && test -x ЗапускFX0 && test -s doc/jlink_command.pdf && test -s doc/Java-CheatSheet_Edureka1.pdf"

portable="$work/Школа с пробелом"
mkdir -p "$portable"
tar -xzf "$tgz" -C "$portable"
top=$(ls "$portable")
check "portable folder holds the program, its list, launchers, icon and documents" bash -c \
    "cd '$portable/$top' && test -x Varmo-mini && test -f key_java.ini && test -x Запуск0 && test -x ЗапускFX0 && test -f Varmo.png && test -f doc/jlink_command.pdf"
check "portable folder holds nothing for the system" test ! -e "$portable/$top/usr"
check "the portable program starts from a folder with a blank and Cyrillic letters" \
    started_from "$portable/$top/Varmo-mini" "$work/урок 2"

[[ $failures -eq 0 ]]
