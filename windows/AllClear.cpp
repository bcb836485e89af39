/*
 * Works out what the item pane shows when it has no item, and hands it to QML. Signals from the
 * core and sources state lead to refresh, which derives the state first, because the scene depends
 * on it, then stores both and emits a single changed if anything differs. The state and scene
 * getters read those stored values, so QML gets a state and a scene from the same reading.
 */
#include "windows/AllClear.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "state/Preferences.h"
#include "ui/SkySurprise.h"

#include <cmath>
#include <functional>

namespace brx::windows {

AllClearState allClearState(const AppModel& model) {
    // Having no source wins over a running first read; demo mode skips this check, so it can show
    // the clear scene with nothing connected.
    if (!coreState(model).prefs().demoMode && list::connectedSourceNames(model).empty())
        return AllClearState::nothingConnected;
    if (!sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox())
        return AllClearState::reading;
    return AllClearState::clear;
}

AllClearScene allClearScene(AppModel& model, AllClearState state) {
    AllClearScene scene;
    // Rounding down makes refreshes within one minute compare equal: 125.9 seconds and 170 seconds
    // both become 120.
    scene.now = Timestamp{std::floor(coreState(model).exactNow.seconds / 60) * 60};
    if (state == AllClearState::clear)
        scene.shells = ui::todaysShells(model);
    scene.closedToday = int(list::closedToday(model).size());
    scene.season = Season::of(scene.now);
    if (!list::listIsClearNow(model, false))
        scene.above = SandpiperBeach::Above::sky;
    else
        scene.above = scene.shells.empty() ? SandpiperBeach::Above::sea : SandpiperBeach::Above::sand;
    return scene;
}

AllClearModel::AllClearModel(AppModel& model, std::function<void()> openAccounts, QObject* parent)
    : QObject(parent), model_(model), connect_(std::move(openAccounts)) {
    CoreState& core = coreState(model_);
    // The scene's time moves by the minute, read on the clock's tick.
    connect(&core, &CoreState::shownNowChanged, this, &AllClearModel::refresh);
    connect(&core, &CoreState::loopsChanged, this, &AllClearModel::refresh);
    connect(&core, &CoreState::prefsChanged, this, &AllClearModel::refresh);
    // Connecting Slack, GitHub or Linear stores its token among the secrets.
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &AllClearModel::refresh);
    connect(&sourcesState(model_), &SourcesState::secretsChanged, this, &AllClearModel::refresh);
    connect(&sourcesState(model_), &SourcesState::readingFirstInboxChanged, this, &AllClearModel::refresh);
    // The first reading is taken here, so the getters hold real values before any signal arrives.
    refresh();
}

QString AllClearModel::state() const {
    switch (state_) {
    case AllClearState::clear: return QStringLiteral("clear");
    case AllClearState::reading: return QStringLiteral("reading");
    case AllClearState::nothingConnected: return QStringLiteral("nothingConnected");
    }
    return {};
}

QDateTime AllClearModel::now() const {
    return QDateTime::fromSecsSinceEpoch(qint64(scene_.now.unixSeconds()));
}

QVariantList AllClearModel::shells() const { return shellsToVariant(scene_.shells); }

void AllClearModel::connectAccount() {
    // Calling an empty std::function throws, so a missing callback makes the button do nothing.
    if (connect_)
        connect_();
}

void AllClearModel::refresh() {
    const AllClearState state = allClearState(model_);
    AllClearScene scene = allClearScene(model_, state);
    // Each field of AllClearScene is compared here. A field added to the struct must be added here
    // too, or a change in it alone would never reach QML.
    if (state == state_ && scene.now == scene_.now && scene.shells == scene_.shells &&
        scene.closedToday == scene_.closedToday && scene.season == scene_.season && scene.above == scene_.above)
        return;
    state_ = state;
    scene_ = std::move(scene);
    emit changed();
}

} // namespace brx::windows
