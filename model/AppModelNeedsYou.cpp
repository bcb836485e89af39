#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"

#include "day/CalendarDayNumber.h"
#include "foundation/Text.h"
#include "model/SortOrders.h"

#include <algorithm>
#include <limits>

namespace brx {

namespace {

constexpr double kFirstThingScore = std::numeric_limits<double>::max();
// Past this many cards the list is split into what leads and the rest.
constexpr std::size_t kSplitAbove = 10;

using LoopPointers = std::vector<const Loop*>;

// On the open list at `now`: not done, not snoozed past now, and no reminder
// card whose moment has not come (or that has no reminder at all).
bool isOpenAt(const Loop& loop, Timestamp now) {
    if (loop.status == Loop::Status::done)
        return false;
    if (loop.snoozedUntil && *loop.snoozedUntil > now)
        return false;
    return !loop.reminderPending();
}

std::vector<Loop> copies(const LoopPointers& from) {
    std::vector<Loop> out;
    out.reserve(from.size());
    for (const Loop* l : from)
        out.push_back(*l);
    return out;
}

template <class Keep> LoopPointers kept(const LoopPointers& from, Keep keep) {
    LoopPointers out;
    for (const Loop* l : from)
        if (keep(*l))
            out.push_back(l);
    return out;
}

void sortByRank(LoopPointers& list) {
    std::stable_sort(list.begin(), list.end(), [](const Loop* a, const Loop* b) { return rankOrder(*a, *b); });
}

// Agent cards: those that need the user before the waiting ones, the latest
// received first within each.
void sortAgentCards(LoopPointers& list) {
    std::stable_sort(list.begin(), list.end(), [](const Loop* a, const Loop* b) {
        const bool aWaits = a->kind == Loop::Kind::waiting;
        const bool bWaits = b->kind == Loop::Kind::waiting;
        if (aWaits != bWaits)
            return !aWaits;
        return numberAfter(a->receivedAt.seconds, b->receivedAt.seconds);
    });
}

bool isTeamInboxReply(const Loop& loop) { return loop.kind == Loop::Kind::reply && loop.gmail && loop.gmail->teamInbox; }

bool prepares(const Loop& loop, const std::optional<Meeting>& meeting) {
    return meeting && loop.prepFor && loop.prepFor->meetingID == meeting->id;
}

} // namespace

// ---- The open list and its per-kind lists

std::vector<Loop> AppModel::activeLoops() const { return copies(activePointers()); }

LoopPointers AppModel::activePointers() const {
    (void)core().shownNow(); // a read of now
    const Timestamp now = core().exactNow;
    LoopPointers out;
    for (const Loop& loop : core().loops())
        if (isOpenAt(loop, now))
            out.push_back(&loop);
    return out;
}

std::vector<Loop> AppModel::repliesNeedingYou() const {
    LoopPointers list = kept(activePointers(), [](const Loop& l) { return l.kind == Loop::Kind::reply && !isTeamInboxReply(l); });
    sortByRank(list);
    return copies(list);
}

std::vector<Loop> AppModel::reviewsNeedingYou() const {
    LoopPointers list = kept(activePointers(), [](const Loop& l) { return l.kind == Loop::Kind::review; });
    sortByRank(list);
    return copies(list);
}

std::vector<Loop> AppModel::promisesNeedingYou() const {
    return copies(kept(activePointers(), [this](const Loop& l) { return l.kind == Loop::Kind::promise && !recapCard(l); }));
}

std::vector<Loop> AppModel::handoffsNeedingYou() const {
    const std::optional<Meeting> moment = meetingNow();
    return copies(kept(activePointers(),
                       [&](const Loop& l) { return l.kind == Loop::Kind::handoff && !prepares(l, moment); }));
}

std::vector<Loop> AppModel::recapsNeedingYou() const {
    return copies(kept(activePointers(), [](const Loop& l) { return l.kind == Loop::Kind::recap; }));
}

std::vector<Loop> AppModel::remindersNeedingYou() const {
    return copies(kept(activePointers(), [](const Loop& l) { return l.kind == Loop::Kind::reminder; }));
}

std::vector<Loop> AppModel::agentCardsNeedingYou() const {
    const std::optional<Meeting> moment = meetingNow();
    LoopPointers list = kept(activePointers(), [&](const Loop& l) { return l.isCodingAgentTurn() && !prepares(l, moment); });
    sortAgentCards(list);
    return copies(list);
}

// ---- The ordered list

LoopPointers AppModel::needsYouPointers(bool withMeetingMove) const {
    const LoopPointers open = activePointers();
    const std::optional<Meeting> moment = meetingNow();

    // 1-2. The agent cards and the per-kind lists, in one pass. An agent card
    // is listed once, among the agent cards, whatever its kind.
    LoopPointers agents, replies, reviews, promises, handoffs, recaps, reminders;
    for (const Loop* p : open) {
        const Loop& l = *p;
        if (l.isCodingAgentTurn()) {
            if (!prepares(l, moment))
                agents.push_back(p);
            continue;
        }
        switch (l.kind) {
        case Loop::Kind::reply:
            if (!isTeamInboxReply(l))
                replies.push_back(p);
            break;
        case Loop::Kind::review: reviews.push_back(p); break;
        case Loop::Kind::promise:
            if (!recapCard(l))
                promises.push_back(p);
            break;
        case Loop::Kind::handoff:
            if (!prepares(l, moment))
                handoffs.push_back(p);
            break;
        case Loop::Kind::recap: recaps.push_back(p); break;
        case Loop::Kind::reminder: reminders.push_back(p); break;
        default: break; // follow-ups, and approvals, questions and waits not from agents
        }
    }
    sortAgentCards(agents);
    sortByRank(replies);
    sortByRank(reviews);

    // 3. The rest by score, highest first.
    std::optional<QString> firstID;
    if (const std::optional<Loop> first = firstThingLoop())
        firstID = first->id;
    // A recap card weighs at least as much as the promises shown inside it.
    TextMap<double> recapWeights;
    for (const Loop* p : open) {
        if (p->kind != Loop::Kind::promise)
            continue;
        if (const std::optional<Loop> recap = recapCard(*p)) {
            const double w = listScoreWith(*p, firstID);
            auto [it, added] = recapWeights.emplace(recap->id, w);
            if (!added)
                it->second = std::max(it->second, w);
        }
    }
    const auto scoreOf = [&](const Loop& l) {
        double score = listScoreWith(l, firstID);
        if (l.kind == Loop::Kind::recap)
            if (const auto it = recapWeights.find(l.id); it != recapWeights.end())
                score = std::max(score, it->second);
        return score;
    };
    std::vector<std::pair<const Loop*, double>> scored;
    scored.reserve(replies.size() + reviews.size() + promises.size() + handoffs.size() + recaps.size() +
                   reminders.size());
    for (const LoopPointers* part : {&replies, &reviews, &promises, &handoffs, &recaps, &reminders})
        for (const Loop* p : *part)
            scored.emplace_back(p, scoreOf(*p));
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return numberAfter(a.second, b.second); });

    LoopPointers out = std::move(agents);
    out.reserve(out.size() + scored.size());
    if (out.size() + scored.size() <= kSplitAbove) {
        for (const auto& [p, score] : scored)
            out.push_back(p);
    } else {
        // 5. What leads the morning, recaps of meetings ended earlier today
        // and the first thing stand before the rest, each part in score order.
        const Calendar calendar = Calendar::current();
        const qint64 today = calendar.dayNumber(core().exactNow);
        LoopPointers back;
        for (const auto& [p, score] : scored) {
            const Loop& l = *p;
            const bool recapOfToday = l.kind == Loop::Kind::recap && l.status == Loop::Status::open && l.recap &&
                                      l.recap->meetingEnd <= core().exactNow && today != 0 &&
                                      calendar.dayNumber(l.recap->meetingEnd) == today;
            if (score == kFirstThingScore || recapOfToday || leadsTheMorningOn(l, today))
                out.push_back(p);
            else
                back.push_back(p);
        }
        out.insert(out.end(), back.begin(), back.end());
    }
    if (!withMeetingMove)
        return out;

    // 4. While there is free time before today's next meeting, the first card
    // owed to someone in it moves up to just after the agent cards and the
    // first thing.
    if (!nextMeetingStartWhenFree())
        return out;
    const std::optional<Meeting> next = nextMeetingToday();
    if (!next || next->attendees.size() > 6)
        return out;
    TextList attendees;
    for (const Meeting::Attendee& a : next->attendees)
        attendees.push_back(lowercased(a.email));
    const auto owed = std::find_if(out.begin(), out.end(), [&](const Loop* p) {
        if ((p->kind != Loop::Kind::reply && p->kind != Loop::Kind::promise) || !p->counterpartEmail)
            return false;
        const QString address = lowercased(*p->counterpartEmail);
        return std::any_of(attendees.begin(), attendees.end(), [&](const QString& a) { return textEquals(a, address); });
    });
    if (owed == out.end())
        return out;
    const auto target = std::find_if(out.begin(), out.end(), [&](const Loop* p) {
        return !p->isCodingAgentTurn() && scoreOf(*p) != kFirstThingScore;
    });
    if (target < owed)
        std::rotate(target, owed, owed + 1);
    return out;
}

