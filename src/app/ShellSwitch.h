#pragma once

#include <memory>

#include "shell/Desktop.h"
#include "shell/FolderPicker.h"

namespace foldrune {

// The folder picker and the desktop opener the main window's commands use: the real ones, or
// whatever a test puts in their place.
class PickerSwitch : public FolderPicker {
  public:
    explicit PickerSwitch(std::unique_ptr<FolderPicker> real) : real_(std::move(real)) {}
    void use(FolderPicker* other) { other_ = other; }
    std::optional<std::string> pickFolder(QObject* owner, const std::string& start,
                                          const std::string& title) override {
        return (other_ ? other_ : real_.get())->pickFolder(owner, start, title);
    }

  private:
    std::unique_ptr<FolderPicker> real_;
    FolderPicker* other_ = nullptr;
};

class DesktopSwitch : public DesktopOpener {
  public:
    explicit DesktopSwitch(std::unique_ptr<DesktopOpener> real) : real_(std::move(real)) {}
    void use(DesktopOpener* other) { other_ = other; }
    bool open(const std::string& path) override { return (other_ ? other_ : real_.get())->open(path); }

  private:
    std::unique_ptr<DesktopOpener> real_;
    DesktopOpener* other_ = nullptr;
};

}  // namespace foldrune
