#pragma once

// Holds the system placed that a meeting landed on: which of them clash, the
// new time each gets, the pass that moves them or asks about one of them,
// and the user's answer to that question.

#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/records/HeldTime.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Whether this computer moves the holds of the Google account `address`: it
// reads the account's mail itself, or the service reads it and this computer
// holds the "holds" lease while its user is at it (idle under 90 seconds).
bool movesHolds(const AppModel& model, const QString& address);

// The held times of the accounts this computer moves holds for that a
// meeting of any account overlaps (touching is no overlap), each with its
// account, in account and list order. Plan entries, holds that started,
// holds kept in place and holds that are themselves a meeting never clash.
std::vector<std::pair<HeldTime, QString>> clashingHolds(const AppModel& model);

// Whether a hold may go at `interval`: it starts more than five minutes from
// now and no meeting overlaps it.
bool isFreeForHold(const AppModel& model, const DateInterval& interval);

// Another time for a hold now at `current`, of the same length, inside the
// working hours of the settings on a Monday to Friday of the seven days from
// the hold's day, not before five minutes from now and clear of `busy`; none
// when nothing fits or the only time found is the current one. The first
// entry of `busy` equal to `current` is taken out of the caller's list.
// `alsoBusy` is kept clear as well and left as it is.
std::optional<DateInterval> newTime(const AppModel& model, const DateInterval& current,
                                    std::vector<DateInterval>& busy,
                                    const std::vector<DateInterval>& alsoBusy = {});

// One pass over the clashing holds: withdraws a pending question that no
// longer stands, then moves each clashing hold not looked at within the hour
// (with `moveHoldsOnItsOwn`), reporting the moves, or asks about the first
// of them. Each hold is checked again right before it is moved or asked about.
QCoro::Task<> moveHolds(ModelPointer model);

// The user's answer to the pending hold question: keep the hold where it is,
// or move it (with `always`, holds move on their own from now on). Returns
// at once; the move runs on its own and goes to the proposed time while it is
// still free, else to the next free time.
// The panel's hold clash notice and the simple look's notice strip
// (windows/NoticeStrip.h, whose answers never set `always`) answer here.
void answerHoldClash(AppModel& model, bool move, bool always);

} // namespace brx::day
