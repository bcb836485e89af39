#include "trackers/FixChanges.h"

#include "foundation/Text.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/JoinedReport.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace brx {

// The changes the customer-fix work makes to one card's reporters and own
// note, each through changeLoop so that the pill, the widget and the save
// follow. (The rest of that work is in its own files: fix cards and their
// reporters in FixCards, the joins in CustomerReportIntake, the texts and
// the notes' readiness in FixTexts and FixNoteProblem, the tags in
// OthersToTell; the sends in sending/TellReporters.)

void trackers::setFixReporters(AppModel& model, const QString& id,
                               const std::function<FixReporterList(const FixReporterList&)>& derive) {
    // The new list is made before the change, so the deriving code may read
    // the model.
    const Loop* stored = findLoop(model, id);
    if (!stored || !stored->promise)
        return;
    FixReporterList reporters = derive(stored->promise->reporters.value_or(FixReporterList{}));
    changeLoop(model, id, [&](Loop& loop) {
        if (loop.promise)
            loop.promise->reporters =
                reporters.empty() ? std::nullopt : std::optional<FixReporterList>(std::move(reporters));
    });
}

void trackers::putFixNoteDraft(AppModel& model, const QString& id, const QString& text) {
    changeLoop(model, id, [&](Loop& loop) {
        const bool unmergedFix = loop.promise && loop.promise->fixes && !loop.promise->mergedAt;
        if (!loop.draft && unmergedFix)
            loop.draft = text;
    });
}

void trackers::unjoinReport(AppModel& model, const JoinedReport& join) {
    const Loop* fix = findLoop(model, join.fixID);
    if (!fix || !fix->promise || !fix->promise->reporters)
        return;
    setFixReporters(model, join.fixID, [&](FixReporterList reporters) {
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
        return reporters;
    });
}

} // namespace brx
