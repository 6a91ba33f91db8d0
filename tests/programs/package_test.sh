#!/bin/sh
# Builds the .deb of a configured build tree, unpacks it into a staging root
# with dpkg -x and checks it as a user meets it: the files and their bytes,
# the package relations, lintian, --help and --version, the installed zorbel
# on a pseudo-terminal (tmux) up to its first frame, huepatch's F1 help from
# the staging root and from "cmake --install" to other places, and the
# installed example loop and the login menu run by an unprivileged user.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 source=$2 version=$3

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
for tool in cpack cmake dpkg dpkg-deb readelf gzip od tmux lintian hardening-check setpriv stat; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed (tools/install-deps installs it)"
        exit 1
    fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/zorbel-package-XXXXXX") || exit 1
# The unprivileged user of the example loop must reach the staging root.
chmod 755 "$tmp"
socket=zorbel-package-$$
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    echo "FAIL: cpack did not make the package"
    exit 1
fi
deb=$tmp/cpack/zorbel_${version}_$(dpkg --print-architecture).deb
if [ ! -f "$deb" ]; then
    ls "$tmp/cpack"
    echo "FAIL: no $(basename "$deb")"
    exit 1
fi
echo "package $(basename "$deb"): $(wc -c <"$deb") bytes"

# ---- Relations: Depends from the programs' shared libraries (dpkg-shlibdeps).
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = zorbel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
for library in libc6 libtinfo6; do
    field Depends | grep -q "\(^\|, \)$library\( \|,\|$\)" || fail "Depends has no $library: $(field Depends)"
done
[ -z "$(field Pre-Depends)" ] || fail "Pre-Depends: $(field Pre-Depends)"
field Description | grep -q huepatch || fail "the description does not name huepatch"
[ "$(field Recommends)" = ncurses-term ] || fail "Recommends: $(field Recommends)"
[ "$(field Suggests)" = cups-client ] || fail "Suggests: $(field Suggests)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"
dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | grep . && fail "files not owned by root"

root=$tmp/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x"; exit 1; }

# ---- Files: the programs, the man pages, the examples, the help file.
expected="usr/bin/zorbel usr/share/man/man1/zorbel.1.gz usr/share/man/man5/zorbel.5.gz
usr/share/zorbel/examples/example.mnu usr/share/zorbel/examples/ZORBEL.VID
usr/share/zorbel/examples/run-menu.sh usr/share/zorbel/examples/login-menu.sh
usr/share/doc/zorbel/copyright usr/share/doc/zorbel/changelog.gz
usr/bin/huepatch usr/share/man/man1/huepatch.1.gz usr/share/zorbel/HUEPATCH.HLP etc/xdg/zorbel/ZORBEL.VID"
programs="zorbel huepatch"
for file in $expected; do
    [ -f "$root/$file" ] || fail "missing /$file"
done
for file in $(cd "$root" && find . ! -type d | sed 's|^\./||'); do
    case " $(echo $expected) " in
        *" $file "*) ;;
        *) fail "unexpected /$file" ;;
    esac
done
for program in $programs; do
    binary=$root/usr/bin/$program
    [ -x "$binary" ] || fail "/usr/bin/$program is not executable"
    readelf -d "$binary" 2>/dev/null | grep -q 'NEEDED.*\[libtinfo\.so' || fail "$program does not link libtinfo dynamically"
    readelf -S "$binary" 2>/dev/null | grep -q '\.symtab' && fail "$program is not stripped"
    readelf -S "$binary" 2>/dev/null | grep -q '\.comment' && fail "$program keeps a .comment section"
done
cmp -s "$source/cmake/copyright" "$root/usr/share/doc/zorbel/copyright" || fail "the copyright differs from cmake/copyright"
gzip -dc "$root/usr/share/doc/zorbel/changelog.gz" | head -n 1 | grep -q "^zorbel ($version) " ||
    fail "changelog.gz: $(gzip -dc "$root/usr/share/doc/zorbel/changelog.gz" | head -n 1)"
for script in run-menu.sh login-menu.sh; do
    [ -x "$root/usr/share/zorbel/examples/$script" ] || fail "$script is not executable"
done
for example in example.mnu ZORBEL.VID run-menu.sh login-menu.sh; do
    cmp -s "$source/examples/$example" "$root/usr/share/zorbel/examples/$example" ||
        fail "examples/$example differs from the source"
done
cmp -s "$source/examples/HUEPATCH.HLP" "$root/usr/share/zorbel/HUEPATCH.HLP" ||
    fail "HUEPATCH.HLP differs from the source"
