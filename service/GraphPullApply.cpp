#include "service/GraphPullApply.h"

#include "foundation/Codec.h"
#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PillHold.h"
#include "model/PrepStepsChanges.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/GoogleAccount.h"
#include "model/records/GraphOneList.h"
#include "model/records/Interaction.h"
#include "model/records/WritingMemory.h"
#include "service/CrossMacSync.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphFacts.h"
#include "service/GraphKeys.h"
#include "service/GraphPulled.h"
#include "service/GraphReadMarks.h"
#include "service/GraphScans.h"
#include "service/GraphWiring.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThreadPool>
#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Records under `key` the digest of `record` as this computer encodes it (the
// body its push would send); removes the entry when it has no body.
template <class T> void recordDigest(AppModel& model, const QString& key, const std::optional<T>& record) {
    std::optional<GraphBodies::Body> body = record ? service::factBody(*record) : std::nullopt;
    service::recordPushedDigest(model, key, body ? std::optional<QString>(std::move(body->digest)) : std::nullopt);
}

} // namespace

class service::PulledFactsTaking::Work {
  public:
    Work(AppModel& model, std::vector<GraphFact> facts, bool whole, std::chrono::nanoseconds slice)
        : model_(model), slice_(slice), facts_(std::move(facts)) {
        pass_.whole = whole;
    }

    bool step() {
        if (done_)
            return true;
        QElapsedTimer spent;
        spent.start();
        watch_.reset();
        if (!begun_)
            begin();
        else if (changedMeanwhile_)
            lookAgain();
        // This computer's digests of the keys to come, a part at a time.
        while (digested_ < toDigest_.size()) {
            digestSome();
            if (outOfTime(spent, slice_))
                return waitForNextSlice();
        }
        bool finished = false;
        {
            const PillHold hold(model_);
            const std::shared_ptr<ChangeHandler> written = withTracking(
                [&] {
                    coreState(model_).loops();
                    listState(model_).interactions();
                },
                [this] { wrote_ = true; });
            if (!applied_) {
                applied_ = true;
                if (pass_.shared)
                    service::applyReadMarks(model_, service::factsFromOtherMacs(model_, facts_));
                if (const auto& note = service::graphWiring().noteCalendarFacts)
                    note(model_, facts_);
            }
            finished = takeSome(spent);
            if (finished)
                finish();
        }
        if (finished) {
            done_ = true;
            if (wrote_)
                dropBodyMemo();
            return true;
        }
        return waitForNextSlice();
    }

  private:
    static bool outOfTime(const QElapsedTimer& spent, std::chrono::nanoseconds budget) {
        return std::chrono::nanoseconds(spent.nsecsElapsed()) >= budget;
    }

    void begin() {
        begun_ = true;
        device_ = service::graphDevice(model_);
        // Only the pulled cards and drafts are looked up by id.
        for (const GraphFact& fact : facts_)
            if (fact.device != device_ && (fact.kind == u"loop" || fact.kind == u"draft"))
                pass_.placed.insert(fact.id);
        pass_.positions = service::cardPlaces(coreState(model_).loops(), &pass_.placed);
        readEndings();
        pass_.accountKeys = service::ownAccountKeys(model_);
        for (const GoogleAccount& account : sourcesState(model_).googleAccounts())
            if (account.email)
                pass_.googleAddresses.insert(lowercased(*account.email));
        pass_.shared = service::sharesListWithService(model_);
        // Drafts go last, so that their cards are in place.
        order_ = service::draftsLastOrder(facts_);
        keysToCome();
    }

    // This computer's digests are needed for the pulled keys alone: those of
    // the facts not yet taken, each once.
    void keysToCome() {
        TextSet seen;
        toDigest_.clear();
        digested_ = 0;
        for (std::size_t at = next_; at < order_.size(); ++at) {
            const GraphFact& fact = facts_[order_[at]];
            if (fact.device == device_)
                continue;
            QString key = service::factKey(fact);
            if (seen.insert(key).second)
                toDigest_.push_back(std::move(key));
        }
    }

    void digestSome() {
        // Each part looks through the whole list once, so parts are large.
        constexpr std::size_t kPart = 512;
        const std::size_t end = std::min(toDigest_.size(), digested_ + kPart);
        TextSet part(std::make_move_iterator(toDigest_.begin() + qsizetype(digested_)),
                     std::make_move_iterator(toDigest_.begin() + qsizetype(end)));
        TextMap<QString> digests = service::graphDigests(model_, coreState(model_).exactNow, part);
        for (const QString& key : part) {
            if (auto found = digests.find(key); found != digests.end())
                pass_.local.insert_or_assign(key, std::move(found->second));
            else
                pass_.local.erase(key);
        }
        digested_ = end;
    }

    // Whatever else writes the cards, the endings or the parked copies
    // before the next slice makes it look them up again.
    bool waitForNextSlice() {
        changedMeanwhile_ = false;
        watch_ = withTracking(
            [&] {
                coreState(model_).loops();
                listState(model_).interactions();
                coreState(model_).deferredIncoming();
            },
            [this] { changedMeanwhile_ = true; });
        return false;
    }

