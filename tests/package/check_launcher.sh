#!/usr/bin/env bash
# The package's varmo-mini command (packaging/varmo-mini), run as an unprivileged user (uid
# 65534) with a scratch home, in front of an installed tree whose program is a stand-in that
# records how it was started. The real program behind the real package is checked by
# check_package.sh; here are the folder's cases, the bad ones included.
#
#   check_launcher.sh SOURCE_DIR      (as root: the noexec and full-disk homes are mounts)
set -euo pipefail
source_dir=$(cd "$1" && pwd)
launcher="$source_dir/packaging/varmo-mini"
work=$(mktemp -d)
chmod 755 "$work"
mounts=()
cleanup() {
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

check "the launcher passes shellcheck" shellcheck --shell=sh --severity=style "$launcher"
for s in preinst postinst prerm postrm; do
    check "the package's $s passes shellcheck" shellcheck --shell=sh "$source_dir/packaging/$s"
done

# An installed tree: PREFIX/usr/{bin,lib/varmo-mini,share/varmo-mini/version}, PREFIX/etc.
# The stand-in program writes its path, working directory and arguments to $VARMO_RECORD.
make_tree() { # make_tree ROOT VERSION
    local r=$1
    mkdir -p "$r/usr/bin" "$r/usr/lib/varmo-mini/doc" "$r/usr/share/varmo-mini" "$r/etc/varmo-mini"
    cp "$launcher" "$r/usr/bin/varmo-mini"
    set_version "$r" "$2"
    local f
    for f in Запуск0 ЗапускFX0; do printf '#!/bin/sh\n# %s\n' "$f" >"$r/usr/lib/varmo-mini/$f"; done
    chmod 755 "$r/usr/lib/varmo-mini/Запуск0" "$r/usr/lib/varmo-mini/ЗапускFX0"
    printf 'png' >"$r/usr/lib/varmo-mini/Varmo.png"
    printf 'jar' >"$r/usr/lib/varmo-mini/varmo-check.jar"
    printf 'debugger' >"$r/usr/lib/varmo-mini/varmo-debug.jar"
    printf 'messages\n' >"$r/usr/lib/varmo-mini/checker_messages.ini"
    printf 'pdf' >"$r/usr/lib/varmo-mini/doc/jlink_command.pdf"
    printf 'keywords of the lab\n' >"$r/etc/varmo-mini/key_java.ini"
    ln -s /etc/varmo-mini/key_java.ini "$r/usr/lib/varmo-mini/key_java.ini"
    ln -s /etc/varmo-mini/jdk.ini "$r/usr/lib/varmo-mini/jdk.ini"
    # The package's marker names the command where the package puts it.
    printf '/usr/bin/varmo-mini\n' >"$r/usr/lib/varmo-mini/.launcher"
}
set_version() { # set_version ROOT VERSION: a new program and the version the package records
    printf '%s\n' "$2" >"$1/usr/share/varmo-mini/version"
    {
        printf '#!/bin/sh\n# version %s\n' "$2"
        printf '{ printf "%%s\\n" "$0" "$(pwd)"; printf "[%%s]\\n" "$@"; } >"$VARMO_RECORD"\n'
    } >"$1/usr/lib/varmo-mini/Varmo-mini"
    chmod 755 "$1/usr/lib/varmo-mini/Varmo-mini"
}

tree="$work/tree"
make_tree "$tree" 2.0.02
n=0
new_home() { # new_home: a fresh home of uid 65534, its path in $home
    n=$((n + 1))
    home="$work/home$n"
    mkdir -p "$home"
    chown 65534:65534 "$home"
}
# start [ENV=VALUE...] -- ARGS: runs the command as the pupil from $home/урок; its standard
# error goes to $work/err, the record of the program started to $work/record.
start() {
    local envs=()
    while [[ $1 != -- ]]; do envs+=("$1"); shift; done
    shift
    rm -f "$work/record"
    : >"$work/record"
    chown 65534:65534 "$work/record"
    mkdir -p "$home/урок"
    chown 65534:65534 "$home/урок"
    (cd "$home/урок" && setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i PATH="${START_PATH:-/usr/bin:/bin}" HOME="$home" VARMO_RECORD="$work/record" \
        "${envs[@]}" "$tree/usr/bin/varmo-mini" "$@") 2>"$work/err"
}
ran() { sed -n 1p "$work/record"; }
mode_of() { stat -c %a "$1"; }
one_line_saying() { # one_line_saying TEXT: the launcher's only words
    [[ $(wc -l <"$work/err") -eq 1 ]] && grep -qF -- "$1" "$work/err"
}

# --- First start --------------------------------------------------------------------------
snapshot() { (cd "$tree" && find . -printf '%p %m %s %T@ %l\n' | sort); }
installed_before=$(snapshot)
new_home
own="$home/.local/share/varmo-mini"
check "first start runs" start -- 'мой файл.java' '' '-x'
check "the user's own copy is started" test "$(ran)" = "$own/Varmo-mini"
check "with the working directory unchanged" test "$(sed -n 2p "$work/record")" = "$home/урок"
check "and the arguments unchanged" test "$(sed -n '3,$p' "$work/record")" = $'[мой файл.java]\n[]\n[-x]'
check "nothing said on standard error" test ! -s "$work/err"
check "the user's folder has mode 700" test "$(mode_of "$own")" = 700
for f in Varmo-mini Запуск0 ЗапускFX0 Varmo.png varmo-check.jar varmo-debug.jar checker_messages.ini \
    doc/jlink_command.pdf; do
    check "the copy holds $f as installed" cmp -s "$tree/usr/lib/varmo-mini/$f" "$own/$f"
done
# The package's class-data archive of the checker is made for the installed jar's path.
check "the checker's jar is a link to the installed one" \
    test "$(readlink "$own/varmo-check.jar")" = "$tree/usr/lib/varmo-mini/varmo-check.jar"
check "the executable and the launchers stay executable" \
    test -x "$own/Varmo-mini" -a -x "$own/Запуск0" -a -x "$own/ЗапускFX0"
check "the lab's keyword list is copied as a file" \
    bash -c "test -f '$own/key_java.ini' -a ! -L '$own/key_java.ini' && grep -qx 'keywords of the lab' '$own/key_java.ini'"
if [[ -f /usr/share/openjfx/lib/javafx.base.jar ]]; then
    check "without any jdk.ini the first one names Debian's OpenJFX" \
        test "$(cat "$own/jdk.ini"; echo .)" = $'\n/usr/share/openjfx\n\n\n.'
else
    check "without any jdk.ini and without OpenJFX none is written" test ! -e "$own/jdk.ini"
fi
check "the user owns everything in the folder" \
    test -z "$(find "$own" ! -uid 65534)"
check "no temporary file is left" test -z "$(find "$own" -name '*.new')"
check "the installed tree is untouched" test "$(snapshot)" = "$installed_before"
# The program's desktop entry starts the command the marker names (check_package.sh has the
# real program write one), so a start from the desktop refreshes the copy too.
command_path="$tree/usr/bin/varmo-mini"
check "the copy's marker names this command, not the package's path" \
    test "$(cat "$own/.launcher"; echo .)" = "$command_path"$'\n.'
printf '/opt/old/bin/varmo-mini\n' >"$own/.launcher"
check "a start with a marker naming another command runs" start -- a.java
check "  and the marker names this command again" test "$(cat "$own/.launcher")" = "$command_path"

# --- Upgrade: a new version reaches the user, the user's files stay ------------------------
printf 'мой jdk\n' >"$own/jdk.ini"
printf 'мои слова\n' >"$own/key_java.ini"
printf 'class first {}\n' >"$own/first.java"
printf '[Desktop Entry]\n' >"$own/Varmo-mini.desktop"
printf 'моё\n' >"$own/заметки.txt"
printf 'changed by the user\n' >"$own/Varmo.png"
chown -R 65534:65534 "$own"
before=$(cd "$own" && sha256sum jdk.ini key_java.ini first.java Varmo-mini.desktop заметки.txt)
check "a start of the same version changes no copied file" start -- a.java
check "so a file the user changed stays as it is" grep -qx 'changed by the user' "$own/Varmo.png"
# A folder an older launcher made holds a copy of the checker's jar.
rm -f "$own/varmo-check.jar"
cp -p "$tree/usr/lib/varmo-mini/varmo-check.jar" "$own/varmo-check.jar"
chown 65534:65534 "$own/varmo-check.jar"
set_version "$tree" 2.0.03
check "a start after an upgrade runs" start -- a.java
check "the checker's jar became a link to the installed one" \
    test "$(readlink "$own/varmo-check.jar")" = "$tree/usr/lib/varmo-mini/varmo-check.jar"
check "the executable is the new one" cmp -s "$tree/usr/lib/varmo-mini/Varmo-mini" "$own/Varmo-mini"
check "the other copied files are refreshed" cmp -s "$tree/usr/lib/varmo-mini/Varmo.png" "$own/Varmo.png"
check "the user's jdk.ini, keyword list, first.java, desktop entry and own files stay" \
    test "$(cd "$own" && sha256sum jdk.ini key_java.ini first.java Varmo-mini.desktop заметки.txt)" = "$before"

# --- A file the package no longer has leaves the copy; nothing else does -----------------
lib="$tree/usr/lib/varmo-mini"
mkdir -p "$lib/extra"
printf 'old\n' >"$lib/old.txt"
printf 'old\n' >"$lib/doc/old.pdf"
printf 'old\n' >"$lib/extra/only.txt"
set_version "$tree" 2.1.00
new_home
own="$home/.local/share/varmo-mini"
check "a start of the version with the files to be dropped runs" start -- a.java
check "  the copy holds them" test -f "$own/old.txt" -a -f "$own/doc/old.pdf" -a -f "$own/extra/only.txt"
printf 'мой jdk\n' >"$own/jdk.ini"
printf 'мои слова\n' >"$own/key_java.ini"
printf 'class first {}\n' >"$own/first.java"
printf '[Desktop Entry]\n' >"$own/Varmo-mini.desktop"
printf 'моё\n' >"$own/заметки.txt"
printf 'моё\n' >"$own/doc/мой.pdf"
printf 'outside\n' >"$home/outside.txt"
# Names the launcher never copied, put into its list: they are not its to remove.
printf '../../../outside.txt\n%s\n../varmo-mini/first.java\nfirst.java\n.launcher\n.version\n' \
    "$home/outside.txt" >>"$own/.copied-files"
chown -R 65534:65534 "$home"
users_own=(jdk.ini key_java.ini first.java Varmo-mini.desktop заметки.txt doc/мой.pdf .launcher)
before=$(cd "$own" && sha256sum "${users_own[@]}" 2>&1) || true
rm -rf "$lib/old.txt" "$lib/doc/old.pdf" "$lib/extra"
set_version "$tree" 2.1.01
check "a start after an upgrade that drops files runs" start -- a.java
check "  the copy is started" test "$(ran)" = "$own/Varmo-mini"
check "  the dropped files are gone from the copy" test ! -e "$own/old.txt" -a ! -e "$own/doc/old.pdf"
check "  a subfolder the drop left empty is gone" test ! -e "$own/extra"
check "  a subfolder that holds a file of the user's stays" test -d "$own/doc"
check "  the files the package still has stay" cmp -s "$lib/doc/jlink_command.pdf" "$own/doc/jlink_command.pdf"
check "  the user's own files and the marker stay" \
    test "$(cd "$own" && sha256sum "${users_own[@]}")" = "$before"
check "  names the user put into the list stay" test -f "$home/outside.txt"
check "  the list holds what this start copied" bash -c \
    "grep -qx Varmo-mini '$own/.copied-files' && ! grep -q -e old -e outside -e first '$own/.copied-files'"

# A copy made before the list was kept: what it holds beyond the package is not known to be
# the launcher's, so it stays; from then on the list is kept.
rm -f "$own/.copied-files"
printf 'old\n' >"$own/old.txt"
chown 65534:65534 "$own/old.txt"
set_version "$tree" 2.1.02
check "a start after an upgrade of a copy without a list runs" start -- a.java
check "  a file the launcher may not have copied stays" test -f "$own/old.txt"
check "  the list is kept again" grep -qx Varmo-mini "$own/.copied-files"

# --- Lab defaults ------------------------------------------------------------------------------
printf '/usr/lib/jvm/лаб\n/opt/fx\n\nxterm\n' >"$tree/etc/varmo-mini/jdk.ini"
new_home
own="$home/.local/share/varmo-mini"
check "a new user starts" start -- a.java
check "the lab's jdk.ini is copied to a new user" cmp -s "$tree/etc/varmo-mini/jdk.ini" "$own/jdk.ini"
printf 'свой\n' >"$own/jdk.ini"
printf 'другое\n' >"$tree/etc/varmo-mini/jdk.ini"
check "the next start runs" start -- a.java
check "the user's own jdk.ini wins over the lab's" grep -qx 'свой' "$own/jdk.ini"
rm -f "$own/jdk.ini"
check "a start after the user deleted theirs runs" start -- a.java
check "and gets the lab's again" grep -qx 'другое' "$own/jdk.ini"
rm -f "$tree/etc/varmo-mini/jdk.ini"

# --- Where the data folder is ------------------------------------------------------------------
new_home
mkdir -p "$home/данные"
chown 65534:65534 "$home/данные"
check "an absolute XDG_DATA_HOME is used" start XDG_DATA_HOME="$home/данные" -- a.java
check "the copy lies in it" test "$(ran)" = "$home/данные/varmo-mini/Varmo-mini"
check "a relative XDG_DATA_HOME is ignored" start XDG_DATA_HOME=данные -- a.java
check "the copy lies in ~/.local/share then" test "$(ran)" = "$home/.local/share/varmo-mini/Varmo-mini"

# --- When the user's folder cannot work: the installed program, and one line why -----------
installed="$tree/usr/lib/varmo-mini/Varmo-mini"
new_home
chown root:root "$home"
chmod 755 "$home"
check "a home the user cannot write: the installed program starts" start -- a.java
check "  it is the installed one" test "$(ran)" = "$installed"
check "  one line says why" one_line_saying "не удалось создать папку «$home/.local/share/varmo-mini»"
check "  and the arguments still arrive" test "$(sed -n 3p "$work/record")" = '[a.java]'

new_home
check "no HOME: the installed program starts" start HOME= -- a.java
check "  it is the installed one" test "$(ran)" = "$installed"
check "  one line says why" one_line_saying "домашняя папка не задана"

new_home
mkdir -p "$home/.local/share"
printf 'не папка\n' >"$home/.local/share/varmo-mini"
chown -R 65534:65534 "$home/.local"
check "a file where the folder should be: the installed program starts" start -- a.java
check "  it is the installed one" test "$(ran)" = "$installed"
check "  one line names the file" one_line_saying "«$home/.local/share/varmo-mini» — не папка"
check "  and the file is kept" grep -qx 'не папка' "$home/.local/share/varmo-mini"

new_home
mkdir -p "$home/.local/share/varmo-mini/doc"
rmdir "$home/.local/share/varmo-mini/doc"
printf 'не папка\n' >"$home/.local/share/varmo-mini/doc"
chown -R 65534:65534 "$home/.local"
check "a file where doc/ should be: the installed program starts" start -- a.java
check "  one line names the file" one_line_saying "«$home/.local/share/varmo-mini/doc» — не папка"
check "  no executable is put in place" test ! -e "$home/.local/share/varmo-mini/Varmo-mini"

if [[ $(id -u) -eq 0 ]]; then
    # A home mounted noexec (as many labs mount /home): a copied program could not run.
    new_home
    mount -t tmpfs -o noexec,mode=755,uid=65534,gid=65534,size=16m tmpfs "$home"
    mounts+=("$home")
    check "a noexec home: the installed program starts" start -- a.java
    check "  it is the installed one" test "$(ran)" = "$installed"
    check "  one line says why" one_line_saying "(noexec)"

    # A full disk: the copy fails half-way; nothing broken is left in place, and the next
    # start with room again finishes it.
    head -c 300000 /dev/zero | tr '\0' '#' >>"$installed"
    new_home
    mount -t tmpfs -o mode=755,uid=65534,gid=65534,size=200k tmpfs "$home"
    mounts+=("$home")
    own="$home/.local/share/varmo-mini"
    check "a full disk: the installed program starts" start -- a.java
    check "  it is the installed one" test "$(ran)" = "$installed"
    check "  one line says the copy failed" one_line_saying "не удалось скопировать программу в папку «$own»"
    check "  no executable (whole or broken) is in place" test ! -e "$own/Varmo-mini"
    check "  no temporary file is left" test -z "$(find "$own" -name '*.new')"
    check "  no version is recorded" test ! -e "$own/.version"
    mount -o remount,size=4m "$home"
    check "the next start with room again runs" start -- a.java
    check "  the copy is started" test "$(ran)" = "$own/Varmo-mini"
    check "  the executable is whole" cmp -s "$installed" "$own/Varmo-mini"

    # The same after an upgrade: the old copy stays whole and runs nothing half-new.
    mount -o remount,size=600k "$home"
    set_version "$tree" 2.0.04
    head -c 500000 /dev/zero | tr '\0' '#' >>"$installed"
    old=$(sha256sum <"$own/Varmo-mini")
    check "an upgrade on a full disk: the installed program starts" start -- a.java
    check "  one line says the copy failed" one_line_saying "не удалось скопировать программу"
    check "  the old executable is still whole" test "$(sha256sum <"$own/Varmo-mini")" = "$old"
    set_version "$tree" 2.0.05
else
    echo "skipped: the noexec and full-disk homes need root to mount"
fi

# --- A copy cut short (the machine went off): the next start redoes it ------------------------
new_home
own="$home/.local/share/varmo-mini"
check "a first start runs" start -- a.java
rm -f "$own/.version" "$own/doc/jlink_command.pdf"
printf 'half' >"$own/.Varmo-mini.new"
chown 65534:65534 "$own/.Varmo-mini.new"
check "a start after a copy cut short runs the copy" start -- a.java
check "  the copy is started" test "$(ran)" = "$own/Varmo-mini"
check "  the executable is whole" cmp -s "$installed" "$own/Varmo-mini"
check "  the missing file is back" cmp -s "$tree/usr/lib/varmo-mini/doc/jlink_command.pdf" "$own/doc/jlink_command.pdf"
check "  the left-over temporary file is gone" test ! -e "$own/.Varmo-mini.new"
rm -f "$own/Varmo-mini"
check "a start after the user deleted the executable runs the copy" start -- a.java
check "  the executable is back" cmp -s "$installed" "$own/Varmo-mini"

# --- Two starts at once: one copy ---------------------------------------------------------------
# A cp that is slow on the executable shows a second start copying at the same time.
mkdir -p "$work/slow"
cat >"$work/slow/cp" <<EOF
#!/bin/sh
for a in "\$@"; do
    case \$a in */Varmo-mini) echo copy >>"$work/copies"; sleep 1 ;; esac
done
exec /bin/cp "\$@"
EOF
chmod 755 "$work/slow/cp"
: >"$work/copies"
chmod 666 "$work/copies"
new_home
own="$home/.local/share/varmo-mini"
START_PATH="$work/slow:/usr/bin:/bin" start -- one.java &
first=$!
START_PATH="$work/slow:/usr/bin:/bin" start -- two.java 2>/dev/null &
second=$!
check "the first of two starts at once runs" wait "$first"
check "the second runs" wait "$second"
check "the executable was copied once" test "$(wc -l <"$work/copies")" -eq 1
check "and is whole" cmp -s "$installed" "$own/Varmo-mini"

# --- Someone who may write the installed folder works in it --------------------------------
new_home
check "root starts the installed program" bash -c \
    "cd / && HOME='$home' VARMO_RECORD='$work/record' '$tree/usr/bin/varmo-mini' a.java"
check "  it is the installed one" test "$(ran)" = "$installed"
check "  no folder is made" test ! -e "$home/.local"

[[ $failures -eq 0 ]]