std::vector<Loop> AppModel::needsYouInOrder() const { return copies(needsYouPointers(false)); }

std::vector<Loop> AppModel::computeNeedsYou() const { return copies(needsYouPointers(true)); }

std::vector<Loop> AppModel::allNeedingYou() {
    std::vector<Loop> out = needsYou();
    for (std::vector<Loop> more : {teamInboxCards(), followUpsNeedingYou()})
        out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return out;
}

// ---- The day

bool AppModel::dayHasWoundDown() const {
    if (const std::optional<bool> overridden = shutdownOverrideForToday())
        return *overridden;
    return core().exactNow >= shutdownToday();
}

bool AppModel::isDoneForToday() { return dayHasWoundDown() && needsYou().empty(); }

std::vector<ClosedItem> AppModel::closedToday() const {
    (void)core().shownNow(); // a read of now
    const bool demo = core().prefs().demoMode;
    const Calendar calendar = Calendar::current();
    const qint64 today = calendar.dayNumber(core().exactNow);
    std::vector<ClosedItem> out;
    for (const Loop& loop : core().loops()) {
        if (loop.isDemo != demo)
            continue;
        std::optional<ClosedItem> item = closedItem(loop, demo);
        if (item && item->closedAt <= core().exactNow && today != 0 &&
            calendar.dayNumber(item->closedAt) == today)
            out.push_back(std::move(*item));
    }
    std::stable_sort(out.begin(), out.end(), closedOrder);
    return out;
}

std::vector<LeftOut> AppModel::broughtInMail(const QString& account) const {
    const QString wanted = lowercased(account);
    std::vector<LeftOut> out;
    for (const auto& [key, mail] : sources().broughtIn())
        if (textEquals(lowercased(mail.account), wanted))
            out.push_back(mail);
    return out;
}

// ---- The shown list

std::vector<Loop> AppModel::listLoops() {
    std::vector<Loop> team;
    if (list().teamInboxOpen())
        team = teamInboxCards();
    std::vector<Loop> out;
    if (const std::optional<Meeting> moment = meetingNow())
        out = prepItems(moment->id);
    const auto append = [&out](const std::vector<Loop>& more) { out.insert(out.end(), more.begin(), more.end()); };
    if (usesGlassSea()) {
        for (const PromiseLens::Group& group : promiseGroups())
            append(group.loops);
        append(team);
        return out;
    }
    const bool done = isDoneForToday();
    append(needsYou());
    append(team);
    if (!done)
        append(followUpsNeedingYou());
    return out;
}

} // namespace brx
