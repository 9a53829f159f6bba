#!/usr/bin/env bash
# Builds Vordan, prepares a demo program folder and starts the program on it.
# The demo folder (build/demo) keeps its state between runs; delete it to start afresh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD_DIR" --target vordan

DEMO="$BUILD_DIR/demo"
mkdir -p "$DEMO"
[ -f "$DEMO/Vordan.INI" ] || cp resources/Vordan.INI "$DEMO/Vordan.INI"

exec "$BUILD_DIR/src/app/vordan/vordan" --cartella "$DEMO" "$@"