    // Takes facts, and records the digests of the cards taken, within the
    // slice: the share of it given to taking follows what taking and
    // recording cost so far. A card's digest is recorded in the slice that
    // took it, before anything else can change the card.
    bool takeSome(const QElapsedTimer& spent) {
        const qint64 start = spent.nsecsElapsed();
        const qint64 left = slice_ == std::chrono::nanoseconds::max() ? std::numeric_limits<qint64>::max()
                                                                       : qint64(slice_.count()) - start;
        const double share = takingNs_ + markingNs_ > 0 ? double(takingNs_) / double(takingNs_ + markingNs_) : 0.5;
        const qint64 forTaking = left == std::numeric_limits<qint64>::max() ? left : qint64(double(left) * share);
        while (next_ < order_.size()) {
            take(facts_[order_[next_++]]);
            if (spent.nsecsElapsed() - start >= forTaking)
                break;
        }
        const qint64 taken = spent.nsecsElapsed();
        service::markPulledCards(model_, pass_);
        takingNs_ += taken - start;
        markingNs_ += spent.nsecsElapsed() - taken;
        return next_ == order_.size();
    }

    // Emptied once the cards or the endings were written; the thousands of
    // bodies it held are let go on a worker, off the main thread's slice.
    void dropBodyMemo() {
        GraphBodies& memo = syncState(model_).graphBodies;
        auto dropped = std::make_shared<std::pair<GraphBodies::CardBodies, GraphBodies::EndingBodies>>(
            std::move(memo.cards), std::move(memo.endings));
        memo.cards.clear();
        memo.endings.clear();
        QThreadPool::globalInstance()->start([dropped = std::move(dropped)]() mutable { dropped.reset(); });
    }

    void finish() {
        if (!pass_.newEndings.empty()) {
            std::vector<Interaction> all = listState(model_).interactions();
            all.insert(all.end(), std::make_move_iterator(pass_.newEndings.begin()),
                       std::make_move_iterator(pass_.newEndings.end()));
            pass_.newEndings.clear();
            list::storeInteractions(model_, std::move(all));
        }
        if (pass_.changed) scheduleSave(model_);
    }

    void readEndings() {
        pass_.endingIDs.clear();
        pass_.lastClosings.clear();
        for (const Interaction& ending : listState(model_).interactions()) {
            pass_.endingIDs.insert(service::endingID(ending));
            Timestamp& last = pass_.lastClosings.try_emplace(ending.loopID, ending.closedAt).first->second;
            if (ending.closedAt > last)
                last = ending.closedAt;
        }
        for (const Interaction& ending : pass_.newEndings)
            pass_.endingIDs.insert(service::endingID(ending));
    }

    // The list or the endings changed between slices: the places and the
    // endings are read again now, and this computer's digests of the keys
    // still to come before any more is taken.
    void lookAgain() {
        changedMeanwhile_ = false;
        pass_.positions = service::cardPlaces(coreState(model_).loops(), &pass_.placed);
        readEndings();
        keysToCome();
    }

  private:
    void take(const GraphFact& fact) {
        if (fact.device == device_ || fact.deleted.value_or(false))
            return;
        const QStringView kind = fact.kind;
        if (kind == u"loop")
            service::takePulledCard(model_, pass_, fact);
        else if (kind == u"interaction")
            takeEnding(fact);
        else if (kind == u"writing")
            takeWriting(fact);
        // Of the "person" facts only saved prep steps are taken; the about-me
        // note never is.
        else if (kind == u"person")
            takePrepSteps(fact);
        else if (kind == u"scan") {
            if (pass_.shared)
                service::applyScanFact(model_, fact);
        } else if (kind == u"draft")
            takeDraft(fact);
        else if (kind == u"preference")
            takePreference(fact);
    }

    void takeEnding(const GraphFact& fact) {
        if (pass_.endingIDs.contains(fact.id))
            return;
        std::optional<Interaction> ending = service::decodeFactBody<Interaction>(fact);
        if (!ending)
            return;
        pass_.endingIDs.insert(fact.id);
        recordDigest(model_, service::factKey(fact), ending);
        pass_.newEndings.push_back(std::move(*ending));
    }

    void takePrepSteps(const GraphFact& fact) {
        if (!fact.id.startsWith(u"prep:"))
            return;
        std::optional<PrepStepsFact> steps = service::decodeFactBody<PrepStepsFact>(fact);
        if (steps && prep::applyPrepStepsFact(model_, *steps, fact.id))
            recordDigest(model_, service::factKey(fact), steps);
    }

    void takeWriting(const GraphFact& fact) {
        const QString key = service::factKey(fact);
        if (pass_.whole || service::hasUnpushedChange(model_, key, pass_.local))
            return;
        std::optional<WritingMemory> pulled = service::decodeFactBody<WritingMemory>(fact);
        if (!pulled)
            return;
        WritingMemory merged = listState(model_).writing();
        merged.adoptRules(std::move(*pulled));
        listState(model_).setWriting(merged);
        if (const auto& save = service::graphWiring().saveWriting)
            save(model_, merged);
        merged.edits.clear();
        recordDigest(model_, key, std::optional<WritingMemory>(std::move(merged)));
    }