# The system's colour file: the example's colours, kept over upgrades.
cmp -s "$source/examples/ZORBEL.VID" "$root/etc/xdg/zorbel/ZORBEL.VID" ||
    fail "/etc/xdg/zorbel/ZORBEL.VID differs from examples/ZORBEL.VID"
dpkg-deb --info "$deb" conffiles >"$tmp/conffiles" 2>/dev/null
[ "$(cat "$tmp/conffiles")" = /etc/xdg/zorbel/ZORBEL.VID ] || fail "conffiles: $(cat "$tmp/conffiles")"
# Every page of man/, gzip -9n: no file name and no time in the header.
for page in "$source"/man/*.[1-9]; do
    name=$(basename "$page")
    compressed=$root/usr/share/man/man${name##*.}/$name.gz
    [ -f "$compressed" ] || { fail "man page $name is not installed"; continue; }
    gzip -dc "$compressed" | cmp -s - "$page" || fail "$name.gz does not hold man/$name"
    set -- $(od -An -tu1 -N8 "$compressed")
    [ $(($4 & 8)) -eq 0 ] && [ "$5$6$7$8" = 0000 ] || fail "$name.gz keeps a name or a time"
done

# ---- lintian --pedantic: no error, no warning, no hardening tag of any level.
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
grep '^W: ' "$tmp/lintian" && fail "lintian warns"
grep '^E: ' "$tmp/lintian" && fail "lintian reports errors"
grep ' hardening-' "$tmp/lintian" && fail "lintian finds hardening missing"
# The programs are built with dpkg-buildflags' hardening=+all. Control flow
# integrity is not asked for: Debian 12's C start files (Scrt1.o, crti.o)
# carry no IBT/SHSTK note, so no program linked there has it.
for program in $programs; do
    hardening-check --nocfprotection "$root/usr/bin/$program" >"$tmp/hardening" 2>&1 ||
        { fail "hardening-check $program"; cat "$tmp/hardening"; }
done
echo "lintian: $(grep -c '^E: ' "$tmp/lintian") errors, $(grep -c '^W: ' "$tmp/lintian") warnings, $(grep -c '^[IP]: ' "$tmp/lintian") notes"

# ---- --help and --version: standard output, status 0.
for program in $programs; do
    binary=$root/usr/bin/$program
    "$binary" -h >"$tmp/h" 2>&1 </dev/null
    "$binary" --help >"$tmp/help" 2>"$tmp/err" </dev/null
    cmp -s "$tmp/h" "$tmp/help" || fail "$program -h does not answer as --help does"
    status=$?
    [ $status -eq 0 ] || fail "$program --help: status $status"
    [ -s "$tmp/err" ] && fail "$program --help wrote to standard error: $(cat "$tmp/err")"
    head -n 1 "$tmp/help" | grep -q "^Usage: $program " || fail "$program --help: $(head -n 1 "$tmp/help")"
    grep -q -- "--version" "$tmp/help" || fail "$program --help does not list --version"
    "$binary" --version >"$tmp/version" 2>"$tmp/err" </dev/null
    status=$?
    [ $status -eq 0 ] || fail "$program --version: status $status"
    [ "$(head -n 1 "$tmp/version")" = "$program $version" ] ||
        fail "$program --version: $(head -n 1 "$tmp/version")"
done

# ---- The installed zorbel on the installed example, from an empty folder.
mkdir "$tmp/home"
tmux -L "$socket" -f /dev/null new-session -d -s package -x 80 -y 25 \
    "cd '$tmp/home' && env TERM=xterm-256color LANG=C.UTF-8 '$root/usr/bin/zorbel' \
'$root/usr/share/zorbel/examples/example.mnu'; echo ZORBEL-ENDED-\$?; sleep 60" ||
    { echo "FAIL: tmux could not start"; exit 1; }
# Waits up to ten seconds for a text on the screen.
wait_for() {
    tries=0
    while [ $tries -lt 100 ]; do
        tmux -L "$socket" capture-pane -p -t package >"$tmp/screen" 2>/dev/null
        grep -qF -- "$1" "$tmp/screen" && return 0
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}
if wait_for "Printer Utilites"; then
    for text in "Quarlan System Menu Utility" WordPerfect "Disk Utilities" "<Enter> Select"; do
        grep -qF -- "$text" "$tmp/screen" || fail "the first frame has no \"$text\""
    done
    tmux -L "$socket" send-keys -t package Escape
    wait_for ZORBEL-ENDED- && grep -q ZORBEL-ENDED-0 "$tmp/screen" ||
        fail "Esc in the main menu did not end zorbel with status 0"
else
    fail "no menu on the screen"
fi
[ -f "$tmp/screen" ] && [ $failures -gt 0 ] && grep . "$tmp/screen"

# ---- huepatch's F1 finds HUEPATCH.HLP where its program was installed:
# <folder of the program>/../share/zorbel, from a folder without the file.
# help_from ROOT_OF_THE_INSTALL WHAT
help_from() {
    session=help-$(echo "$2" | tr -c 'a-z0-9\n' -)
    rm -rf "$tmp/edit" && mkdir "$tmp/edit"
    tmux -L "$socket" new-session -d -s "$session" -x 80 -y 25 \
        "cd '$tmp/edit' && env TERM=xterm-256color LANG=C.UTF-8 '$1/bin/huepatch' NEW.VID; echo HUEPATCH-ENDED-\$?; sleep 60" ||
        { fail "tmux could not start huepatch ($2)"; return; }
    if wait_in "$session" "Editing video file NEW.VID"; then
        tmux -L "$socket" send-keys -t "$session" F1
        wait_in "$session" "HUEPATCH edits the colours of ZORBEL" ||
            { fail "F1 did not show the first help page ($2)"; grep . "$tmp/screen"; }
        tmux -L "$socket" send-keys -t "$session" Escape
        wait_in "$session" "Editing video file NEW.VID" && tmux -L "$socket" send-keys -t "$session" Escape
        wait_in "$session" "Snow Checking" && tmux -L "$socket" send-keys -t "$session" Enter
        wait_in "$session" HUEPATCH-ENDED-0 || fail "huepatch did not end with status 0 ($2)"
        [ -f "$tmp/edit/NEW.VID" ] || fail "huepatch did not write NEW.VID ($2)"
    else
        fail "huepatch showed no editor ($2)"; grep . "$tmp/screen"
    fi
    tmux -L "$socket" kill-session -t "$session" 2>/dev/null
}
# Waits up to ten seconds for a text in a tmux session.
wait_in() {
    tries=0
    while [ $tries -lt 100 ]; do
        tmux -L "$socket" capture-pane -p -J -t "$1" >"$tmp/screen" 2>/dev/null
        grep -qF -- "$2" "$tmp/screen" && return 0
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}
[ -e /usr/share/zorbel/HUEPATCH.HLP ] &&
    echo "note: /usr/share/zorbel/HUEPATCH.HLP exists, so the build-time folder could stand in"
help_from "$root/usr" "the package unpacked"
# cmake --install to another prefix, and to a staging folder (DESTDIR).
if cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1; then
    help_from "$tmp/prefix" "cmake --install --prefix"
    # The man pages name the installed files where they are.
    for page in "$tmp"/prefix/share/man/man*/*.gz; do
        gzip -dc "$page" | grep -q /usr/share/zorbel && fail "$(basename "$page") names /usr/share/zorbel under another prefix"
    done
    gzip -dc "$tmp/prefix/share/man/man1/zorbel.1.gz" | grep -qF "$tmp/prefix/share/zorbel/examples" ||
        fail "zorbel.1 does not name $tmp/prefix/share/zorbel/examples"
