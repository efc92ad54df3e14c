#!/usr/bin/env bash
# Fails when a file of the core (platform, flow, render, scene) includes a Qt
# header: the core is standard C++ so that every shell, the browser's
# included, builds it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt[a-z]*/|Qt[A-Z])' \
  platform flow render scene || true)
if [ -n "$found" ]; then
  echo "check-core-without-qt: the core includes Qt headers:" >&2
  echo "$found" >&2
  exit 1
fi
echo "check-core-without-qt: no file of platform, flow, render or scene includes a Qt header"
