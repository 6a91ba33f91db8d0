#!/bin/sh
# The calling script of a menu: start zorbel, run the job whose number it
# ends with, start it again; it reopens on the same submenu and line.
# Esc in the main menu ends zorbel with 0, and this loop with it.
cd "$(dirname "$0")" || exit 1
# $ZORBEL, else the one tools/run-example builds, else the installed one.
if [ -n "${ZORBEL:-}" ]; then
    zorbel=$ZORBEL
elif [ -x ../build/release/zorbel ]; then
    zorbel=../build/release/zorbel
else
    zorbel=zorbel
fi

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
