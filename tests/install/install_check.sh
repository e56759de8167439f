#!/usr/bin/env bash
# Installs the build into a temporary prefix as a user building from source would, checks what
# lands where and that desktops accept the menu entry and the description, then starts the
# installed program on an X display of its own with a tray: it must log "Started" and put its
# icon in the tray.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/tl97 bin/halvex \
    share/applications/org.tallimer97.Tallimer97.desktop \
    share/metainfo/org.tallimer97.Tallimer97.metainfo.xml \
    share/icons/hicolor/scalable/apps/tallimer97.svg \
    share/icons/hicolor/16x16/apps/tallimer97.png \
    share/icons/hicolor/48x48/apps/tallimer97.png \
    share/icons/hicolor/256x256/apps/tallimer97.png \
    share/man/man1/tl97.1.gz share/man/man1/halvex.1.gz share/doc/tallimer97/copyright \
    share/doc/tallimer97/changelog.gz \
    share/dbus-1/interfaces/org.tallimer97.Tallimer97.Tasks.xml \
    share/bash-completion/completions/tl97 \
    share/tallimer97/KEYCODES.TXT; do
    if [ ! -s "$prefix/$file" ]; then
        echo "not installed: $file" >&2
        exit 1
    fi
done
# The sound module, loaded at the first sound, in the library folder the program looks in.
find "$prefix" -path '*/tl97/tl97-sound.so' -size +0 | grep -q . ||
    { echo "not installed: the sound module" >&2; exit 1; }
desktop-file-validate "$prefix/share/applications/org.tallimer97.Tallimer97.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tallimer97.Tallimer97.metainfo.xml"
# The options answer on a terminal, without a desktop.
env -u DISPLAY "$prefix/bin/tl97" --version | grep -q '^tl97 [0-9]'
env -u DISPLAY "$prefix/bin/tl97" --help | grep -q -- '--data-dir'
env -u DISPLAY "$prefix/bin/tl97" --help-all | grep -q -- '--minimized'
env -u DISPLAY "$prefix/bin/halvex" --help | grep -q '^Usage: halvex'
xmllint --noout "$prefix/share/dbus-1/interfaces/org.tallimer97.Tallimer97.Tasks.xml"
# The commands work without a desktop too, and complete in bash.
data="$(mktemp -d)"
env -u DISPLAY "$prefix/bin/tl97" --data-dir "$data" add "Dentist" --in 1h | grep -qx 1
env -u DISPLAY "$prefix/bin/tl97" --data-dir "$data" list | grep -q Dentist
completions() {
    PATH="$prefix/bin:$PATH" bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
        _tl97 tl97 "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
        echo "${COMPREPLY[*]}"' _ "$prefix/share/bash-completion/completions/tl97" "$@"
}
[ "$(completions tl97 di)" = "disable" ]
[ "$(completions tl97 add X --ev)" = "--every" ]
[ "$(completions tl97 add X --every 2 we)" = "weeks" ]
[ "$(completions tl97 add X --on mon,t)" = "mon,tue mon,thu" ]
[ "$(completions tl97 --data-dir "$data" delete "")" = "1" ]
rm -rf "$data"

"$here/../support/on-own-display" "$here/run_installed.sh" "$prefix"
