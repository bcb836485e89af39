// The day review: the look back on the work day once it is over.

#include "day/DayReview.h"

#include "day/AllClearDays.h"
#include "foundation/APIError.h"
#include "foundation/Kept.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/MomentDay.h"
#include "model/MomentDue.h"
#include "model/records/ClosedItem.h"
#include "model/records/Meeting.h"
#include "model/records/NeedsYou.h"
#include "model/SortOrders.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

bool day::DayReview::isEmpty() const {
    return replies == 0 && promisesKept == 0 && heardBack == 0 && closed == 0 && cameIn == 0 &&
           byAgents == 0 && tomorrow.empty() && dueTomorrow.empty() && closedItems.empty();
}

bool day::DayReview::closedByAgent(const Loop& loop, const QSet<QString>& closedIds, const QSet<QString>& sentIds) {
    if (!closedIds.contains(loop.id) || sentIds.contains(loop.id))
        return false;
    if (loop.agentRun)
        return true;
    return loop.promise && (loop.promise->agentSession || loop.promise->cloudRun || loop.promise->workAgent);
}

qint64 day::DayReview::countByAgents(const std::vector<Activity>& activity, const std::vector<Loop>& loops,
                                     const QSet<QString>& closedIds, Timestamp now, const Calendar& calendar) {
    const qint64 today = calendar.dayNumber(now);
    qint64 sent = 0;
    QSet<QString> sentIds;
    for (const Activity& entry : activity) {
        if (entry.kind != Activity::Kind::sent || entry.at > now || today == 0 ||
            calendar.dayNumber(entry.at) != today)
            continue;
        ++sent;
        if (entry.card)
            sentIds.insert(entry.card->id);
    }
    qint64 closedByAgents = 0;
    for (const Loop& loop : loops)
        if (closedByAgent(loop, closedIds, sentIds))
            ++closedByAgents;
    return sent + closedByAgents;
}

namespace {

// The review worked out for one zone and moment.
struct KeptDayReview {
    QByteArray zone;
    Timestamp now;
    std::optional<day::DayReview> review;
};

std::optional<day::DayReview> workOutDayReview(AppModel& model, Timestamp now, const Calendar& calendar) {
    using day::DayReview;
    if (!list::dayHasWoundDown(model))
        return std::nullopt;
    const std::vector<Loop>& needsYou = brx::needsYou(model);
    DayReview review;

    // What falls due tomorrow: a promise by its due date, a reply by the
    // day it was asked for.
    for (const Loop& loop : needsYou) {
        std::optional<Timestamp> due;
        if (loop.kind == Loop::Kind::promise && loop.promise)
            due = loop.promise->dueDate;
        else if (loop.kind == Loop::Kind::reply)
            due = loop.askedBy;
        if (dueWordsFor(due, now, calendar) != QStringLiteral("Due tomorrow"))
            continue;
        const QString line = dueItemLabel(loop);
        if (std::find(review.dueTomorrow.begin(), review.dueTomorrow.end(), line) == review.dueTomorrow.end())
            review.dueTomorrow.push_back(line);
    }

    // The meetings that start on the day after today.
    const qint64 today = calendar.dayNumber(now);
    if (today != 0)
        for (const Meeting& meeting : coreState(model).meetings())
            if (calendar.dayNumber(meeting.start) == today + 1)
                review.tomorrow.push_back(meeting);
    sortStably(review.tomorrow, startOrder);

    review.closedItems = list::closedToday(model);
    review.closed = review.wentOut = qint64(review.closedItems.size());
    QSet<QString> closedIds;
    for (const ClosedItem& item : review.closedItems)
        closedIds.insert(item.id);
    review.cameIn = day::cameInToday(model);

    const std::vector<Loop>& loops = coreState(model).loops();
    for (const Loop& loop : loops) {
        if (!closedIds.contains(loop.id))
            continue;
        switch (loop.kind) {
        case Loop::Kind::reply:
            if (loop.resolution != QStringLiteral("Marked done"))
                ++review.replies;
            break;
        case Loop::Kind::promise:
            if (!standsForNoRequest(loop.id))
                ++review.promisesKept;
            break;
        case Loop::Kind::followUp:
            ++review.heardBack;
            break;
        default:
            break;
        }
    }
    review.stillOut = qint64(needsYou.size());
    review.byAgents = DayReview::countByAgents(listState(model).activity(), loops, closedIds, now, calendar);

    if (review.isEmpty())
        return std::nullopt;
    return review;
}

} // namespace

std::optional<day::DayReview> day::dayReview(AppModel& model) {
    // The day card, the day's column and the review card all ask for it,
    // each as it is made and again as it refreshes: it is kept beside the
    // core state, for the zone and the moment it was worked out for, until
    // a field it read changes.
    static const QString name = QStringLiteral("brenvix.dayReview");
    CoreState& core = coreState(model);
    auto* kept = core.findChild<Kept<KeptDayReview>*>(name, Qt::FindDirectChildrenOnly);
    if (!kept) {
        kept = new Kept<KeptDayReview>(&core);
        kept->setObjectName(name);
    }
    const Calendar calendar = Calendar::current();
    const Timestamp now = core.exactNow;
    const QByteArray zone = calendar.timeZone.id();
    const auto fits = [&](const KeptDayReview& held) { return held.zone == zone && held.now == now; };
    const auto workOut = [&] { return KeptDayReview{zone, now, workOutDayReview(model, now, calendar)}; };
    return kept->valueOrComputeFitting(fits, workOut).review;
}

} // namespace brx
