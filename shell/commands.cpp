/*
 * Maps item names to handlers and runs them by item id, passing on the index. Registering a name
 * again replaces its handler.
 */
#include "shell/commands.h"

#include "shell/version.h"
#include "platform/ui.h"

namespace app {

void CommandTable::Register(std::string_view itemName, CommandHandler handler) {
    handlers_[std::string(itemName)] = std::move(handler);
}

bool CommandTable::Has(std::string_view itemName) const {
    return handlers_.find(itemName) != handlers_.end();
}

bool CommandTable::Invoke(const ItemId& id) const {
    const auto it = handlers_.find(id.name);
    // An empty handler counts as a missing one: calling it would throw, so the user gets the box
    // instead.
    if (it == handlers_.end() || !it->second) {
        ShowNotAvailable(id);
        return false;
    }
    it->second(id.index);
    return true;
}

std::string NotAvailableMessage(const ItemId& id) {
    return "「" + PlainCaption(id) + "」はこのバージョンではまだ使用できません。";
}

void ShowNotAvailable(const ItemId& id) {
    platform::ui().MessageBox(NotAvailableMessage(id), kProgramName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Information);
}

CommandTable& commands() {
    // Created at the first call, so registration doesn't depend on the start order of globals.
    static CommandTable table;
    return table;
}

}  // namespace app
