#pragma once

// The action row of a card that waits on somebody in GitHub, Linear or the
// calendar (a follow-up from one of them), and what the frames of the
// review, recap and promise rows decide.

#include "list/CardExtraChoices.h"
#include "model/Loop.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// A button of a row: `id` names what it does.
struct RowButton {
    QString id;
    QString title;
    QString help;
    // The key hint of a primary label ("↩"); empty for a quiet button.
    QString shortcut;
    bool primary = false;
    bool enabled = true;
    friend bool operator==(const RowButton&, const RowButton&) = default;
};

// A quiet button: no key hint, not primary.
inline RowButton quietRowButton(const char* id, QString title, QString help, bool enabled = true) {
    return {QString::fromLatin1(id), std::move(title), std::move(help), QString(), false, enabled};
}

// True for the cards whose row is the waits row: a follow-up from GitHub,
// Linear or the calendar.
bool showsWaitsRow(const Loop& loop);

// The open buttons of the waits row, in order: for a calendar follow-up with
// the person's address, "Write to <first name>" ("Writing…", disabled, while
// the note is written) and the quiet "Open in Calendar"; otherwise the one
// primary "Open in GitHub", "Open in Linear" or "Open in Calendar".
std::vector<RowButton> waitsButtons(const AppModel& model, const Loop& loop);

// The row's extras: "Stop waiting" alone.
std::vector<CardExtra> waitsExtras(AppModel& model, const Loop& loop);

// Presses the waits button `buttonId` of the card `id`: "write" opens the
// note to the person once it is written, "open" opens the item where it
// lives. Nothing for a disabled button.
void pressWaitsButton(AppModel& model, const QString& id, const QString& buttonId);

// Maps with the button's fields, for the row view.
QVariantList rowButtonsForView(const std::vector<RowButton>& buttons);

// ---- The row frames.

// A review card from the calendar is an invitation: its row answers it.
bool reviewRowAnswersInvitation(const Loop& loop);
// A recap card being edited shows its edit bar in place of the recap row.
bool recapRowShowsEditBar(const AppModel& model, const Loop& loop);
// The promise row's task, run when the row appears and again whenever the
// card's "can add to Linear" changes: while it can, the Linear teams are
// read so that they are at hand.
void promiseRowTask(AppModel& model, const Loop& loop);

} // namespace brx::list
