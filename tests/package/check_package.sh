#!/usr/bin/env bash
# Builds the Debian package and the portable tarball from a finished build and checks them as a
# school's administrator and pupils meet them: the package's file list and fields, lintian,
# install, upgrade (from the package before the users' own folders too), remove and purge with
# real dpkg (into a scratch root); the installed program started by a pupil (uid 65534) through
# /usr/bin/varmo-mini, used with real clicks, and upgraded; and the unpacked portable folder.
#
#   check_package.sh BUILD_DIR SOURCE_DIR      (needs an X display and a session bus; the
#                                              pupil gets an Xvfb and a bus of their own)
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
chmod 755 "$work"
program_pid=
session_pid=
mounts=()
cleanup() {
    [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
    [[ -n "${watcher_pid:-}" ]] && kill "$watcher_pid" 2>/dev/null
    [[ -n "$session_pid" ]] && kill -- -"$session_pid" 2>/dev/null
    local m
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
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
# The same program as a later version, for the upgrade a lab gets.
cpack --config "$build/CPackConfig.cmake" -G DEB -D CPACK_PACKAGE_VERSION=2.0.99 \
    -B "$work/out-new" >cpack-new.log 2>&1 || { cat cpack-new.log >&2; exit 1; }
deb=$(ls "$work"/out/*.deb)
tgz=$(ls "$work"/out/*.tar.gz)
new_deb=$(ls "$work"/out-new/*.deb)
version=$(dpkg-deb -f "$deb" Version)
new_version=$(dpkg-deb -f "$new_deb" Version)

# --- What the package holds -------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' >files.txt
has() { grep -qxF -- "$1" files.txt; }
lacks() { ! grep -qF -- "$1" files.txt; }
for f in ./usr/bin/varmo-mini ./usr/lib/varmo-mini/Varmo-mini ./usr/lib/varmo-mini/Запуск0 \
    ./usr/lib/varmo-mini/ЗапускFX0 ./usr/lib/varmo-mini/Varmo.png \
    ./usr/lib/varmo-mini/doc/Java-CheatSheet_Edureka1.pdf \
    ./usr/lib/varmo-mini/doc/jlink_command.pdf ./etc/varmo-mini/key_java.ini \
    ./etc/varmo-mini/README ./usr/share/varmo-mini/version \
    ./usr/lib/varmo-mini/varmo-check.jar ./usr/lib/varmo-mini/varmo-debug.jar \
    ./usr/lib/varmo-mini/checker_messages.ini \
    ./usr/share/applications/varmo-mini.desktop \
    ./usr/share/icons/hicolor/128x128/apps/varmo-mini.png \
    ./usr/share/doc/varmo-mini/copyright ./usr/share/doc/varmo-mini/changelog.Debian.gz \
    ./usr/share/varmo-mini/make-check-archive; do
    check "package holds $f" has "$f"
done
# The installed program reads the lab's defaults through links, for when it starts from there.
for f in key_java.ini jdk.ini; do
    check "the program folder's $f is a link to /etc/varmo-mini/$f" \
        has "./usr/lib/varmo-mini/$f -> /etc/varmo-mini/$f"
done
# What the program writes into its own folder belongs to the user, not to the package.
for f in first.java Varmo-mini.desktop; do
    check "package does not own the program folder's $f" lacks "./usr/lib/varmo-mini/$f"
done
check "package ships no jdk.ini of the lab" lacks "./etc/varmo-mini/jdk.ini"
check "package marks its program folder as started through the launcher" \
    has ./usr/lib/varmo-mini/.launcher
check "nothing under /opt" lacks "./opt"
check "the lab's files are conffiles" test "$(dpkg-deb -I "$deb" conffiles | sort)" = \
    $'/etc/varmo-mini/README\n/etc/varmo-mini/key_java.ini'
check "the package's trigger watches the JDKs' folder" \
    test "$(dpkg-deb -I "$deb" triggers)" = 'interest-noawait /usr/lib/jvm'
check "nothing under /var: the archives are made at install" lacks "./var"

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
check "the later package has the later version" dpkg --compare-versions "$new_version" gt "$version"
check "this package is an upgrade of 2.0.01" dpkg --compare-versions "$version" gt 2.0.01

# lintian: no errors (warnings and notes are allowed).
for d in "$deb" "$new_deb"; do
    lintian --fail-on error --tag-display-limit 0 "$d" >lintian.txt 2>&1 || true
    check "lintian reports no errors for $(basename "$d")" bash -c "! grep -q '^E:' lintian.txt"
    grep '^E:' lintian.txt >&2 || true
done

# --- Unpacked as it lies in the package --------------------------------------------------
x="$work/x"
dpkg-deb -x "$deb" "$x"
check "menu entry passes desktop-file-validate" \
    desktop-file-validate "$x/usr/share/applications/varmo-mini.desktop"
check "menu entry opens a file with %f" grep -qx 'Exec=varmo-mini %f' \
    "$x/usr/share/applications/varmo-mini.desktop"
check "menu entry handles Java sources" grep -qx 'MimeType=text/x-java;' \
    "$x/usr/share/applications/varmo-mini.desktop"
check "binary is stripped" bash -c "! file -L '$x/usr/lib/varmo-mini/Varmo-mini' | grep -q 'not stripped'"
check "/usr/bin/varmo-mini is the launcher, executable" bash -c \
    "cmp -s '$x/usr/bin/varmo-mini' '$source_dir/packaging/varmo-mini' && test \"\$(stat -c %a '$x/usr/bin/varmo-mini')\" = 755"
check "the launcher passes shellcheck as packaged" shellcheck --shell=sh "$x/usr/bin/varmo-mini"
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
    check "the package's $script passes shellcheck as packaged" shellcheck --shell=sh "$work/control/$script"
done
check "the archive maker passes shellcheck as packaged" \
    shellcheck --shell=sh "$x/usr/share/varmo-mini/make-check-archive"
check "the marker names the package's command" \
    test "$(cat "$x/usr/lib/varmo-mini/.launcher"; echo .)" = $'/usr/bin/varmo-mini\n.'
check "the package records its version for the launcher" \
    test "$(cat "$x/usr/share/varmo-mini/version")" = "$version"
check "the lab's keyword list is today's default list" \
    cmp -s "$x/etc/varmo-mini/key_java.ini" "$source_dir/share/key_java.ini"
check "the later package records the later version" \
    test "$(dpkg-deb --fsys-tarfile "$new_deb" | tar -xO ./usr/share/varmo-mini/version)" = "$new_version"

dpkg_in() { # dpkg_in ROOT ARGS...: real dpkg into a scratch root
    local r=$1
    shift
    if [[ ! -d "$r/var/lib/dpkg" ]]; then
        mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates" "$r/var/lib/dpkg/triggers"
        : >"$r/var/lib/dpkg/status"
    fi
    dpkg --root="$r" --force-depends --force-script-chrootless --log=/dev/null "$@" \
        >>dpkg.log 2>&1 || { cat dpkg.log >&2; return 1; }
}

# --- Upgrade from 2.0.01, which kept the keyword list and jdk.ini in the program folder ----
# That package, as far as these files go: the default list in /usr/share/varmo-mini, which its
# postinst copied into the program folder.
old="$work/old-package"
mkdir -p "$old/DEBIAN" "$old/usr/lib/varmo-mini" "$old/usr/share/varmo-mini"
cat >"$old/DEBIAN/control" <<EOF
Package: varmo-mini
Version: 2.0.01
Architecture: $(dpkg-deb -f "$deb" Architecture)
Maintainer: Varmo-mini team <varmo-mini@example.org>
Description: the package before the users' own folders
EOF
printf '#!/bin/sh\nset -e\nd="$DPKG_ROOT/usr/lib/varmo-mini"\n[ -e "$d/key_java.ini" ] || cp "$DPKG_ROOT/usr/share/varmo-mini/key_java.ini" "$d/key_java.ini"\n' \
    >"$old/DEBIAN/postinst"
chmod 755 "$old/DEBIAN/postinst"
printf '#!/bin/sh\necho old\n' >"$old/usr/lib/varmo-mini/Varmo-mini"
chmod 755 "$old/usr/lib/varmo-mini/Varmo-mini"
cp "$source_dir/share/key_java.ini" "$old/usr/share/varmo-mini/key_java.ini"
dpkg-deb --root-owner-group -b "$old" "$work/old.deb" >/dev/null
oldroot="$work/oldroot"
for changed in yes no; do
    rm -rf "$oldroot"
    check "the old package installs (teacher changed the list: $changed)" dpkg_in "$oldroot" -i "$work/old.deb"
    p="$oldroot/usr/lib/varmo-mini"
    [[ $changed == yes ]] && printf 'список учителя\n' >"$p/key_java.ini"
    printf '\n/opt/javafx-sdk\n\nxterm\n' >"$p/jdk.ini"
    check "  upgrades to this package" dpkg_in "$oldroot" -i "$deb"
    if [[ $changed == yes ]]; then
        check "  the teacher's list becomes the lab's list" \
            grep -qx 'список учителя' "$oldroot/etc/varmo-mini/key_java.ini"
    else
        check "  the lab's list is the default" \
            cmp -s "$oldroot/etc/varmo-mini/key_java.ini" "$source_dir/share/key_java.ini"
    fi
    check "  the administrator's jdk.ini becomes the lab's" \
        test "$(cat "$oldroot/etc/varmo-mini/jdk.ini")" = $'\n/opt/javafx-sdk\n\nxterm'
    check "  the program folder holds the links" bash -c \
        "test \"\$(readlink '$p/key_java.ini')\" = /etc/varmo-mini/key_java.ini && test \"\$(readlink '$p/jdk.ini')\" = /etc/varmo-mini/jdk.ini"
    check "  nothing is left aside" test ! -e "$p/.key_java.ini.upgrade"
done
check "  and all goes on purge" dpkg_in "$oldroot" -P varmo-mini
check "  the lab's folder and the program folder are gone" \
    test ! -e "$oldroot/etc/varmo-mini" -a ! -e "$oldroot/usr/lib/varmo-mini"

# --- The pupil: the installed package used by uid 65534 through /usr/bin/varmo-mini ------------
root="$work/root"
prog="$root/usr/lib/varmo-mini"
cache="$root/var/cache/varmo-mini"
# The machine's JDK, as the scratch root sees it: its folder in /usr/lib/jvm.
jdk=$(dirname "$(dirname "$(readlink -f "$(command -v javac)")")")
mkdir -p "$root/usr/lib/jvm"
ln -s "$jdk" "$root/usr/lib/jvm/$(basename "$jdk")"
# Stand-ins for the package's dependencies: dpkg leaves the triggers of a package whose
# dependencies are missing pending, and the package's trigger is checked below.
for name in $(field Depends | tr ',' '\n' | sed 's/[(|].*//' | tr -d ' '); do
    mkdir -p "$work/stub/$name/DEBIAN"
    printf '%s\n' "Package: $name" 'Version: 99' 'Architecture: all' \
        'Maintainer: Varmo-mini team <varmo-mini@example.org>' \
        'Description: stands in for the real package' >"$work/stub/$name/DEBIAN/control"
    dpkg-deb --root-owner-group -b "$work/stub/$name" "$work/stub/$name.deb" >/dev/null
done
check "the dependencies' stand-ins install" dpkg_in "$root" -i "$work"/stub/*.deb
check "installs" dpkg_in "$root" -i "$deb"
archives() { (cd "$cache" 2>/dev/null && ls varmo-check-*.jsa 2>/dev/null); }
check "postinst made the checker's class-data archive for the JDK" test "$(archives | wc -l)" = 1
check "  in a cache folder everybody reads, as a file everybody reads" \
    test "$(stat -c %a "$cache")" = 755 -a "$(stat -c %a "$cache/$(archives)")" = 644
archive_made=$(archives)
snapshot() { (cd "$prog" && find . -printf '%p %m %s %T@ %l\n' | sort && sha256sum Varmo-mini); }
installed_before=$(snapshot)

pupil="$work/ученик"
data="$pupil/данные"
own="$data/varmo-mini"
lesson="$pupil/урок"
mkdir -p "$data" "$lesson"
printf 'abstrac\n' >"$lesson/Hello.java"
cat >"$lesson/FxLab.java" <<'EOF'
import javafx.application.Application;
import javafx.application.Platform;
import javafx.scene.Scene;
import javafx.scene.control.Label;
import javafx.stage.Stage;

public class FxLab extends Application {
    @Override
    public void start(Stage stage) {
        stage.setTitle("Varmo FX lab");
        stage.setScene(new Scene(new Label("Привет из лаборатории"), 240, 100));
        stage.show();
        Thread t = new Thread(() -> {
            try { Thread.sleep(30000); } catch (InterruptedException e) { }
            Platform.exit();
        });
        t.setDaemon(true);
        t.start();
    }

    public static void main(String[] args) { launch(args); }
}
EOF
chown -R 65534:65534 "$pupil"
fake_terminal="$work/fake-terminal"
install -m 755 "$source_dir/tests/fixtures/fake-terminal" "$fake_terminal"
: >"$work/terminal.out"
chown 65534:65534 "$work/terminal.out"
cat >"$work/session.sh" <<'EOF'
#!/bin/sh
# session.sh FOLDER FILE ERRORS STEP...: an X server and a session bus of the user's own, the
# command started from FOLDER on FILE (its standard error to ERRORS), the driver's steps, then
# the program and the server end. The display is one that answers this user: a number that
# a server elsewhere on the machine holds (an abstract socket is seen across /tmp folders)
# refuses, and the next number is tried.
if [ "$1" != --inner ]; then
    n=$(($(od -An -N2 -tu2 /dev/urandom) % 400 + 400))
    server=
    for attempt in 1 2 3 4 5 6; do
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null &
        server=$!
        tries=0
        while [ $tries -lt 100 ] && kill -0 "$server" 2>/dev/null &&
            ! DISPLAY=:$n xdotool getmouselocation >/dev/null 2>&1; do
            sleep 0.1
            tries=$((tries + 1))
        done
        DISPLAY=:$n xdotool getmouselocation >/dev/null 2>&1 && break
        kill "$server" 2>/dev/null
        wait "$server"
        server=
        n=$((n + 1 + attempt))
    done
    [ -n "$server" ] || { echo "no X server could be started" >&2; exit 1; }
    DISPLAY=:$n
    export DISPLAY
    dbus-run-session -- "$0" --inner "$@"
    status=$?
    # Gone before the next server starts: a server still ending removes the socket of a new
    # one on the same display.
    kill "$server"
    wait "$server"
    exit $status
fi
shift
folder=$1 file=$2 errors=$3
shift 3
cd "$folder" || exit 1
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0 QT_QPA_PLATFORM=xcb \
    "$VARMO_COMMAND" "$file" 2>"$errors" &
program=$!
VARMO_X_DISPLAY=$DISPLAY env -u DISPLAY /usr/bin/python3 "$VARMO_DRIVER" "$@"
status=$?
kill "$program" 2>/dev/null
wait "$program"
exit $status
EOF
chmod 755 "$work/session.sh"
# session HOME [XDG_DATA_HOME] -- FILE STEP...: one start of the command by the pupil, on an X
# server and a session bus of the pupil's own (so the accessibility bus is theirs too), in a
# process group of its own that goes when it ends; the driver's output is in driver.out.
# $session_command and $session_user choose another command and user.
session_command=
session_user=65534
session() {
    local home=$1 xdg=
    shift
    if [[ $1 != -- ]]; then xdg=$1; shift; fi
    shift
    local file=$1
    shift
    : >"$work/program.err"
    chown 65534:65534 "$work/program.err"
    setsid setpriv --reuid="$session_user" --regid="$session_user" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$home" ${xdg:+XDG_DATA_HOME="$xdg"} LANG=C.UTF-8 \
        VARMO_COMMAND="${session_command:-$root/usr/bin/varmo-mini}" \
        VARMO_DRIVER="$source_dir/tests/package/drive_atspi.py" \
        FAKE_TERMINAL_OUT="$work/terminal.out" \
        "$work/session.sh" "$lesson" "$file" "$work/program.err" "$@" \
        >driver.out 2>driver.err &
    session_pid=$!
    local status=0
    wait "$session_pid" || status=$?
    kill -- -"$session_pid" 2>/dev/null
    session_pid=
    [[ $status -eq 0 ]] || { cat driver.err program.err >&2; return 1; }
}
read_back() { grep -F "$1=" driver.out | head -n 1 | cut -d= -f2-; }
# While a session runs: the first checker helper of the pupil's for the installed ROOT, its
# command line and the class-data archives its JVM has mapped (those the JVM took), into
# $work/helper.txt.
watcher_pid=
watch_helper() { # watch_helper ROOT
    : >"$work/helper.txt"
    (
        for _ in $(seq 900); do
            for p in $(pgrep -u 65534 -f -- "-jar $1/usr/lib/varmo-mini/varmo-check.jar"); do
                sleep 1
                { tr '\0' ' ' <"/proc/$p/cmdline" && echo &&
                    grep -o '/[^ ]*\.jsa$' "/proc/$p/maps" | sort -u; } >"$work/helper.txt" 2>/dev/null &&
                    exit 0
            done
            sleep 0.1
        done
    ) &
    watcher_pid=$!
}
helper_seen() { # helper_seen: waits for the watcher; false when it saw no helper
    wait "$watcher_pid"
    watcher_pid=
    [[ -s "$work/helper.txt" ]]
}
main='*' # the main window's caption is the file's path

# The completion list comes from the lab's list, the first toolbar button makes the scratch
# file, «Параметры» saves (the terminal: the test's stand-in) and the keyword window saves.
watch_helper "$root"
check "the pupil starts the program and uses it" session "$pupil" "$data" -- "$lesson/Hello.java" \
    "click|$main|Редактор" "key|ctrl+Home" "key|End" "key|ctrl+space" "key|Return" "read|$main|Редактор" \
    "click|$main|Открыть" "read|$main|Редактор" \
    "click|$main|Настройка" "click|$main|Создать ярлык для запуска" \
    "click|$main|Параметры" "set|Параметры|Терминал: |$fake_terminal" "click|Параметры|Сохранить" \
    "click|$main|Настройка" "click|$main|Список ключевых слов" \
    "set|Список ключевых слов|Слово|словоученика" "click|Список ключевых слов|Добавить" \
    "click|Список ключевых слов|Сохранить" "sleep|1"
check "  the launcher said nothing" bash -c "! grep -q '^varmo-mini:' '$work/program.err'"
check "  the checker's helper ran" helper_seen
check "  from the archive the install made, which its JVM mapped" \
    grep -qxF "$cache/$archive_made" "$work/helper.txt"
grep -qxF "$cache/$archive_made" "$work/helper.txt" || cat "$work/helper.txt" >&2
check "  and nothing was trained into the pupil's cache" test ! -e "$pupil/.cache/Varmo-mini"
check "  the lab's keyword list completed the word" grep -q '^Редактор=abstract' driver.out
check "  the scratch-file button made first.java in the pupil's folder" test -s "$own/first.java"
check "  and opened it" bash -c "grep -F 'Редактор=' driver.out | sed -n 2p | grep -qF 'public class first{'"
fx_line=
[[ -f /usr/share/openjfx/lib/javafx.base.jar ]] && fx_line=/usr/share/openjfx
check "  «Параметры» saved jdk.ini there, with the first one's JavaFX line kept" \
    test "$(cat "$own/jdk.ini"; echo .)" = $'\n'"$fx_line"$'\n\n'"$fake_terminal"$'\n.'
check "  the keyword window saved the list there" grep -qx 'словоученика' "$own/key_java.ini"
# The desktop entry starts the command, which refreshes the copy, not the copy itself.
check "  the desktop entry was written there" test -f "$own/Varmo-mini.desktop"
check "  it starts the command the marker names" \
    grep -qx "Exec=$root/usr/bin/varmo-mini" "$own/Varmo-mini.desktop"
check "  its icon and working folder are the pupil's folder" bash -c \
    "grep -qx 'Icon=$own/Varmo.png' '$own/Varmo-mini.desktop' && grep -qx 'Path=$own/' '$own/Varmo-mini.desktop'"
check "  it passes desktop-file-validate" desktop-file-validate "$own/Varmo-mini.desktop"
check "  the pupil's folder has mode 700" test "$(stat -c %a "$own")" = 700
check "  the installed program folder is untouched" test "$(snapshot)" = "$installed_before"

# A restart reads the settings back; a JavaFX program is compiled and run through the script
# with the OpenJFX that the first jdk.ini named, and its window shows.
fx_steps=()
if [[ -f /usr/share/openjfx/lib/javafx.base.jar ]] && command -v javac >/dev/null; then
    fx_steps=("click|$main|Компилировать FX - код с помощью скриптового файла"
        "window|Varmo FX lab|240")
fi
check "the pupil starts the program again" session "$pupil" "$data" -- "$lesson/FxLab.java" \
    "click|$main|Параметры" "read|Параметры|Терминал: " "click|Параметры|Закрыть" "${fx_steps[@]}"
check "  «Параметры» shows the saved terminal" test "$(read_back 'Терминал: ')" = "$fake_terminal"
if ((${#fx_steps[@]})); then
    check "  the JavaFX program's window showed" grep -qx 'window=Varmo FX lab' driver.out
    grep -qx 'window=Varmo FX lab' driver.out || cat "$work/terminal.out" >&2
else
    echo "skipped: the JavaFX run needs OpenJFX and a JDK"
fi
check "  the installed program folder is still untouched" test "$(snapshot)" = "$installed_before"

# The lab's jdk.ini: a new pupil gets it, a pupil with their own keeps theirs.
printf '\n/opt/javafx-лаб\n\nxterm\n' >"$root/etc/varmo-mini/jdk.ini"
pupil2="$work/второй"
mkdir -p "$pupil2"
chown 65534:65534 "$pupil2"
own2="$pupil2/.local/share/varmo-mini"
check "a new pupil starts the program" session "$pupil2" -- "$lesson/Hello.java" "read|$main|Редактор"
check "  the lab's jdk.ini was copied to them" cmp -s "$root/etc/varmo-mini/jdk.ini" "$own2/jdk.ini"

# A JDK installed or removed sets off the package's trigger: the archives are made again, one
# for each JDK. This one is the machine's JDK with another release file (and its own java, so
# that its real path lies there): another JDK to the editor.
fake="$work/fake-jdk"
lab_jdk="$fake/usr/lib/jvm/varmo-lab-jdk"
mkdir -p "$fake/DEBIAN" "$lab_jdk/bin"
printf '%s\n' 'Package: varmo-lab-jdk' 'Version: 1.0' \
    "Architecture: $(dpkg-deb -f "$deb" Architecture)" \
    'Maintainer: Varmo-mini team <varmo-mini@example.org>' \
    "Description: the machine's JDK under another name" >"$fake/DEBIAN/control"
for entry in "$jdk"/*; do
    case ${entry##*/} in
    bin | release) ;;
    *) ln -s "$entry" "$lab_jdk/${entry##*/}" ;;
    esac
