/*
 * Pulls the whole graph from the service page by page and folds it into the model without holding
 * the event loop for long. pullWholeGraph gathers the pages first, so a failed download changes
 * nothing, then has stepUntilDone call step() on a WholeGraphAdoption until it reports the end.
 * Steps read facts in time slices: some kinds change the model at once, while cards and endings
 * are collected and go in together in finish(), which also moves the cursor. Alongside, the
 * graph's `pushed` map receives digests of what the service already holds. adoptWholeGraph does
 * the same work in one uninterrupted run.
 */
#include "service/GraphAdoption.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PillHold.h"
#include "model/PrepStepsChanges.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/GoogleAccount.h"
#include "model/records/GraphOneList.h"
#include "model/records/Interaction.h"
#include "model/records/WritingMemory.h"
#include "service/AccountKey.h"
#include "service/CrossMacSync.h"
#include "service/GraphCards.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/GraphPulled.h"
#include "service/GraphReadMarks.h"
#include "service/GraphScans.h"
#include "service/GraphWiring.h"
#include "service/ServiceSession.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <unordered_set>
#include <vector>

namespace brx {

namespace {

struct QStringHash {
    std::size_t operator()(const QString& s) const noexcept { return qHash(s); }
};
using IDSet = std::unordered_set<QString, QStringHash>;

// Stops that pullWholeGraph decides on itself, the model going away included, take this form; a
// failed page request passes its own error on instead.
RequestError wholePullFailure(const QString& why) {
    return RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("The graph download stopped: ") + why));
}

// The digest of a body as this computer encodes it; the digest of no bytes
// when it cannot be encoded.
QString digestOfValue(const JSONValue& value) {
    std::expected<QByteArray, EncodeError> bytes = service::canonicalJson(value);
    return service::bodyDigest(bytes ? QByteArrayView(*bytes) : QByteArrayView());
}

// No value and a value that cannot be encoded give the same digest, that of no bytes.
QString digestOfBody(const std::optional<JSONValue>& value) {
    return value ? digestOfValue(*value) : service::bodyDigest(QByteArrayView());
}

template <class T> QString digestOfRecord(const T& record) { return digestOfBody(service::jsonValueOf(record)); }

} // namespace

// One adoption's state between steps. It holds the model by reference, so step() must not be
// called once the model is gone.
class service::WholeGraphAdoption::Work {
  public:
    Work(AppModel& model, std::vector<GraphFact> facts, qint64 next, std::chrono::nanoseconds slice)
        : model_(model), facts_(std::move(facts)), next_(next), slice_(slice) {
        const std::vector<Loop>& loops = coreState(model).loops();
        // Decided once, before anything is restored, so cards arriving later cannot change the
        // answer. Demo cards do not count: a list with only those and no endings is still fresh.
        fresh_ = listState(model).interactions().empty() &&
                 std::none_of(loops.begin(), loops.end(), [](const Loop& l) { return !l.isDemo; });
        mine_ = service::ownAccountKeys(model);
        shared_ = service::sharesListWithService(model);
        for (const Loop& l : loops)
            heldCards_.insert(l.id);
        for (const Interaction& ending : listState(model).interactions())
            heldEndings_.insert(service::endingID(ending));
        // Kept in lower case because takeCard lowercases the card's account key before looking it
        // up here.
        for (const GoogleAccount& account : sourcesState(model).googleAccounts())
            if (account.email)
                googleAddresses_.insert(lowercased(*account.email));
    }

    bool fresh() const { return fresh_; }

