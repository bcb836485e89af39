#pragma once

#include <QString>

namespace brx {
struct Loop;
} // namespace brx

namespace brx::trackers {

// How many people in the promise's others to tell have not been told about
// the fix yet, for the service account `accountID`; 0 without a promise or
// with an empty list.
//
// Still missing: matching the entries against the tags of this computer's
// own reporters (told or not); until then every entry counts, which is the
// exact answer for a card that holds no reporter of its own.
qint64 othersLeftToTell(const Loop& loop, const QString& accountID);

} // namespace brx::trackers
