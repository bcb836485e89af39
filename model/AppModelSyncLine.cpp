#include "model/AppModel.h"
#include "model/DayTextFormat.h"

namespace brx {

bool AppModel::draftsPaused() const {
    (void)shownNow(); // a read of now
    return isStillPaused(draftsPausedUntil);
}

QString AppModel::syncStatusText() const {
    if (prefs().demoMode)
        return QStringLiteral("Demo mode · sample data");
    if (const std::optional<ReadingProgress>& progress = readingProgress()) {
        const QString counts = QString::number(progress->done) + QStringLiteral(" of ") + QString::number(progress->total);
        if (progress->kind == ReadingProgress::Kind::catchUp)
            return QStringLiteral("Catching up on your mail… ") + counts;
        if (progress->checkingSent)
            return QStringLiteral("Looking back: checking what you sent…");
        return QStringLiteral("Looking back over the last week… ") + counts;
    }
    if (!googleAccounts().empty()) {
        QString suffix;
        if (draftsPaused())
            suffix = QStringLiteral(" · Drafts paused until ") + shortTimeText(*draftsPausedUntil) +
                     QStringLiteral(" (today's limit)");
        if (const std::optional<Timestamp>& synced = lastSync())
            return QStringLiteral("Synced ") + shortTimeText(*synced) + suffix;
        return QStringLiteral("Checking for new mail…") + suffix;
    }
    const TextList names = connectedSourceNames();
    if (names.empty())
        return QStringLiteral("Not connected yet");
    return QStringLiteral("Watching ") + localeAndList(names);
}

} // namespace brx
