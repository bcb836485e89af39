// The last call before the end of the work day.

#include "triage/LastCall.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/DueDates.h"
#include "model/records/Moment.h"
#include "model/records/Today.h"

#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

// The window opens this long before the day's end.
constexpr double kWindow = 3600;
// Items the body names.
constexpr std::size_t kNamed = 2;

} // namespace

std::optional<Notifier::Text> triage::lastCallNotice(AppModel& model) {
    if (!day::isWorkDayToday(model))
        return std::nullopt;
    const Timestamp end = list::shutdownToday(model);
    const Timestamp now = coreState(model).exactNow;
    // The user's own end of the day: true means the day is over; false
    // keeps it going, which the window below still bounds.
    if (list::shutdownOverrideForToday(model) == true)
        return std::nullopt;
    if (now < end - kWindow || !(now < end))
        return std::nullopt;
    return lastCallText(lastCallItems(model));
}

std::vector<Loop> triage::lastCallItems(AppModel& model) {
    std::vector<Loop> items;
    std::set<QString> taken;
    for (const Loop* loop : list::needsYouWithRecapPromises(model))
        if (!loop->isDemo && dueDayWord(model, *loop) && taken.insert(loop->id).second)
            items.push_back(*loop);
    return items;
}

std::optional<Notifier::Text> triage::lastCallText(const std::vector<Loop>& items) {
    if (items.empty())
        return std::nullopt;
    QStringList named;
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i)
        named << Notifier::loopText(items[i]) + (items[i].hasDraft() ? QStringLiteral(", drafted") : QString());
    QString body = named.join(QStringLiteral(". ")) + QLatin1Char('.');
    if (items.size() > kNamed)
        body += QStringLiteral(" And ") + QString::number(items.size() - kNamed) + QStringLiteral(" more.");
    return Notifier::Text{QString::number(items.size()) + QStringLiteral(" due today"), body};
}

} // namespace brx
