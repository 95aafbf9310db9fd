// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The times of one step measured again and again, in seconds, and their best and median.
#include <algorithm>
#include <vector>

namespace foldrune::bench {

struct Times {
    std::vector<double> runs;
    double best() const { return *std::min_element(runs.begin(), runs.end()); }
    double median() const {
        std::vector<double> s = runs;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

}  // namespace foldrune::bench
