#pragma once

// What an open invitation's time clashes with: the one meeting, busy block
// or held time that overlaps it and a busy time of the user's calendars, or
// else a nameless busy time; kept in the model by card id for the panel.

#include "foundation/Timestamp.h"
#include "model/records/InviteClash.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Something on the calendar an invitation may clash with.
struct ClashCandidate {
    QString id;
    QString title;
    DateInterval time;
};

// The meetings of the two weeks read, then those of the day, then the busy
// blocks and the held times, each from its start to the later of its start
// and end.
std::vector<ClashCandidate> clashCandidates(const AppModel& model);

// The clash of the invitation `invite`: among the candidates that overlap
// both it and one of the `busy` times kept for it, the earliest (the
// invitation itself, its recurring instances and a same-titled candidate at
// the same start never count); without one, the first overlapping busy time
// whose start and end each lie at least a minute from the invitation's.
std::optional<InviteClash> findInviteClash(const DateInterval& invite, const QString& cardTitle,
                                           const std::optional<QString>& eventID,
                                           const std::vector<DateInterval>& busy,
                                           const std::vector<ClashCandidate>& candidates);

// Checks the open invitation card `id` against the user's busy times and the
// calendar the app knows, and sets or removes its entry in the model's
// clashes. Nothing for other cards or an invitation already over.
QCoro::Task<void> checkInviteClash(AppModel& model, QString id);

} // namespace brx::triage
