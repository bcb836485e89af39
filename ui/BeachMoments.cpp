/*
 * Decides which bottle, if any, the beach shows and writes its note. beachBottle gathers the facts
 * from the model, makes a key of them and returns the cached choice while the key is the same;
 * otherwise composeBottle picks afresh, trying anniversaries first and counts of finished things
 * after. markBottleOpened adds an id to the opened set, which alters the key, so the following
 * call composes again without that bottle.
 */
#include "ui/BeachMoments.h"

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTypes.h"
#include "model/ListState.h"
#include "model/ModelDefaults.h"
#include "model/ModelParts.h"
#include "model/records/FirstName.h"
#include "model/records/Interaction.h"
#include "model/records/PromiseLens.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace brx {

namespace {

// The seven-day windows must not overlap, as composeBottle takes the first that fits; the smallest
// gap here, from 30 to 100, leaves ample room.
constexpr std::array<qint64, 8> kDayMilestones{30, 100, 200, 365, 500, 730, 1000, 1095};

struct TopPerson {
    QString firstName;
    qsizetype count = 0;
};

// The groups keep pointers to the caller's interactions for this call; the result holds a name and
// a count of its own. If Ana and Ben have three each and Ana appears first, Ana leads.
std::optional<TopPerson> topPerson(const std::vector<const Interaction*>& done) {
    // Groups in the order they first appear; a later one leads only with
    // strictly more.
    std::vector<QString> order;
    std::map<QString, std::vector<const Interaction*>> groups;
    for (const Interaction* i : done) {
        auto& group = groups[i->person];
        if (group.empty())
            order.push_back(i->person);
        group.push_back(i);
    }
    const std::vector<const Interaction*>* best = nullptr;
    for (const QString& person : order)
        if (!best || groups[person].size() > best->size())
            best = &groups[person];
    if (!best)
        return std::nullopt;
    // The name comes from the leader's first interaction in the list. When it gives nothing, the
    // runner-up does not step in.
    const QString first = firstName(best->front()->name, QString());
    // A person without a usable name is not named at all.
    if (first.isEmpty())
        return std::nullopt;
    return TopPerson{first, qsizetype(best->size())};
}

QString dayOpening(qint64 m) {
    switch (m) {
    case 30: return QStringLiteral("A month with Brenvix.");
    case 365: return QStringLiteral("A year with Brenvix.");
    case 730: return QStringLiteral("Two years with Brenvix.");
    case 1095: return QStringLiteral("Three years with Brenvix.");
    default: return QString::number(m) + QStringLiteral(" days with Brenvix.");
    }
}

// The opening and the thanks are fixed parts; a sentence whose count is 0 is left out. One thing
// done by day 30, for Ana, gives "You've answered or done 1 thing since May 5, most often for Ana
// (1)." when firstDate is "May 5".
QString dayNote(qint64 m, qsizetype doneCount, const std::optional<TopPerson>& top, std::size_t clearDays,
                const QString& firstDate) {
    QStringList sentences{dayOpening(m)};
    if (doneCount > 0) {
        const QString span = m < 365 ? (firstDate.isEmpty() ? QString() : QStringLiteral(" since ") + firstDate)
                                     : QStringLiteral(" in the past year");
        const QString often = top ? QStringLiteral(", most often for ") + top->firstName + QStringLiteral(" (") +
                                        QString::number(top->count) + QStringLiteral(")")
                                  : QString();
        sentences << QStringLiteral("You've answered or done ") + QString::number(doneCount) +
                         (doneCount == 1 ? QStringLiteral(" thing") : QStringLiteral(" things")) + span + often +
                         QStringLiteral(".");
    }
    if (clearDays >= 60)
        sentences << QStringLiteral("Your list reached brenvix on at least 60 days.");
    else if (clearDays >= 1)
        sentences << QStringLiteral("Your list reached brenvix on ") + QString::number(clearDays) +
                         (clearDays == 1 ? QStringLiteral(" day.") : QStringLiteral(" days."));
    sentences << QStringLiteral("Thanks for spending your days here.");
    return sentences.join(u' ');
}

// Here n is the tier, not the exact count: 523 things done are announced as 500.
QString doneNote(qsizetype n, const std::optional<TopPerson>& top) {
    QStringList sentences{QStringLiteral("That's ") + QString::number(n) + QStringLiteral(" replies and things done.")};
    if (top)
        sentences << top->firstName + QStringLiteral(" has had the most of them: ") + QString::number(top->count) +
                         QStringLiteral(".");
    sentences << QStringLiteral("Here's to the next ") + QString::number(n) + QStringLiteral(".");
    return sentences.join(u' ');
}

} // namespace