done
cp "$jdk/bin/java" "$lab_jdk/bin/java"
ln -s "$jdk/bin/javac" "$lab_jdk/bin/javac"
sed 's/^JAVA_RUNTIME_VERSION="/JAVA_RUNTIME_VERSION="99-lab-/' "$jdk/release" >"$lab_jdk/release"
dpkg-deb --root-owner-group -b "$fake" "$work/fake-jdk.deb" >/dev/null
check "a JDK package installs" dpkg_in "$root" -i "$work/fake-jdk.deb"
check "  the trigger made an archive for it beside the first" test "$(archives | wc -l)" = 2
check "  and kept the first" test -f "$cache/$archive_made"
check "the JDK package is removed" dpkg_in "$root" -r varmo-lab-jdk
check "  the trigger took its archive away again" test "$(archives)" = "$archive_made"

# An upgrade reaches the pupil: the new executable, their own files kept.
users_files=$(cd "$own" && sha256sum jdk.ini first.java key_java.ini Varmo-mini.desktop)
inode=$(stat -c %i "$own/Varmo-mini")
check "upgrades to the later package" dpkg_in "$root" -i "$new_deb"
check "the pupil starts the upgraded program" session "$pupil" "$data" -- "$lesson/Hello.java" "read|$main|Редактор"
check "  their copy records the later version" test "$(cat "$own/.version")" = "$new_version"
check "  the executable was put in place anew" test "$(stat -c %i "$own/Varmo-mini")" != "$inode"
check "  and is the installed one" cmp -s "$prog/Varmo-mini" "$own/Varmo-mini"
check "  their jdk.ini, first.java, keyword list and desktop entry are kept (the lab's jdk.ini does not win)" \
    test "$(cd "$own" && sha256sum jdk.ini first.java key_java.ini Varmo-mini.desktop)" = "$users_files"

