#include "triage/MeetingPromiseCards.h"

namespace brx {

// Still missing: the cards themselves.
QCoro::Task<void> triage::addMeetingPromises(AppModel&, std::vector<GranolaNotes::FoundPromise>, Meeting, QString,
                                             QString, PromiseJudge) {
    co_return;
}

} // namespace brx
