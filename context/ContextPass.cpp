/*
 * Brings the context index up to date with what the app holds: calendar meetings, recorded
 * meetings, meeting notes and cards. A pass copies the model's state into one value, stops if that
 * equals the last completed pass, and otherwise tells the store who the user and the known people
 * are. It then writes in a fixed order, calendar items first, recorded meetings and notes next,
 * cards last, because each later group finds its related items by searching the store for the
 * earlier ones. The work is a coroutine that gives way at every wait, so after each one it checks
 * that the model still exists before going on. Only a pass whose items all reached the index is
 * kept for the next comparison.
 */
#include "context/ContextPass.h"

#include "context/ContextIndexSearch.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextStore.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::context {

namespace {

// How far before a meeting its related items are looked for, how far from
// its end an item without a start may end, and how long after its end an
// unmatched meeting is looked up again.
constexpr double kLinkLookBack = 21600;
// 15 minutes either way: for a meeting known to end at 15:00, an item ending from 14:45 to 15:15
// counts.
constexpr double kEndSlack = 900;
// Two days, counted from the meeting's end.
constexpr double kRetryLinksFor = 172800;

// Whether a log entry means its card is finished. A kind that gives true lets runContextPass index
// the entry's card as done when no live or held card has the same id, so a kind that leaves the
// card open must stay in the second group.
bool closesCard(Activity::Kind kind) {
    using K = Activity::Kind;
    switch (kind) {
    case K::replied:
    case K::nudged:
    case K::answered:
    case K::markedDone:
    case K::stoppedWaiting:
    case K::dismissed:
    case K::recapped:
    case K::closedOnItsOwn:
    case K::movedToLinear:
    case K::sent:
        return true;
    case K::allowed:
    case K::denied:
    case K::snoozed:
    case K::fixStarted:
    case K::fixStopped:
    case K::prepped:
        return false;
    }
    // Reached only by a value that no case names. Without a default label, a compiler can warn
    // when a new kind is not sorted into either group.
    return false;
}

// Copies everything at one moment, with no wait in between, so the value describes a single state
// of the model. The copy serves both as the input of the pass and as what the next pass is
// compared with.
ContextPass snapshot(const AppModel& model, const ContextIndexState& index,
                     std::vector<StampedMeetingRecord> records, const ContextStore* store) {
    ContextPass pass;
    for (const QString& address : allOwnAddresses(model))
        pass.addresses.insert(address);
    pass.slack = sourcesState(model).slackIdentity;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        pass.accounts.push_back(account.email);
    pass.loops = coreState(model).loops();
    pass.held = coreState(model).deferredIncoming();
    pass.interactions = listState(model).interactions();
    pass.meetings = coreState(model).meetings();
    pass.weekMeetings = dayState(model).weekMeetings();
    pass.meetingsByAccount = dayState(model).meetingsByAccount;
    pass.weekMeetingsByAccount = dayState(model).weekMeetingsByAccount;
    pass.slackEmails = sourcesState(model).slackEmails;
    pass.slackNames = sourcesState(model).slackNames;
    // What the meeting notes told stays out of the index while they are
    // disconnected, as the start's forgetting of disconnected sources keeps
    // it out: a pass after the disconnect, or at the next start, would
    // otherwise write it back.
    pass.meetingNotes = dayState(model).granolaConnected() || index.includeSamples;
    if (pass.meetingNotes) pass.findings = syncState(model).meetingFindings;
    pass.records = std::move(records);
    pass.activity = listState(model).activity();
    pass.samples = index.includeSamples;
    pass.store = store;
    pass.generation = index.generation;
    pass.indexed = index.indexed;
    pass.learned = index.learned;
    return pass;
}

// The gathered items are all in `indexed` with their current hash.
bool allRecorded(const ContextIndexState& index, const std::vector<ContextItem>& items) {
    // Items sharing a key are merged before hashing, so that one hash is compared per key, not one
    // for each partial item.
    for (const ContextItem& item : mergeItemsByKey(items)) {
        auto known = index.indexed.find(item.key);
        if (known == index.indexed.end() || known->second != hashOf(item)) return false;
    }
    return true;
}

} // namespace

// Compares titles by their search terms: equal, one containing the other, or at least half of the
// distinct terms in common. A title without terms matches nothing; without that check its empty
// text would be contained in every title.
bool titlesMatch(const QString& a, const QString& b) {
    const std::vector<QString> left = searchTerms(a);
    const std::vector<QString> right = searchTerms(b);
    if (left.empty() || right.empty()) return false;
    const QString l = QStringList(left.begin(), left.end()).join(QLatin1Char(' '));
    const QString r = QStringList(right.begin(), right.end()).join(QLatin1Char(' '));
    if (l == r || l.contains(r) || r.contains(l)) return true;
    const std::set<QString> ls(left.begin(), left.end());
    const std::set<QString> rs(right.begin(), right.end());
    std::size_t shared = 0;
    for (const QString& term : ls)
        shared += rs.count(term);
    // The size of the union. Terms {a, b, c} and {b, c, d} share 2 of 3 + 3 - 2 = 4, which gives
    // 0.5 and just matches; sharing 1 of 5 gives 0.2 and does not.
    const std::size_t together = ls.size() + rs.size() - shared;
    return double(shared) / double(together) >= 0.5;
}

