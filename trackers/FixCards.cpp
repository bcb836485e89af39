#include "trackers/FixCards.h"

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

bool trackers::isUnmergedFix(const Loop& loop) {
    return loop.kind == Loop::Kind::promise && loop.promise && loop.promise->fixes && !loop.promise->mergedAt;
}

bool trackers::offersFiling(const AppModel& model, const Loop& loop) {
    if (loop.status != Loop::Status::open || loop.isDemo || loop.kind != Loop::Kind::promise)
        return false;
    if (!loop.promise || !loop.promise->fixes || loop.promise->issue)
        return false;
    const std::optional<FixTracker>& tracker = model.core().prefs().fixTracker;
    if (!tracker)
        return false;
    return model.hasSecret(QString(tracker->tracker == FiledIssue::Tracker::linear ? Keychain::linearApiKey
                                                                                   : Keychain::githubToken));
}

bool trackers::isCustomerReport(const Loop& loop) {
    return loop.status == Loop::Status::open && loop.kind == Loop::Kind::reply && loop.judgment &&
           loop.judgment->report && (loop.gmail || loop.slack);
}

} // namespace brx
