/*
 * Turns the model's lists of handled ids into "read" facts for the push, and merges pulled ones
 * back in. Each set has one recorded mark, an id that was its newest when the mark was made, and
 * its place in the list separates what was sent from what was not. Building facts leaves the model
 * alone: the push stores the new marks only once no fact was rejected. Taking in pulled facts
 * moves the marks itself. Pulled drafts follow a separate path, into a card or its parked copy.
 */
#include "service/GraphReadMarks.h"

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/MailJudged.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphPulled.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace brx {

namespace {

// The most ids sent for a set whose mark is no longer among its ids.
constexpr std::size_t kMostUnmarkedIDs = 1000;
// Longer ids are never sent.
constexpr qsizetype kLongestReadID = 250;

// Serves both overloads of readSetIDs: `auto&` takes its constness from Model, so a const model
// gives a const list.
template <class Model> auto& listOf(Model& model, ReadSet set) {
    switch (set) {
    case ReadSet::mail:
        return sourcesState(model).processedIDs;
    case ReadSet::brenvixSent:
        return syncState(model).sentByBrenvix;
    case ReadSet::promiseMail:
        return syncState(model).promiseMailChecked;
    case ReadSet::answerMail:
        return syncState(model).answerMailChecked;
    case ReadSet::recaps:
        return syncState(model).recapsRead;
    case ReadSet::settled:
        return syncState(model).settledAsked;
    case ReadSet::lookedBack:
        return syncState(model).mailLookedBack;
    // Goes on to the return after the switch, which keeps a return on every path; a value outside
    // the enumerators would get this list too.
    case ReadSet::slackThread:
        break;
    }
    return syncState(model).slackThreadsJoined;
}

// The newest `limit` ids of the list, oldest first.
std::span<const QString> newestIDs(const RecentIDs& ids) {
    const TextList& order = ids.order();
    // A negative limit counts as 0; cast directly, it would wrap to a huge size and keep
    // everything. With 5 ids and a limit of 3, `from` is 2 and the last three remain.
    const std::size_t keep = std::size_t(std::max<qint64>(ids.limit(), 0));
    const std::size_t from = order.size() > keep ? order.size() - keep : 0;
    // The span views the list's own storage, so finish with it before the set changes.
    return std::span<const QString>(order).subspan(from);
}

std::optional<QString> markOf(const GraphSyncState& graph, ReadSet set) {
    // No marks recorded at all and no mark for this set both give none, and callers treat them
    // alike.
    if (!graph.readMarks)
        return std::nullopt;
    const auto it = graph.readMarks->find(readSetName(set));
    if (it == graph.readMarks->end())
        return std::nullopt;
    return it->second;
}

JSONValue mailReadBody(const AppModel& model, const QString& id) {
    const TextMap<MailJudged>& judged = sourcesState(model).mailJudged;
    if (const auto it = judged.find(id); it != judged.end())
        if (std::optional<JSONValue> value = service::jsonValueOf(it->second))
            return std::move(*value);
    // A message without a judgment, or with one that has no JSON form, still gets an object, so
    // its id is sent as read all the same.
    return JSONValue::object({});
}

// The message a draft answers and a card's are the same (both absent too).
bool answersSame(const Loop& card, const DraftFact& draft) { return draftAnswers(card) == draft.answers; }

} // namespace

RecentIDs& service::readSetIDs(AppModel& model, ReadSet set) { return listOf(model, set); }
const RecentIDs& service::readSetIDs(const AppModel& model, ReadSet set) { return listOf(model, set); }

void service::insertReadMark(AppModel& model, const QString& id, ReadSet set) { readSetIDs(model, set).insert(id); }

std::optional<QString> service::newestReadID(const RecentIDs& ids) {
    const std::span<const QString> newest = newestIDs(ids);
    if (newest.empty())
        return std::nullopt;
    return newest.back();
}

bool service::readSetInStep(const AppModel& model, ReadSet set) {
    return newestReadID(readSetIDs(model, set)) == markOf(syncState(model).graph, set);
}

service::ReadMarkFacts service::readMarkFacts(const AppModel& model, Timestamp now) {
    ReadMarkFacts out;
    const GraphSyncState& graph = syncState(model).graph;
    // Starting from the recorded marks lets a set that is skipped as empty keep the mark it had.
    out.marks = graph.readMarks.value_or(GraphTextMap{});
    const QString device = graphDevice(model);
    for (ReadSet set : kReadSets) {
        const std::span<const QString> ids = newestIDs(readSetIDs(model, set));
        if (ids.empty())
            continue;
        std::size_t first = 0;
        if (const std::optional<QString> mark = markOf(graph, set)) {
            // Searched from the newest end. For ids a, b, c, d and mark b, `found` lies two steps
            // from `rend`, so `first` is 2 and c and d are sent; with mark d it is 4 and nothing
            // is. If the mark is gone from 1,500 ids, `first` is 500.
            const auto found = std::find(ids.rbegin(), ids.rend(), *mark);
            if (found != ids.rend())
                first = std::size_t(ids.rend() - found);
            else if (ids.size() > kMostUnmarkedIDs)
                first = ids.size() - kMostUnmarkedIDs;
        }
        const QString name = readSetName(set);
        for (std::size_t i = first; i < ids.size(); ++i) {
            // A skipped id does not hold the mark back: the mark still moves to the set's newest
            // id, even when that is the one skipped.
            if (ids[i].size() > kLongestReadID)
                continue;
            GraphFact fact;
            fact.kind = QStringLiteral("read");
            // applyReadMarks splits this at the first bar, so an id may hold bars itself but a
            // set's name may not.
            fact.id = name + QLatin1Char('|') + ids[i];
            fact.body = set == ReadSet::mail ? mailReadBody(model, ids[i]) : JSONValue::object({});
            fact.updatedAt = now;
            fact.device = device;
            out.facts.push_back(std::move(fact));
        }
        out.marks[name] = ids.back();
    }
    return out;
}

void service::applyReadMarks(AppModel& model, const std::vector<GraphFact>& facts) {
    // Points into `facts`, which stays unchanged throughout. Only the ids are used here; the
    // bodies are not read.
    std::vector<const GraphFact*> reads;
    for (const GraphFact& fact : facts)
        if (fact.kind == u"read" && !fact.deleted.value_or(false))
            reads.push_back(&fact);
    if (reads.empty())
        return;
    // Must be settled before the inserts, which can change a set's newest id. A set that is out of
    // step keeps its mark: with mark b, an unsent c and a pulled d, moving the mark to d would
    // leave c unsent for good.
    std::vector<ReadSet> inStep;
    for (ReadSet set : kReadSets)
        if (readSetInStep(model, set))
            inStep.push_back(set);
    for (const GraphFact* fact : reads) {
        // Without a bar the index is -1 and the fact is passed over. "s|x|y" names set s and id
        // "x|y".
        const qsizetype bar = fact->id.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        if (const std::optional<ReadSet> set = readSetNamed(QStringView(fact->id).left(bar)))
            insertReadMark(model, fact->id.mid(bar + 1), *set);
    }
    GraphSyncState& graph = syncState(model).graph;
    GraphTextMap marks = graph.readMarks.value_or(GraphTextMap{});
    for (ReadSet set : inStep) {
        // A set still empty gets no mark, so it goes on counting as in step.
        if (const std::optional<QString> newest = newestReadID(readSetIDs(model, set)))
            marks[readSetName(set)] = *newest;
        else
            marks.erase(readSetName(set));
    }
    graph.readMarks = std::move(marks);
}

service::DraftTaken service::takeDraftFact(AppModel& model, const GraphFact& fact, std::size_t position) {
    if (fact.deleted.value_or(false))
        return DraftTaken::nothing;
    const std::optional<DraftFact> decoded = decodeFactBody<DraftFact>(fact);
    if (!decoded)
        return DraftTaken::nothing;
    const DraftFact& draft = *decoded;
    const std::vector<Loop>& loops = coreState(model).loops();
    // The caller must pass the position of the card with the fact's id; only the range is checked
    // here, not the id.
    if (position >= loops.size())
        return DraftTaken::nothing;
    const Loop& card = loops[position];
    // Once the card itself answers the draft's message, this branch decides alone: a refusal in it
    // does not go on to the parked copy.
    if (answersSame(card, draft)) {
        if (card.status != LoopStatus::open || coreState(model).editingLoopID() == card.id)
            return DraftTaken::nothing;
        // A missing edit time counts as the distant past, so an undated pulled draft loses to a
        // dated one here. Equal times pass, and then a differing draft from the service wins.
        const Timestamp pulledAt = draft.draftEditedAt.value_or(kDistantPast);
        if (pulledAt < card.draftEditedAt.value_or(kDistantPast))
            return DraftTaken::nothing;
        // An identical draft ends here, which spares the list a change and the pill a refresh.
        if (card.draft == draft.draft && card.draftEditedAt == draft.draftEditedAt)
            return DraftTaken::nothing;
        coreState(model).mutateLoops([&](std::vector<Loop>& all) { applyDraftFact(all[position], draft); });
        refreshPill(model);
        return DraftTaken::card;
    }
    const QString id = card.id;
    const TextMap<Loop>& parked = coreState(model).deferredIncoming();
    const auto it = parked.find(id);
    // The parked copy must answer the same message and hold other text; if the text is equal there
    // is nothing to take.
    if (it == parked.end() || !answersSame(it->second, draft) || it->second.draft == draft.draft)
        return DraftTaken::nothing;
    coreState(model).mutateDeferredIncoming([&](TextMap<Loop>& copies) {
        // Looked up afresh, because `it` came from the read-only view and cannot be used to change
        // the entry.
        if (const auto again = copies.find(id); again != copies.end())
            applyDraftFact(again->second, draft);
    });
    return DraftTaken::parkedCopy;
}

} // namespace brx
