/*
 * Works out from the model what holds at this moment: which cards are snoozed or due, which
 * meeting is on, whether the list is clear, and which recap card a promise belongs to. The answers
 * are measured against exactNow, which advanceClock stores on each call, while the shown time
 * stays behind until something visible changes. listIsClearNow draws on several of the others: the
 * open page, the connected sources, the wind-down time with its override, and the meeting of the
 * moment. The functions that give pointers point into the model's loops, so their results last
 * only until that list changes; the copies outlive it.
 */
#include "model/records/Moment.h"
#include "model/records/DueDates.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/OwnAddresses.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"

#include "model/records/CalendarDayNumber.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/records/ListPointers.h"
#include "model/records/NeedsYou.h"
#include "model/MomentDay.h"
#include "model/MomentDue.h"
#include "model/SortOrders.h"
#include "model/records/PublicMail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

// ---- Lists of the moment

std::vector<const Loop*> list::followUpPointers(const AppModel& model) {
    std::vector<const Loop*> out;
    for (const Loop* loop : list::activePointers(model))
        if (loop->kind == Loop::Kind::followUp)
            out.push_back(loop);
    // Stable, so follow-ups that receivedOrder holds equal stay in list order.
    sortStably(out, [](const Loop* a, const Loop* b) { return receivedOrder(*a, *b); });
    return out;
}

std::vector<Loop> list::followUpsNeedingYou(const AppModel& model) { return list::copiesOf(followUpPointers(model)); }

std::vector<const Loop*> list::snoozedPointers(const AppModel& model) {
    std::vector<const Loop*> out;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.status == Loop::Status::done)
            continue;
        // A snooze that ends exactly at now counts as over. A pending reminder is taken even when
        // it has no snooze time.
        if ((loop.snoozedUntil && *loop.snoozedUntil > coreState(model).exactNow) || loop.reminderPending())
            out.push_back(&loop);
    }
    sortStably(out, [](const Loop* a, const Loop* b) { return snoozeOrder(*a, *b); });
    return out;
}

std::vector<Loop> list::snoozedLoops(const AppModel& model) { return list::copiesOf(snoozedPointers(model)); }

Timestamp list::shutdownToday(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const Preferences& p = coreState(model).prefs();
    return windDownTime(coreState(model).exactNow, p.shutdownHour, p.shutdownMinute, Calendar::current());
}

std::vector<Meeting> list::meetingsLeftToday(const AppModel& model) {
    return leftOnDay(coreState(model).meetings(), coreState(model).exactNow, Calendar::current());
}

std::vector<const Loop*> list::needsYouWithRecapPromises(AppModel& model) {
    std::vector<const Loop*> candidates = needsYouPointers(model);
    // One RecapCards serves the whole loop, so the recap cards are gathered at most once.
    const RecapCards recaps(model);
    for (const Loop* loop : list::activePointers(model))
        if (loop->kind == Loop::Kind::promise && recaps.of(*loop))
            candidates.push_back(loop);
    return candidates;
}

