// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// Where the main window's controls go, in twips, from the window's outer size and the top of the
// splitter bar P1. Plain functions, so the numbers can be checked without a window.
namespace foldrune::layout {

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipRect&) const = default;
};

inline constexpr int kP1Height = 150;
inline constexpr int kLv2Top = 375;
inline constexpr int kPicture2Height = 330;
inline constexpr int kSplitMin = 1200;       // the highest a dragged split may go
inline constexpr int kSplitBelowTop = 2000;  // the lowest: this far above the window's lower edge

// What 调整界面 places. A list whose width or height would not be positive gets no rectangle and
// keeps its previous place; everything else is placed all the same.
struct Placement {
    std::optional<TwipRect> lv2;
    TwipRect picture2;
    std::optional<TwipRect> lv1;
};

// The lengths that hold text and grow with a font larger than the designed one: the top of LV2
// (below the folder count labels) and the height of Picture2. The designed values are the least.
struct TextLengths {
    int lv2Top = kLv2Top;
    int picture2Height = kPicture2Height;
};

// width and height: the window's outer size; statusBarHeight: the status bar's height.
Placement 调整界面(int width, int height, int p1Top, int statusBarHeight, const TextLengths& text = {});

// The split after a resize: one third of the window height.
int splitAfterResize(int height);
// The split at start-up, from the share of the window height it had when the program last ran:
// that share of this height when both lists then get at least minListHeight, else the split after
// a resize. A share outside (0, 1) counts as none.
int splitAtStartup(double share, int height, int statusBarHeight, int minListHeight);
// The split when a drag ends: at least kSplitMin, then at most height - kSplitBelowTop (that
// limit wins in a window too low for both).
int splitAfterDrag(int p1Top, int height);
// The split after a click on Image2: below the middle it goes to kSplitMin, else to
// height - kSplitBelowTop.
int splitAfterImage2Click(int p1Top, int height);

}  // namespace foldrune::layout
