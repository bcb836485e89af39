#include "model/records/ClosedItem.h"
#include "model/records/FirstThing.h"
#include "model/records/Interaction.h"
#include "model/records/ListPointers.h"
#include "model/records/MorningLead.h"
#include "model/records/Today.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/PrepItems.h"
#include "model/records/TeamInbox.h"

#include "model/records/CalendarDayNumber.h"
#include "foundation/Text.h"
#include "model/SortOrders.h"
#include "model/OwnAddresses.h"
#include "model/records/Meeting.h"
#include "model/records/LocalTime.h"
#include "model/NeedsYouScores.h"
#include "foundation/Observation.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <algorithm>
#include <cmath>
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
    std::stable_sort(list.begin(), list.end(),
                     [](const Loop* a, const Loop* b) { return Loop::waitingLastOrder(*a, *b); });
}

bool isTeamInboxReply(const Loop& loop) { return loop.kind == Loop::Kind::reply && loop.gmail && loop.gmail->teamInbox; }

bool prepares(const Loop& loop, const std::optional<Meeting>& meeting) {
    return meeting && loop.prepFor && loop.prepFor->meetingID == meeting->id;
}

// Past this many kept weighings (each armed on what it read) the weights
// start over, so that the watches do not pile up in a long session.
constexpr std::size_t kMostWeighings = 256;

// The weights of `cards` (pointers into `loops`) as if none were the day's
// first thing: the kept weight of each card whose values are those it was
// computed from, the others weighed now and kept.
std::vector<double> needsYouWeights(const AppModel& model, const LoopPointers& cards, const Calendar& calendar) {
    NeedsYouScores& kept = NeedsYouScores::of(model);
    const std::vector<Loop>& loops = model.core().loops();
    // The due weights count days from today's date in the user's time zone.
    const QDate today = localDate(model.core().exactNow, calendar.timeZone);
    const QString zone = QString::fromUtf8(calendar.timeZone.id());
    if (!kept.standing.hasValue() || today != kept.today || zone != kept.zone ||
        kept.watches.size() >= kMostWeighings) {
        kept.byPlace.clear();
        kept.watches.clear();
        kept.today = today;
        kept.zone = zone;
        kept.standing.valueOrCompute([] { return true; });
    }
    // Whoever keeps this count depends on what the kept weights were read from.
    (void)kept.standing.generation();

    const Loop* const first = loops.data();
    const auto placeOf = [first](const Loop* p) { return std::size_t(p - first); };
    // The weights stay by place while the cards keep theirs; after cards came
    // or went they move to their cards' new places.
    bool inPlace = kept.byPlace.size() == loops.size();
    for (std::size_t i = 0; inPlace && i < cards.size(); ++i) {
        const std::optional<NeedsYouScores::Weight>& w = kept.byPlace[placeOf(cards[i])];
        inPlace = !w || w->inputs.id == cards[i]->id;
    }
    if (!inPlace) {
        QHash<QString, std::size_t> was;
        was.reserve(qsizetype(kept.byPlace.size()));
        for (std::size_t at = 0; at < kept.byPlace.size(); ++at)
            if (kept.byPlace[at])
                was.insert(kept.byPlace[at]->inputs.id, at);
        std::vector<std::optional<NeedsYouScores::Weight>> moved(loops.size());
        for (const Loop* p : cards)
            if (const auto at = was.constFind(p->id); at != was.cend() && kept.byPlace[*at])
                moved[placeOf(p)] = std::exchange(kept.byPlace[*at], std::nullopt);
        kept.byPlace = std::move(moved);
    }

    std::vector<double> out(cards.size());
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const std::optional<NeedsYouScores::Weight>& w = kept.byPlace[placeOf(cards[i])];
        if (w && list::sameScoreInputs(w->inputs, *cards[i]))
            out[i] = w->score;
        else
            fresh.push_back(i);
    }
    kept.weighedLastCount = fresh.size();
    if (fresh.empty())
        return out;
    QPointer<KeptBase> standing(&kept.standing);
    kept.watches.push_back(withTracking(
        [&] {
            for (std::size_t i : fresh) {
                const Loop& card = *cards[i];
                out[i] = list::leadScoreWith(model, card, std::nullopt);
                kept.byPlace[placeOf(&card)] = NeedsYouScores::Weight{list::scoreInputsOf(card), out[i]};
            }
        },
        [standing] {
            if (standing)
                standing->invalidate();
        }));
    return out;
}

} // namespace