// One item per meeting occurrence, from the day's and the week's lists. The lists kept by account
// are taken first, because the first copy of a meeting wins and theirs carries the right account;
// the plain lists only add what is left, under the first account.
std::vector<ContextItem> calendarContextItems(const AppModel& model) {
    const bool samples = agentsState(model).contextIndex->includeSamples;
    // A copy, since the week's meetings are appended to it and the model's own map must stay as it
    // is.
    TextMap<std::vector<Meeting>> byAccount = dayState(model).meetingsByAccount;
    for (const auto& [account, list] : dayState(model).weekMeetingsByAccount) {
        std::vector<Meeting>& into = byAccount[account];
        into.insert(into.end(), list.begin(), list.end());
    }
    std::set<QString> seen;
    std::vector<ContextItem> items;
    const auto take = [&](const Meeting& meeting, const QString& account) {
        if (!samples && meeting.id.startsWith(QStringLiteral("demo-"))) return;
        // The start is part of the key because occurrences of a repeating meeting can share a uid.
        // Seventeen significant digits keep different starts from being rounded to the same text.
        // The account is left out, so a meeting held by two accounts gives one item.
        const QString key = meeting.uid.value_or(meeting.id) + QLatin1Char('@') +
                            QString::number(meeting.start.unixSeconds(), 'g', 17);
        if (!seen.insert(key).second) return;
        items.push_back(calendarItem(meeting, account));
    };
    for (const auto& [account, list] : byAccount)
        for (const Meeting& meeting : list)
            take(meeting, account);
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    const QString first = !accounts.empty() && accounts.front().email ? *accounts.front().email
                                                                      : QString::fromLatin1(kSampleAccount);
    for (const Meeting& meeting : coreState(model).meetings())
        take(meeting, first);
    for (const Meeting& meeting : dayState(model).weekMeetings())
        take(meeting, first);
    return items;
}

// Finds the keys of stored items that belong to the meeting with this title and time. The
// arguments are taken by value because the coroutine outlives the caller's expression while it
// waits. Gives an empty list when nothing fits or the model went away.
QCoro::Task<TextList> meetingLinks(AppModel& model, QString key, QString title,
                                   std::optional<Timestamp> start, Timestamp end,
                                   std::set<ContextItem::Source> sources,
                                   std::shared_ptr<ContextStore> store) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    // An answer found before is final for this key, even an empty one, and costs no search.
    if (auto known = index->meetingLinks.find(key); known != index->meetingLinks.end())
        co_return known->second;
    ContextSearch query;
    query.sources = sources;
    // A meeting from 14:00 to 15:00 is searched from 08:00 to 15:00; with no known start the
    // window opens six hours before the end, at 09:00.
    query.after = start.value_or(end) - kLinkLookBack;
    query.before = end;
    query.limit = 50;
    QCoro::Task<std::vector<ContextHit>> searching = store->search(std::move(query));
    std::vector<ContextHit> hits = co_await std::move(searching);
    if (!self) co_return {};
    // The item itself may be stored from an earlier pass and would match its own title and time.
    std::erase_if(hits, [&](const ContextHit& hit) { return hit.key == key; });
    // With a start the two spans must overlap, and merely touching is not enough: an item ending
    // at 14:00 does not fit a meeting starting then. An item without an end counts as ending when
    // it begins.
    const auto fits = [&](const ContextHit& hit) {
        const Timestamp hitEnd = hit.end.value_or(hit.at);
        if (start) return *start < hitEnd && hit.at < end;
        return std::abs(end - hitEnd) <= kEndSlack;
    };
    TextList chosen;
    for (const ContextHit& hit : hits)
        if (fits(hit) && titlesMatch(hit.title, title)) chosen.push_back(hit.key);
    // With no matching title, a calendar event is taken on time alone, but only if it is the
    // single one that fits; between two there is nothing to choose by.
    if (chosen.empty()) {
        std::vector<const ContextHit*> calendar;
        for (const ContextHit& hit : hits)
            if (hit.source == ContextItem::Source::calendar && fits(hit)) calendar.push_back(&hit);
        if (calendar.size() == 1) chosen.push_back(calendar.front()->key);
    }
    if (!chosen.empty()) {
        index->meetingLinks[key] = chosen;
        co_return chosen;
    }
    // An empty answer is remembered only once the meeting is more than two days past. Until then
    // each pass searches again, as the matching item may still be written.
    if (coreState(model).exactNow - end > kRetryLinksFor) index->meetingLinks[key] = {};
    co_return {};
}

