// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "history/SizeHistory.h"

namespace foldrune {

// A window with a line chart of one folder's size over time: the dates and times of the figures
// (local time) along the bottom, the sizes up the side in the unit that fits the largest.
class SizeChartWindow : public QWidget {
    Q_OBJECT
  public:
    // points: one at least, oldest first.
    SizeChartWindow(const std::string& folder, const std::vector<SizePoint>& points,
                    QWidget* parent = nullptr);
};

}  // namespace foldrune
