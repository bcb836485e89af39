/*
 * Picks at most one tip for each day of the user's first week. firstWeekTip gets the day number
 * from firstWeekDay and chooses by it, and most days first check whether the user already did what
 * the tip suggests. Day two draws on firstWeekPeople, which ranks the people met in open items and
 * the week's meetings; day seven sums up recent activity through weekCaughtLine. Everything is
 * computed from the model on each call and nothing is stored here.
 */
#include "day/FirstWeekTips.h"
#include "model/OwnAddresses.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "ui/GlobalHotKey.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr double kTipWeekSeconds = 7 * 24 * 3600;

// The quick-add key as the desktop grabs it: "Ctrl+Alt+N".
QString tipQuickAddKey() {
    return QStringLiteral("Ctrl+Alt+") + QString::fromLatin1(GlobalHotKey::keyName(GlobalHotKey::add)).toUpper();
}

// Offers the people to choose from when there are some, and otherwise a plain hint about starring.
// With nobody starred and people found, the first form is used; the second needs both lists empty.
std::optional<day::Tip> tipDayTwo(const AppModel& model) {
    const std::vector<Person> people = day::firstWeekPeople(model);
    const TextList& starred = coreState(model).prefs().priorityPeople;
    if (!people.empty()) {
        QSet<QString> keys;
        for (const Person& person : people)
            keys.insert(person.key());
        // Holds for an empty starred list too. One starred person outside the offered ones means
        // the user has already chosen elsewhere, so no picker is shown, and the test below then
        // yields no tip either.
        if (std::ranges::all_of(starred, [&](const QString& key) { return keys.contains(key); }))
            return day::Tip{QStringLiteral("Who comes first? Their messages lead."), QStringLiteral("star"), people};
    }
    if (starred.empty())
        return day::Tip{QStringLiteral("Someone always comes first? Star them on their card, and their messages lead."),
                        QStringLiteral("star"),
                        {}};
    return std::nullopt;
}

std::optional<day::Tip> tipDayFive(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    const QString symbol = QStringLiteral("iphone");
    // Slack takes precedence: once it is connected, the email summary is not suggested, even when
    // the Slack setting is already on.
    if (list::slackUserToken(model)) {
        if (prefs.slackWhenAway)
            return std::nullopt;
        return day::Tip{QStringLiteral("Days that start on your phone: turn on Slack when you're away, in Settings → Accounts."),
                        symbol,
                        {}};
    }
    if (sourcesState(model).googleAccounts().empty()) return std::nullopt;
    // Both no choice yet and an explicit off let the tip through.
    if (prefs.morningSummaryChoice && *prefs.morningSummaryChoice != MorningSummaryChannel::off)
        return std::nullopt;
    // The path in the text has to match where the setting is found in the window the user has.
    const QString place = prefs.simpleWindow && !prefs.classicLook ? QStringLiteral("Settings → General → Your day")
                                                                   : QStringLiteral("Settings → Accounts → Your phone");
    return day::Tip{QStringLiteral("Days that start on your phone: get a morning summary by email, in ") + place +
                        u'.',
                    symbol,
                    {}};
}

} // namespace

std::optional<int> day::firstWeekDay(const AppModel& model) {
    const std::optional<qint64> first = coreState(model).prefs().firstDay;
    if (!first)
        return std::nullopt;
    // Counts from 1, so the first day itself is day 1: first day 200 and today 204 give 5. A clock
    // set before the first day gives 0 or less and is turned away below.
    const qint64 day = Calendar::current().dayNumber(coreState(model).exactNow) - *first + 1;
    if (day < 1 || day > 7)
        return std::nullopt;
    return int(day);
}