else
    cat "$tmp/install.log"; fail "cmake --install --prefix"
fi
if DESTDIR="$tmp/destdir" cmake --install "$build" >"$tmp/install.log" 2>&1; then
    help_from "$tmp/destdir/usr" "DESTDIR=... cmake --install"
else
    cat "$tmp/install.log"; fail "DESTDIR=... cmake --install"
fi

# ---- The installed example loop, run by an unprivileged user (uid 65534
# through setpriv when the test runs as root, else the test's own user)
# with its own home: it runs in $HOME/.local/state/zorbel/example and never
# writes into the package's folder.
nobody_home=$tmp/nobody
mkdir "$nobody_home"
if [ "$(id -u)" -eq 0 ]; then
    user=65534
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
    chown 65534:65534 "$nobody_home"
else
    user=$(id -u)
    as_user=
fi
state=$nobody_home/.local/state/zorbel/example
package_files() { (cd "$root" && find . -printf '%p %s %m %U %T@\n' | sort); }
package_files >"$tmp/package-before"
tmux -L "$socket" new-session -d -s loop -x 80 -y 25 \
    "$as_user env -u XDG_STATE_HOME HOME='$nobody_home' \
PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 sh '$root/usr/share/zorbel/examples/run-menu.sh'; \
echo LOOP-ENDED-\$?; sleep 60" || { echo "FAIL: tmux could not start the loop"; exit 1; }
if wait_in loop "Printer Utilites"; then
    tmux -L "$socket" send-keys -t loop Enter   # WordPerfect, job 1
    wait_in loop "Job 1: WordPerfect" || fail "choosing WordPerfect did not run job 1"
    [ -f "$state/ZORBEL.HST" ] || fail "no ZORBEL.HST in $state"
    [ "$(stat -c %u "$state/ZORBEL.HST" 2>/dev/null)" = "$user" ] || fail "ZORBEL.HST is not the user's ($user)"
    for file in example.mnu ZORBEL.VID; do
        cmp -s "$root/usr/share/zorbel/examples/$file" "$state/$file" || fail "$file was not copied to $state"
    done
    tmux -L "$socket" send-keys -t loop Enter   # back to the menu
    sleep 0.5
    wait_in loop "Printer Utilites" && tmux -L "$socket" send-keys -t loop Escape
    wait_in loop LOOP-ENDED-0 || fail "Esc did not end the loop with status 0"
    grep -qF "The example menu ran in $state" "$tmp/screen" || fail "the loop does not say where it ran"
