#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the scalable icon into the PNG sizes of the hicolor theme. The PNGs are kept in the
# repository, so a build needs no renderer; run this again after changing data/icons/foldrune.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
svg=data/icons/foldrune.svg
for size in 16 22 24 32 48 64 128 256 512; do
  folder="data/icons/hicolor/${size}x${size}/apps"
  mkdir -p "$folder"
  rsvg-convert --width "$size" --height "$size" --output "$folder/foldrune.png" "$svg"
done
