// SPDX-License-Identifier: GPL-3.0-or-later
#include "Versions.h"

namespace foldrune::crash {

// Builds the test data from the version number alone, so the driver and the checks, in separate
// processes, get equal contents without passing them along.
std::unique_ptr<Catalogue> catalogueVersion(int version, std::size_t rows) {
    auto lv2 = std::make_unique<Catalogue>();
    // The two versions differ in length as well as in content.
    const std::size_t count = rows + static_cast<std::size_t>(version) * 7;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        // The flag shifts with the version too: it is set on rows 0, 3, 6 in version 0 and on rows
        // 2, 5, 8 in version 1.
        lv2->appendFolder((version == 0 ? "旧的说明 " : "新的说明 ") + n,
                          "/data/" + std::string(i % 37, 'p') + "/文件夹" + n + "/", (i + version) % 3 == 0);
    }
    return lv2;
}

DestinationHistory historyVersion(int version) {
    DestinationHistory history;
    for (int i = 0; i < 100; ++i)
        history.add("/目的/" + std::string(version == 0 ? "old" : "new") + std::to_string(i) + "/");
    return history;
}

MoveSettings settingsVersion(int version) {
    return version == 0 ? MoveSettings{"/旧的目的文件夹/", SameNamePolicy::Skip}
                        : MoveSettings{"/新的目的文件夹/", SameNamePolicy::Rename};
}

}  // namespace foldrune::crash