# A home mounted noexec: the installed program starts, and one line says why.
if [[ $(id -u) -eq 0 ]]; then
    pupil3="$work/noexec"
    mkdir -p "$pupil3"
    mount -t tmpfs -o noexec,mode=755,uid=65534,gid=65534,size=64m tmpfs "$pupil3"
    mounts+=("$pupil3")
    check "a pupil with a noexec home starts the program" session "$pupil3" -- "$lesson/Hello.java" \
        "read|$main|Редактор"
    check "  one line says the installed program starts, and why" test "$(grep -c '^varmo-mini:' "$work/program.err")" = 1
    check "  that line names noexec" grep -q '^varmo-mini: .*(noexec); запускается установленная программа' "$work/program.err"
    check "  nothing was copied" test ! -e "$pupil3/.local/share/varmo-mini/Varmo-mini"
else
    echo "skipped: the noexec home needs root to mount"
fi

# A read-only /var/cache: the install makes no archive and fails not; the pupil's helper starts
# without one (and trains the pupil's own, as without the package's).
if [[ $(id -u) -eq 0 ]]; then
    roroot="$work/roroot"
    mkdir -p "$roroot/var/cache" "$roroot/usr/lib/jvm"
    ln -s "$jdk" "$roroot/usr/lib/jvm/$(basename "$jdk")"
    mount -t tmpfs -o ro,mode=755 tmpfs "$roroot/var/cache"
    mounts+=("$roroot/var/cache")
    check "installs with /var/cache read-only" dpkg_in "$roroot" -i "$deb"
    check "  and made no archive" test ! -e "$roroot/var/cache/varmo-mini"
    pupil4="$work/четвёртый"
    mkdir -p "$pupil4"
    chown 65534:65534 "$pupil4"
    watch_helper "$roroot"
    session_command="$roroot/usr/bin/varmo-mini"
    check "  a pupil starts the program there" session "$pupil4" -- "$lesson/Hello.java" \
        "read|$main|Редактор" "sleep|2"
    session_command=
    check "  the pupil's helper ran" helper_seen
    check "  without an archive" bash -c "! grep -q 'SharedArchiveFile' '$work/helper.txt'"
