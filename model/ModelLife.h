#pragma once

// Building, starting and ending the app model (model/AppModelConstruction.cpp,
// AppModelSnapshot.cpp, AppModelHistoryPasses.cpp, AppModelStart.cpp,
// AppModelActions.cpp), for sources that do not make models: see
// model/ModelParts.h.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/LeftOut.h"
#include "model/records/ThreadBrief.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class GlobalHotKey;
class NotificationDelegate;
struct Snapshot;

void construct(AppModel& model);
void installDefaultActions(AppModel& model);
void start(AppModel& model);
void applySnapshot(AppModel& model, Snapshot snapshot);
bool keepsLoopInSnapshot(const AppModel& model, const Loop& loop, Timestamp doneCutoff);
std::vector<LeftOut> recentLeftOut(const AppModel& model);
std::optional<ThreadBriefs> threadBriefsToSave(const AppModel& model);
void linkHistoryToCards(AppModel& model);
void backfillClosedCardHistory(AppModel& model);
void noteVersionRun(AppModel& model, const QString& version);
void registerHotKeys(AppModel& model);
// The application's observers.
void mainWindowWillClose(AppModel& model, const std::optional<QString>& windowIdentifier);
void didBecomeActive(AppModel& model);
void willTerminate(AppModel& model);
// The sample day in place of the one before.
void loadDemoData(AppModel& model);
// The sample cards to show for the sources the user chose: all of them
// without a choice; else those of the chosen sources plus the calendar and
// added ones, unless that leaves no card of a chosen source, then all.
std::vector<Loop> demoLoopsForSources(std::vector<Loop> samples, const TextList& sources);

// The desktop actions start uses; tests replace them.
std::function<void()>& askNotificationPermission(AppModel& model);
std::function<void()>& animateMainWindowClose(AppModel& model);
GlobalHotKey*& modelHotKeys(AppModel& model);
std::shared_ptr<NotificationDelegate>& notificationDelegate(AppModel& model);

} // namespace brx
