#pragma once

// What the menu commands need to know of the main window and what they ask
// of it: whether the window is active, shows an item panel, takes list keys
// and shows its sidebar; the last list key asked for; and two counters raised
// once per Send and per Find command. The menus (shell/MenuCommands.h) read
// and write it; the windows report into it and watch it.

#include "foundation/Codec.h"
#include "model/records/MenuPress.h"

#include <optional>

namespace brx {

struct MenuState {
#define BRX_MENUSTATE_FIELDS(F)                                                                              \
    F(bool, windowKey)                                                                                       \
    F(bool, itemPanel)                                                                                       \
    F(bool, listHasKeys)                                                                                     \
    F(std::optional<MenuPress>, pressAsked)                                                                  \
    F(qint64, sendAsked)                                                                                     \
    F(qint64, findAsked)                                                                                     \
    F(bool, sidebarShown)
    BRX_FIELDS(BRX_MENUSTATE_FIELDS)
};
BRX_RECORD(MenuState)

} // namespace brx
