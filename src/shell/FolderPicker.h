// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

class QObject;

namespace foldrune {

// The platform's folder-browse dialog. The program's dialogs call it through this interface, so tests can
// answer it without a modal dialog.
class FolderPicker {
  public:
    virtual ~FolderPicker() = default;
    // Shows a modal dialog owned by owner (a widget, or null), titled title, offering folders only,
    // with start selected. Answers the chosen folder's path; an empty string when the user cancelled
    // or chose nothing that is a folder of the file system; nothing when the dialog could not be shown.
    virtual std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                                  const std::string& title) = 0;
    // Shows a modal dialog owned by owner that asks for a file to save to, titled title, showing the
    // files of filter (a Qt name filter), starting at start. A file that exists is confirmed by the
    // dialog. Answers the chosen path; an empty string when the user cancelled; nothing when the
    // dialog could not be shown.
    virtual std::optional<std::string> pickSaveFile(QObject* owner, const std::string& start,
                                                    const std::string& title, const std::string& filter) = 0;
};

}  // namespace foldrune
