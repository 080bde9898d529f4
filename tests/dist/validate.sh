#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass the desktop's own validators; the saved-game
# file type compiles into a MIME database and recognises saved games by their content only.
set -euo pipefail
DIST="$1"
VERSION="$2"
ID=org.qarvelo.Qarvelo
# update-mime-database syncs every file it writes: a folder in memory keeps that quick.
WORK=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$WORK"' EXIT

desktop-file-validate "$DIST/$ID.desktop"
appstreamcli validate --no-net "$DIST/$ID.metainfo.xml"
# The metainfo's latest release is the version the build installs.
grep -q "<release version=\"$VERSION\"" "$DIST/$ID.metainfo.xml" || {
    echo "the metainfo has no release $VERSION" >&2; exit 1; }

# So is the changelog's newest entry, which dates the manual page.
[[ $(dpkg-parsechangelog -l "$DIST/changelog" -S Version) == "$VERSION" ]] || {
    echo "the changelog's newest entry is not version $VERSION" >&2; exit 1; }

mkdir -p "$WORK/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$DIST/$ID.xml" "$WORK/mime/packages/"
update-mime-database "$WORK/mime"
type_of() {
    XDG_DATA_HOME="$WORK" XDG_DATA_DIRS="$WORK" gio info -a standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
printf '[Game]\r\nImage=/tmp/a.bmp\r\nLevel=2\r\n' > "$WORK/game.puz"
printf '\xef\xbb\xbf[Game]\r\nLevel=2\r\n' > "$WORK/bom.puz"
printf 'ACROSS&DOWN\0\1\2\3\4' > "$WORK/crossword.puz"
printf 'notes\n' > "$WORK/notes.puz"
fail=0
for pair in "game.puz application/x-qarvelo-game" "bom.puz application/x-qarvelo-game" \
            "crossword.puz application/octet-stream" "notes.puz text/plain"; do
    set -- $pair
    got=$(type_of "$WORK/$1")
    [[ "$got" == "$2" ]] || { echo "$1 is $got, expected $2" >&2; fail=1; }
done
exit $fail
