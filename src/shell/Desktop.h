#pragma once

#include <string>

namespace foldrune {

// Hands a file or folder to the desktop: a folder opens in the file manager, a file in its default
// application. Behind an interface so tests never start a real program.
class DesktopOpener {
  public:
    virtual ~DesktopOpener() = default;
    // The path is passed as a whole, never through a shell. False when the desktop refused it.
    virtual bool open(const std::string& path) = 0;
    // Opens a file in the desktop's default application for plain text, the path passed as one
    // argument. False when there is none or it could not be started.
    virtual bool openAsText(const std::string& path) = 0;
    // Opens an address (an http, https or file: URL, a section of a page included) in the
    // desktop's browser or default application. False when the desktop refused it.
    virtual bool openUrl(const std::string& address) = 0;
};

}  // namespace foldrune
