#include "trackers/FixChanges.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/LoopChanges.h"

#include <algorithm>

namespace brx {

// Still missing: the rest of the customer-fix work (the note's readiness
// check among it); these are the two changes of one card it makes, each
// through changeLoop so that the pill, the widget and the save follow.

void trackers::setFixReporters(AppModel& model, const QString& id,
                               const std::function<FixReporterList(const FixReporterList&)>& derive) {
    // The new list is made before the change, so the deriving code may read
    // the model.
    const Loop* stored = model.findLoop(id);
    if (!stored || !stored->promise)
        return;
    FixReporterList reporters = derive(stored->promise->reporters.value_or(FixReporterList{}));
    model.changeLoop(id, [&](Loop& loop) {
        if (loop.promise)
            loop.promise->reporters = std::move(reporters);
    });
}

void trackers::putFixNoteDraft(AppModel& model, const QString& id, const QString& text) {
    model.changeLoop(id, [&](Loop& loop) {
        const bool unmergedFix = loop.promise && loop.promise->fixes && !loop.promise->mergedAt;
        if (!loop.draft && unmergedFix)
            loop.draft = text;
    });
}

void trackers::unjoinReport(AppModel& model, const JoinedReport& join) {
    model.changeLoop(join.fixID, [&](Loop& loop) {
        if (!loop.promise || !loop.promise->reporters)
            return;
        FixReporterList reporters = *loop.promise->reporters;
        if (join.added)
            std::erase_if(reporters,
                          [&](const FixReporter& r) { return textEquals(LoopChanges::reporterKey(r), *join.added); });
        if (join.earlierWords)
            for (const auto& [key, words] : *join.earlierWords) {
                const auto it = std::find_if(reporters.begin(), reporters.end(), [&](const FixReporter& r) {
                    return textEquals(LoopChanges::reporterKey(r), key);
                });
                if (it != reporters.end())
                    it->words = words;
            }
        loop.promise->reporters = reporters.empty() ? std::nullopt : std::optional<FixReporterList>(reporters);
    });
}

} // namespace brx
