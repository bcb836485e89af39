/*
 * Connects the workstream map in the list state to the AI model, the user's edits and saving.
 * buildWorkstreams is the recurring step: it updates the stored map, then sends new items out in
 * batches or files them by rules, while regroupWorkstreams makes a whole new map. Requests run as
 * coroutines, and the shared WorkstreamsRun holds the numbers by which a late answer is recognised
 * as outdated. Edits copy the stored map, change the copy, store it and schedule a save.
 */
#include "windows/WorkstreamsModel.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Drafter.h"
#include "ai/TextModel.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/CredentialMask.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "model/records/TeamInbox.h"
#include "windows/WorkstreamAnswers.h"
#include "windows/WorkstreamRules.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx::workstreams {

namespace {

void track(AppModel& model, const QString& kind) {
    data::trackUsage(model, QStringLiteral("workstream_changed"), {{QStringLiteral("kind"), kind}});
}

// The workstreams are busy while the latest grouping asked, or a placement
// into the stored map, is out, whatever the order the answers come in. A
// request overtaken meanwhile (an older grouping, a placement into a map
// thrown away) no longer counts, and its late answer does not end the
// busy time of the one that does: while that is out a build asks nothing,
// so no batch is offered twice and no grouping is asked beside the user's.
void showBusy(AppModel& model) {
    // An empty `placingInto` equals no generation, and one left from an earlier map no longer
    // matches, so neither keeps the workstreams busy.
    const WorkstreamsRun& run = WorkstreamsRun::of(model);
    listState(model).setWorkstreamsBusy(run.latestGroupingOut || run.placingInto == run.generation);
}

// A whole new map (or none) in place of the stored one: a placement asked
// about the old one no longer applies.
void storeWholeMap(AppModel& model, std::optional<WorkstreamMap> map) {
    ++WorkstreamsRun::of(model).generation;
    listState(model).setWorkstreamMap(std::move(map));
}

void storeBuilt(AppModel& model, WorkstreamMap map) {
    // Read before the map is moved from on the next line.
    const QString by = map.builtBy;
    storeWholeMap(model, std::move(map));
    // Counts the stored map, which is certain to be there because storeWholeMap was just given
    // one.
    data::trackUsage(model, workstreamsBuilt(*listState(model).workstreamMap(), by));
    scheduleSave(model);
}

// The text as it may leave the machine; none when the masking could not
// finish, and then nothing is sent.
std::optional<QString> sendable(const QString& text) {
    return maskedCredentials(text);
}

// The shared pointer is taken by value, so the coroutine keeps the text model alive while the
// request is out. `model` is a plain reference and is used only before the wait, since the app
// model may be gone after it.
QCoro::Task<std::expected<QString, RequestError>> ask(AppModel& model, std::shared_ptr<const TextModel> textModel,
                                                      QString instructions, QString input, AIFeature feature) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        textModel->generate(*envOf(model).http, std::move(instructions), std::move(input), feature);
    co_return co_await std::move(asking);
}

QCoro::Task<> runPlacementRequest(ModelPointer model, std::shared_ptr<const TextModel> textModel,
                                  QString message, LoopList batch, size_t unfiled, qint64 generation) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        ask(*model, textModel, placementPrompt(), std::move(message), AIFeature::workstreamPlace);
    const std::expected<QString, RequestError> answer = co_await std::move(asking);
    // The app may have closed while the request was out; nothing of the model may be touched
    // before this check.
    if (!model)
        co_return;
    WorkstreamsRun& run = WorkstreamsRun::of(*model);
    // Clears its own mark only. If the map went from generation 4 to 5 and a placement into 5 is
    // out, the late answer for 4 leaves that mark alone.
    if (run.placingInto == generation) run.placingInto.reset();
    // Comes before the build further down, which returns at once while the workstreams are busy.
    showBusy(*model);
    // Asked about a map that is no longer stored: its numbers mean other
    // workstreams now, so the items stay new.
    if (run.generation != generation || !listState(*model).workstreamMap()) co_return;
    // The map is left as it is, so the items are still new when a build runs after `retryAt`.
    // Other failures do not wait: they go on below as an empty answer.
    if (!answer && (isTemporaryFailure(answer.error()) || ai::isAIPaused(*model))) {
        run.retryAt = coreState(*model).exactNow + retryAfterSeconds;
        co_return;
    }
    run.retryAt.reset();
    // Read again rather than kept from the time of asking, so changes stored in the meantime are
    // not overwritten.
    WorkstreamMap map = *listState(*model).workstreamMap();
    applyPlacements(answer ? QStringView(*answer) : QStringView(), map, batch);
    listState(*model).setWorkstreamMap(std::move(map));
    scheduleSave(*model);
    // `unfiled` counts the new items at the time of asking, this batch included. With 30, and each
    // batch settled by its answer, the requests carry 12, 12 and 6; the last finds 6 < 6 false and
    // stops.
    if (batch.size() < unfiled)
        buildWorkstreams(*model);
}

