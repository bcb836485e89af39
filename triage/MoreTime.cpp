#include "triage/MoreTime.h"
#include "model/records/DueDates.h"

#include "model/records/Moment.h"
#include "model/AppModel.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcMoreTime, "brenvix.promises")
} // namespace

bool triage::offersMoreTime(const AppModel& model, const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.status != Loop::Status::open || loop.promiseForMe())
        return false;
    if (!loop.counterpartEmail || loop.connector || !loop.promise || loop.promise->repeats)
        return false;
    const std::optional<QString> words = dueWords(model, loop.promise->dueDate);
    return words == QStringLiteral("Due today") || words == QStringLiteral("Overdue");
}

// Still missing: moving the promise to the next weekday and the compose
// address of the note. Until they exist nothing moves or opens, and the
// request is logged.
std::optional<QUrl> triage::moreTimeNote(AppModel&, const QString& id) {
    qCInfo(lcMoreTime) << "Brenvix: asking for more time is not built yet:" << id;
    return std::nullopt;
}

} // namespace brx