    // Gives true once the adoption is complete; calls after that do nothing. The time is checked
    // after a fact is taken, so even a slice of zero moves on by one fact per call. If the slice
    // runs out on the last fact, this call still answers false and the next one runs finish().
    bool step() {
        if (done_)
            return true;
        QElapsedTimer spent;
        spent.start();
        if (!begun_) {
            // Read marks and calendar facts need the full list, deleted facts included, so they
            // are handed over once, ahead of the slices.
            begun_ = true;
            if (shared_)
                service::applyReadMarks(model_, facts_);
            if (const auto& note = service::graphWiring().noteCalendarFacts)
                note(model_, facts_);
        }
        // The facts are read in slices; what they restore goes in at the end.
        while (taken_ < facts_.size()) {
            // The index moves on before the fact is taken, so a later step never takes the same
            // one again. A deleted fact restores nothing and leaves no digest.
            const GraphFact& fact = facts_[taken_++];
            if (!fact.deleted.value_or(false))
                take(fact);
            if (std::chrono::nanoseconds(spent.nsecsElapsed()) >= slice_)
                return false;
        }
        finish();
        done_ = true;
        return true;
    }

  private:
    // Runs in one go, without the slice limit, so the ids compared here still match the lists when
    // the collected items are added.
    void finish() {
        const PillHold hold(model_);
        // What came to be held here while the facts were read stays as it
        // is, and does not count as pushed.
        GraphTextMap& pushed = syncState(model_).graph.pushed;
        // Built afresh rather than taken from heldCards_, which also contains the ids of the
        // restored cards and would drop them all.
        IDSet nowHeld;
        for (const Loop& l : coreState(model_).loops())
            nowHeld.insert(l.id);
        std::erase_if(restored_, [&](const Loop& card) {
            if (!nowHeld.contains(card.id))
                return false;
            // The comparison counts as 1 or 0: with three open cards collected and one of them now
            // held here, the count goes from 3 to 2, and a closed card leaves it alone.
            openCount_ -= card.status == LoopStatus::open;
            pushed.erase(service::factKey(QStringLiteral("loop"), card.id));
            return true;
        });
        if (!restored_.empty())
            coreState(model_).mutateLoops([&](std::vector<Loop>& loops) {
                loops.insert(loops.end(), std::make_move_iterator(restored_.begin()),
                             std::make_move_iterator(restored_.end()));
            });
        // Has to follow the insertion above: a draft is matched to a card by its position in the
        // list, and a card just restored has none before that.
        if (shared_)
            takeDrafts();
        GraphSyncState& graph = syncState(model_).graph;
        if (fresh_) {
            graph.readsInTurn = true;
            graph.checkedWhole = true;
        }
        if (!newEndings_.empty()) {
            IDSet endedHere;
            for (const Interaction& ending : listState(model_).interactions())
                endedHere.insert(service::endingID(ending));
            // The same rule as for cards: an ending recorded here between steps wins, and the
            // digest of the pulled one is dropped.
            std::erase_if(newEndings_, [&](const NewEnding& ending) {
                if (!endedHere.contains(ending.id))
                    return false;
                pushed.erase(service::factKey(QStringLiteral("interaction"), ending.id));
                return true;
            });
        }
        if (!newEndings_.empty()) {
            std::vector<Interaction> all = listState(model_).interactions();
            all.reserve(all.size() + newEndings_.size());
            // Only the endings are moved out; the entries stay, so the emptiness test for the
            // toast below still sees that some came over.
            for (NewEnding& ending : newEndings_)
                all.push_back(std::move(ending.ending));
            list::storeInteractions(model_, std::move(all));
        }
        // Closed cards alone bring no toast. Endings without open cards do, and the text then
        // leaves the number out.
        if (fresh_ && (openCount_ > 0 || !newEndings_.empty()))
            showToast(model_, Toast::plain(service::welcomeBackText(openCount_), coreState(model_).exactNow));
        // Set last, so an adoption abandoned between steps leaves the cursor where it was.
        graph.cursor = next_;
        scheduleSave(model_);
    }

  private:
    void markPushed(const GraphFact& fact, QString digest) {
        syncState(model_).graph.pushed[service::factKey(fact)] = std::move(digest);
    }

