#pragma once

// The recap card of a meeting ("recap:" + its check key), made from what its
// notes say was promised on both sides.

#include "foundation/Codec.h"
#include "model/LoopEnums.h"
#include "model/records/Meeting.h"
#include "connectors/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Raises or updates the recap card of `meeting` (read from `account`'s
// calendar) from the user's promises and the items owed to the user;
// `skip` names items already taken care of. Never fails.
QCoro::Task<void> raiseMeetingRecap(AppModel& model, Meeting meeting, QString key,
                                    std::vector<GranolaNotes::FoundPromise> promises,
                                    std::vector<GranolaNotes::FoundPromise> owed, QString account, TextSet skip,
                                    LoopSource source);

} // namespace brx::meetings