// Runs one pass. The store is held by value, which keeps it alive across the waits and for the raw
// pointer in the snapshot.
QCoro::Task<> runContextPass(AppModel& model, std::vector<StampedMeetingRecord> records,
                             std::shared_ptr<ContextStore> store) {
    ModelPointer self(&model);
    const std::shared_ptr<ContextIndexState> index = agentsState(model).contextIndex;
    if (!index->running || !shouldIndexContext(model) || !store) co_return;
    // The loops below hold references and pointers into this snapshot across waits. They stay
    // valid because the pass is owned here and its lists are not changed, while the model's own
    // lists may change meanwhile.
    auto pass = std::make_shared<ContextPass>(snapshot(model, *index, std::move(records), store.get()));
    if (index->lastPass && *index->lastPass == *pass) co_return;
    // Dropped before any work, so a pass that stops halfway leaves nothing to compare with and the
    // next one runs in full.
    index->lastPass.reset();
    ++index->passesMade;

    TextList ownSlack;
    std::optional<QString> team;
    if (pass->slack) {
        ownSlack.push_back(QStringLiteral("slack:") + pass->slack->teamId + QLatin1Char(':') +
                           pass->slack->userId);
        team = pass->slack->teamId;
    } else if (pass->samples) {
        team = QStringLiteral("TSAMPLE");
    }
    const std::vector<Person> people =
        appWiring().knownPeople ? appWiring().knownPeople(model) : std::vector<Person>{};
    std::vector<ContextItem> calendar = calendarContextItems(model);
    // Gathers every item of the pass for the check at the end; the separate lists are moved away
    // as they are written.
    std::vector<ContextItem> all = calendar;

    // The closed copies of cards from the log, with the log's sentence.
    std::vector<const Activity*> log;
    for (const Activity& entry : pass->activity)
        log.push_back(&entry);
    // Oldest first, so that for a card closed more than once the newest entry overwrites the
    // earlier copy and sentence. Entries of equal time keep their log order.
    std::stable_sort(log.begin(), log.end(),
                     [](const Activity* a, const Activity* b) { return a->at < b->at; });
    TextMap<Loop> cards;
    TextMap<QString> lines;
    for (const Activity* entry : log) {
        if (!entry->card || !closesCard(entry->kind)) continue;
        Loop card = *entry->card;
        // The logged copy may still carry the status from before the card was closed, so it is set
        // here, and a missing closing time is taken from the entry.
        card.status = Loop::Status::done;
        if (!card.closedAt) card.closedAt = entry->at;
        const QString id = card.id;
        cards.insert_or_assign(id, std::move(card));
        lines.insert_or_assign(id, entry->sentence());
    }
    // The live cards replace the log's copies, and the held ones replace both, so a card that was
    // reopened is indexed as it stands now.
    for (const Loop& card : pass->loops)
        cards.insert_or_assign(card.id, card);
    for (const auto& [id, card] : pass->held)
        cards.insert_or_assign(card.id, card);

    CardAccounts accounts;
    if (!pass->accounts.empty() && pass->accounts.front())
        accounts.firstAccount = pass->accounts.front();
    else if (pass->samples)
        accounts.firstAccount = QString::fromLatin1(kSampleAccount);
    accounts.slackTeam = team;
    accounts.meetingNotes = pass->meetingNotes;
    // With samples on, the set stays absent, which is different from an empty set of accounts.
    // Addresses are lower-cased to compare without regard to case.
    if (!pass->samples) {
        accounts.accounts.emplace();
        for (const std::optional<QString>& address : pass->accounts)
            if (address) accounts.accounts->insert(address->toLower());
    }

    // Done before any participant is resolved: resolveParticipant gives no entity to someone
    // holding one of the user's own keys, so those have to be known first.
    QCoro::Task<> owning =
        store->ownIdentities(std::vector<QString>(pass->addresses.begin(), pass->addresses.end()),
                             std::vector<QString>(ownSlack.begin(), ownSlack.end()));
    co_await std::move(owning);
    if (!self) co_return;

    std::vector<ContextParticipant> learn;
    // Each person is handed over once, remembered by the strongest thing known: domain, then
    // address, then name. A company with the domain acme.com is remembered as "org:acme.com".
    for (const Person& person : people) {
        const QString key = person.domain  ? QStringLiteral("org:") + *person.domain
                            : person.email ? person.email->toLower()
                                           : QStringLiteral("name:") + person.name.toLower();
        if (index->learned.insert(key).second) learn.push_back({person.name, person.email, {}, false});
    }
    if (team)
        for (const auto& [member, address] : pass->slackEmails) {
            if (!index->learned.insert(QStringLiteral("slack:") + member).second) continue;
            auto name = pass->slackNames.find(member);
            // The address and the Slack key go in as one participant, so both come to name the
            // same person. Marked unverified, it cannot take over a person known by name alone.
            learn.push_back({name == pass->slackNames.end() ? std::nullopt : std::optional(name->second),
                             address,
                             {QStringLiteral("slack:") + *team + QLatin1Char(':') + member},
                             false});
        }
    if (!learn.empty()) {
        QCoro::Task<std::vector<std::optional<std::int64_t>>> resolving =
            store->participantEntities(std::move(learn));
        (void)co_await std::move(resolving);
        if (!self) co_return;
    }
    // Has to finish before the lookups below, which search the store for these calendar items.
    co_await writeChangedItems(model, std::move(calendar), store);
    if (!self) co_return;

    using Source = ContextItem::Source;
    const std::set<Source> calendarOnly{Source::calendar};
    const std::set<Source> calendarAndMeetings{Source::calendar, Source::meeting};
    std::vector<ContextItem> recorded;
    for (const StampedMeetingRecord& stamped : pass->records) {
        const MeetingRecord& record = stamped.record;
        QString linkKey = QStringLiteral("meeting:") + record.id;
        QCoro::Task<TextList> linking = meetingLinks(model, std::move(linkKey), record.title, record.start,
                                                     record.end, calendarOnly, store);
        TextList related = co_await std::move(linking);
        if (!self) co_return;
        recorded.push_back(meetingRecordItem(record, related));
    }
    for (const auto& [key, findings] : pass->findings) {
        QString linkKey = QStringLiteral("granola:") + key;
        QCoro::Task<TextList> linking =
            meetingLinks(model, std::move(linkKey), findings.title, findings.start, findings.end,
                         calendarAndMeetings, store);
        TextList related = co_await std::move(linking);
        if (!self) co_return;
        recorded.push_back(meetingNotesItem(key, findings, related));
    }
    all.insert(all.end(), recorded.begin(), recorded.end());
    // Written before the cards, whose lookups also search for meeting items.
    co_await writeChangedItems(model, std::move(recorded), store);
    if (!self) co_return;

    std::vector<ContextItem> cardList;
    std::size_t built = 0;
    for (const auto& [id, card] : cards) {
        // Gives the event loop a turn after every half batch of cards. Skipped cards count too, as
        // the counter moves before the checks below.
        if (++built % (kItemsPerTurn / 2) == 0) {
            co_await nextTurn();
            if (!self) co_return;
        }
        if (card.source == Loop::Source::claudeCode || card.source == Loop::Source::codex ||
            card.source == Loop::Source::cursor)
            continue;
        if (card.id.startsWith(QStringLiteral("health:"))) continue;
        if (card.isDemo && !pass->samples) continue;
        // A recap goes before a promise when a card has both. Only the meeting's title and end are
        // passed on, so the lookup goes by the 15-minute rule.
        std::optional<std::pair<QString, Timestamp>> meeting;
        if (card.recap)
            meeting.emplace(card.recap->meeting, card.recap->meetingEnd);
        else if (card.promise && card.promise->meeting)
            meeting.emplace(*card.promise->meeting, card.promise->meetingEnd);
        TextList related;
        if (meeting) {
            QString linkKey = QStringLiteral("card:") + card.id;
            QCoro::Task<TextList> linking =
                meetingLinks(model, std::move(linkKey), meeting->first, std::nullopt, meeting->second,
                             calendarAndMeetings, store);
            related = co_await std::move(linking);
            if (!self) co_return;
        }
        std::optional<QString> line;
        // A card open again may still have a closing sentence in the log; it must not be shown
        // with it.
        if (card.status == Loop::Status::done)
            if (auto found = lines.find(card.id); found != lines.end()) line = found->second;
        for (ContextItem& item : cardItems(card, line, related, accounts))
            cardList.push_back(std::move(item));
    }
    all.insert(all.end(), cardList.begin(), cardList.end());
    co_await writeChangedItems(model, std::move(cardList), store);
    if (!self) co_return;

    // Indexing may have been switched off, or the generation changed, during the waits; the result
    // then says nothing about the present index.
    if (!index->running || !shouldIndexContext(model) || index->generation != pass->generation) co_return;
    // If some item is not recorded with its current hash, no pass is kept, so the next one tries
    // again even with unchanged input.
    if (!allRecorded(*index, all)) co_return;
    // The pass itself changed these two. With the values from its start, the next snapshot would
    // differ although nothing new had happened, and would never be skipped.
    pass->indexed = index->indexed;
    pass->learned = index->learned;
    index->lastPass = std::move(pass);
}

} // namespace brx::context
