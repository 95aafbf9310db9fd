#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing and builds the Debian package build/foldrune_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/foldrune_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
rm -f build/foldrune_*.deb
cmake --workflow --preset package
ls build/foldrune_*.deb
