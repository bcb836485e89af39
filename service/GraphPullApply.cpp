#include "service/GraphPullApply.h"

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/PillHold.h"
#include "model/PrepStepsChanges.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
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
#include "foundation/Observation.h"
#include "foundation/Text.h"

#include <QThreadPool>
#include <algorithm>
#include <optional>
#include <QSet>
#include <memory>

namespace brx {

namespace {

// Records under `key` the digest of `record` as this computer encodes it (the
// body its push would send); removes the entry when it has no body.
template <class T> void recordDigest(AppModel& model, const QString& key, const std::optional<T>& record) {
    std::optional<GraphBodies::Body> body = record ? service::factBody(*record) : std::nullopt;
    if (body)
        model.sync().graph.pushed[key] = body->digest;
    else
        model.sync().graph.pushed.erase(key);
}

class Application {
  public:
    Application(AppModel& model, const std::vector<GraphFact>& facts, bool whole) : model_(model) {
        pass_.whole = whole;
        device_ = service::graphDevice(model);
        // This computer's digests are needed for the pulled keys alone.
        TextSet pulled;
        for (const GraphFact& fact : facts)
            if (fact.device != device_)
                pulled.insert(service::factKey(fact));
        pass_.local = service::graphDigests(model, model.core().exactNow, pulled);
        // Only the pulled cards and drafts are looked up by id.
        for (const GraphFact& fact : facts)
            if (fact.device != device_ && (fact.kind == u"loop" || fact.kind == u"draft"))
                pass_.placed.insert(fact.id);
        pass_.positions = service::cardPlaces(model.core().loops(), &pass_.placed);
        for (const Interaction& ending : model.list().interactions()) {
            pass_.endingIDs.insert(service::endingID(ending));
            Timestamp& last = pass_.lastClosings.try_emplace(ending.loopID, ending.closedAt).first->second;
            if (ending.closedAt > last)
                last = ending.closedAt;
        }
        pass_.accountKeys = service::ownAccountKeys(model);
        for (const GoogleAccount& account : model.sources().googleAccounts())
            if (account.email)
                pass_.googleAddresses.insert(lowercased(*account.email));
        pass_.shared = service::sharesListWithService(model);
    }

    void run(const std::vector<GraphFact>& facts) {
        if (pass_.shared)
            service::applyReadMarks(model_, service::factsFromOtherMacs(model_, facts));
        if (const auto& note = service::graphWiring().noteCalendarFacts)
            note(model_, facts);
        for (const std::vector<GraphFact>& part : {service::factsOtherThanDrafts(facts), service::draftFacts(facts)})
            for (const GraphFact& fact : part)
                take(fact);
        if (!pass_.newEndings.empty()) {
            std::vector<Interaction> all = model_.list().interactions();
            all.insert(all.end(), std::make_move_iterator(pass_.newEndings.begin()),
                       std::make_move_iterator(pass_.newEndings.end()));
            list::storeInteractions(model_, std::move(all));
        }
        if (pass_.changed)
            model_.scheduleSave();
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
        WritingMemory merged = model_.list().writing();
        merged.emailRules = std::move(pulled->emailRules);
        merged.slackRules = std::move(pulled->slackRules);
        merged.taught = std::move(pulled->taught);
        merged.removedRules = std::move(pulled->removedRules);
        merged.learnedAt = std::move(pulled->learnedAt);
        model_.list().setWriting(merged);
        if (const auto& save = service::graphWiring().saveWriting)
            save(model_, merged);
        merged.edits.clear();
        recordDigest(model_, key, std::optional<WritingMemory>(std::move(merged)));
    }

    void takeDraft(const GraphFact& fact) {
        if (!pass_.shared)
            return;
        const std::optional<std::size_t> place = service::cardPlace(pass_, model_.core().loops(), fact.id);
        if (!place)
            return;
        const std::size_t position = *place;
        switch (service::takeDraftFact(model_, fact, position)) {
        case service::DraftTaken::card:
            recordDigest(model_, service::factKey(fact), draftFactOf(model_.core().loops()[position]));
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
        Preferences candidate = model_.core().prefs();
        applySyncedPreferences(candidate, *synced);
        if (!(candidate == model_.core().prefs())) {
            model_.core().setPrefs(std::move(candidate));
            model_.savePrefs();
        }
        if (!synced->morningSummary && model_.core().prefs().morningSummaryChoice)
            model_.sync().graph.pushed.erase(key);
        else
            recordDigest(model_, key, std::optional<SyncedPreferences>(service::syncedPreferences(model_)));
    }

    AppModel& model_;
    service::PulledFactsPass pass_;
    QString device_;
};

} // namespace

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

void service::applyPulledFacts(AppModel& model, const std::vector<GraphFact>& facts, bool whole) {
    Application(model, facts, whole).run(facts);
}

void service::takePulledFacts(AppModel& model, const std::vector<GraphFact>& facts, bool whole) {
    // Whether the cards or the endings were written, noticed as it happens
    // rather than by comparing copies of the whole list.
    bool changed = false;
    const std::shared_ptr<ChangeHandler> watch = withTracking(
        [&] {
            model.core().loops();
            model.list().interactions();
        },
        [&changed] { changed = true; });
    {
        const PillHold hold(model);
        applyPulledFacts(model, facts, whole);
    }
    if (changed) {
        // Emptied here; the thousands of bodies it held are let go on a
        // worker, off the main thread's slice.
        GraphBodies& memo = model.sync().graphBodies;
        auto dropped = std::make_shared<std::pair<GraphBodies::CardBodies, GraphBodies::EndingBodies>>(
            std::move(memo.cards), std::move(memo.endings));
        memo.cards.clear();
        memo.endings.clear();
        QThreadPool::globalInstance()->start([dropped = std::move(dropped)]() mutable { dropped.reset(); });
    }
}

} // namespace brx
