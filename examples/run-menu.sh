#!/bin/sh
# The calling script of a menu: start zorbel, run the job whose number it
# ends with, start it again; it reopens on the same submenu and line.
# Esc in the main menu ends zorbel with 0, and this loop with it.
#   run-menu.sh [FOLDER]
# It runs in FOLDER, else in ${XDG_STATE_HOME:-$HOME/.local/state}/zorbel/example
# (created when missing), where zorbel keeps ZORBEL.HST; example.mnu and
# ZORBEL.VID are copied there from beside this script when not there yet,
# so this script's own folder is never written.
here=$(cd "$(dirname "$0")" && pwd) || exit 1
folder=${1:-${XDG_STATE_HOME:-$HOME/.local/state}/zorbel/example}
mkdir -p "$folder" && cd "$folder" || exit 1
for file in example.mnu ZORBEL.VID; do
    [ -e "$file" ] || cp "$here/$file" "$file" || exit 1
done
# $ZORBEL, else the zorbel installed with this script (PREFIX/bin beside
# PREFIX/share/zorbel/examples), else the one on PATH.
if [ -n "${ZORBEL:-}" ]; then
    zorbel=$ZORBEL
elif [ -x "$here/../../../bin/zorbel" ] && [ -f "$here/../../../bin/zorbel" ]; then
    zorbel=$here/../../../bin/zorbel
else
    zorbel=zorbel
fi
echo "The example menu runs in $PWD"

while :; do
    "$zorbel" example.mnu
    job=$?
    case $job in
        0) break ;;
        1) name="WordPerfect" ;;
        2) name="Lotus 1-2-3" ;;
        3) name="Set Font" ;;
        4) name="Select Network Printer" ;;
        5) name="Format" ;;
        6) name="Copy" ;;
        *) name="unknown job" ;;
    esac
    printf '\nJob %s: %s\n' "$job" "$name"
    printf 'Press Enter to go back to the menu. '
    read -r _ || break
done
echo "The example menu ran in $PWD"
