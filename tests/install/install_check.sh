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
    share/tallimer97/KEYCODES.TXT; do
    if [ ! -s "$prefix/$file" ]; then
        echo "not installed: $file" >&2
        exit 1
    fi
done
desktop-file-validate "$prefix/share/applications/org.tallimer97.Tallimer97.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tallimer97.Tallimer97.metainfo.xml"
# The options answer on a terminal, without a desktop.
env -u DISPLAY "$prefix/bin/tl97" --version | grep -q '^tl97 [0-9]'
env -u DISPLAY "$prefix/bin/tl97" --help | grep -q -- '--data-dir'
env -u DISPLAY "$prefix/bin/tl97" --help-all | grep -q -- '--minimized'
env -u DISPLAY "$prefix/bin/halvex" --help | grep -q '^Usage: halvex'

"$here/../support/on-own-display" "$here/run_installed.sh" "$prefix"
