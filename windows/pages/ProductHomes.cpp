#include "windows/pages/ProductHomes.h"

#include "day/EventTimes.h"
#include "foundation/ZonedDateText.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SettingsSave.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "platform/UserDefaults.h"

#include <QLocale>
#include <QSet>
#include <algorithm>

namespace brx::windows {

std::optional<ProductHome> parseProductHome(const QString& raw) { return enumFromText<ProductHome>(raw); }

QString productHomeRaw(ProductHome home) { return enumText(home); }

QString productHomeTitle(ProductHome home) {
    switch (home) {
    case ProductHome::today: return QStringLiteral("Today");
    case ProductHome::inbox: return QStringLiteral("Email");
    case ProductHome::meetings: return QStringLiteral("Meeting notes");
    case ProductHome::voice: return QStringLiteral("Voice typing");
    case ProductHome::agents: return QStringLiteral("Agents");
    case ProductHome::here: return QStringLiteral("Heads-up");
    }
    return {};
}

QString productHomeSymbol(ProductHome home) {
    switch (home) {
    case ProductHome::today: return QStringLiteral("sun.max");
    case ProductHome::inbox: return QStringLiteral("tray");
    case ProductHome::meetings: return QStringLiteral("calendar");
    case ProductHome::voice: return QStringLiteral("mic");
    case ProductHome::agents: return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case ProductHome::here: return QStringLiteral("bell");
    }
    return {};
}

const std::vector<ProductHome>& allProductHomes() {
    static const std::vector<ProductHome> all = [] {
        std::vector<ProductHome> homes;
        for (std::size_t i = 0; i < enumCount<ProductHome>(); ++i)
            homes.push_back(ProductHome(i));
        return homes;
    }();
    return all;
}

const std::vector<ProductHome>& productHomeProducts() {
    static const std::vector<ProductHome> products = [] {
        std::vector<ProductHome> homes;
        for (ProductHome home : allProductHomes())
            if (home != ProductHome::today)
                homes.push_back(home);
        return homes;
    }();
    return products;
}

void showHome(AppModel& model, ProductHome home) {
    ListState& list = model.list();
    if (list.productHome() == home)
        return;
    list.setProductHome(home);
    const QString raw = productHomeRaw(home);
    const TextList& seen = model.core().prefs().productsSeen;
    if (std::find(seen.begin(), seen.end(), raw) == seen.end()) {
        model.core().mutatePrefs([&raw](Preferences& p) { p.productsSeen.push_back(raw); });
        saveSettingsSoon(model);
    }
    model.trackUsage(QStringLiteral("product_viewed"), {{QStringLiteral("product"), raw}});
}

bool agentsAreSetUp(const AppModel& model) {
    return !model.agents().agentsSetUp().empty() || !model.agents().agentsOutdated().empty() ||
           !model.core().prefs().agentsHeardFrom.empty();
}

bool meetingNotesPreview(const AppModel& model) {
    const UserDefaults* defaults = model.env().defaults;
    return defaults && defaults->boolValue(QString::fromLatin1(kMeetingNotesPreviewKey)).value_or(false);
}

bool homeIsOn(const AppModel& model, ProductHome home) {
    const Preferences& prefs = model.core().prefs();
    switch (home) {
    case ProductHome::today: return true;
    case ProductHome::inbox: return !model.sources().googleAccounts().empty();
    case ProductHome::meetings:
        return model.day().granolaConnected() || (prefs.meetingNotes && meetingNotesPreview(model));
    case ProductHome::voice: return prefs.dictation;
    case ProductHome::agents: return agentsAreSetUp(model) || !list::agentCardsNow(model).empty();
    case ProductHome::here: return prefs.showWhereYouAre && !prefs.headsUpOff;
    }
    return false;
}

bool homeIsNew(const AppModel& model, ProductHome home) {
    if (home != ProductHome::voice && home != ProductHome::here)
        return false;
    const TextList& seen = model.core().prefs().productsSeen;
    return std::find(seen.begin(), seen.end(), productHomeRaw(home)) == seen.end() && !homeIsOn(model, home);
}

int homeCount(AppModel& model, ProductHome home) {
    switch (home) {
    case ProductHome::today: return int(model.needsYou().size());
    case ProductHome::inbox: {
        const std::vector<Loop>& needs = model.needsYou();
        return int(std::count_if(needs.begin(), needs.end(),
                                 [](const Loop& loop) { return loop.source == Loop::Source::gmail; }));
    }
    case ProductHome::meetings: return int(comingUpToday(model).size());
    case ProductHome::agents: return int(list::agentCardsNow(model).size());
    case ProductHome::voice:
    case ProductHome::here: return 0;
    }
    return 0;
}

// ---- Coming-up meetings

namespace {

std::optional<Timestamp> dayStartOf(Timestamp t, const Calendar& calendar, qint64 days = 0) {
    return startOfDayAfter(t, days, calendar);
}

} // namespace

std::vector<Meeting> comingUpMeetings(const std::vector<Meeting>& meetings, Timestamp now, int days,
                                      const Calendar& calendar) {
    const Timestamp windowEnd = dayStartOf(now, calendar, days).value_or(now + days * Timestamp::kDaySeconds);
    std::vector<Meeting> kept;
    QSet<QString> seen;
    for (const Meeting& meeting : meetings) {
        if (!(meeting.end > now) || !(meeting.start < windowEnd) || meeting.attendees.empty())
            continue;
        const QString key = meeting.uid.value_or(meeting.id);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(meeting);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Meeting& a, const Meeting& b) { return a.start < b.start; });
    return kept;
}

std::vector<Meeting> comingUp(const AppModel& model) {
    std::vector<Meeting> all = model.core().meetings();
    const std::vector<Meeting>& week = model.day().weekMeetings();
    all.insert(all.end(), week.begin(), week.end());
    return comingUpMeetings(all, model.core().exactNow, 7, Calendar::current());
}

std::vector<Meeting> comingUpToday(const AppModel& model) {
    const Timestamp now = model.core().exactNow;
    const Timestamp limit = dayStartOf(now, Calendar::current(), 1).value_or(now);
    std::vector<Meeting> today = comingUp(model);
    std::erase_if(today, [limit](const Meeting& m) { return !(m.start < limit); });
    return today;
}

std::vector<Timestamp> comingUpDays(const std::vector<Meeting>& meetings, Timestamp now, const Calendar& calendar) {
    std::vector<Timestamp> days;
    const std::optional<Timestamp> today = dayStartOf(now, calendar);
    for (const Meeting& meeting : meetings) {
        std::optional<Timestamp> day = dayStartOf(meeting.start, calendar);
        if (!day)
            continue;
        if (today && *day < *today)
            day = today;
        if (std::find(days.begin(), days.end(), *day) == days.end())
            days.push_back(*day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

QString comingUpDayTitle(Timestamp day, Timestamp now, const Calendar& calendar) {
    const std::optional<Timestamp> dayStart = dayStartOf(day, calendar);
    const std::optional<Timestamp> todayStart = dayStartOf(now, calendar);
    if (!dayStart || !todayStart)
        return QStringLiteral("Today");
    const Timestamp shown = std::max(*dayStart, *todayStart);
    if (shown == *todayStart)
        return QStringLiteral("Today");
    if (const std::optional<Timestamp> tomorrow = dayStartOf(now, calendar, 1); tomorrow && shown == *tomorrow)
        return QStringLiteral("Tomorrow");
    return zonedSkeletonText(day, QStringLiteral("EEEE"), QLocale(), calendar.timeZone);
}

} // namespace brx::windows
