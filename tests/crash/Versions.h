// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "catalogue/Catalogue.h"
#include "copymove/DestinationHistory.h"
#include "copymove/MoveSettings.h"

// The two states each saved file alternates between, so that after a kill the file on disk can be
// told apart as the old one, the new one, or something else. Shared by the driver and the checks.
namespace foldrune::crash {

// Catalogue version 0 or 1 of the given size: Chinese descriptions, paths of varied length.
std::unique_ptr<Catalogue> catalogueVersion(int version, std::size_t rows);
DestinationHistory historyVersion(int version);
MoveSettings settingsVersion(int version);

}  // namespace foldrune::crash