QCoro::Task<> runGroupingRequest(ModelPointer model, std::shared_ptr<const TextModel> textModel,
                                 QString message, std::vector<Cluster> clusters, qint64 number) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        ask(*model, textModel, groupingPrompt(), std::move(message), AIFeature::workstreamBuild);
    const std::expected<QString, RequestError> answer = co_await std::move(asking);
    if (!model)
        co_return;
    WorkstreamsRun& run = WorkstreamsRun::of(*model);
    // With groupings 1 and 2 both out, the answer to 1 leaves the flag set, because 2 is still to
    // come. If 2 is answered first, it clears the flag and is stored, and 1 is then dropped below.
    if (number == run.groupingsAsked) run.latestGroupingOut = false;
    // A grouping asked later is stored already, and the user may have
    // changed it since: this older one is dropped. The build that follows
    // asks nothing while a request that counts is out.
    if (number < run.groupingStored) {
        showBusy(*model);
        buildWorkstreams(*model);
        co_return;
    }
    const Timestamp now = coreState(*model).exactNow;
    // Stays empty when the request failed or fromAnswer could make no map of the text; the rules
    // then group the same clusters, so the request still ends with a map.
    std::optional<WorkstreamMap> built;
    if (answer)
        built = fromAnswer(*answer, clusters, now);
    run.groupingStored = number;
    storeBuilt(*model, built ? std::move(*built) : groupByRules(clusters, now));
    showBusy(*model);
    // The clusters date from the time of asking. This build takes in items that came since and
    // drops those no longer open.
    buildWorkstreams(*model);
}

} // namespace

// One run per app model, made on first use. As a Qt child of the model's object it is deleted
// together with it, so the reference must not be kept longer than the model.
WorkstreamsRun& WorkstreamsRun::of(AppModel& model) {
    if (auto* run = modelObject(model)->findChild<WorkstreamsRun*>(QString(), Qt::FindDirectChildrenOnly))
        return *run;
    return *new WorkstreamsRun(modelObject(model));
}

// An item found in several lists is taken once, at its first place. The order of the four lists
// therefore sets the order of clusters, of the lines sent to the model and of the samples.
LoopList workstreamItems(AppModel& model) {
    LoopList out;
    std::set<QString> taken;
    const auto take = [&](const std::vector<Loop>& loops) {
        for (const Loop& loop : loops)
            if (loop.status != Loop::Status::done && taken.insert(loop.id).second) out.push_back(loop);
    };
    take(needsYou(model));
    take(triage::teamInboxCards(model));
    take(list::followUpsNeedingYou(model));
    take(list::snoozedLoops(model));
    return out;
}

// Null means "do without the model": the callers then group or file by rules.
std::shared_ptr<const TextModel> workstreamModel(const AppModel& model) {
    if (coreState(model).prefs().demoMode || ai::isAIPaused(model)) return nullptr;
    const std::optional<Drafter> drafter = ai::drafter(model);
    return drafter ? drafter->model : nullptr;
}