std::optional<Bottle> composeBottle(const BottleFacts& facts, const Calendar& calendar, const QLocale& locale) {
    std::vector<const Interaction*> done;
    if (facts.interactions)
        for (const Interaction& i : *facts.interactions)
            if (i.outcome == Interaction::Outcome::answered || i.outcome == Interaction::Outcome::done)
                done.push_back(&i);
    const std::optional<TopPerson> top = topPerson(done);
    const qsizetype doneCount = qsizetype(done.size());

    if (facts.firstDay) {
        // The first day counts as day 1, so today 20029 with a first day of 20000 gives 30, and
        // the bottle for 30 is offered up to day 36.
        const qint64 daysWith = facts.today - *facts.firstDay + 1;
        for (const qint64 m : kDayMilestones) {
            if (daysWith < m || daysWith > m + 6)
                continue;
            const QString id = QStringLiteral("day") + QString::number(m);
            // Leaving the loop, not the function, lets a things-done bottle appear in the window
            // of an anniversary already opened.
            if (facts.opened.contains(id))
                break;
            // Stepping back by calendar days in the calendar's zone keeps the local time of day,
            // so a change to summer time in between cannot move the date.
            const QDateTime first = QDateTime::fromSecsSinceEpoch(qint64(facts.now.unixSeconds()), calendar.timeZone)
                                        .addDays(-(facts.today - *facts.firstDay));
            const QString firstDate = zonedSkeletonText(
                Timestamp::fromUnixSeconds(double(first.toSecsSinceEpoch())), QStringLiteral("MMMMd"), locale,
                calendar.timeZone);
            return Bottle{id, QStringLiteral("Day ") + QString::number(m),
                          dayNote(m, doneCount, top, facts.clearDays, firstDate)};
        }
    }
    qsizetype tier = 0;
    // Highest first, so 523 stops at 500; below 100 the tier stays 0 and there is no bottle.
    for (const qsizetype n : {2500, 1000, 500, 100})
        if (doneCount >= n) {
            tier = n;
            break;
        }
    if (tier == 0)
        return std::nullopt;
    const QString id = QStringLiteral("done") + QString::number(tier);
    // An opened tier ends the search: at 523 with done500 opened, done100 is not offered, even if
    // it was never opened.
    if (facts.opened.contains(id))
        return std::nullopt;
    return Bottle{id, QString::number(tier) + QStringLiteral(" things done"), doneNote(tier, top)};
}

std::optional<Bottle> beachBottle(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.demoMode)
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    BottleFacts facts;
    facts.now = coreState(model).exactNow;
    facts.today = calendar.dayNumber(facts.now);
    facts.firstDay = prefs.firstDay;
    facts.interactions = &listState(model).interactions();
    facts.clearDays = dayState(model).brenvixDays().size();
    facts.opened = dayState(model).bottlesOpened();
    const std::vector<Interaction>& interactions = *facts.interactions;
    QStringList opened(facts.opened.begin(), facts.opened.end()); // a std::set: sorted already
    // The front interaction's closing time helps tell apart lists of equal length. The opened ids
    // come in sorted order, so the same set gives the same text.
    const QString key =
        QStringList{QString::number(facts.today), QString::number(interactions.size()),
                    QString::number(interactions.empty() ? 0 : qint64(interactions.front().closedAt.unixSeconds())),
                    QString::number(facts.clearDays),
                    facts.firstDay ? QString::number(*facts.firstDay) : QString(), opened.join(u',')}
            .join(u'|');
    if (dayState(model).bottleCache && dayState(model).bottleCache->key == key)
        return dayState(model).bottleCache->bottle;
    std::optional<Bottle> bottle = composeBottle(facts, calendar);
    // Having no bottle is cached as well, so a day without one is not composed over and over.
    dayState(model).bottleCache = PickedBottle{key, bottle};
    return bottle;
}

// Works on a copy of the set and hands it back whole; adding an id twice changes nothing. Without
// user defaults the opening is still recorded in the model, but not stored beyond it.
void markBottleOpened(AppModel& model, const QString& id) {
    TextSet opened = dayState(model).bottlesOpened();
    opened.insert(id);
    dayState(model).setBottlesOpened(opened);
    if (UserDefaults* defaults = envOf(model).defaults)
        ModelDefaults::setTextList(*defaults, QStringLiteral("bottlesOpened"), TextList(opened.begin(), opened.end()));
}

} // namespace brx
