/*
 * Answers questions about the present moment, such as what is snoozed, what is due, which meeting
 * is on and whether the list is clear, and moves the model clock. Two times are kept: exactNow
 * follows every call of advanceClock, while shownNow moves only when something visible would
 * change. Methods compute with exactNow, and some also read shownNow so that whoever tracks their
 * reads is told when it moves. listIsClearNow draws most of the other answers together.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include "day/CalendarDayNumber.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/MomentDay.h"
#include "model/MomentDue.h"
#include "model/SortOrders.h"

#include <algorithm>
#include <array>

namespace brx {

// ---- Lists of the moment

std::vector<Loop> AppModel::followUpsNeedingYou() const {
    std::vector<Loop> out;
    // activeLoops returns copies, so moving them out leaves the stored loops as they are.
    for (Loop& loop : activeLoops())
        if (loop.kind == Loop::Kind::followUp)
            out.push_back(std::move(loop));
    sortStably(out, receivedOrder);
    return out;
}

std::vector<Loop> AppModel::snoozedLoops() const {
    std::vector<Loop> out;
    for (const Loop& loop : core().loops()) {
        if (loop.status == Loop::Status::done)
            continue;
        // The other side of the open list's test: a loop that is not done is either here or there.
        // A snooze that ends exactly now is already over.
        if ((loop.snoozedUntil && *loop.snoozedUntil > core().exactNow) || loop.reminderPending())
            out.push_back(loop);
    }
    sortStably(out, snoozeOrder);
    return out;
}

Timestamp AppModel::shutdownToday() const {
    (void)core().shownNow(); // a read of now
    const Preferences& p = core().prefs();
    return windDownTime(core().exactNow, p.shutdownHour, p.shutdownMinute, Calendar::current());
}

std::vector<Meeting> AppModel::meetingsLeftToday() const {
    return leftOnDay(core().meetings(), core().exactNow, Calendar::current());
}

// Sorts replies by askedBy and promises by their due date into two sentences, with today's first,
// as in "Due today: A. Overdue: B." Other kinds are passed over, and nullopt means nothing is due.
std::optional<QString> AppModel::dueNotice(bool withLinks) {
    // The needs-you list, then the open promises folded under a recap card
    // there (they would be missed otherwise).
    std::vector<Loop> candidates = needsYou();
    for (Loop& loop : activeLoops())
        if (loop.kind == Loop::Kind::promise && recapCard(loop))
            candidates.push_back(std::move(loop));

    // These must match the texts dueWords gives letter for letter, because the groups are chosen
    // by comparing them; a changed wording there would empty the notice without an error.
    const QString dueToday = QStringLiteral("Due today");
    const QString overdue = QStringLiteral("Overdue");
    DueGroupList today, late;
    for (const Loop& loop : candidates) {
        std::optional<Timestamp> date;
        if (loop.kind == Loop::Kind::reply)
            date = loop.askedBy;
        else if (loop.kind == Loop::Kind::promise)
            date = loop.promise ? loop.promise->dueDate : std::nullopt;
        else
            continue;
        const std::optional<QString> words = dueWords(date);
        if (words == dueToday)
            addToDueGroup(dueItemLabel(loop), loop.id, today);
        else if (words == overdue)
            addToDueGroup(dueItemLabel(loop), loop.id, late);
    }

    TextList parts;
    if (!today.empty())
        parts.push_back(QStringLiteral("Due today: ") + dueGroupsText(today, withLinks) + QLatin1Char('.'));
    if (!late.empty())
        parts.push_back(QStringLiteral("Overdue: ") + dueGroupsText(late, withLinks) + QLatin1Char('.'));
    if (parts.empty())
        return std::nullopt;
    return parts.size() == 1 ? parts[0] : parts[0] + QLatin1Char(' ') + parts[1];
}

std::optional<QString> AppModel::slackUserToken() const {
    return secret(Keychain::slackUserToken);
}

// ---- Views of the moment

void AppModel::advanceClock(Timestamp now) {
    // Set even when nothing visible changes, so that later computations use the true time while
    // views are left alone.
    core().exactNow = now;
    const Timestamp shown = core().shownNow();
    if (now == shown)
        return;
    bool move = now < shown // the clock went back
                || toastVisible(now) != toastVisible(shown) // a notice went up or ran out
                || now.flooredToMinute() != shown.flooredToMinute();
    if (!move) {
        // A snooze that ended since the shown time brings its loop back.
        const std::vector<Loop>& all = core().loops();
        // Catches a snooze that ends within a minute. Shown 10:00:05, snoozed until 10:00:20, now
        // 10:00:21: the minute is the same, yet the shown time has to move for the card to come
        // back.
        move = std::any_of(all.begin(), all.end(), [&](const Loop& loop) {
            return loop.snoozedUntil && *loop.snoozedUntil > shown && *loop.snoozedUntil <= now;
        });
    }
    if (!move) {
        // Around the start of a meeting the pill is refreshed on each tick, without moving the
        // shown time and so without waking the other views.
        if (meetingStartsNear(now))
            refreshPill();
        return;
    }
    // The times are set before the pill is worked out, so that it is computed from the new moment.
    core().setShownNow(now);
    const Timestamp minute = now.flooredToMinute();
    if (minute != core().nowMinute())
        core().setNowMinute(minute);
    refreshPill();
}

bool AppModel::meetingStartsNear(Timestamp t) const {
    const std::vector<Meeting>& all = core().meetings();
    return std::any_of(all.begin(), all.end(), [&](const Meeting& m) {
        // Seconds until the start, negative once it has begun. The window is a little over a
        // minute on both sides: 61 before still counts, 61 after does not.
        const double d = m.start - t;
        return d > -61 && d <= 61;
    });
}

// Gives the first meeting in stored order that fits, not the nearest one. A meeting counts from 15
// minutes before its start until just under 10 minutes after it. Between 15 and 30 minutes before,
// it counts only if it is no demo and has someone from outside to prepare for: one starting in
// 1200 seconds with colleagues alone is passed over.
std::optional<Meeting> AppModel::meetingNow() const {
    for (const Meeting& meeting : core().meetings()) {
        const double d = meeting.start - core().exactNow;
        if (d > -600 && d <= 900)
            return meeting;
        if (d > 900 && d <= 1800 && !core().prefs().demoMode &&
            !meeting.id.startsWith(QLatin1String("demo-")) && !briefAttendees(meeting).empty())
            return meeting;
    }
    return std::nullopt;
}

bool AppModel::pageIsOpen() const {
    // An open people page counts only in the glass sea look.
    return list().productHome() != ProductHome::today || list().paletteOpen() || list().historyOpen() ||
           (list().peopleOpen() && usesGlassSea()) || list().personOpen().has_value() ||
           list().shortcutsOpen() || day().openMeetingID().has_value();
}

// The order of the tests decides. Cards that need the user, no connected source outside demo mode,
// or an open page give false whatever the hour. The flag is looked at last, when nothing before it
// has settled the answer.
bool AppModel::listIsClearNow(bool flag) {
    if (!needsYou().empty())
        return false;
    if (!core().prefs().demoMode && connectedSourceNames().empty())
        return false;
    if (pageIsOpen())
        return false;
    // While the first inbox is being read the answer is true already, ahead of the freshness lines
    // and the time of day.
    if (!sources().googleAccounts().empty() && sources().readingFirstInbox())
        return true;
    if (!sourceFreshnessLines().empty())
        return false;
    const std::optional<bool> windDown = shutdownOverrideForToday();
    // An override for today beats the clock in both directions: set to false, it keeps the day
    // going even after the shutdown time.
    if (windDown ? *windDown : core().exactNow >= shutdownToday())
        return true;
    if (meetingNow())
        return false;
    return !flag;
}

std::vector<Loop> AppModel::agentCardsNow() const { return agentCardsNeedingYou(); }

// Gives a copy and leaves the held loop in place; takeHeldCopy is the one that removes it.
std::optional<Loop> AppModel::deferredLoop(const QString& id) const {
    const TextMap<Loop>& held = core().deferredIncoming();
    const auto it = held.find(id);
    if (it == held.end())
        return std::nullopt;
    return it->second;
}

// ---- Services of other areas

std::optional<QString> AppModel::dueWords(std::optional<Timestamp> date) const {
    return dueWordsFor(date, core().exactNow, Calendar::current());
}

// Still missing: the meeting cards put an open promise with the recap card
// of its meeting. Until they exist no promise belongs with a recap card.
std::optional<Loop> AppModel::recapCard(const Loop& promise) const {
    (void)promise;
    return std::nullopt;
}

// Still missing: the meeting subsystem's own lists of the calendar's room
// and resource domain and of the shared mail domains; until then the common
// ones below.
TextList AppModel::briefAttendees(const Meeting& meeting) const {
    // Sharing one of these domains says nothing about working together. Without the list, a user
    // with such an address would have everyone else on that domain taken for a colleague and left
    // out.
    static const std::array<QLatin1String, 14> sharedDomains{
        QLatin1String("gmail.com"),   QLatin1String("googlemail.com"), QLatin1String("outlook.com"),
        QLatin1String("hotmail.com"), QLatin1String("live.com"),       QLatin1String("msn.com"),
        QLatin1String("yahoo.com"),   QLatin1String("icloud.com"),     QLatin1String("me.com"),
        QLatin1String("mac.com"),     QLatin1String("aol.com"),        QLatin1String("proton.me"),
        QLatin1String("protonmail.com"), QLatin1String("fastmail.com")};
    const QLatin1String resourceDomain("resource.calendar.google.com");
    const auto domainOf = [](const QString& address) {
        // The last @ is the one that starts the domain. An address without any gives an empty
        // domain and is skipped below.
        const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
        return at < 0 ? QString() : address.mid(at + 1);
    };

    const TextList own = ownAddresses(); // lowercased
    TextList ownDomains;
    for (const QString& address : own) {
        const QString domain = domainOf(address);
        if (domain.isEmpty() || std::find(sharedDomains.begin(), sharedDomains.end(), domain) != sharedDomains.end())
            continue;
        if (std::find(ownDomains.begin(), ownDomains.end(), domain) == ownDomains.end())
            ownDomains.push_back(domain);
    }

    TextList out;
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        const QString address = lowercased(trimmedText(attendee.email));
        const QString domain = domainOf(address);
        // The dot in front lets subdomains match but not a longer name that merely ends in the
        // same letters.
        if (domain.isEmpty() || domain == resourceDomain || domain.endsWith(QLatin1Char('.') + resourceDomain))
            continue;
        if (std::find(own.begin(), own.end(), address) != own.end())
            continue;
        // What is left after this is neither the user nor someone at the user's own domain.
        if (std::find(ownDomains.begin(), ownDomains.end(), domain) != ownDomains.end())
            continue;
        if (std::find(out.begin(), out.end(), address) != out.end())
            continue;
        out.push_back(address);
        // At most three, in the order of the invitation; meetingNow only asks whether there is
        // one.
        if (out.size() == 3)
            break;
    }
    return out;
}

bool AppModel::usesGlassSea() const {
    const Preferences& p = core().prefs();
    return p.glassSea && !p.simpleWindow && !p.classicLook;
}

// Gmail counts when an account is connected or the service reads mail for
// the user; coding agents count once their hooks have been heard from.
TextList AppModel::connectedSourceNames() const {
    const TextMap<QString>& stored = sources().secrets();
    const auto has = [&](const char* key) { return stored.contains(QLatin1String(key)); };
    TextList names;
    if (!sources().googleAccounts().empty() || !core().prefs().serverGmail.empty())
        names.push_back(QStringLiteral("Gmail"));
    // One of the two tokens alone does not count as connected.
    if (has("slack_user_token") && has("slack_app_token"))
        names.push_back(QStringLiteral("Slack"));
    if (has("github_token"))
        names.push_back(QStringLiteral("GitHub"));
    if (has("linear_api_key"))
        names.push_back(QStringLiteral("Linear"));
    if (core().prefs().agentHooksSeen)
        names.push_back(QStringLiteral("coding agents"));
    return names;
}

// Still missing: the health lines of the sources (stale reads, trouble)
// come with the simple look; until then no source reports one.
TextList AppModel::sourceFreshnessLines() const { return {}; }

std::optional<bool> AppModel::shutdownOverrideForToday() const {
    (void)core().shownNow(); // a read of now
    // The local name hides the method day(), hence this->. An override holds only for the day it
    // was set on: one set for day 100 is ignored on day 101 without having to be cleared.
    const std::optional<qint64>& day = this->day().shutdownOverrideDay();
    if (!day || *day != Calendar::current().dayNumber(core().exactNow))
        return std::nullopt;
    return this->day().shutdownOverride();
}

} // namespace brx