else
    echo "skipped: the read-only /var/cache needs root to mount"
fi

# Remove and purge: the lab's settings go with purge only, the pupils' folders stay theirs.
check "the upgrade's archive is there" test "$(archives | wc -l)" = 1
check "removes" dpkg_in "$root" -r varmo-mini
check "remove takes the program away" test ! -e "$prog/Varmo-mini"
check "remove takes the checker's archives and their folder away" test ! -e "$cache"
check "remove keeps the lab's jdk.ini and keyword list" \
    test -f "$root/etc/varmo-mini/jdk.ini" -a -f "$root/etc/varmo-mini/key_java.ini"
check "purges" dpkg_in "$root" -P varmo-mini
check "purge takes the program folder and the lab's folder away" \
    test ! -e "$prog" -a ! -e "$root/etc/varmo-mini"
check "the pupil's folder stays" test -f "$own/first.java"

# --- cmake --install ---------------------------------------------------------------------
inst="$work/inst/usr"
env -u VARMO_PACKAGE cmake --install "$build" --prefix "$inst" >install.log 2>&1 ||
    { cat install.log >&2; exit 1; }
check "cmake --install puts the keyword list into the lab's folder beside the prefix" \
    cmp -s "$work/inst/etc/varmo-mini/key_java.ini" "$source_dir/share/key_java.ini"