// Sorts the candidates into two groups by the words dueWords gives for their date, then joins the
// groups' texts. Replies go by askedBy and promises by their due date; other kinds are passed
// over.
std::optional<QString> list::dueNotice(AppModel& model, bool withLinks) {
    const std::vector<const Loop*> candidates = list::needsYouWithRecapPromises(model);

    // Compared below with what dueWords returns, so both texts must match its wording exactly; a
    // card with any other words is left out of the notice.
    const QString dueToday = QStringLiteral("Due today");
    const QString overdue = QStringLiteral("Overdue");
    DueGroupList today, late;
    for (const Loop* candidate : candidates) {
        const Loop& loop = *candidate;
        std::optional<Timestamp> date;
        if (loop.kind == Loop::Kind::reply)
            date = loop.askedBy;
        else if (loop.kind == Loop::Kind::promise)
            date = loop.promise ? loop.promise->dueDate : std::nullopt;
        else
            continue;
        const std::optional<QString> words = dueWords(model, date);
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
    // Today's part was pushed first, so it leads when both are there.
    return parts.size() == 1 ? parts[0] : parts[0] + QLatin1Char(' ') + parts[1];
}

std::optional<QString> list::slackUserToken(const AppModel& model) {
    return secret(model, Keychain::slackUserToken);
}

// ---- Views of the moment

void list::advanceClock(AppModel& model, Timestamp now) {
    // Stored before any test, so that whatever reads exactNow is right even on a tick that leaves
    // the shown time alone.
    coreState(model).exactNow = now;
    const Timestamp shown = coreState(model).shownNow();
    if (now == shown)
        return;
    // The shown time can lag by many ticks, so now is compared with it and not with the previous
    // tick. From a shown 10:00:00, the minute test stays false up to 10:00:59 and turns true at
    // 10:01:00.
    bool move = now < shown                                               // the clock went back
                || toastVisible(model, now) != toastVisible(model, shown) // a notice went up or ran out
                || now.flooredToMinute() != shown.flooredToMinute();
    if (!move) {
        // A snooze that ended since the shown time brings its loop back.
        const std::vector<Loop>& all = coreState(model).loops();
        // The span is open at shown and closed at now: a snooze ending at 10:00:30 is caught by
        // the first tick at or after that time. The move then brings shown up to now, so the same
        // snooze does not match again.
        move = std::any_of(all.begin(), all.end(), [&](const Loop& loop) {
            return loop.snoozedUntil && *loop.snoozedUntil > shown && *loop.snoozedUntil <= now;
        });
    }
    if (!move) {
        if (list::meetingStartsNear(model, now)) refreshPill(model);
        return;
    }
    coreState(model).setShownNow(now);
    const Timestamp minute = now.flooredToMinute();
    // A notice or a snooze can move the shown time within one minute; the minute is then not
    // written again.
    if (minute != coreState(model).nowMinute()) coreState(model).setNowMinute(minute);
    refreshPill(model);
}

bool list::meetingStartsNear(const AppModel& model, Timestamp t) {
    const std::vector<Meeting>& all = coreState(model).meetings();
    return std::any_of(all.begin(), all.end(), [&](const Meeting& m) {
        const double d = m.start - t;
        // The difference is in seconds, positive for a meeting still to come: one 61 seconds ahead
        // counts, one that began 61 seconds ago does not.
        return d > -61 && d <= 61;
    });
}

// Takes the first match in stored order, not the nearest start: a meeting 20 minutes off with
// outside attendees wins over one stored after it that has just begun.
std::optional<Meeting> list::meetingNow(const AppModel& model) {
    for (const Meeting& meeting : coreState(model).meetings()) {
        const double d = meeting.start - coreState(model).exactNow;
        // A meeting that began exactly 10 minutes ago (-600) is out; one that begins in exactly 15
        // minutes (900) is in.
        if (d > -600 && d <= 900)
            return meeting;
        if (d > 900 && d <= 1800 && !coreState(model).prefs().demoMode &&
            !meeting.id.startsWith(QLatin1String("demo-")) && !list::outsideAttendees(model, meeting).empty())
            return meeting;
    }
    return std::nullopt;
}

bool list::pageIsOpen(const AppModel& model) {
    // An open people page counts only while the glass look is in force.
    return listState(model).productHome() != ProductHome::today || listState(model).paletteOpen() ||
           listState(model).historyOpen() || (listState(model).peopleOpen() && list::usesGlassSea(model)) ||
           listState(model).personOpen().has_value() || listState(model).shortcutsOpen() ||
           dayState(model).openMeetingID().has_value();
}

// The first test that settles the matter returns, so their order is part of the rule: waiting
// cards, missing sources and an open page rule out a clear list even after wind-down, while
// wind-down comes before the meeting of the moment and the flag.
bool list::listIsClearNow(AppModel& model, bool flag) {
    if (!needsYouPointers(model).empty()) return false;
    if (!coreState(model).prefs().demoMode && list::connectedSourceNames(model).empty()) return false;
    if (list::pageIsOpen(model))
        return false;
    // Asked before the freshness lines, so that they cannot make the list unclear while the first
    // inbox is still being read.
    if (!sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox()) return true;
    if (!sourceFreshnessLines(model).empty())
        return false;
    const std::optional<bool> windDown = list::shutdownOverrideForToday(model);
    // An override of false does not end the matter: it only sets the wind-down time aside, and the
    // meeting and the flag below decide.
    if (windDown ? *windDown : coreState(model).exactNow >= list::shutdownToday(model)) return true;
    if (list::meetingNow(model))
        return false;
    return !flag;
}

std::vector<Loop> list::agentCardsNow(const AppModel& model) { return list::agentCardsNeedingYou(model); }

std::optional<Loop> list::deferredLoop(const AppModel& model, const QString& id) {
    const TextMap<Loop>& held = coreState(model).deferredIncoming();
    const auto it = held.find(id);
    if (it == held.end())
        return std::nullopt;
    return it->second;
}

// ---- Meeting recaps

namespace {

// A promise card has its recap card while its meeting ended less than this
// long ago; cards read from mail or a recording belong to a recap of the
// same meeting ending within the other.
constexpr double kRecapCardWithin = 86400;
constexpr double kSameMeetingWithin = 21600;

struct CardMeeting {
    QString title;
    Timestamp end;
};

// The recap record goes before the promise record; a card that names a meeting in neither gives
// none, and belongsToRecap then refuses the match by title.
std::optional<CardMeeting> meetingOf(const Loop& card) {
    if (card.recap)
        return CardMeeting{card.recap->meeting, card.recap->meetingEnd};
    if (card.promise && card.promise->meeting)
        return CardMeeting{*card.promise->meeting, card.promise->meetingEnd};
    return std::nullopt;
}

} // namespace

bool list::belongsToRecap(const Loop& card, const Loop& recap) {
    if (recap.kind != LoopKind::recap || !(card.kind == LoopKind::promise || card.isBareFollowUp()))
        return false;
    // For the recap "recap:abc" the key is "abc", which takes in "promise:abc:1" and "owed:abc:1".
    // The colon added after the key keeps "promise:abcd:1" out.
    const QString key = recap.id.mid(6); // after "recap:"
    if (card.id.startsWith(QStringLiteral("promise:") + key + u':') ||
        card.id.startsWith(QStringLiteral("owed:") + key + u':'))
        return true;
    // Only cards with these prefixes may match by title and time; for the rest the id alone
    // decides.
    if (!card.id.startsWith(u"promise:recap:") && !card.id.startsWith(u"owed:recap:"))
        return false;
    const std::optional<CardMeeting> mine = meetingOf(card);
    const std::optional<CardMeeting> theirs = meetingOf(recap);
    if (!mine || !theirs)
        return false;
    // Case and outer blanks in the titles do not matter. Ends at 17:00 and 22:59 match; 17:00 and
    // 23:00, exactly 21600 seconds apart, do not.
    return trimmedText(lowercased(mine->title)) == trimmedText(lowercased(theirs->title)) &&
           std::abs(mine->end - theirs->end) < kSameMeetingWithin;
}

// Gathers the recap cards anew on each call; for many promises, keep one RecapCards and ask it
// instead.
std::optional<Loop> list::recapCard(const AppModel& model, const Loop& promise) {
    if (const Loop* recap = RecapCards(model).of(promise))
        return *recap;
    return std::nullopt;
}

// The time is taken once here, so every promise asked about is judged by the same now, even if the
// clock moves on.
list::RecapCards::RecapCards(const AppModel& model) : model_(model), now_(coreState(model).exactNow) {}

const Loop* list::RecapCards::of(const Loop& promise) const {
    if (promise.kind != LoopKind::promise || promise.status != LoopStatus::open || promise.promiseForMe() ||
        !promise.promise)
        return nullptr;
    // A meeting end still ahead gives a negative difference and passes; one exactly a day old does
    // not.
    if (!(now_ - promise.promise->meetingEnd < kRecapCardWithin))
        return nullptr;
    if (!recaps_) {
        // Set before the scan, so a model without recap cards leaves an empty list and is not
        // scanned again for the next promise.
        recaps_.emplace();
        for (const Loop& l : coreState(model_).loops()) {
            if (l.kind != LoopKind::recap || l.status == LoopStatus::done)
                continue;
            if (l.snoozedUntil && *l.snoozedUntil > now_)
                continue;
            recaps_->push_back(&l);
        }
    }
    for (const Loop* recap : *recaps_)
        if (belongsToRecap(promise, *recap))
            return recap;
    return nullptr;
}

// ---- Services of other areas

// The user's own domains leave out the public mail providers; an address
// holding the calendar's room and resource domain is a room or equipment.
std::vector<Meeting::Attendee> list::outsideAttendees(const AppModel& model, const Meeting& meeting) {
    const TextList own = allOwnAddresses(model); // lowercased
    TextList ownDomains;
    for (const QString& address : own) {
        const QString domain = address.mid(address.lastIndexOf(u'@') + 1);
        // If a public provider's domain were kept, everyone with an address there would be taken
        // for the user's colleague and left out.
        if (!domain.isEmpty() && people::isCompanyDomain(domain) &&
            std::find(ownDomains.begin(), ownDomains.end(), domain) == ownDomains.end())
            ownDomains.push_back(domain);
    }
    std::vector<Meeting::Attendee> outside;
    for (const Meeting::Attendee& attendee : meeting.attendees) {
        // Lowercased to compare with the user's addresses, which are lowercase already.
        const QString address = lowercased(attendee.email);
        if (address.isEmpty() || std::find(own.begin(), own.end(), address) != own.end() ||
            isResourceAddress(address))
            continue;
        // An address of nothing but "@" leaves no parts, and back() needs at least one.
        const QStringList parts = address.split(u'@', Qt::SkipEmptyParts);
        if (parts.isEmpty() || std::find(ownDomains.begin(), ownDomains.end(), parts.back()) != ownDomains.end())
            continue;
        outside.push_back(attendee);
        if (qsizetype(outside.size()) == kOutsideAttendeesShown)
            break;
    }
    return outside;
}

bool list::usesGlassSea(const AppModel& model) {
    return usesGlassSea(coreState(model).prefs());
}

// The simple window and the classic look each override the glass setting.
bool list::usesGlassSea(const Preferences& p) { return p.glassSea && !p.simpleWindow && !p.classicLook; }

// Gmail counts when an account is connected or the service reads mail for
// the user; coding agents count once their hooks have been heard from.
TextList list::connectedSourceNames(const AppModel& model) {
    const TextMap<QString>& stored = sourcesState(model).secrets();
    // Tests only that the key is there; the stored value is not looked at.
    const auto has = [&](const char* key) { return stored.contains(QLatin1String(key)); };
    TextList names;
    if (!sourcesState(model).googleAccounts().empty() || !coreState(model).prefs().serverGmail.empty())
        names.push_back(QStringLiteral("Gmail"));
    // Slack needs both tokens; one alone does not list it.
    if (has("slack_user_token") && has("slack_app_token"))
        names.push_back(QStringLiteral("Slack"));
    if (has("github_token"))
        names.push_back(QStringLiteral("GitHub"));
    if (has("linear_api_key"))
        names.push_back(QStringLiteral("Linear"));
    if (coreState(model).prefs().agentHooksSeen) names.push_back(QStringLiteral("coding agents"));
    return names;
}

std::optional<bool> list::shutdownOverrideForToday(const AppModel& model) {
    (void)coreState(model).shownNow(); // a read of now
    const std::optional<qint64>& day = dayState(model).shutdownOverrideDay();
    // The override is kept with its day number, so yesterday's stops counting once the day
    // changes, without being cleared. None differs from false: it leaves the decision to the
    // wind-down time.
    if (!day || *day != Calendar::current().dayNumber(coreState(model).exactNow)) return std::nullopt;
    return dayState(model).shutdownOverride();
}

} // namespace brx