    // Read marks were dealt with in the first step and drafts wait for takeDrafts(), so neither
    // does anything here. A kind not named here is only noted as pushed, by the digest of its body
    // as it came.
    void take(const GraphFact& fact) {
        if (fact.kind == u"loop")
            takeCard(fact);
        else if (fact.kind == u"interaction")
            takeEnding(fact);
        else if (fact.kind == u"writing")
            takeWriting(fact);
        else if (fact.kind == u"preference")
            takePreference(fact);
        else if (fact.kind == u"person") {
            // Prep steps are kept when newer than this computer's; the
            // about-me note is never taken from the service.
            if (fact.id.startsWith(u"prep:"))
                if (std::optional<PrepStepsFact> steps = service::decodeFactBody<PrepStepsFact>(fact))
                    prep::applyPrepStepsFact(model_, *steps, fact.id);
            // Noted even when the prep steps could not be decoded. The about-me note gets no
            // digest, since its content was not taken.
            if (fact.id != u"about:note")
                markPushed(fact, digestOfValue(fact.body));
        } else if (fact.kind == u"scan") {
            if (shared_)
                service::applyScanFact(model_, fact);
        } else if (fact.kind != u"read" && fact.kind != u"draft") {
            markPushed(fact, digestOfValue(fact.body));
        }
    }

    // Restores a card only on a fresh list, though a done card can still mark its mail as
    // processed on any list. An unreadable card is skipped without a digest.
    void takeCard(const GraphFact& fact) {
        std::optional<Loop> decoded = service::decodeFactBody<Loop>(fact);
        if (!decoded)
            return;
        Loop card = service::cleanedFromGraph(*decoded);
        const std::optional<QString> key = service::accountKey(card).transform(lowercased);
        // When the list is not shared, a card must belong to one of this computer's own accounts;
        // one without an account key is dropped.
        if (!shared_ && !(key && mine_.contains(*key)))
            return;
        std::optional<QString> messageKey;
        // A follow-up's message is kept apart from the others by a prefix: message id "18f2" gives
        // "sent:18f2" for a follow-up and "18f2" for another kind.
        if (card.gmail)
            messageKey = (card.kind == LoopKind::followUp ? QStringLiteral("sent:") : QString()) + card.gmail->messageId;
        const bool readsMail = messageKey && key && googleAddresses_.contains(*key);
        // Comes before the fresh test, so mail already dealt with is noted even where the card
        // itself is not restored.
        if (card.status == LoopStatus::done && readsMail)
            sourcesState(model_).processedIDs.insert(*messageKey);
        // heldCards_ grows with each restored card, so a second fact with the same card id stops
        // here too.
        if (!fresh_ || heldCards_.contains(card.id) ||
            !service::keepsPulledCard(card, coreState(model_).exactNow, shared_))
            return;
        // For a card that is not done, the message counts as processed only now that the card is
        // sure to be collected; noting it earlier would mark mail whose card was turned away.
        if (readsMail) sourcesState(model_).processedIDs.insert(*messageKey);
        service::notePulledMeetingPromise(model_, card);
        heldCards_.insert(card.id);
        if (card.status == LoopStatus::open)
            ++openCount_;
        // What this computer would push for the card, so it is not sent back.
        markPushed(fact, digestOfRecord(service::sharedCard(model_, card, coreState(model_).exactNow)));
        restored_.push_back(std::move(card));
    }

    // Unlike cards, endings are taken on a list that is not fresh too. The id is noted only after
    // decoding, so an unreadable fact does not block a readable one with the same id.
    void takeEnding(const GraphFact& fact) {
        if (heldEndings_.contains(fact.id))
            return;
        std::optional<Interaction> ending = service::decodeFactBody<Interaction>(fact);
        if (!ending)
            return;
        heldEndings_.insert(fact.id);
        markPushed(fact, digestOfRecord(*ending));
        newEndings_.push_back({fact.id, std::move(*ending)});
    }

