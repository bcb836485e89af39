#pragma once

// The box on an old follow-up that asks whether the user still waits for an
// answer: how many weeks have passed, and the two answers.

#include "foundation/Timestamp.h"
#include "card/RecipientNotes.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace list {

struct StillWaitingPrompt {
    // Whole weeks since the follow-up was sent.
    qint64 weeks = 0;
    // "It's been 3 weeks. Still waiting on Ana?"
    QString text;
    NoteButton keep;
    NoteButton letGo;
};

// The box while the follow-up is due for the question (a quiet wait);
// none otherwise. The person is the stored counterpart's first name.
std::optional<StillWaitingPrompt> stillWaitingPrompt(const Loop& loop, Timestamp now);

// "Keep waiting": the card is kept and never asks again; a save is asked for
// even when the card is gone.
void keepWaiting(AppModel& model, const QString& id);
// "Let it go": the follow-up closes as "Stopped waiting", with Undo.
void letGo(AppModel& model, const QString& id);

} // namespace list
} // namespace brx