NeedsYouScores& NeedsYouScores::of(const AppModel& model) {
    // The weights are a cache of a read: the core state holds them (and lets
    // them go with itself) whoever reads.
    static const QString name = QStringLiteral("brenvix.needsYouScores");
    auto& core = const_cast<CoreState&>(model.core());
    if (QObject* kept = core.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return *static_cast<NeedsYouScores*>(kept);
    auto* kept = new NeedsYouScores(&core);
    kept->setObjectName(name);
    return *kept;
}

void NeedsYouScores::forget() {
    byPlace.clear();
    watches.clear();
    standing.invalidate();
}

std::vector<Loop> list::copiesOf(const LoopPointers& pointers) {
    std::vector<Loop> out;
    out.reserve(pointers.size());
    for (const Loop* l : pointers)
        out.push_back(*l);
    return out;
}

LoopPointers list::pointersTo(const std::vector<Loop>& loops) {
    LoopPointers out;
    out.reserve(loops.size());
    for (const Loop& l : loops)
        out.push_back(&l);
    return out;
}

// ---- The open list and its per-kind lists

std::vector<Loop> AppModel::activeLoops() const { return list::copiesOf(list::activePointers(*this)); }

LoopPointers list::activePointers(const AppModel& model) {
    (void)model.core().shownNow(); // a read of now
    const Timestamp now = model.core().exactNow;
    LoopPointers out;
    for (const Loop& loop : model.core().loops())
        if (isOpenAt(loop, now))
            out.push_back(&loop);
    return out;
}

std::vector<Person> list::knownPeopleSources(const AppModel& model) {
    static const QString org = QStringLiteral("org:");
    static const QString byName = QStringLiteral("name:");
    std::vector<Person> out;
    // Every card, whatever its status (coding agents and recaps have no
    // person).
    for (const Loop& loop : model.core().loops())
        if (std::optional<Person> person = loop.person())
            out.push_back(std::move(*person));
    for (const Interaction& i : model.list().interactions()) {
        if (i.person.isEmpty())
            continue;
        if (i.person.startsWith(byName))
            out.push_back(Person{i.name, std::nullopt, std::nullopt});
        else if (i.person.startsWith(org))
            out.push_back(Person{i.name, std::nullopt, i.person.mid(org.size())});
        else
            out.push_back(Person{i.name, i.person, std::nullopt});
    }
    const TextList own = allOwnAddresses(model);
    for (const Meeting& meeting : model.core().meetings()) {
        for (const Meeting::Attendee& attendee : meeting.attendees) {
            const QString address = lowercased(attendee.email);
            if (std::find(own.begin(), own.end(), address) != own.end())
                continue;
            out.push_back(Person{attendee.name, address.isEmpty() ? std::nullopt : std::optional(address),
                                 std::nullopt});
        }
    }
    return out;
}

std::vector<Loop> list::repliesNeedingYou(const AppModel& model) {
    LoopPointers list = kept(list::activePointers(model), [](const Loop& l) {
        return l.kind == Loop::Kind::reply && !isTeamInboxReply(l);
    });
    sortByRank(list);
    return list::copiesOf(list);
}

std::vector<Loop> list::reviewsNeedingYou(const AppModel& model) {
    LoopPointers list =
        kept(list::activePointers(model), [](const Loop& l) { return l.kind == Loop::Kind::review; });
    sortByRank(list);
    return list::copiesOf(list);
}

std::vector<Loop> list::promisesNeedingYou(const AppModel& model) {
    const list::RecapCards recaps(model);
    return list::copiesOf(kept(list::activePointers(model), [&recaps](const Loop& l) {
        return l.kind == Loop::Kind::promise && !recaps.of(l);
    }));
}

std::vector<Loop> list::handoffsNeedingYou(const AppModel& model) {
    const std::optional<Meeting> moment = list::meetingNow(model);
    return list::copiesOf(kept(list::activePointers(model),
                       [&](const Loop& l) { return l.kind == Loop::Kind::handoff && !prepares(l, moment); }));
}

std::vector<Loop> list::recapsNeedingYou(const AppModel& model) {
    return list::copiesOf(
        kept(list::activePointers(model), [](const Loop& l) { return l.kind == Loop::Kind::recap; }));
}

std::vector<Loop> list::remindersNeedingYou(const AppModel& model) {
    return list::copiesOf(
        kept(list::activePointers(model), [](const Loop& l) { return l.kind == Loop::Kind::reminder; }));
}

std::vector<Loop> list::agentCardsNeedingYou(const AppModel& model) {
    const std::optional<Meeting> moment = list::meetingNow(model);
    LoopPointers list = kept(list::activePointers(model),
                             [&](const Loop& l) { return l.isCodingAgentTurn() && !prepares(l, moment); });
    sortAgentCards(list);
    return list::copiesOf(list);
}

// ---- The ordered list

LoopPointers AppModel::orderedNeedsYou(bool withMeetingMove) const {
    const LoopPointers open = list::activePointers(*this);
    const std::optional<Meeting> moment = list::meetingNow(*this);
    const list::RecapCards recapCards(*this);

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
            if (!recapCards.of(l))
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

    // 3. The rest by score, highest first.
    std::optional<QString> firstID;
    if (const std::optional<Loop> first = day::firstThingLoop(*this))
        firstID = first->id;
    // A recap card weighs at least as much as the promises shown inside it.
    TextMap<double> recapWeights;
    for (const Loop* p : open) {
        if (p->kind != Loop::Kind::promise)
            continue;
        if (const Loop* recap = recapCards.of(*p)) {
            const double w = list::leadScoreWith(*this, *p, firstID);
            auto [it, added] = recapWeights.emplace(recap->id, w);
            if (!added)
                it->second = std::max(it->second, w);
        }
    }
    const auto withRecapWeight = [&](const Loop& l, double score) {
        if (l.kind == Loop::Kind::recap)
            if (const auto it = recapWeights.find(l.id); it != recapWeights.end())
                score = std::max(score, it->second);
        return score;
    };
    const auto scoreOf = [&](const Loop& l) { return withRecapWeight(l, list::leadScoreWith(*this, l, firstID)); };
    // One sort: by score, and cards of the same score by their part (in the
    // order below), the replies and the reviews among them by rank.
    struct Entry {
        std::pair<const Loop*, double> scored;
        int part = 0;
    };
    LoopPointers weighed;
    std::vector<int> parts;
    weighed.reserve(replies.size() + reviews.size() + promises.size() + handoffs.size() + recaps.size() +
                    reminders.size());
    int partNumber = 0;
    for (const LoopPointers* part : {&replies, &reviews, &promises, &handoffs, &recaps, &reminders}) {
        weighed.insert(weighed.end(), part->begin(), part->end());
        parts.insert(parts.end(), part->size(), partNumber);
        ++partNumber;
    }
    const Calendar calendar = Calendar::current();
    const std::vector<double> weights = needsYouWeights(*this, weighed, calendar);
    std::vector<Entry> entries;
    entries.reserve(weighed.size());
    for (std::size_t i = 0; i < weighed.size(); ++i) {
        const Loop& l = *weighed[i];
        const double score = firstID && l.id == *firstID ? kFirstThingScore : weights[i];
        entries.push_back({{&l, withRecapWeight(l, score)}, parts[i]});
    }
    constexpr int kRankedParts = 2; // the replies and the reviews
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (scoredLoopOrder(a.scored, b.scored))
            return true;
        if (scoredLoopOrder(b.scored, a.scored))
            return false;
        if (a.part != b.part)
            return a.part < b.part;
        return a.part < kRankedParts && rankOrder(*a.scored.first, *b.scored.first);
    });
    std::vector<std::pair<const Loop*, double>> scored;
    scored.reserve(entries.size());
    for (const Entry& entry : entries)
        scored.push_back(entry.scored);

    LoopPointers out = std::move(agents);
    out.reserve(out.size() + scored.size());
    if (out.size() + scored.size() <= kSplitAbove) {
        for (const auto& [p, score] : scored)
            out.push_back(p);
    } else {
        // 5. What leads the morning, recaps of meetings ended earlier today
        // and the first thing stand before the rest, each part in score order.
        const qint64 today = calendar.dayNumber(core().exactNow);
        LoopPointers back;
        for (const auto& [p, score] : scored) {
            const Loop& l = *p;
            if (score == kFirstThingScore || day::isRecapOfToday(l, core().exactNow, today, calendar) ||
                day::leadsTheMorningOn(*this, l, today, calendar))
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
    if (!day::nextMeetingStartWhenFree(*this))
        return out;
    const std::optional<Meeting> next = day::nextMeetingToday(*this);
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

std::vector<Loop> AppModel::needsYouInOrder() const { return list::copiesOf(orderedNeedsYou(false)); }

LoopPointers AppModel::computeNeedsYou() const { return orderedNeedsYou(true); }

std::vector<Loop> list::allNeedingYou(AppModel& model) {
    std::vector<Loop> out = list::copiesOf(model.needsYouPointers());
    for (std::vector<Loop> more : {triage::teamInboxCards(model), list::followUpsNeedingYou(model)})
        out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    return out;
}

// ---- The day

bool list::dayHasWoundDown(const AppModel& model) {
    if (const std::optional<bool> overridden = list::shutdownOverrideForToday(model))
        return *overridden;
    return model.core().exactNow >= list::shutdownToday(model);
}

bool list::isDoneForToday(AppModel& model) {
    return list::dayHasWoundDown(model) && model.needsYouPointers().empty();
}

namespace {

std::vector<ClosedItem> gatherClosedToday(const AppModel& model, const Calendar& calendar, Timestamp now) {
    (void)model.core().shownNow(); // a read of now
    const bool demo = model.core().prefs().demoMode;
    std::vector<ClosedItem> out;
    if (calendar.dayNumber(now) == 0)
        return out;
    // Today from its first millisecond to the first of tomorrow, in the
    // milliseconds the day numbers count in: a moment lies in it exactly
    // when its day number is today's, without a time-zone conversion for
    // each card.
    const QDate date = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(now.unixSeconds() * 1000.0)),
                                                      calendar.timeZone).date();
    const double dayStart = double(date.startOfDay(calendar.timeZone).toMSecsSinceEpoch());
    const double dayEnd = double(date.addDays(1).startOfDay(calendar.timeZone).toMSecsSinceEpoch());
    const auto inToday = [&](Timestamp at) {
        const double ms = at.unixSeconds() * 1000.0;
        return ms >= dayStart && ms < dayEnd;
    };
    for (const Loop& loop : model.core().loops()) {
        // The day of the closing first: the wording is the costly part, and
        // most closed cards of a long list closed on other days.
        if (loop.isDemo != demo || loop.status != Loop::Status::done || !loop.closedAt || *loop.closedAt > now ||
            !inToday(*loop.closedAt))
            continue;
        if (std::optional<ClosedItem> item = day::closedItem(loop, demo))
            out.push_back(std::move(*item));
    }
    std::stable_sort(out.begin(), out.end(), closedOrder);
    return out;
}

} // namespace

