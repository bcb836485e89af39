#include "meetings/MeetingReads.h"

namespace brx {

// Still missing: the meeting brief's look-up of the last mail with the
// meeting's people; until it exists nothing is looked up.
QCoro::Task<> meetings::lastEmail(AppModel&, Meeting) { co_return; }

} // namespace brx
