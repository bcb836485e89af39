#pragma once

// What the item panel offers for a card, as its row's menu shows it, and the
// card's text to copy.

#include "model/Loop.h"
#include "model/PanelTouch.h"
#include "model/records/SimpleAction.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

struct ItemMenu {
    struct Later {
        QString title;
        LaterChoice choice;
        friend bool operator==(const Later&, const Later&) = default;
    };
    std::vector<SimpleAction> finish; // what completes the item
    std::vector<Later> later;         // the put-off choices
    std::vector<SimpleAction> letGo;  // what lets the item go
    std::optional<QString> source;    // the place the item opens in
    std::optional<QString> person;    // the first name of the item's person

    // What the item panel's buttons offer, in their order: the main action
    // (when it finishes the item) and the closing actions, parted into those
    // that finish the item (done, stop waiting, got it, next step) and those
    // that let it go; the put-off choices while the closing buttons hold
    // Later. Only an open item offers them; any item its place and person.
    // Built by the item panel (itempanel/ItemMenu.h), reached through the
    // model's wiring; empty before it is set.
    static ItemMenu build(const Loop& loop, const AppModel& model);
};

// The card's title and, on a second line, its link: its own, else for a mail
// item its thread's Gmail web link under its Google account.
QString loopCopyText(const Loop& loop, const AppModel& model);

} // namespace brx
