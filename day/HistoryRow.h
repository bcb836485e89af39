#pragma once

// What one history row says and offers, worked out in C++ so that the view
// only draws it: the second line, the status line, the detail blocks in
// order and the actions with their labels, tints and tool tips.

#include "model/Activity.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Person.h"
#include "ui/RowMenus.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// What the row needs to know of the list and the settings about its entry.
struct HistoryRowFacts {
    bool canBringBack = false;
    bool onList = false;
    bool canOpenOriginal = false;
    // The person of the entry's item, when it has an item with one.
    std::optional<Person> person;
    // The glass look is on: the row shows where the entry came from.
    bool glassSea = false;
};
HistoryRowFacts historyRowFacts(const AppModel& model, const Activity& entry);

struct HistoryDetail {
    enum class Kind { readingNote, why, snippet, sentText, command, answered, plain };
    Kind kind;
    QString text;
    friend bool operator==(const HistoryDetail&, const HistoryDetail&) = default;
};

struct HistoryAction {
    enum class Id { removeRule, bringBack, openOriginal, copy, openPerson };
    Id id;
    QString label;
    // A colour token of the look ("paperAliasColorA"), empty for none.
    QString tint;
    QString toolTip;
    // On a line of its own when the first line has no room.
    bool secondGroup = false;
};

// The icon of a row: the logo `logo` (drawn in the ink colour when
// `logoInk`) when that is set, else the avatar of `name` with `symbol` in
// place of the initials when that is set; `badge` (a symbol) over its corner
// when set.
struct HistoryIcon {
    QString name;
    QString symbol;
    QString badge;
    QString logo;
    bool logoInk = false;
    friend bool operator==(const HistoryIcon&, const HistoryIcon&) = default;
};

struct HistoryRowInfo {
    HistoryIcon icon;
    QString sentence;
    std::optional<QString> detailLine;
    // The second line is the command, drawn monospaced (a closed row).
    bool detailIsCommand = false;
    // The entry's moment, with where it went for what was sent, and
    // " · In your list now" while its item is listed.
    QString statusLine;
    std::vector<HistoryDetail> details;
    std::vector<HistoryAction> actions;
    QString toolTip;
    QString accessibilityHint;
};

// The row of `entry`, open or closed, by what `facts` say of its item.
HistoryRowInfo historyRow(const Activity& entry, bool expanded, const HistoryRowFacts& facts,
                          const Calendar& calendar = Calendar::current());

// The right-click menu of a row whose item is not on the list: "Show the
// details" (or "Hide the details"), "Bring back" when it can be, a divider,
// the open action, "Everything with " and the person, and "Copy".
struct HistoryMenuActions {
    enum : int { toggle = 0, bringBack = 1, openOriginal = 2, openPerson = 3, copy = 4 };
};
std::vector<RowMenuEntry> historyMenuEntries(const HistoryRowInfo& row, bool expanded);
// What the menu's "Copy" puts on the clipboard: what was sent (its sentence
// without a text), else the sentence and the title, leaving out an empty one.
QString historyMenuCopyText(const Activity& entry);

// The name a row's person action shows: a company's name, else the first
// name (the address as fallback).
QString historyShownName(const Person& person);

} // namespace brx::day
