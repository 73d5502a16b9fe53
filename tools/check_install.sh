#!/usr/bin/env bash
# Installs the built tree into a temporary DESTDIR and checks what lands there.
set -euo pipefail
build=$1
validate=$2
update_mime=$3
lintian=$4
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
status=0
for f in usr/bin/siravox usr/bin/siravox-analyse usr/share/applications/siravox.desktop \
         usr/share/icons/hicolor/scalable/apps/siravox.svg usr/share/mime/packages/siravox-lens.xml \
         usr/share/man/man1/siravox.1.gz usr/share/man/man1/siravox-analyse.1.gz \
         usr/share/man/ja/man1/siravox.1.gz usr/share/man/ja/man1/siravox-analyse.1.gz \
         usr/share/doc/siravox/copyright usr/share/doc/siravox/changelog.gz usr/share/doc/siravox/README.md; do
  if [ ! -e "$dest/$f" ]; then echo "missing: $f"; status=1; fi
done
[ -x "$dest/usr/bin/siravox" ] || { echo "siravox is not executable"; status=1; }
"$validate" "$dest/usr/share/applications/siravox.desktop" || status=1
grep -q '^Name\[ja\]=シラヴォクス$' "$dest/usr/share/applications/siravox.desktop" || { echo "no Japanese name"; status=1; }
grep -q '^MimeType=application/x-siravox-lens;$' "$dest/usr/share/applications/siravox.desktop" || { echo "no lens-file MIME type"; status=1; }
grep -q '^Exec=siravox %f$' "$dest/usr/share/applications/siravox.desktop" || { echo "the desktop entry takes no file"; status=1; }
mime=$(mktemp -d)
mkdir -p "$mime/packages"
cp "$dest/usr/share/mime/packages/siravox-lens.xml" "$mime/packages/"
if ! "$update_mime" "$mime" || ! grep -q 'application/x-siravox-lens' "$mime/globs2" 2>/dev/null; then
  echo "update-mime-database refused the MIME XML"; status=1
fi
rm -rf "$mime"
"$dest/usr/bin/siravox-analyse" --glass N-BK7HTi | grep -q '"name": "N-BK7HTi"' || { echo "installed siravox-analyse does not run"; status=1; }
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$dest/usr/share/doc/siravox/copyright" \
  || { echo "copyright is not machine-readable"; status=1; }
# The manual pages tell what the program does, in English and in Japanese.
for lang in "" ja/; do
  for term in 'Ctrl+G' 'Ctrl+O' 'Ctrl+S' 'Ctrl+P' '.siravox' '\-\-help'; do
    zcat "$dest/usr/share/man/${lang}man1/siravox.1.gz" | grep -qF -- "$term" || { echo "siravox(1) ${lang}lacks $term"; status=1; }
  done
  for term in '\-\-plot' '\-\-elements' 'Magnification' 'LensForm' '\-\-iso\-sheet' 'Iso'; do
    zcat "$dest/usr/share/man/${lang}man1/siravox-analyse.1.gz" | grep -qF -- "$term" || { echo "siravox-analyse(1) ${lang}lacks $term"; status=1; }
  done
done
# The package itself: built by cpack, with no error from lintian ("none": not judged here).
pkg=$(mktemp -d)
if [ "$lintian" = none ]; then
  :
elif (cd "$build" && cpack -G DEB -B "$pkg" >/dev/null 2>&1); then
  deb=$(ls "$pkg"/*.deb | head -1)
  "$lintian" "$deb" 2>/dev/null >"$pkg/lintian.txt" || true
  if grep -q '^E:' "$pkg/lintian.txt"; then echo "lintian:"; grep '^E:' "$pkg/lintian.txt"; status=1; fi
  # The manual pages, both languages, without a word from lintian.
  if grep -E 'manpage|groff' "$pkg/lintian.txt"; then status=1; fi
else
  echo "cpack failed"; status=1
fi
rm -rf "$pkg"
[ "$status" -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit "$status"
