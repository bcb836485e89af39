/*
 * Turns the model's state into one line of status text, with the first matching case winning: demo
 * mode, then a mail reading in progress, then connected Google accounts, then the names of other
 * connected sources. A pause of the drafts shows only in the Google case, as a suffix.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

namespace brx {

bool AppModel::draftsPaused() const {
    (void)core().shownNow(); // a read of now
    return isStillPaused(sync().draftsPausedUntil);
}

QString AppModel::syncStatusText() const {
    if (core().prefs().demoMode)
        return QStringLiteral("Demo mode · sample data");
    if (const std::optional<ReadingProgress>& progress = list().readingProgress()) {
        // With 3 done out of 12 this gives "3 of 12". The line for checking sent mail leaves the
        // counts out.
        const QString counts = QString::number(progress->done) + QStringLiteral(" of ") + QString::number(progress->total);
        if (progress->kind == ReadingProgress::Kind::catchUp)
            return QStringLiteral("Catching up on your mail… ") + counts;
        if (progress->checkingSent)
            return QStringLiteral("Looking back: checking what you sent…");
        return QStringLiteral("Looking back over the last week… ") + counts;
    }
    if (!sources().googleAccounts().empty()) {
        QString suffix;
        if (draftsPaused())
            suffix = QStringLiteral(" · Drafts paused until ") + shortTimeText(*sync().draftsPausedUntil) +
                     QStringLiteral(" (today's limit)");
        // Until a first sync time exists, the line says that mail is being checked.
        if (const std::optional<Timestamp>& synced = sources().lastSync())
            return QStringLiteral("Synced ") + shortTimeText(*synced) + suffix;
        return QStringLiteral("Checking for new mail…") + suffix;
    }
    const TextList names = connectedSourceNames();
    if (names.empty())
        return QStringLiteral("Not connected yet");
    return QStringLiteral("Watching ") + localeAndList(names);
}

} // namespace brx
