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

// Raises the recap card of `meeting` (read from `account`'s calendar) from
// the user's promises and the items owed to the user, once per key: for a
// meeting the user confirmed that ended less than 26 hours ago, with an
// e-mail of the next steps to the people who attended (written by the AI
// when it can be asked, else from the template) and the series' Slack post.
// No e-mail for more than eight people or when every one of them is in
// `skip` (addresses a meeting tool's recap already reached); then only a
// post with a channel makes a card. Never fails.
QCoro::Task<void> raiseMeetingRecap(AppModel& model, Meeting meeting, QString key,
                                    std::vector<GranolaNotes::FoundPromise> promises,
                                    std::vector<GranolaNotes::FoundPromise> owed, QString account, TextSet skip,
                                    LoopSource source);

} // namespace brx::meetings
