// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/KindLegend.h"

#include <algorithm>

#include "treemap/SpaceTree.h"

namespace foldrune {

// Adds up the bytes of each file type below a folder, ranks the types, and gives the leading ones
// their colours on the map. The list from biggestTypes is meant to go on to forLegend, which
// colours the type at place i with placeColour(i), so legend and map agree only when both use the
// same list.
std::vector<LegendEntry> biggestTypes(const SpaceTree& tree, std::uint32_t folder, std::size_t n) {
    std::vector<std::uint64_t> bytes(tree.typeCount(), 0);
    if (folder < tree.folders().size()) {
        // An explicit stack, so deeply nested folders do not use up the call stack.
        std::vector<std::uint32_t> stack{folder};
        while (!stack.empty()) {
            const SpaceFolder& f = tree.folder(stack.back());
            stack.pop_back();
            for (std::uint32_t i = f.fileBegin; i < f.fileEnd; ++i)
                bytes[tree.files()[i].type] += tree.files()[i].size;
            for (std::uint32_t c = f.childBegin; c < f.childEnd; ++c)
                stack.push_back(tree.children()[c]);
        }
    }
    std::vector<LegendEntry> all;
    for (std::uint32_t t = 0; t < bytes.size(); ++t) {
        if (bytes[t] > 0)
            all.push_back({t, bytes[t]});
    }
    const auto more = [](const LegendEntry& a, const LegendEntry& b) {
        return a.bytes != b.bytes ? a.bytes > b.bytes : a.type < b.type;
    };
    // Only the first keep entries need sorting; there may be fewer types than n.
    const std::size_t keep = std::min(n, all.size());
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(keep), all.end(), more);
    all.resize(keep);
    return all;
}

std::uint32_t MapPalette::placeColour(std::size_t i) {
    static constexpr std::uint32_t kColours[kPlaces] = {
        0xFF4E79A7u, 0xFFF28E2Bu, 0xFFE15759u, 0xFF76B7B2u, 0xFF59A14Fu,
        0xFFEDC948u, 0xFFB07AA1u, 0xFFFF9DA7u, 0xFF9C755Fu, 0xFF8CD17Du,
    };
    return kColours[i % kPlaces];
}

MapPalette MapPalette::forLegend(const SpaceTree& tree, const std::vector<LegendEntry>& legend) {
    MapPalette p;
    // Every type starts grey, so types outside the legend need no case of their own.
    p.typeColour.assign(tree.typeCount(), kOtherTypes);
    for (std::size_t i = 0; i < legend.size() && i < kPlaces; ++i)
        p.typeColour[legend[i].type] = placeColour(i);
    return p;
}

}  // namespace foldrune
