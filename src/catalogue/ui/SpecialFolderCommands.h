// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

namespace foldrune {

class AppContext;
class Catalogue;
struct SpecialFolderCommand;

// The six commands of the submenu 扫描加入所有电脑用户: each enumerates the user profiles of the
// context's user database on the worker, then appends to LV2 one row per profile whose folder of
// the command's kind exists and is not catalogued yet, fits LV2's columns and shows its completion
// message. Refused while another long operation runs.
class SpecialFolderCommands : public QObject {
    Q_OBJECT
  public:
    using AutoSize = std::function<void()>;

    SpecialFolderCommands(AppContext& context, Catalogue& catalogue, AutoSize autoSizeColumns,
                          QObject* parent = nullptr);

    // Runs one command; false when it was refused because a job runs.
    bool run(const SpecialFolderCommand& command);

  private:
    AppContext& context_;
    Catalogue& catalogue_;
    AutoSize autoSizeColumns_;
};

// False for a row the list file cannot hold: a "|" or a line break in its description or path.
bool fitsListFileLine(const std::string& description, const std::string& path);

}  // namespace foldrune
