#pragma once

// Calendar holds that could not be taken off yet: remembered in the model's
// holds to release (saved with the state), tried again in each sync of
// their account until the event is gone, its time is over, or the user is
// asked to delete it by hand. A failure that looks permanent counts as a
// try; after eight counted tries the system gives up and tries once a day.

#include "foundation/APIError.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/HoldStillOut.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Counted failures after which the system gives up on a hold.
inline constexpr qint64 kHoldTriesBeforeGivingUp = 8;
// The least time between two tries after giving up.
inline constexpr double kStuckHoldRetryGap = 86400;

// Whether a failed take-off counts as a try: a refusal of 400 to 499, but
// not 401, 408 or 429, nor a 403 naming a rate or quota limit.
bool isPermanentHoldFailure(const RequestError& error);

// Records that `hold` could not be taken off: its record is made when
// missing, keeps the first title it is given, and counts the failure when
// `counts`. The 8th counted failure gives up and tells the user; a failure a
// day or more after giving up moves the give-up time to now.
void noteHoldStillOut(AppModel& model, const HoldRef& hold, const std::optional<QString>& title, bool counts);
// Drops the record of `hold` (same event id and account), if any.
void forgetHoldStillOut(AppModel& model, const HoldRef& hold);
// Appends a fresh record for `hold` and gives its position.
std::size_t addHoldStillOut(AppModel& model, const HoldRef& hold);
// One pass of retries for `account`: holds whose time is over are forgotten
// without a call, the others due are released one after the other.
QCoro::Task<> retryHoldsStillOut(ModelPointer model, QString account);
// Tells the user, as the app's problem and (unless held-time notifications
// are muted) a passive system notification, to delete the hold by hand.
void notifyHoldStuck(AppModel& model, const HoldStillOut& record);

} // namespace brx::day
