// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for desktop entries (the plain-text application's .desktop file): the Exec value
// is found in the text and turned into an argument list for a file. Whatever the entry, the file's
// path never becomes the program, never gets split or merged with a neighbouring argument, and the
// list differs between two paths only where a field code stood.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "shell/ClipboardPayload.h"
#include "shell/DesktopEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace foldrune;
    using fuzz::require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::string exec = desktopEntryExec(text);
    require(exec.find('\n') == std::string::npos);
    // The entry's text is also tried as an Exec value itself, so the splitting gets every byte.
    for (const std::string_view value : {std::string_view(exec), text}) {
        const std::string a = "/tmp/a b/\"$x\" 'q' %f;`x`\\.txt";
        const std::string b = "/srv/other/file";
        const auto argsA = execArguments(value, a);
        const auto argsB = execArguments(value, b);
        require(argsA.has_value() == argsB.has_value());
        if (!argsA)
            continue;
        require(argsA->size() == argsB->size() && !argsA->empty());
        require(argsA->front() == argsB->front() && argsA->front().find(a) == std::string::npos);
        bool pathGiven = false;
        for (std::size_t i = 0; i < argsA->size(); ++i) {
            const std::string& x = (*argsA)[i];
            const std::string& y = (*argsB)[i];
            pathGiven =
                pathGiven || x.find(a) != std::string::npos || x.find(fileUri(a)) != std::string::npos;
            if (x == a)
                require(y == b);
            else if (x == fileUri(a))
                require(y == fileUri(b));
        }
        require(pathGiven);
    }
    return 0;
}