std::vector<ClosedItem> list::closedToday(const AppModel& model) {
    // Wording each closed card is the costly part, and the start's views ask
    // for the day's closed cards many times over: they are kept, for the
    // zone and the moment they were gathered for.
    const Calendar calendar = Calendar::current();
    const Timestamp now = model.core().exactNow;
    const QByteArray zone = calendar.timeZone.id();
    const auto gather = [&] { return KeptClosedToday{zone, now, gatherClosedToday(model, calendar, now)}; };
    // The kept list is what the model's fields give; reading it changes none
    // of them.
    Kept<KeptClosedToday>& kept = const_cast<CoreState&>(model.core()).keptClosedToday;
    const auto fits = [&](const KeptClosedToday& held) { return held.zone == zone && held.now == now; };
    return kept.valueOrComputeFitting(fits, gather).items;
}

std::vector<LeftOut> list::broughtInMail(const AppModel& model, const QString& account) {
    const QString wanted = lowercased(account);
    std::vector<LeftOut> out;
    for (const auto& [key, mail] : model.sources().broughtIn())
        if (textEquals(lowercased(mail.account), wanted))
            out.push_back(mail);
    return out;
}

// ---- The shown list

std::vector<const Loop*> AppModel::shownLoops() {
    const std::vector<std::size_t>& places = keptListPlaces_.valueOrCompute([this] {
        // Each item is a copy of a stored loop, found by its id (of loops
        // that share an id, the one it equals).
        const std::vector<Loop>& loops = core().loops();
        QHash<QString, std::size_t> first;
        first.reserve(qsizetype(loops.size()));
        for (std::size_t i = loops.size(); i-- > 0;)
            first.insert(loops[i].id, i);
        std::vector<std::size_t> out;
        for (const Loop& item : computeListLoops()) {
            const auto at = first.constFind(item.id);
            if (at == first.cend())
                continue;
            std::size_t place = *at;
            if (!(loops[place] == item)) {
                const auto same = std::find(loops.begin(), loops.end(), item);
                if (same == loops.end())
                    continue;
                place = std::size_t(same - loops.begin());
            }
            out.push_back(place);
        }
        return out;
    });
    const std::vector<Loop>& loops = core().loops();
    std::vector<const Loop*> out;
    out.reserve(places.size());
    for (std::size_t at : places)
        out.push_back(&loops[at]);
    return out;
}

std::vector<Loop> AppModel::listLoops() { return list::copiesOf(shownLoops()); }

std::vector<Loop> AppModel::computeListLoops() {
    // The meeting of the moment and the end of the day are read at exactNow.
    (void)core().shownNow();
    std::vector<Loop> team;
    if (list().teamInboxOpen())
        team = triage::teamInboxCards(*this);
    std::vector<Loop> out;
    if (const std::optional<Meeting> moment = list::meetingNow(*this))
        out = sending::prepItems(*this, moment->id);
    const auto append = [&out](const std::vector<Loop>& more) { out.insert(out.end(), more.begin(), more.end()); };
    if (list::usesGlassSea(*this)) {
        for (const list::PromiseGroupPointers& group : list::promiseGroupPointers(*this))
            for (const Loop* loop : group.loops)
                out.push_back(*loop);
        append(team);
        return out;
    }
    const bool done = list::isDoneForToday(*this);
    for (const Loop* loop : needsYouPointers())
        out.push_back(*loop);
    append(team);
    if (!done)
        append(list::followUpsNeedingYou(*this));
    return out;
}

} // namespace brx
