// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/ui/HelpCommands.h"

#include "context/AppContext.h"
#include "help/HelpLinks.h"
#include "shell/Desktop.h"
#include "shell/SystemName.h"

namespace foldrune {

// Connects the help menu to the about box, the guide's pages and the stored links. The constructor
// registers five commands in the context's table; the lambdas capture this, so the object must
// still exist whenever the table runs one. guide_ is found once by the caller and reused by each
// command.
HelpCommands::HelpCommands(AppContext& context, QWidget* dialogParent, UserGuide guide,
                           frmAbout::StartSystemInfo startSystemInfo, QObject* parent)
    : QObject(parent),
      context_(context),
      dialogParent_(dialogParent),
      guide_(std::move(guide)),
      startSystemInfo_(std::move(startSystemInfo)) {
    CommandTable& table = context_.commands();
    table.add(
        "menu关于", [this] { about(); }, /*whileBusy=*/true);
    table.add(
        "menu最新版本", [this] { openPage(kVersionPage); }, true);
    table.add(
        "menu使用方法", [this] { openPage(kUsagePage); }, true);
    table.add(
        "menuQuindlo软件", [this] { openSetting(kMakerLinkKey); }, true);
    table.add(
        "menu定制软件", [this] { openSetting(kCustomLinkKey); }, true);
}

void HelpCommands::about() {
    // Texts are built anew for each box, so a changed address setting shows the next time; exec
    // then blocks until the box closes.
    frmAbout box(aboutTexts(gOSName, aboutAddress(context_.settings(), guide_)), context_.prompter(),
                 startSystemInfo_, dialogParent_);
    box.exec();
}

void HelpCommands::openPage(const char* page) {
    // A missing page falls back to the guide's first page; without a guide the command does
    // nothing.
    const std::string path = guidePagePath(guide_.path, page);
    if (!path.empty())
        context_.desktop().open(path);
}

void HelpCommands::openSetting(const char* key) {
    for (const std::string& address : linkAddresses(context_.settings(), key, guide_.path)) {
        // The setting is free text, so each address is checked by itself, and a refused one does
        // not stop those after it.
        if (isWebOrFileAddress(address))
            context_.desktop().openUrl(address);
    }
}

}  // namespace foldrune
