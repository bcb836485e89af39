#pragma once

// The send reports and the sends that may have gone, kept together in the
// sealed file "send-reports.json" in the app folder (`sendReportsURL`; with
// none, both lists live in memory only). The file is read once per run, on
// the first operation that needs it, and rewritten whole at every change.
//
// A send report tells the service how a send made under its claim ended. It
// is kept until the service takes it, or until a delivery finds it more than
// seven days old. Delivery runs one at a time: from the tick (at least 30 s
// apart), after every new report, and when the user signs out of the
// service; each run offers every report of the signed-in service account
// once, reading the list again after every call, so reports recorded
// meanwhile are offered in the same run.
//
// A may-have-gone entry is a send whose outcome is open. The next attempt for
// the same card (and the same `what`) looks in Sent before sending again.
// Entries are matched for seven days and pruned when a later one is recorded.

#include "model/records/SendReportsFile.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// The file's content as held by `sendReports`, read on first use (two empty
// lists when there is no file, it cannot be read, which sets it aside, or its
// key cannot be had).
SendReportsFile& loadedSendReports(AppModel& model);
// Keeps `content` as the file's content and writes it (a failed write is
// logged and the content stays in memory).
void saveSendReports(AppModel& model, SendReportsFile content);

// Appends `report` and saves, then delivers (returns after that delivery; at
// once when one is already under way, which takes the report up).
QCoro::Task<> recordSendReport(AppModel& model, SendReport report);
// One delivery run, with the given session token and service account id, or
// the stored ones when absent. Nothing when a run is under way or no report
// waits. Never fails: a failed call ends the run and leaves the reports.
QCoro::Task<> deliverSendReports(AppModel& model, std::optional<QString> token = std::nullopt,
                                 std::optional<QString> accountID = std::nullopt);
// The tick's turn: starts a run when reports wait, none runs and the last one
// started 30 s or more ago.
void deliverSendReportsIfDue(AppModel& model);
// The last delivery before the session of `accountID` ends: waits for a run
// under way, then runs one with the outgoing `token`.
QCoro::Task<> deliverSendReportsBeforeSignOut(AppModel& model, QString token, std::optional<QString> accountID);

// The entry for the card and `what` (both absent count as equal) recorded
// under seven days ago, whoever is signed in to the service now (or was
// when it was made): a change of sign-in between two presses hides no send
// that may have gone.
std::optional<MayHaveGone> mayHaveGone(AppModel& model, const QString& cardId, const std::optional<QString>& what);
// The `what` of the card's entry (matched as above) that begins with
// `prefix`, for a send that goes once per card whatever its addressees.
std::optional<QString> mayHaveGoneKeyOfKind(AppModel& model, const QString& cardId, const QString& prefix);
// Keeps `entry` in place of the card's entry for the same `what`, drops
// entries seven days old or more, and saves. What the earlier entry knew and
// `entry` does not say stays: its claim's op and name (with their account),
// its Message-ID and recipients, its post (with its time).
void recordMayHaveGone(AppModel& model, MayHaveGone entry);
// Removes every entry of the card.
void clearMayHaveGone(AppModel& model, const QString& cardId);
// Removes the card's entries for `what` (entries without one stay).
void clearGuardedMayHaveGone(AppModel& model, const QString& cardId, const QString& what);
// Removes the card's entry for exactly `what` (both absent count as equal).
void clearSendMayHaveGone(AppModel& model, const QString& cardId, const std::optional<QString>& what);
// Removes the card's hand-off entries (`what` beginning "handoff:").
void clearHandOffMayHaveGone(AppModel& model, const QString& cardId);
// Cards whose send had begun when the app ended (restored open and marked
// interrupted): each keeps a may-have-gone entry, so that its next send looks
// first, and the user is told it may have gone. An entry the card already
// has stays as it is; one is written only for a card without. The model's
// step as the saved state is put back, before the keyring may have answered
// (model/InterruptedSends.h).
void noteInterruptedSends(AppModel& model, const TextList& cardIds);

} // namespace brx::sending
