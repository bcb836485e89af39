#pragma once

// What the item panel offers for a card, as its row's menu shows it; the
// card's text to copy; a notice's words for the ear.

#include "list/PanelTouch.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Toast;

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
    std::optional<QString> person;    // the item's person: a company's name, else a first name

    // What the item panel's buttons offer, in their order: the main action
    // (when it finishes the item) and the closing actions, parted into those
    // that finish the item (done, stop waiting, got it, next step) and those
    // that let it go; the put-off choices while the closing buttons hold
    // Later. Only an open item offers them; any item its place and person.
    static ItemMenu build(const Loop& loop, const AppModel& model);
};

// The card's title and, on a second line, its link: its own, else for a mail
// item its thread's Gmail web link under its Google account.
QString loopCopyText(const Loop& loop, const AppModel& model);

// A notice's words for the ear: " · " read as ", "; after a notice that can
// undo a card, while another card of the list has the focus, ". Next: " and
// that card's person and title.
QString toastSpokenText(const Toast& toast, AppModel& model);

} // namespace brx