check "cmake --install links the program folder's list to it" \
    test "$(readlink "$inst/lib/varmo-mini/key_java.ini")" = "$work/inst/etc/varmo-mini/key_java.ini"
check "cmake --install puts the launcher in bin" cmp -s "$inst/bin/varmo-mini" "$source_dir/packaging/varmo-mini"
check "cmake --install's marker names that launcher" \
    test "$(cat "$inst/lib/varmo-mini/.launcher")" = "$inst/bin/varmo-mini"
check "cmake --install adds the menu entry and its icon" bash -c \
    "test -f '$inst/share/applications/varmo-mini.desktop' && test -f '$inst/share/icons/hicolor/128x128/apps/varmo-mini.png'"
check "cmake --install puts launchers and documents beside the program" bash -c \
    "cd '$inst/lib/varmo-mini' && test -x Varmo-mini && test -x Запуск0 && test -x ЗапускFX0 && test -f Varmo.png && test -f doc/jlink_command.pdf"
# Root may write the installed folder and so works in it; «Параметры» and the keyword window
# save through the links, into the lab's defaults.
if [[ $(id -u) -eq 0 ]]; then
    mkdir -p "$work/root-home"
    session_command="$inst/bin/varmo-mini" session_user=0
    check "root starts the installed program and saves «Параметры» and the keyword list" \
        session "$work/root-home" -- "$lesson/Hello.java" \
        "click|$main|Настройка" "click|$main|Создать ярлык для запуска" \
        "click|$main|Параметры" "set|Параметры|Терминал: |xterm" "click|Параметры|Сохранить" \
        "click|$main|Настройка" "click|$main|Список ключевых слов" \
        "set|Список ключевых слов|Слово|слово лаборатории" \
        "click|Список ключевых слов|Добавить" "click|Список ключевых слов|Сохранить" "sleep|1"
    session_command='' session_user=65534
    lab="$work/inst/etc/varmo-mini"
    check "  the lab's jdk.ini is written" test "$(sed -n 4p "$lab/jdk.ini")" = xterm
    check "  the lab's keyword list holds the word" grep -qx 'слово лаборатории' "$lab/key_java.ini"
    check "  the program folder still links to them" bash -c \
        "test -L '$inst/lib/varmo-mini/jdk.ini' && test -L '$inst/lib/varmo-mini/key_java.ini'"
    # The recovery copies of unsaved text are state, kept under ~/.local/state; nothing else.
    check "  nothing but the recovery state is made in root's home" test -z \
        "$(find "$work/root-home" -mindepth 1 -not -path "$work/root-home/.local" \
            -not -path "$work/root-home/.local/state" -not -path "$work/root-home/.local/state/*" \
            -not -path "$work/root-home/.cache" -not -path "$work/root-home/.cache/*" 2>/dev/null)"
    check "  the desktop entry in the installed folder starts the launcher" \
        grep -qx "Exec=$inst/bin/varmo-mini" "$inst/lib/varmo-mini/Varmo-mini.desktop"
fi

# --- The portable folder: no launcher, no copy ----------------------------------------------
# Types the start of a keyword, asks for completion and reads the editor back over the
# accessibility bus: the list beside the program was found through its real path.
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

portable="$work/Школа с пробелом"
mkdir -p "$portable"
tar -xzf "$tgz" -C "$portable"
top=$(ls "$portable")
check "portable folder holds the program, its list, launchers, icon and documents" bash -c \
    "cd '$portable/$top' && test -x Varmo-mini && test -f key_java.ini && test -x Запуск0 && test -x ЗапускFX0 && test -f Varmo.png && test -f doc/jlink_command.pdf"
check "portable folder holds nothing for the system" \
    test ! -e "$portable/$top/usr" -a ! -e "$portable/$top/etc" -a ! -e "$portable/$top/bin"
check "portable folder's keyword list is a file of its own" test ! -L "$portable/$top/key_java.ini"
check "portable folder has no launcher marker" test ! -e "$portable/$top/.launcher"
check "the portable program starts from a folder with a blank and Cyrillic letters" \
    started_from "$portable/$top/Varmo-mini" "$work/урок 2"

[[ $failures -eq 0 ]]