    // Adopts the service's rules only where this computer has no email or Slack rules and was
    // never taught. The digest describes the pulled rules in either case, so differing rules here
    // do not pass for pushed ones.
    void takeWriting(const GraphFact& fact) {
        std::optional<WritingMemory> pulled = service::decodeFactBody<WritingMemory>(fact);
        const WritingMemory& here = listState(model_).writing();
        if (pulled && here.emailRules.empty() && here.slackRules.empty() && !here.taught) {
            WritingMemory merged = here;
            merged.adoptRules(*pulled);
            listState(model_).setWriting(merged);
            if (const auto& save = service::graphWiring().saveWriting)
                save(model_, merged);
        }
        if (!pulled) {
            markPushed(fact, digestOfValue(fact.body));
            return;
        }
        // The fact's form as this computer builds it: the rules without edits.
        WritingMemory asPushed = *pulled;
        asPushed.edits.clear();
        markPushed(fact, digestOfBody(service::writingBody(asPushed)));
    }

    // Applied only on a fresh list; otherwise the preferences here stand. The digest is of the
    // body rebuilt from the decoded preferences, or of the raw body when they cannot be read.
    void takePreference(const GraphFact& fact) {
        const std::optional<SyncedPreferences> synced = service::preferencesFromFact(fact);
        if (fresh_ && synced) {
            coreState(model_).mutatePrefs([&](Preferences& p) { applySyncedPreferences(p, *synced); });
            savePrefs(model_);
        }
        markPushed(fact, synced ? digestOfBody(service::preferencesBody(*synced)) : digestOfValue(fact.body));
    }

    // Goes through the facts a second time. The positions are worked out once, so no card may be
    // added, removed or moved while this loop runs.
    void takeDrafts() {
        TextMap<qint64> positions = service::positionByID(service::cardPositions(coreState(model_).loops()));
        for (const GraphFact& fact : facts_) {
            if (fact.kind != u"draft" || fact.deleted.value_or(false))
                continue;
            const auto at = positions.find(fact.id);
            if (at == positions.end())
                continue;
            const std::size_t position = std::size_t(at->second);
            if (service::takeDraftFact(model_, fact, position) != service::DraftTaken::card)
                continue;
            GraphTextMap& pushed = syncState(model_).graph.pushed;
            const QString key = service::factKey(fact);
            // Read back from the card after the draft went in, so the digest describes what the
            // card holds now.
            const std::optional<DraftFact> now = draftFactOf(coreState(model_).loops()[position]);
            std::optional<JSONValue> value = now ? service::jsonValueOf(*now) : std::nullopt;
            // When there is no draft to encode, or it cannot be encoded, the entry is removed
            // rather than left with the digest of no bytes.
            if (value && service::canonicalJson(*value))
                pushed[key] = digestOfValue(*value);
            else
                pushed.erase(key);
        }
    }

    AppModel& model_;
    const std::vector<GraphFact> facts_;
    const qint64 next_;
    const std::chrono::nanoseconds slice_;
    std::size_t taken_ = 0;
    bool begun_ = false;
    bool done_ = false;
    bool fresh_ = false;
    bool shared_ = false;
    TextSet mine_;
    IDSet heldCards_;
    IDSet heldEndings_;
    IDSet googleAddresses_;
    // Open cards among restored_, for the welcome text; cards already here are not counted.
    qint64 openCount_ = 0;
    std::vector<Loop> restored_;
    // The id is stored beside the ending because finish() compares it with the endings held by
    // then.
    struct NewEnding {
        QString id;
        Interaction ending;
    };
    std::vector<NewEnding> newEndings_;
};

service::WholeGraphAdoption::WholeGraphAdoption(AppModel& model, std::vector<GraphFact> facts, qint64 next,
                                                std::chrono::nanoseconds slice)
    : work_(std::make_unique<Work>(model, std::move(facts), next, slice)) {}

// Defined here, where Work is a complete type, as the unique_ptr needs to destroy it.
service::WholeGraphAdoption::~WholeGraphAdoption() = default;

bool service::WholeGraphAdoption::step() { return work_->step(); }

bool service::WholeGraphAdoption::fresh() const { return work_->fresh(); }

