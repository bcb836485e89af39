/*
 * Builds the short status text about mail from the app model. The cases are tested in a fixed
 * order and the first that applies returns: demo mode, a look through past mail in progress,
 * connected Google accounts, other connected sources, then nothing connected. A pause in drafting
 * shows up only as a suffix in the Google case, through the same pause test that can be asked on
 * its own.
 */
#include "day/DayTexts.h"

#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Moment.h"
#include "triage/CardTexts.h"
#include <optional>

namespace brx {

bool day::draftsPaused(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    return ai::isStillPaused(model, syncState(model).draftsPausedUntil);
}

QString day::syncStatusText(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return QStringLiteral("Demo mode · sample data");
    if (const std::optional<ReadingProgress>& progress = listState(model).readingProgress()) {
        const QString counts = QString::number(progress->done) + QStringLiteral(" of ") + QString::number(progress->total);
        if (progress->kind == ReadingProgress::Kind::catchUp)
            return QStringLiteral("Catching up on your mail… ") + counts;
        // Tested before the general text below because this step shows no counts.
        if (progress->checkingSent)
            return QStringLiteral("Looking back: checking what you sent…");
        return QStringLiteral("Looking back over the last week… ") + counts;
    }
    if (!sourcesState(model).googleAccounts().empty()) {
        const QString suffix = day::draftsPaused(model)
                                   ? triage::draftsPausedSuffix(syncState(model).draftsPausedUntil)
                                   : QString();
        // Without a recorded sync time the accounts are connected but there is no time to show, so
        // the text says that checking is under way.
        if (const std::optional<Timestamp>& synced = sourcesState(model).lastSync())
            return QStringLiteral("Synced ") + shortTimeText(*synced) + suffix;
        return QStringLiteral("Checking for new mail…") + suffix;
    }
    const TextList names = list::connectedSourceNames(model);
    if (names.empty())
        return QStringLiteral("Not connected yet");
    return QStringLiteral("Watching ") + localeAndList(names);
}

} // namespace brx
