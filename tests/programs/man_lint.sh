#!/bin/sh
# Lints man pages with groff and mandoc; any message from either fails.
#   man_lint.sh PAGE...
for tool in groff mandoc; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool is not installed (tools/install-deps installs it)"
        exit 1
    fi
done
[ $# -gt 0 ] || { echo "FAIL: no man pages given"; exit 1; }
status=0
for page in "$@"; do
    messages=$(groff -man -ww -z "$page" 2>&1) || status=1
    [ -z "$messages" ] || { printf '%s\n' "$messages"; status=1; }
    messages=$(mandoc -T lint -W warning "$page" 2>&1) || status=1
    [ -z "$messages" ] || { printf '%s\n' "$messages"; status=1; }
    echo "checked $page"
done
exit $status
