#include "model/AppModel.h"
#include "model/ActivityFile.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/records/ListPointers.h"
#include "model/records/RecipientName.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "platform/UserDefaults.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"

namespace brx {

AppModel::AppModel(QObject* parent) : AppModel(Env{}, parent) {}

AppModel::AppModel(Env env, QObject* parent)
    : QObject(parent), core_(std::make_unique<CoreState>(hooks())),
      list_(std::make_unique<ListState>(core_->observationRegistrar, hooks())),
      sources_(std::make_unique<SourcesState>(core_->observationRegistrar, hooks())),
      agents_(std::make_unique<AgentsState>(core_->observationRegistrar, hooks())),
      day_(std::make_unique<DayState>(core_->observationRegistrar, hooks())),
      sync_(std::make_unique<SyncState>(core_->observationRegistrar, hooks())), env_(std::move(env)) {
    routeFieldChanges(core_->observationRegistrar, *agents_, *core_, *day_, *list_, *sources_, *sync_);
    if (!env_.clock)
        env_.clock = &Clock::system();
    if (!env_.http)
        env_.http = &HttpClient::shared();
    construct();
}

AppModel::~AppModel() {
    // The tasks end at their next wait, and every agent still waiting gets
    // no answer rather than waiting for good.
    const AppWiring& wiring = appWiring();
    runStep(wiring.stopTasks, *this);
    runStep(wiring.giveUpAgentWaits, *this);
    // What still waits for the saved files ends at once, without them.
    core().dataOpened.markFinished();
    // What the history handed its worker is written before the folder and
    // the keys it needs may go.
    ActivityFile::waitForWrites();
}

void AppModel::afterPrefsChange() {
    runStep(appWiring().applyManagedSettings, *this);
    refreshPill();
    applyContextIndexGate();
}

void AppModel::afterLoopsChange() {
    ++peopleChanges_;
    refreshPill();
}

void AppModel::afterMeetingsChange() { refreshPill(); }

void AppModel::afterEditingLoopIDChange(const std::optional<QString>& old) {
    const std::optional<QString>& now = core().editingLoopID();
    if (!old && now) {
        // Editing begins: the day's plan counts as started.
        if (isPlanDue())
            markPlanStarted();
        return;
    }
    if (!old || (now && textEquals(*now, *old)))
        return;
    // Editing of `old` ended or moved on: a copy that came meanwhile is
    // merged now.
    takeDeferredIncoming(*this, *old);
}

namespace {

// The people the areas know, then the names set directly (which stand in
// for the people book until it exists), first met keeping an address.
TextMap<QString> withKnownNames(const std::vector<Person>& people,
                                TextMap<QString> (*build)(const std::vector<Person>&),
                                const TextMap<QString>& setDirectly) {
    TextMap<QString> out = build(people);
    for (const auto& [address, name] : setDirectly)
        out.try_emplace(keyFold(address), name);
    return out;
}

} // namespace

const AppModel::KeptNames& AppModel::keptNames() const {
    KeptNames& kept = keptNames_;
    // Looked at again when the time moves too: the sources are compared
    // first, so that costs little.
    const Timestamp now = core().exactNow;
    if (!kept.names || kept.peopleChanges != peopleChanges_ || kept.now != now ||
        kept.setDirectly != knownDisplayNames) {
        // Most changes of the cards leave their people as they were (a card
        // put off, moved or done among others of the same people): the
        // tables stay while what they are gathered from is the same.
        std::vector<Person>& gatheredFrom = kept.gatheredFrom;
        std::vector<Person> sources = list::knownPeopleSources(*this);
        const bool same = kept.names && kept.setDirectly == knownDisplayNames && sources == gatheredFrom;
        gatheredFrom = std::move(sources);
        if (same) {
            kept.peopleChanges = peopleChanges_;
            kept.now = now;
            return kept;
        }
        // The people are gathered once for both tables.
        const auto& gather = appWiring().knownPeople;
        const std::vector<Person> people = gather ? gather(*this) : std::vector<Person>{};
        // A table that came out as it was stays the same object, so that
        // its readers can tell it did not change.
        const auto keep = [](std::shared_ptr<const TextMap<QString>>& table, TextMap<QString> fresh) {
            if (!table || *table != fresh)
                table = std::make_shared<const TextMap<QString>>(std::move(fresh));
        };
        keep(kept.names, withKnownNames(people, &brx::namesByAddress, knownDisplayNames));
        keep(kept.displayNames, withKnownNames(people, &brx::displayNamesByAddress, knownDisplayNames));
        kept.peopleChanges = peopleChanges_;
        kept.now = now;
        kept.setDirectly = knownDisplayNames;
    }
    return kept;
}

std::shared_ptr<const TextMap<QString>> AppModel::namesByAddressTable() const { return keptNames().names; }

std::shared_ptr<const TextMap<QString>> AppModel::displayNamesByAddressTable() const {
    return keptNames().displayNames;
}

void AppModel::savePrefs() const {
    if (env_.defaults)
        core().prefs().save(*env_.defaults);
}

// The service objects the state holds from its start, each made by the area
// that owns it (model/AppWiring.h); none while the wiring is not set.
namespace {
template <class Make> auto made(const Make& make, AppModel& model) -> decltype(make(model)) {
    return make ? make(model) : decltype(make(model)){};
}
} // namespace

std::shared_ptr<ChatHub> AppModel::makeChats() { return made(appWiring().makeChats, *this); }
std::shared_ptr<ContextLayer> AppModel::firstContextLayer() { return made(appWiring().firstContextLayer, *this); }
std::shared_ptr<ContextIndexState> AppModel::firstContextIndex() { return made(appWiring().firstContextIndex, *this); }
std::function<std::shared_ptr<ChatProcess>()> AppModel::firstMakeChatProcess() {
    return made(appWiring().firstMakeChatProcess, *this);
}
std::shared_ptr<GranolaNotes> AppModel::firstGranola() { return made(appWiring().firstGranola, *this); }
std::shared_ptr<Notifier> AppModel::firstNotifier() { return made(appWiring().firstNotifier, *this); }
std::shared_ptr<UsageReporter> AppModel::firstUsage() { return made(appWiring().firstUsage, *this); }

// The operations the areas above the model own, through the wiring; none
// while it is not set.
void AppModel::closeLoop(const QString& id, const QString& text, bool undoable, bool toast,
                         std::optional<Interaction::Outcome> outcome, bool byJudgment, bool quiet,
                         std::optional<QString> toastText) {
    if (const auto& close = appWiring().closeLoop)
        close(*this, id, text, undoable, toast, outcome, byJudgment, quiet, std::move(toastText));
}

void AppModel::releaseLoopState(const QString& id) {
    if (const auto& release = appWiring().releaseLoopState) release(*this, id);
}

void AppModel::refreshContextSoon() { runStep(appWiring().refreshContextSoon, *this); }

void AppModel::applyContextIndexGate() { runStep(appWiring().applyContextIndexGate, *this); }

std::optional<Loop> AppModel::nextRepeat(const Loop& loop) {
    const auto& next = appWiring().nextRepeat;
    return next ? next(*this, loop) : std::nullopt;
}

void AppModel::removeDeliveredNotifications(const QString& id) {
    if (const auto& remove = appWiring().removeDeliveredNotifications) remove(*this, id);
}

void AppModel::showItemFromSimpleLook(const QString& id) {
    if (const auto& show = appWiring().showItemFromSimpleLook) show(*this, id);
}

void AppModel::actOnFocused(bool confirmed, std::optional<Loop> loop, QString title) {
    if (const auto& act = appWiring().actOnFocused) act(*this, confirmed, std::move(loop), std::move(title));
}

void AppModel::reportCardArrived(const Loop& loop) {
    if (const auto& report = appWiring().reportCardArrived) report(*this, loop);
}

bool AppModel::inChosenSource(const Loop& loop) const {
    const auto& inChosen = appWiring().inChosenSource;
    return !inChosen || inChosen(*this, loop);
}

void AppModel::publishWidgetSnapshot(const std::vector<const Loop*>& needsYou) {
    if (const auto& publish = appWiring().publishWidgetSnapshot) publish(*this, needsYou);
}

std::vector<PeopleBook::Entry> AppModel::computePeopleEntries() {
    const auto& compute = appWiring().computePeopleEntries;
    return compute ? compute(*this) : std::vector<PeopleBook::Entry>{};
}

} // namespace brx
