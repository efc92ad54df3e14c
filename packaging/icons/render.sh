#!/usr/bin/env bash
# Renders the PNG sizes of the icon from cylflow.svg. The PNGs are kept in the
# repository, so only a change of the drawing needs this (rsvg-convert comes
# with the Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing: apt-get install librsvg2-bin" >&2; exit 1; }
for size in 48 256; do
  rsvg-convert --width "$size" --height "$size" --format png --output "cylflow-$size.png" cylflow.svg
done