else
    fail "the loop showed no menu"; grep . "$tmp/screen"
fi
package_files >"$tmp/package-after"
cmp -s "$tmp/package-before" "$tmp/package-after" ||
    { fail "the loop changed the package's files"; diff "$tmp/package-before" "$tmp/package-after"; }

# ---- login-menu.sh as the login shell of an unprivileged user: tmux starts
# it as the session leader of its terminal, as login does; the colours come
# from the package's /etc/xdg/zorbel (unpacked under $root).
# login_menu SESSION TERM
login_menu() {
    rm -rf "$nobody_home/.local/state/zorbel/login"
    tmux -L "$socket" new-session -d -s "$1" -x 80 -y 25 \
        "$as_user env -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME='$nobody_home' XDG_CONFIG_DIRS='$root/etc/xdg' \
PATH=/usr/bin:/bin TERM=$2 LANG=C.UTF-8 sh '$root/usr/share/zorbel/examples/login-menu.sh'; \
echo LOGIN-ENDED-\$?; sleep 60" || fail "tmux could not start the login menu ($2)"
}
login_menu login xterm-256color
if wait_in login "Printer Utilites"; then
    tmux -L "$socket" send-keys -t login Enter   # WordPerfect, job 1
    wait_in login "Job 1: WordPerfect" || fail "the login menu did not run job 1"
    tmux -L "$socket" send-keys -t login Enter   # back to the menu
    wait_in login "Printer Utilites" || fail "the login menu did not come back after the job"
    for key in C-z C-c 'C-\\'; do
        tmux -L "$socket" send-keys -t login "$key"
        sleep 0.3
    done
    wait_in login "Printer Utilites" || fail "Ctrl+Z, Ctrl+C or Ctrl+\\ ended the login menu"
    grep -q "Stopped\|LOGIN-ENDED" "$tmp/screen" && fail "Ctrl+Z, Ctrl+C or Ctrl+\\ stopped or ended the menu"
    tmux -L "$socket" send-keys -t login Enter   # still answers: job 1 again
    wait_in login "Job 1: WordPerfect" || fail "the menu did not answer after Ctrl+Z and Ctrl+C"
    tmux -L "$socket" send-keys -t login Enter
    wait_in login "Printer Utilites" && tmux -L "$socket" send-keys -t login Escape
    wait_in login LOGIN-ENDED-0 || fail "Esc did not end the login with status 0"
else
    fail "the login menu showed no menu"; grep . "$tmp/screen"
fi
# A terminal the server has no description for: a line that says so, a
# pause, and the login ends (not at once, and not as Esc would).
login_menu login-unknown-term nosuch-terminal
if wait_in login-unknown-term "The menu could not be shown (TERM=nosuch-terminal)"; then
    grep -q LOGIN-ENDED "$tmp/screen" && fail "the login ended without a pause"
    tmux -L "$socket" send-keys -t login-unknown-term Enter
    wait_in login-unknown-term LOGIN-ENDED-1 || fail "the login did not end with 1 after the pause"
else
    fail "no line for an unknown TERM"; grep . "$tmp/screen"
fi

if [ $failures -gt 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "package checks passed"
