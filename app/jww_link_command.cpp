#include "app/jww_link_command.h"

#include "shell/shell_hooks.h"

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/message_log.h"
#include "exchange/jww_link.h"
#include "platform/ui.h"

namespace app {

void JwwLinkCommand(FileCommandHost& host) {
    const auto answer =
        platform::ui().MessageBox("jww リンクファイルを読み込みます。", host.ProductName(),
                                  platform::BoxButtons::YesNo, platform::BoxIcon::Question);
    if (answer != platform::BoxAnswer::Yes) return;
    if (AskSaveChanges(host)) return;
    // The imported plan starts with an empty message log, as a new project does, holding only
    // what the import says; a link file that is refused keeps the log it found.
    core::CloseWorkWindows();
    auto& a = core::app();
    const std::string text = a.MessageText;
    const auto links = a.CalcMessageLinks;
    const int16_t count = a.MessageCount;
    const int32_t errors = a.ErrorLineCount;
    core::ClearCalcMessages();
    if (exchange::ReadJwwLinkFile(exchange::JwwLinkPath())) {
        ForgetEarlierMessageLog();
    } else {
        a.MessageText = text;
        a.CalcMessageLinks = links;
        a.MessageCount = count;
        a.ErrorLineCount = errors;
        messageLogHooks().logReplaced();
    }
    if (exchange::jwwLinkHooks().showPlanWindow) exchange::jwwLinkHooks().showPlanWindow();
}

void RegisterJwwLinkCommand(CommandTable& table, FileCommandHost& host) {
    FileCommandHost* hostPtr = &host;
    table.Register("jwwLinkItem", [hostPtr](int) { JwwLinkCommand(*hostPtr); });
}

}  // namespace app
