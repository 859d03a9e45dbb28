#!/usr/bin/env bash
# Rebuilds assets/fonts/Symbola-emoji.ttf: the emoji and symbol ranges of Debian's fonts-symbola
# (monochrome outlines, free for any use, see assets/fonts/Symbola.copyright), the fallback font for
# the characters the game's own font lacks. Needs apt-get download and python3-fonttools.
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download fonts-symbola >/dev/null && dpkg-deb -x fonts-symbola_*.deb pkg)
/usr/bin/python3 -m fontTools.subset "$work"/pkg/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf \
    --unicodes="U+2190-21FF,U+2300-23FF,U+2460-24FF,U+25A0-27BF,U+2900-297F,U+2B00-2BFF,U+3030,U+303D,U+3297,U+3299,U+1F000-1FAFF" \
    --no-hinting --output-file=assets/fonts/Symbola-emoji.ttf
cp "$(find "$work/pkg" -name copyright | head -n 1)" assets/fonts/Symbola.copyright
