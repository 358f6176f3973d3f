#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
exec "${BUILD_DIR:-build}/src/app/main/pointreader"
