#pragma once

// Carrying out one quick-add command (read from a typed line, or taken from
// a chosen palette row): quietly, answering one sentence for the place where
// the line was typed to show, or with the app's own notice and its undo.

#include "capture/PaletteItem.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// What a quiet run says, and whether the command took effect.
struct QuietAdd {
    std::optional<QString> said{};
    bool worked = false;
};

// Carries the command out without a notice of its own for what it adds and
// without moving the list's focus (a calendar plan and a taught rule still
// show theirs): something owed answers "Added: you owe <name>" (a company's
// whole name, else the first name) or "Added to your list", then ", every
// month" or ", every week" when it repeats; a reminder "Brenvix will bring
// it up when ..."; a wait its own sentence (worked when it begins "Waiting
// on"); a plan the calendar notice's text, or "Couldn't add it to your
// calendar" (worked when the notice lists calendar entries); a rule "Your
// drafts will follow it". Any other command: no sentence, not worked.
QCoro::Task<QuietAdd> quickAddQuietly(AppModel& model, PaletteItem::Command command);

// What the to-do window's add field says for something owed with due words
// that name a later day than `now`'s: "Added for " and the words as typed
// ("Added for Friday"). None for any other command, for due words that
// can't be read, and for a due time today.
std::optional<QString> addedForLaterDay(const PaletteItem::Command& command, Timestamp now, const Calendar& calendar);

// What an add with notices did.
struct NoticedAdd {
    QString said{};
    bool worked = false;
};

// Carries the command out with the app's notices: something owed shows
// "Added" with an undo and takes the list's focus while the main window is
// open and nothing is being edited; a reminder shows its sentence with an
// undo; a wait, or a taught rule, shows its sentence when nothing else put
// a notice up meanwhile (a wait that was not set marked as needing
// attention); a plan leaves only the calendar's notice. None for a command
// outside quick add.
QCoro::Task<std::optional<NoticedAdd>> performQuickAdd(AppModel& model, PaletteItem::Command command);

// performQuickAdd, with the id of the notice that came up meanwhile (none
// when the current notice is the one from before, or there is none).
struct QuickAddResult {
    QString said{};
    bool worked = false;
    std::optional<QString> toast{};
};
QCoro::Task<std::optional<QuickAddResult>> quickAdd(AppModel& model, PaletteItem::Command command);

// Whether the notice `toastID` is still the current one and can be undone.
bool quickAddCanUndo(const AppModel& model, const std::optional<QString>& toastID);

} // namespace brx::capture
