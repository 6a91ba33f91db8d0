#!/bin/sh
# zorbel as the login menu of a shared server: the user's login shell (or
# the last line of ~/.profile, as "exec /usr/share/zorbel/examples/login-menu.sh").
# zorbel shows MENU, the script runs the chosen job and shows the menu again;
# Esc in the main menu logs out. Ctrl+C, Ctrl+\ and Ctrl+Z do nothing in
# the menu, and a job gets them back.
#   login-menu.sh [MENU]
# MENU is ZORBEL_MENU, else $HOME/.config/zorbel/login.mnu, else the
# example menu installed beside this script. The menu runs in
# ${XDG_STATE_HOME:-$HOME/.local/state}/zorbel/login: zorbel keeps ZORBEL.HST
# in its current folder, which must be the user's own.

# The menu must not be ended or stopped from the keyboard: zorbel keeps
# signals its caller ignores ignored.
trap '' INT QUIT TSTP
# As a login shell it is called "-login-menu.sh", without its folder: then
# the package's folder.
case $0 in
    */*) here=$(cd "${0%/*}" && pwd) ;;
    *) here=/usr/share/zorbel/examples ;;
esac
menu=${1:-${ZORBEL_MENU:-}}
if [ -z "$menu" ]; then
    menu=${XDG_CONFIG_HOME:-$HOME/.config}/zorbel/login.mnu
    [ -r "$menu" ] || menu=$here/example.mnu
fi
case $menu in
    /*) ;;
    *) menu=$PWD/$menu ;;
esac
folder=${XDG_STATE_HOME:-$HOME/.local/state}/zorbel/login
mkdir -p "$folder" && cd "$folder" || {
    echo "login-menu: cannot use the folder $folder" >&2
    sleep 5
    exit 1
}
# The zorbel installed with this script (PREFIX/bin beside
# PREFIX/share/zorbel/examples), else the one on PATH.
zorbel=zorbel
[ -x "$here/../../../bin/zorbel" ] && [ -f "$here/../../../bin/zorbel" ] && zorbel=$here/../../../bin/zorbel

# Runs job N with the keyboard's signals back, as a job started from a shell has them.
run_job() {
    (
        trap - INT QUIT TSTP
        case $1 in
            1) echo "Job 1: WordPerfect" ;;
            2) echo "Job 2: Lotus 1-2-3" ;;
            3) echo "Job 3: Set Font" ;;
            4) echo "Job 4: Select Network Printer" ;;
            5) echo "Job 5: Format" ;;
            6) echo "Job 6: Copy" ;;
            *) echo "Job $1: nothing to run"; exit 1 ;;
        esac
    )
}

# Other users' "write" messages would scribble over the menu.
mesg n 2>/dev/null
while :; do
    # 255 tells a menu that could not run (no menu file, a terminal
    # without a description, ...) from Esc, which ends with 0.
    ZORBEL_ERROR_STATUS=255 "$zorbel" "$menu"
    job=$?
    case $job in
        0) break ;;
        255)
            printf '\nThe menu could not be shown (TERM=%s). Press Enter to log out. ' "${TERM:-}"
            read -r _
            exit 1 ;;
    esac
    mesg y 2>/dev/null
    if ! run_job "$job"; then
        printf 'Job %s failed. ' "$job"
    fi
    printf 'Press Enter to go back to the menu. '
    read -r _ || break
    mesg n 2>/dev/null
done
mesg y 2>/dev/null
exit 0
