#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what it holds: the installed tree and
# the libraries it depends on, as dpkg-shlibdeps reads them from the executable.
#   deb.sh <build folder> [<folder for the .deb>]
set -euo pipefail
BUILD=$(cd "$1" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
OUT="${2:-$WORK}"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/cpack" >/dev/null
deb=$(ls "$WORK"/cpack/qarvelo_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
fail=0
for path in \
    ./usr/bin/qarvelo \
    ./usr/share/qarvelo/Data/list.dir \
    ./usr/share/qarvelo/qarvelo.avi \
    ./usr/share/applications/org.qarvelo.Qarvelo.desktop \
    ./usr/share/metainfo/org.qarvelo.Qarvelo.metainfo.xml \
    ./usr/share/mime/packages/org.qarvelo.Qarvelo.xml \
    ./usr/share/icons/hicolor/16x16/apps/qarvelo.png \
    ./usr/share/icons/hicolor/48x48/apps/qarvelo.png \
    ./usr/share/icons/hicolor/256x256/apps/qarvelo.png \
    ./usr/share/icons/hicolor/48x48/mimetypes/application-x-qarvelo-game.png; do
    grep -qxF "$path" <<<"$contents" || { echo "the package lacks $path" >&2; fail=1; }
done
# Every picture of the catalog is packed, each with its preview.
while read -r preview; do
    grep -qxF "${preview/\/Data\//\/Pict\/}" <<<"$contents" || { echo "no picture for $preview" >&2; fail=1; }
done < <(grep '^\./usr/share/qarvelo/Data/.*\.bmp$' <<<"$contents")
[[ $(grep -c '^\./usr/share/qarvelo/Pict/.*\.bmp$' <<<"$contents") -gt 0 ]] || { echo "no pictures packed" >&2; fail=1; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libheif1 fonts-liberation2 qt6-image-formats-plugins; do
    grep -q "\b$lib\b" <<<"$depends" || { echo "Depends lacks $lib: $depends" >&2; fail=1; }
done
[[ $(dpkg-deb -f "$deb" Section) == games ]] || { echo "not in section games" >&2; fail=1; }

[[ $fail -eq 0 ]] || exit 1
[[ "$OUT" == "$WORK" ]] || cp "$deb" "$OUT/"
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries"
