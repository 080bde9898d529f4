#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks what it holds: the installed tree, the
# libraries it depends on, as dpkg-shlibdeps reads them from the executable, and Debian's own
# checker, lintian, which must report no error and no warning. The manual page lists every key of
# the README's table, in both languages.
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
    ./usr/games/qarvelo \
    ./usr/share/doc/qarvelo/copyright \
    ./usr/share/doc/qarvelo/changelog.gz \
    ./usr/share/man/man6/qarvelo.6.gz \
    ./usr/share/man/ru/man6/qarvelo.6.gz \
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
dpkg-deb -x "$deb" "$WORK/root"
grep -q '^\./usr/bin/' <<<"$contents" && { echo "the package puts files in /usr/bin" >&2; fail=1; }
grep -q "\bqt6-wayland\b" <<<"$(dpkg-deb -f "$deb" Recommends)" || { echo "qt6-wayland is not recommended" >&2; fail=1; }

# The program finds its catalog where the package puts it: ../share/qarvelo from its own folder
# (a string of the program's in UTF-16).
[[ -e "$WORK/root/usr/games/../share/qarvelo/Data/list.dir" ]] &&
    strings -e l "$WORK/root/usr/games/qarvelo" | grep -qx '\.\./share/qarvelo' ||
    { echo "the program does not look for its catalog where the package puts it" >&2; fail=1; }

# Every key of the README's table of keys, in the manual page in both languages.
README="$(dirname "$0")/../../README.md"
keys=$(sed -n '/^| Mouse or key |/,/^$/p' "$README" | cut -d'|' -f2 |
    grep -oE '\b((Ctrl|Alt|Shift)( \+ |\+))*(F[0-9]+|[A-Z])\b' | sort -u)
[[ -n "$keys" ]] || { echo "no keys found in the README's table" >&2; fail=1; }
for page in man6 ru/man6; do
    text=$(MANWIDTH=200 man -E UTF-8 -l "$WORK/root/usr/share/man/$page/qarvelo.6.gz" 2>/dev/null)
    while read -r k; do
        [[ -z "$k" ]] && continue
        grep -qF -- "$k" <<<"$text" || { echo "the manual page $page lacks the key $k" >&2; fail=1; }
    done <<<"$keys"
done

# Debian's checker: no error, no warning (information and pedantic notes are not counted).
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -E '^[EW]: ' || true)
[[ -z "$lintian_out" ]] || { echo "lintian:" >&2; echo "$lintian_out" >&2; fail=1; }

[[ $fail -eq 0 ]] || exit 1
[[ "$OUT" == "$WORK" ]] || cp "$deb" "$OUT/"
echo "$(basename "$deb"): $(wc -l <<<"$contents") entries"
