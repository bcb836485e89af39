#include "windows/WorkstreamsModel.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Drafter.h"
#include "ai/TextModel.h"
#include "data/TrackUsage.h"
#include "foundation/CredentialMask.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "model/records/TeamInbox.h"
#include "windows/WorkstreamAnswers.h"
#include "windows/WorkstreamRules.h"

#include <QPointer>
#include <algorithm>
#include <set>

namespace brx::workstreams {

namespace {

void track(AppModel& model, const QString& kind) {
    data::trackUsage(model, QStringLiteral("workstream_changed"), {{QStringLiteral("kind"), kind}});
}

// A whole new map (or none) in place of the stored one: a placement asked
// about the old one no longer applies.
void storeWholeMap(AppModel& model, std::optional<WorkstreamMap> map) {
    ++WorkstreamsRun::of(model).generation;
    model.list().setWorkstreamMap(std::move(map));
}

void storeBuilt(AppModel& model, WorkstreamMap map) {
    const QString by = map.builtBy;
    storeWholeMap(model, std::move(map));
    data::trackUsage(model, workstreamsBuilt(*model.list().workstreamMap(), by));
    model.scheduleSave();
}

// The text as it may leave the machine; none when the masking could not
// finish, and then nothing is sent.
std::optional<QString> sendable(const QString& text) {
    return maskedCredentials(text);
}

QCoro::Task<std::expected<QString, RequestError>> ask(AppModel& model, std::shared_ptr<const TextModel> textModel,
                                                      QString instructions, QString input, AIFeature feature) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        textModel->generate(*model.env().http, std::move(instructions), std::move(input), feature);
    co_return co_await std::move(asking);
}

QCoro::Task<> runPlacementRequest(QPointer<AppModel> model, std::shared_ptr<const TextModel> textModel,
                                  QString message, LoopList batch, size_t unfiled, qint64 generation) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        ask(*model, textModel, placementPrompt(), std::move(message), AIFeature::workstreamPlace);
    const std::expected<QString, RequestError> answer = co_await std::move(asking);
    if (!model)
        co_return;
    model->list().setWorkstreamsBusy(false);
    // Asked about a map that is no longer stored: its numbers mean other
    // workstreams now, so the items stay new.
    WorkstreamsRun& run = WorkstreamsRun::of(*model);
    if (run.generation != generation || !model->list().workstreamMap())
        co_return;
    if (!answer && (isTemporaryFailure(answer.error()) || ai::isAIPaused(*model))) {
        run.retryAt = model->core().exactNow + retryAfterSeconds;
        co_return;
    }
    run.retryAt.reset();
    WorkstreamMap map = *model->list().workstreamMap();
    applyPlacements(answer ? QStringView(*answer) : QStringView(), map, batch);
    model->list().setWorkstreamMap(std::move(map));
    model->scheduleSave();
    if (batch.size() < unfiled)
        buildWorkstreams(*model);
}

QCoro::Task<> runGroupingRequest(QPointer<AppModel> model, std::shared_ptr<const TextModel> textModel,
                                 QString message, std::vector<Cluster> clusters) {
    QCoro::Task<std::expected<QString, RequestError>> asking =
        ask(*model, textModel, groupingPrompt(), std::move(message), AIFeature::workstreamBuild);
    const std::expected<QString, RequestError> answer = co_await std::move(asking);
    if (!model)
        co_return;
    model->list().setWorkstreamsBusy(false);
    WorkstreamsRun::of(*model).setGrouping(false);
    const Timestamp now = model->core().exactNow;
    std::optional<WorkstreamMap> built;
    if (answer)
        built = fromAnswer(*answer, clusters, now);
    storeBuilt(*model, built ? std::move(*built) : groupByRules(clusters, now));
    buildWorkstreams(*model);
}

} // namespace

WorkstreamsRun& WorkstreamsRun::of(AppModel& model) {
    if (auto* run = model.findChild<WorkstreamsRun*>(QString(), Qt::FindDirectChildrenOnly)) return *run;
    return *new WorkstreamsRun(&model);
}

void WorkstreamsRun::setGrouping(bool on) {
    if (on == grouping_) return;
    grouping_ = on;
    emit groupingChanged();
}

LoopList workstreamItems(AppModel& model) {
    LoopList out;
    std::set<QString> taken;
    const auto take = [&](const std::vector<Loop>& loops) {
        for (const Loop& loop : loops)
            if (loop.status != Loop::Status::done && taken.insert(loop.id).second) out.push_back(loop);
    };
    take(model.needsYou());
    take(triage::teamInboxCards(model));
    take(list::followUpsNeedingYou(model));
    take(list::snoozedLoops(model));
    return out;
}

std::shared_ptr<const TextModel> workstreamModel(const AppModel& model) {
    if (model.core().prefs().demoMode || ai::isAIPaused(model)) return nullptr;
    const std::optional<Drafter> drafter = ai::drafter(model);
    return drafter ? drafter->model : nullptr;
}

