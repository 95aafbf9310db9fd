// SPDX-License-Identifier: GPL-3.0-or-later
#include "treemap/MapZoom.h"

#include "treemap/SpaceTree.h"

namespace foldrune {

// Holds the shown folder as an index into a tree kept by reference, so the tree must outlive this
// object; enter moves down and up climbs one parent at a time.
MapZoom::MapZoom(const SpaceTree& tree) : tree_(tree), folder_(tree.top()) {}

bool MapZoom::atTop() const {
    return tree_.folders().empty() || tree_.folder(folder_).parent == SpaceTree::kNone;
}

bool MapZoom::enter(std::uint32_t folder) {
    // The range test comes first because the later ones index the folder table.
    if (folder >= tree_.folders().size() || folder == folder_ || tree_.folder(folder).size == 0 ||
        !tree_.within(folder, folder_))
        return false;
    folder_ = folder;
    return true;
}

bool MapZoom::up() {
    if (atTop())
        return false;
    folder_ = tree_.folder(folder_).parent;
    return true;
}

}  // namespace foldrune
