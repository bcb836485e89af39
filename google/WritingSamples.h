#pragma once

// How the user writes: a few texts of their own sent mail, preferably to the
// person a draft is for, which the drafter hands to the model as examples of
// the user's style. Kept in `voiceSamples` for the rest of the run, under
// "<account>|<person>" and, for mail to anyone, "<account>|".

#include "foundation/Codec.h"
#include "google/GmailClient.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Up to three texts the user sent from `account`: those to `address` (any
// case) when there are two or three, else the one or none there is followed
// by the texts of any recent sent mail. A kept list (even an empty one) is
// given without reading. A failed read gives an empty list, keeps nothing
// new and is recorded as a problem of the account while it is connected.
QCoro::Task<TextList> loadVoiceSamples(AppModel& model, QString address, GmailClient client, QString account);

} // namespace brx::google