// Returns nothing in demo mode, outside the first week and on day 1, which falls to the default
// case. Days 3, 4 and 6 stay silent once the matching action shows in the model.
std::optional<day::Tip> day::firstWeekTip(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return std::nullopt;
    const std::optional<int> day = firstWeekDay(model);
    if (!day)
        return std::nullopt;
    const auto noPeople = [](const char* text, const char* symbol) {
        return Tip{QString::fromUtf8(text), QString::fromLatin1(symbol), {}};
    };
    switch (*day) {
    case 2:
        return tipDayTwo(model);
    case 3:
        if (std::ranges::any_of(coreState(model).loops(),
                                [](const Loop& l) { return l.source == Loop::Source::added; }))
            return std::nullopt;
        return Tip{QStringLiteral("Add your own in a line from any app: ") + tipQuickAddKey() +
                       QStringLiteral(", then “dentist Thursday at 3”."),
                   QStringLiteral("plus.circle"),
                   {}};
    case 4:
        if (std::ranges::any_of(listState(model).activity(),
                                [](const Activity& a) { return a.kind == Activity::Kind::nudged; }))
            return std::nullopt;
        return noPeople("Waiting on someone? After a quiet day or two, their card under Waiting on has a nudge written.",
                        "hourglass");
    case 5:
        return tipDayFive(model);
    case 6:
        if (dayState(model).firstThing()) return std::nullopt;
        return noPeople("At wind-down, pick tomorrow's first thing in one tap, and the morning starts there.", "sunrise");
    case 7:
        if (const std::optional<QString> line = weekCaughtLine(model))
            return Tip{*line, QStringLiteral("sparkles"), {}};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Tallies how often each person turns up and returns the top two or three, or nobody when fewer
// than two were found, since one name leaves nothing to choose.
std::vector<Person> day::firstWeekPeople(const AppModel& model) {
    struct Entry {
        Person person;
        int count = 0;
    };
    std::vector<Entry> entries; // in order of first insertion
    // Maps a person's key to an index in entries. An index stays right when the vector grows and
    // moves its elements, where a pointer would not.
    QHash<QString, std::size_t> place;
    const auto tally = [&](const Person& person) {
        const QString key = person.key();
        auto found = place.constFind(key);
        if (found == place.constEnd()) {
            found = place.insert(key, entries.size());
            // The entry keeps the person as first met, so a later spelling of the name under the
            // same key changes only the count.
            entries.push_back({person, 0});
        }
        ++entries[*found].count;
    };
    for (const Loop& loop : activeLoops(model)) {
        if (loop.isDemo || loop.isFromCodingAgent() || loop.kind == Loop::Kind::recap ||
            trimmedText(loop.counterpart).isEmpty())
            continue;
        Person person;
        person.name = loop.counterpart;
        // Lowercased here and for attendees below, so an address has one form whichever source it
        // came from.
        if (loop.counterpartEmail)
            person.email = lowercased(*loop.counterpartEmail);
        tally(person);
    }
    // The user attends their own meetings and would otherwise be likely to top the ranking.
    QSet<QString> own;
    for (const QString& address : allOwnAddresses(model))
        own.insert(lowercased(address));
    // Each meeting counts once more for its attendees, with the same weight as an open item.
    for (const Meeting& meeting : dayState(model).weekMeetings())
        for (const Meeting::Attendee& attendee : meeting.attendees) {
            const QString email = lowercased(attendee.email);
            if (attendee.name.isEmpty() || own.contains(email))
                continue;
            Person person;
            person.name = attendee.name;
            person.email = email;
            tally(person);
        }
    // A stable sort keeps ties in order of first sight, so people from open items come before
    // those seen only in meetings. Counts A 1, B 3, C 3, D 1 give B, C, A.
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) { return a.count > b.count; });
    if (entries.size() < 2)
        return {};
    std::vector<Person> people;
    for (std::size_t i = 0; i < std::min<std::size_t>(entries.size(), 3); ++i)
        people.push_back(entries[i].person);
    return people;
}

// Counts replies, items closed on their own and nudges over the last seven times 24 hours, not
// calendar days. An entry exactly that old is left out, and other kinds are ignored.
std::optional<QString> day::weekCaughtLine(const AppModel& model) {
    const Timestamp since = coreState(model).exactNow - kTipWeekSeconds;
    int replied = 0, closed = 0, nudged = 0;
    for (const Activity& entry : listState(model).activity()) {
        if (!(entry.at > since))
            continue;
        if (entry.kind == Activity::Kind::replied)
            ++replied;
        else if (entry.kind == Activity::Kind::closedOnItsOwn)
            ++closed;
        else if (entry.kind == Activity::Kind::nudged)
            ++nudged;
    }
    const int total = replied + closed + nudged;
    if (total == 0)
        return std::nullopt;
    // Zero counts are dropped from the list. One reply and two closed items read "3 things for
    // you: 1 reply sent, 2 closed on their own." The total is above zero here, so at least one
    // part follows the colon.
    QStringList parts;
    if (replied > 0)
        parts << QString::number(replied) + (replied == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies")) +
                     QStringLiteral(" sent");
    if (closed > 0)
        parts << QString::number(closed) + QStringLiteral(" closed on ") +
                     (closed == 1 ? QStringLiteral("its") : QStringLiteral("their")) + QStringLiteral(" own");
    if (nudged > 0)
        parts << QString::number(nudged) + (nudged == 1 ? QStringLiteral(" nudge") : QStringLiteral(" nudges"));
    return QStringLiteral("This week, Brenvix caught ") + QString::number(total) +
           (total == 1 ? QStringLiteral(" thing") : QStringLiteral(" things")) + QStringLiteral(" for you: ") +
           parts.join(QStringLiteral(", ")) + u'.';
}

} // namespace brx