// Safe to call repeatedly: it does nothing while a request that counts is out, and the request's
// end calls it again where more may be waiting.
void buildWorkstreams(AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    if (!prefs.workstreams || prefs.classicLook || listState(model).workstreamsBusy()) return;
    if (!listState(model).workstreamMap()) {
        regroupWorkstreams(model);
        return;
    }
    const LoopList items = workstreamItems(model);
    Update update = bringUpToDate(*listState(model).workstreamMap(), items);
    // Stored before anything is asked, so items filed by key show in their streams while the rest
    // waits for an answer.
    listState(model).setWorkstreamMap(update.map);
    if (update.unfiled.empty()) {
        scheduleSave(model);
        return;
    }
    const Timestamp now = coreState(model).exactNow;
    const std::optional<Timestamp> retryAt = WorkstreamsRun::of(model).retryAt;
    const std::shared_ptr<const TextModel> textModel = workstreamModel(model);
    // The wait holds only while a model is available. Without one, say during a pause, the new
    // items go straight to the rules.
    if (textModel && retryAt && now < *retryAt) {
        // The model could not be reached a moment ago: the new items wait.
        scheduleSave(model);
        return;
    }
    if (textModel) {
        LoopList batch(update.unfiled.begin(),
                       update.unfiled.begin() + qsizetype(std::min(update.unfiled.size(), placementBatch)));
        // The list is made from the same map that was just stored. If masking fails, control falls
        // through to the rules below.
        if (const std::optional<QString> message =
                sendable(placementList(update.map, batch, sampleLines(update.map, items)))) {
            WorkstreamsRun& run = WorkstreamsRun::of(model);
            // Marked before the request starts, so that a build called in between sees the
            // workstreams as busy and does not offer the batch a second time.
            run.placingInto = run.generation;
            showBusy(model);
            handOff(runPlacementRequest(ModelPointer(&model), textModel, *message, std::move(batch),
                                        update.unfiled.size(), run.generation),
                    "placing new items into workstreams");
            return;
        }
    }
    WorkstreamMap map = std::move(update.map);
    // Files all the new items, not just the first batch, as the rules have no size limit.
    fileByRules(map, update.unfiled, now);
    listState(model).setWorkstreamMap(std::move(map));
    scheduleSave(model);
}

void regroupWorkstreams(AppModel& model) {
    const LoopList items = workstreamItems(model);
    // With nothing open, a stored map is left in place and no number is used up.
    if (items.empty()) return;
    std::vector<Cluster> joined = clusters(items);
    WorkstreamsRun& run = WorkstreamsRun::of(model);
    // Counted even if the rules end up doing the work, so that a grouping still out from before is
    // recognised as older.
    const qint64 number = ++run.groupingsAsked;
    if (const std::shared_ptr<const TextModel> textModel = workstreamModel(model)) {
        if (const std::optional<QString> message = sendable(itemList(joined))) {
            run.latestGroupingOut = true;
            showBusy(model);
            // The clusters go along with the request because the answer refers to them by number;
            // grouping anew later could number them differently.
            handOff(runGroupingRequest(ModelPointer(&model), textModel, *message, std::move(joined), number),
                    "grouping the open items into workstreams");
            return;
        }
    }
    // Stored now, this grouping is the latest: one asked before it that is
    // still out no longer keeps the workstreams busy.
    run.latestGroupingOut = false;
    run.groupingStored = number;
    storeBuilt(model, groupByRules(joined, coreState(model).exactNow));
    showBusy(model);
}

void groupAgain(AppModel& model) {
    // Also raises the generation, so a placement still out is ignored when it arrives. Until the
    // new grouping is stored there is no map, and the edits below return without effect.
    storeWholeMap(model, std::nullopt);
    regroupWorkstreams(model);
    // A placement into the map thrown away keeps nothing waiting, also when
    // nothing is open to group.
    showBusy(model);
}

