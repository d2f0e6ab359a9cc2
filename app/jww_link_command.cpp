#include "app/jww_link_command.h"

#include "exchange/jww_link.h"
#include "platform/ui.h"

namespace app {

void JwwLinkCommand(FileCommandHost& host) {
    const auto answer =
        platform::ui().MessageBox("jww リンクファイルを読み込みます。", host.ProductName(),
                                  platform::BoxButtons::YesNo, platform::BoxIcon::Question);
    if (answer != platform::BoxAnswer::Yes) return;
    if (AskSaveChanges(host)) return;
    exchange::ImportJwwLink();
}

void RegisterJwwLinkCommand(CommandTable& table, FileCommandHost& host) {
    FileCommandHost* hostPtr = &host;
    table.Register("jwwLinkItem", [hostPtr](int) { JwwLinkCommand(*hostPtr); });
}

}  // namespace app
