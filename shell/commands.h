#pragma once
// Dispatch of menu, toolbar and key commands to the code that carries them out. A command
// whose subsystem is not in this build yet is still in the menus; invoking it tells the user
// so in a box and does nothing else.
#include <functional>
#include <map>
#include <string>

#include "shell/menus.h"

namespace app {

using CommandHandler = std::function<void(int index)>;

class CommandTable {
  public:
    // One handler per item or item array; an array's handler receives the index.
    void Register(std::string_view itemName, CommandHandler handler);
    bool Has(std::string_view itemName) const;
    // Runs the command, or shows the not-available box. True when a handler ran.
    bool Invoke(const ItemId& id) const;
    void Clear() { handlers_.clear(); }

  private:
    std::map<std::string, CommandHandler, std::less<>> handlers_;
};

// The text of the box for a command that this build cannot run yet.
std::string NotAvailableMessage(const ItemId& id);
// Shows that box through the platform layer.
void ShowNotAvailable(const ItemId& id);

// The command table of the main window.
CommandTable& commands();

}  // namespace app