// No count is given for zero or fewer; 1 gives ", with 1 open card" and 3 gives ", with 3 open
// cards".
QString service::welcomeBackText(qint64 openCards) {
    QString text = QStringLiteral("Welcome back. Your list came over from your Brenvix account");
    if (openCards == 1)
        text += QStringLiteral(", with 1 open card");
    else if (openCards > 1)
        text += QStringLiteral(", with %1 open cards").arg(openCards);
    return text + QLatin1Char('.');
}

// Works on a copy of the facts and keeps the calling thread until everything is in; the slices
// bring no pause here.
bool service::adoptWholeGraph(AppModel& model, const std::vector<GraphFact>& facts, qint64 next) {
    WholeGraphAdoption adoption(model, facts, next);
    while (!adoption.step()) {
    }
    return adoption.fresh();
}

// Answers false only when the model went away during a wait. The first step runs before any check,
// so the caller must start with a live model.
QCoro::Task<bool> service::stepUntilDone(ModelPointer self, std::function<bool()> step) {
    while (!step()) {
        // A sleep of zero still returns to the event loop, so other work gets its turn between
        // steps. The model may be destroyed then, hence the check before the next step.
        QCoro::Task<> turn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(turn);
        if (!self)
            co_return false;
    }
    co_return true;
}

// Gives true when the list was fresh. After each wait the model is reached only through `self`,
// since the reference may no longer be valid; client and token are held by value to last across
// the waits.
QCoro::Task<BrenvixServer::Result<bool>> service::pullWholeGraph(AppModel& model, BrenvixServer client,
                                                                 QString token) {
    ModelPointer self(&model);
    HttpClient& http = serviceHttp(model);
    std::vector<GraphFact> facts;
    qint64 since = 0;
    for (qint64 pages = 1;; ++pages) {
        QCoro::Task<BrenvixServer::Result<BrenvixServer::GraphPage>> asked = client.graphPage(http, since, token);
        BrenvixServer::Result<BrenvixServer::GraphPage> page = co_await std::move(asked);
        if (!self)
            co_return BrenvixServer::Result<bool>(std::unexpected(wholePullFailure(QStringLiteral("the app closed"))));
        if (!page)
            co_return BrenvixServer::Result<bool>(std::unexpected(std::move(page.error())));
        facts.insert(facts.end(), std::make_move_iterator(page->facts.begin()),
                     std::make_move_iterator(page->facts.end()));
        // Tested before the cursor and the limits, so a last page may repeat the cursor or go over
        // the fact limit and still be accepted.
        if (!page->more) {
            since = page->next;
            break;
        }
        // A cursor that does not advance would ask for the same page for ever: after 40, a page
        // with more to come must name at least 41.
        if (page->next <= since)
            co_return BrenvixServer::Result<bool>(std::unexpected(
                wholePullFailure(QStringLiteral("the service sent cursor %1 again after %2").arg(page->next).arg(since))));
        // Bounds the memory and time a pull can take. Nothing has been adopted yet, so the model
        // is as it was.
        if (pages >= kWholeGraphPages || facts.size() > kWholeGraphFacts)
            co_return BrenvixServer::Result<bool>(std::unexpected(
                wholePullFailure(QStringLiteral("more than %1 pages or %2 facts").arg(kWholeGraphPages).arg(kWholeGraphFacts))));
        since = page->next;
    }
    WholeGraphAdoption adoption(*self, std::move(facts), since);
    // The lambda refers to the local adoption, which is sound because this coroutine awaits the
    // stepping before it leaves.
    QCoro::Task<bool> stepping = stepUntilDone(self, [&adoption] { return adoption.step(); });
    const bool stepped = co_await std::move(stepping);
    if (!stepped)
        co_return BrenvixServer::Result<bool>(std::unexpected(wholePullFailure(QStringLiteral("the app closed"))));
    const bool fresh = adoption.fresh();
    // Emptied once the adoption is complete, as the cards and endings these bodies belong to may
    // have changed.
    GraphBodies& memo = syncState(*self).graphBodies;
    memo.cards.clear();
    memo.endings.clear();
    co_return BrenvixServer::Result<bool>(fresh);
}

} // namespace brx
