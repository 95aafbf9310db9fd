// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace foldrune {

// The catalogue's "较上次" cell: a folder's change in size since the figure before, signed, in the
// units of the file list's folder-size label: "+1.20 GB", "-350.00 MB", "0 Byte". Empty when there
// is no figure before.
std::string growthText(std::optional<std::int64_t> change);

}  // namespace foldrune
