#pragma once

// The notes back to the reporters of a fix card, written by the AI model in
// the user's voice: that it is in hand while the fix is worked on, that it
// is fixed (or built) once it merged. Nothing here sends.

#include "model/FixRecords.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// What the model is told of one note by mail: who the user is, how they
// write (`samples`, at most three used), their rules, the report and where
// the work stands. `done` once the fix merged with its pull request.
QString fixEmailNoteInput(const FixReporter& reporter, bool feature, bool done, const QString& userFirstName,
                          const TextList& samples, const TextList& rules);

// The note for `reporter` of the fix card `card`: by mail when the reporter
// has a mail thread or no Slack reference, else on Slack. None without a
// drafter, for a card that carries no fix, or when the model failed (the
// failure is recorded as a problem).
QCoro::Task<std::optional<QString>> draftFixNote(AppModel& model, FixReporter reporter, Loop card);

// The user's ask to draft an open unmerged fix's notes: the card's own note
// first, then one for each reporter still to tell; a note is put only where
// none is yet. The card is focused at the end; a second ask meanwhile does
// nothing.
QCoro::Task<> draftFixNotes(AppModel& model, QString id);
// After the merge: the card's own note (a Slack fix's first reporter, or the
// promise's e-mail) and every reporter still to tell who has none.
QCoro::Task<> redraftFixNotes(AppModel& model, QString id);
// The card's own reply for a fix that came from Slack.
QCoro::Task<> draftFixSlackReply(AppModel& model, QString id);

} // namespace brx::triage