    void takeDraft(const GraphFact& fact) {
        if (!pass_.shared)
            return;
        const std::optional<std::size_t> place =
            service::cardPlace(pass_, coreState(model_).loops(), fact.id);
        if (!place)
            return;
        const std::size_t position = *place;
        switch (service::takeDraftFact(model_, fact, position)) {
        case service::DraftTaken::card:
            recordDigest(model_, service::factKey(fact), draftFactOf(coreState(model_).loops()[position]));
            pass_.changed = true;
            break;
        case service::DraftTaken::parkedCopy:
            pass_.changed = true;
            break;
        case service::DraftTaken::nothing:
            break;
        }
    }

    void takePreference(const GraphFact& fact) {
        const QString key = service::factKey(fact);
        if (pass_.whole || service::hasUnpushedChange(model_, key, pass_.local))
            return;
        const std::optional<SyncedPreferences> synced = service::preferencesFromFact(fact);
        if (!synced)
            return;
        Preferences candidate = coreState(model_).prefs();
        applySyncedPreferences(candidate, *synced);
        if (!(candidate == coreState(model_).prefs())) {
            coreState(model_).setPrefs(std::move(candidate));
            savePrefs(model_);
        }
        if (!synced->morningSummary && coreState(model_).prefs().morningSummaryChoice)
            syncState(model_).graph.pushed.erase(key);
        else
            recordDigest(model_, key, std::optional<SyncedPreferences>(service::syncedPreferences(model_)));
    }

    AppModel& model_;
    const std::chrono::nanoseconds slice_;
    service::PulledFactsPass pass_;
    QString device_;
    std::vector<GraphFact> facts_;
    // The places in facts_ in the order they are taken, and the next one.
    std::vector<std::size_t> order_;
    std::size_t next_ = 0;
    // The keys whose digests here are read before more is taken, and how
    // many are read.
    std::vector<QString> toDigest_;
    std::size_t digested_ = 0;
    // Time spent taking facts and recording card digests, for the shares of
    // a slice.
    qint64 takingNs_ = 0;
    qint64 markingNs_ = 0;
    bool begun_ = false;
    bool applied_ = false;
    bool done_ = false;
    bool wrote_ = false;
    bool changedMeanwhile_ = false;
    std::shared_ptr<ChangeHandler> watch_;
};

void service::recordPushedDigest(AppModel& model, const QString& key, std::optional<QString> digest) {
    if (digest)
        syncState(model).graph.pushed[key] = std::move(*digest);
    else
        syncState(model).graph.pushed.erase(key);
}

std::unordered_map<QString, qint64> service::cardPlaces(const std::vector<Loop>& cards, const TextSet* only) {
    // Asked for most of the list, the whole list is placed: a look-up of
    // each id would cost more than the places it leaves out.
    if (only && only->size() * 2 >= cards.size())
        only = nullptr;
    std::unordered_map<QString, qint64> places;
    places.reserve(only ? only->size() : cards.size());
    if (!only) {
        for (std::size_t i = 0; i < cards.size(); ++i)
            places.emplace(cards[i].id, qint64(i));
        return places;
    }
    // Hashed, since every card is looked up.
    QSet<QString> wanted;
    wanted.reserve(qsizetype(only->size()));
    for (const QString& id : *only)
        wanted.insert(id);
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (wanted.contains(cards[i].id))
            places.emplace(cards[i].id, qint64(i));
    return places;
}

std::optional<std::size_t> service::cardPlace(const PulledFactsPass& pass, const std::vector<Loop>& cards,
                                              const QString& id) {
    if (const auto at = pass.positions.find(id); at != pass.positions.end())
        return std::size_t(at->second) < cards.size() ? std::optional<std::size_t>(std::size_t(at->second))
                                                      : std::nullopt;
    if (pass.placed.contains(id))
        return std::nullopt;
    const auto found = std::find_if(cards.begin(), cards.end(), [&](const Loop& c) { return c.id == id; });
    if (found == cards.end())
        return std::nullopt;
    return std::size_t(found - cards.begin());
}

service::PulledFactsTaking::PulledFactsTaking(AppModel& model, std::vector<GraphFact> facts, bool whole,
                                              std::chrono::nanoseconds slice)
    : work_(std::make_unique<Work>(model, std::move(facts), whole, slice)) {}

service::PulledFactsTaking::~PulledFactsTaking() = default;

bool service::PulledFactsTaking::step() { return work_->step(); }

void service::takePulledFacts(AppModel& model, const std::vector<GraphFact>& facts, bool whole) {
    PulledFactsTaking taking(model, facts, whole, std::chrono::nanoseconds::max());
    while (!taking.step()) {
    }
}

} // namespace brx
