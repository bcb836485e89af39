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

std::vector<const FixReporter*> trackers::reportersToTell(const Loop& loop) {
    std::vector<const FixReporter*> out;
    if (!loop.promise || !loop.promise->reporters)
        return out;
    for (const FixReporter& reporter : *loop.promise->reporters)
        if (!reporter.toldAt && !reporter.leftOut.value_or(false))
            out.push_back(&reporter);
    return out;
}

} // namespace brx
