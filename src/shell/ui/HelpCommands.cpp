/*
 * Connects the help menu's items to their actions: the constructor registers one handler per item
 * in the context's command table, and the handlers open the about box or pass addresses to the
 * desktop. The two guide items share one handler, and the two link items share another that is
 * told apart by a settings key. Link addresses are looked up at each use, so nothing read from the
 * settings is kept here.
 */
#include "shell/ui/HelpCommands.h"

#include "context/AppContext.h"
#include "shell/Desktop.h"
#include "shell/HelpLinks.h"
#include "shell/SystemName.h"

namespace foldrune {

HelpCommands::HelpCommands(AppContext& context, QWidget* dialogParent, std::string guidePath,
                           frmAbout::StartSystemInfo startSystemInfo, QObject* parent)
    : QObject(parent),
      context_(context),
      dialogParent_(dialogParent),
      guidePath_(std::move(guidePath)),
      startSystemInfo_(std::move(startSystemInfo)) {
    CommandTable& table = context_.commands();
    table.add(
        "menu关于", [this] { about(); }, /*whileBusy=*/true);
    table.add(
        "menu最新版本", [this] { openGuide(); }, true);
    table.add(
        "menu使用方法", [this] { openGuide(); }, true);
    table.add(
        "menuQuindlo软件", [this] { openSetting(kMakerLinkKey); }, true);
    table.add(
        "menu定制软件", [this] { openSetting(kCustomLinkKey); }, true);
}

void HelpCommands::about() {
    const std::vector<std::string> maker = linkAddresses(context_.settings(), kMakerLinkKey, guidePath_);
    frmAbout box(aboutTexts(gOSName, maker.empty() ? std::string() : maker.front()), context_.prompter(),
                 startSystemInfo_, dialogParent_);
    box.exec();
}

void HelpCommands::openGuide() {
    if (!guidePath_.empty())
        context_.desktop().open(guidePath_);
}

void HelpCommands::openSetting(const char* key) {
    // An address of another kind is skipped and the loop goes on, so one unusable entry does not
    // hold back those after it.
    for (const std::string& address : linkAddresses(context_.settings(), key, guidePath_)) {
        if (isWebOrFileAddress(address))
            context_.desktop().openUrl(address);
    }
}

}  // namespace foldrune