void renameWorkstream(AppModel& model, const QString& streamID, const QString& name) {
    if (!listState(model).workstreamMap()) return;
    const std::optional<QString> cleaned = cleanName(name);
    if (!cleaned) return;
    WorkstreamMap map = *listState(model).workstreamMap();
    const auto stream = std::find_if(map.streams.begin(), map.streams.end(),
                                     [&](const WorkstreamMap::Stream& s) { return s.id == streamID; });
    if (stream == map.streams.end()) return;
    // The id stays although it was made from the old name: `placed` refers to streams by id, so
    // the items keep their stream.
    stream->name = *cleaned;
    ++map.renames;
    listState(model).setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("rename"));
    scheduleSave(model);
}

void newWorkstream(AppModel& model, const QString& itemID, const QString& name, const QString& area) {
    if (!listState(model).workstreamMap()) return;
    const std::optional<QString> cleanedName = cleanName(name);
    const std::optional<QString> cleanedArea = cleanName(area);
    if (!cleanedName || !cleanedArea) return;
    WorkstreamMap map = *listState(model).workstreamMap();
    // Compared without regard to case: "acme" finds an existing "Acme" and keeps that spelling.
    const QString folded = cleanedArea->toLower();
    QString areaID;
    const auto known = std::find_if(map.areas.begin(), map.areas.end(),
                                    [&](const WorkstreamMap::Area& a) { return a.name.toLower() == folded; });
    if (known != map.areas.end()) {
        areaID = known->id;
    } else {
        areaID = makeID(QStringLiteral("area"), *cleanedArea, areaIDs(map));
        if (!map.areaByID(areaID)) map.areas.push_back({areaID, *cleanedArea});
    }
    const QString streamID =
        makeID(QStringLiteral("ws"), *cleanedArea + QLatin1Char(' ') + *cleanedName, streamIDs(map));
    // Starts without keys; the move below brings the item's own.
    map.streams.push_back({streamID, *cleanedName, areaID, {}});
    // Has to be stored first, because moveItem reads the map from the list state again.
    listState(model).setWorkstreamMap(std::move(map));
    moveItem(model, itemID, streamID);
}

void moveItem(AppModel& model, const QString& itemID, const QString& streamID) {
    if (!listState(model).workstreamMap()) return;
    const LoopList items = workstreamItems(model);
    // The id alone is not enough: move() derives the keys from the item itself, so it has to be
    // among the open ones.
    const auto item = std::find_if(items.begin(), items.end(), [&](const Loop& l) { return l.id == itemID; });
    if (item == items.end()) return;
    WorkstreamMap map = *listState(model).workstreamMap();
    move(*item, streamID, map);
    listState(model).setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("move"));
    scheduleSave(model);
}

void mergeStreams(AppModel& model, const QString& fromID, const QString& intoID) {
    if (!listState(model).workstreamMap()) return;
    WorkstreamMap map = *listState(model).workstreamMap();
    merge(fromID, intoID, map);
    listState(model).setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("merge"));
    scheduleSave(model);
}

Ball ball(const AppModel& model, const Loop& loop) {
    return ball(loop, coreState(model).exactNow);
}

// Gathers the open items anew on each call, so items that are done drop out even before the map is
// next brought up to date.
LoopList streamItems(AppModel& model, const QString& streamID) {
    const std::optional<WorkstreamMap>& map = listState(model).workstreamMap();
    if (!map) return {};
    return streamItems(*map, workstreamItems(model), streamID, coreState(model).exactNow);
}

Ball streamBall(AppModel& model, const QString& streamID) {
    const std::optional<WorkstreamMap>& map = listState(model).workstreamMap();
    // The same result as for a stream without open items.
    if (!map) return Ball::quiet;
    return streamBall(*map, workstreamItems(model), streamID, coreState(model).exactNow);
}

// "placed" and "unsure" count items, not clusters: two streams holding five items give streams 2
// and placed 5.
UsageEvent workstreamsBuilt(const WorkstreamMap& map, const QString& by) {
    return {QStringLiteral("workstreams_built"),
            {{QStringLiteral("areas"), qint64(map.areas.size())},
             {QStringLiteral("streams"), qint64(map.streams.size())},
             {QStringLiteral("placed"), qint64(map.placed.size())},
             {QStringLiteral("unsure"), qint64(map.unsure.size())},
             {QStringLiteral("by"), by}}};
}

} // namespace brx::workstreams