void buildWorkstreams(AppModel& model) {
    const Preferences& prefs = model.core().prefs();
    if (!prefs.workstreams || prefs.classicLook || model.list().workstreamsBusy()) return;
    if (!model.list().workstreamMap()) {
        regroupWorkstreams(model);
        return;
    }
    const LoopList items = workstreamItems(model);
    Update update = bringUpToDate(*model.list().workstreamMap(), items);
    model.list().setWorkstreamMap(update.map);
    if (update.unfiled.empty()) {
        model.scheduleSave();
        return;
    }
    const Timestamp now = model.core().exactNow;
    const std::optional<Timestamp> retryAt = WorkstreamsRun::of(model).retryAt;
    const std::shared_ptr<const TextModel> textModel = workstreamModel(model);
    if (textModel && retryAt && now < *retryAt) {
        // The model could not be reached a moment ago: the new items wait.
        model.scheduleSave();
        return;
    }
    if (textModel) {
        LoopList batch(update.unfiled.begin(),
                       update.unfiled.begin() + qsizetype(std::min(update.unfiled.size(), placementBatch)));
        if (const std::optional<QString> message =
                sendable(placementList(update.map, batch, sampleLines(update.map, items)))) {
            model.list().setWorkstreamsBusy(true);
            handOff(runPlacementRequest(QPointer<AppModel>(&model), textModel, *message, std::move(batch),
                                        update.unfiled.size(), WorkstreamsRun::of(model).generation),
                    "placing new items into workstreams");
            return;
        }
    }
    WorkstreamMap map = std::move(update.map);
    fileByRules(map, update.unfiled, now);
    model.list().setWorkstreamMap(std::move(map));
    model.scheduleSave();
}

void regroupWorkstreams(AppModel& model) {
    const LoopList items = workstreamItems(model);
    if (items.empty()) return;
    std::vector<Cluster> joined = clusters(items);
    if (const std::shared_ptr<const TextModel> textModel = workstreamModel(model)) {
        if (const std::optional<QString> message = sendable(itemList(joined))) {
            model.list().setWorkstreamsBusy(true);
            WorkstreamsRun::of(model).setGrouping(true);
            handOff(runGroupingRequest(QPointer<AppModel>(&model), textModel, *message, std::move(joined)),
                    "grouping the open items into workstreams");
            return;
        }
    }
    storeBuilt(model, groupByRules(joined, model.core().exactNow));
}

bool groupingOut(const AppModel& model) {
    const auto* run = model.findChild<WorkstreamsRun*>(QString(), Qt::FindDirectChildrenOnly);
    return run && run->grouping();
}

void groupAgain(AppModel& model) {
    if (groupingOut(model)) return;
    storeWholeMap(model, std::nullopt);
    regroupWorkstreams(model);
}

void renameWorkstream(AppModel& model, const QString& streamID, const QString& name) {
    if (!model.list().workstreamMap()) return;
    const std::optional<QString> cleaned = cleanName(name);
    if (!cleaned) return;
    WorkstreamMap map = *model.list().workstreamMap();
    const auto stream = std::find_if(map.streams.begin(), map.streams.end(),
                                     [&](const WorkstreamMap::Stream& s) { return s.id == streamID; });
    if (stream == map.streams.end()) return;
    stream->name = *cleaned;
    ++map.renames;
    model.list().setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("rename"));
    model.scheduleSave();
}

void newWorkstream(AppModel& model, const QString& itemID, const QString& name, const QString& area) {
    if (!model.list().workstreamMap()) return;
    const std::optional<QString> cleanedName = cleanName(name);
    const std::optional<QString> cleanedArea = cleanName(area);
    if (!cleanedName || !cleanedArea) return;
    WorkstreamMap map = *model.list().workstreamMap();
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
    map.streams.push_back({streamID, *cleanedName, areaID, {}});
    model.list().setWorkstreamMap(std::move(map));
    moveItem(model, itemID, streamID);
}

void moveItem(AppModel& model, const QString& itemID, const QString& streamID) {
    if (!model.list().workstreamMap()) return;
    const LoopList items = workstreamItems(model);
    const auto item = std::find_if(items.begin(), items.end(), [&](const Loop& l) { return l.id == itemID; });
    if (item == items.end()) return;
    WorkstreamMap map = *model.list().workstreamMap();
    move(*item, streamID, map);
    model.list().setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("move"));
    model.scheduleSave();
}

void mergeStreams(AppModel& model, const QString& fromID, const QString& intoID) {
    if (!model.list().workstreamMap()) return;
    WorkstreamMap map = *model.list().workstreamMap();
    merge(fromID, intoID, map);
    model.list().setWorkstreamMap(std::move(map));
    track(model, QStringLiteral("merge"));
    model.scheduleSave();
}

Ball ball(const AppModel& model, const Loop& loop) {
    return ball(loop, model.core().exactNow);
}

LoopList streamItems(AppModel& model, const QString& streamID) {
    const std::optional<WorkstreamMap>& map = model.list().workstreamMap();
    if (!map) return {};
    return streamItems(*map, workstreamItems(model), streamID, model.core().exactNow);
}

Ball streamBall(AppModel& model, const QString& streamID) {
    const LoopList held = streamItems(model, streamID);
    return held.empty() ? Ball::quiet : ball(model, held.front());
}

UsageEvent workstreamsBuilt(const WorkstreamMap& map, const QString& by) {
    return {QStringLiteral("workstreams_built"),
            {{QStringLiteral("areas"), qint64(map.areas.size())},
             {QStringLiteral("streams"), qint64(map.streams.size())},
             {QStringLiteral("placed"), qint64(map.placed.size())},
             {QStringLiteral("unsure"), qint64(map.unsure.size())},
             {QStringLiteral("by"), by}}};
}

} // namespace brx::workstreams
