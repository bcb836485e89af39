#include "day/DayTexts.h"

#include "ai/AIPause.h"
#include "model/records/Moment.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "triage/CardTexts.h"

namespace brx {

bool day::draftsPaused(const AppModel& model) {
    (void)model.core().shownNow(); // a read of now
    return ai::isStillPaused(model, model.sync().draftsPausedUntil);
}

QString day::syncStatusText(const AppModel& model) {
    if (model.core().prefs().demoMode)
        return QStringLiteral("Demo mode · sample data");
    if (const std::optional<ReadingProgress>& progress = model.list().readingProgress()) {
        const QString counts = QString::number(progress->done) + QStringLiteral(" of ") + QString::number(progress->total);
        if (progress->kind == ReadingProgress::Kind::catchUp)
            return QStringLiteral("Catching up on your mail… ") + counts;
        if (progress->checkingSent)
            return QStringLiteral("Looking back: checking what you sent…");
        return QStringLiteral("Looking back over the last week… ") + counts;
    }
    if (!model.sources().googleAccounts().empty()) {
        const QString suffix =
            day::draftsPaused(model) ? triage::draftsPausedSuffix(model.sync().draftsPausedUntil) : QString();
        if (const std::optional<Timestamp>& synced = model.sources().lastSync())
            return QStringLiteral("Synced ") + shortTimeText(*synced) + suffix;
        return QStringLiteral("Checking for new mail…") + suffix;
    }
    const TextList names = list::connectedSourceNames(model);
    if (names.empty())
        return QStringLiteral("Not connected yet");
    return QStringLiteral("Watching ") + localeAndList(names);
}

} // namespace brx
