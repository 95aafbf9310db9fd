// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LayoutRules.h"

#include <algorithm>

namespace foldrune::layout {

namespace {

// A list with no room left gets no rectangle: a window width of 350 leaves 350 - 350 = 0, hence
// nullopt.
std::optional<TwipRect> listRect(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0)
        return std::nullopt;
    return TwipRect{left, top, width, height};
}

}  // namespace

// Stacks the parts downwards, each top derived from the part above, so taller text pushes the
// lower list down and shrinks it.
Placement 调整界面(int width, int height, int p1Top, int statusBarHeight, const TextLengths& text) {
    Placement p;
    const int lv2Top = std::max(text.lv2Top, kLv2Top);
    p.lv2 = listRect(50, lv2Top, width - 350, p1Top - lv2Top - 20);
    p.picture2 = TwipRect{0, p1Top + kP1Height + 50, width, std::max(text.picture2Height, kPicture2Height)};
    const int lv1Top = p.picture2.top + p.picture2.height + 20;
    p.lv1 = listRect(50, lv1Top, width - 350, height - lv1Top - statusBarHeight - 900);
    return p;
}

int splitAfterResize(int height) {
    return height / 3;
}

int splitAtStartup(double share, int height, int statusBarHeight, int minListHeight) {
    if (share > 0 && share < 1) {
        // Adding 0.5 rounds to the nearest: a share of 0.5 of 9001 gives 4501. A share outside 0
        // to 1, or one leaving either list too short, falls back to a third of the height.
        const int split = static_cast<int>(share * height + 0.5);
        // Any width will do: only the heights are looked at.
        const Placement p = 调整界面(10000, height, split, statusBarHeight);
        if (p.lv2 && p.lv1 && p.lv2->height >= minListHeight && p.lv1->height >= minListHeight)
            return split;
    }
    return splitAfterResize(height);
}

int splitAfterDrag(int p1Top, int height) {
    if (p1Top < kSplitMin)
        p1Top = kSplitMin;
    // Tested last, so in a very short window this limit wins over kSplitMin.
    if (p1Top > height - kSplitBelowTop)
        p1Top = height - kSplitBelowTop;
    return p1Top;
}

// Flips between the two extremes; a split exactly at half height goes to the lower one.
int splitAfterImage2Click(int p1Top, int height) {
    return p1Top > height / 2 ? kSplitMin : height - kSplitBelowTop;
}

}  // namespace foldrune::layout
