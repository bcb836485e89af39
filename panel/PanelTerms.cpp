/*
 * Answers the panel's yes-or-no questions from the model and the panel's place, and passes
 * requests to open windows on. The terms build on one another: compactList decides part of
 * promiseView and planDueFlag, and glassTwoPane part of glassOneList, so changing one shifts the
 * others.
 */
#include "panel/PanelTerms.h"

#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "panel/PanelView.h"
#include "ui/ShowMainWindow.h"

namespace brx::list {

bool windingDown(const AppModel& model) { return dayHasWoundDown(model); }

bool compactList(const AppModel& model, const PanelViewState& place) { return menuGlass(model, place); }

bool promiseView(const AppModel& model, const PanelViewState& place) {
    return usesGlassSea(model) && !compactList(model, place);
}

bool planDueFlag(AppModel& model, const PanelViewState& place) {
    return isPlanDue(model) && !place.dayBeside && !compactList(model, place);
}

bool glassTwoPane(const PanelViewState& place) { return place.twoPanes && place.glassSea; }

bool glassOneList(const PanelViewState& place) { return glassTwoPane(place) && place.oneListChrome; }

void openInWindow(AppModel& model, const QString& id) {
    // The item is requested before the window is raised, so the request is already made when the
    // window comes forward.
    showItemFromSimpleLook(model, id);
    openMainWindow();
}

void openMainWindow() { showMainWindow(); }

void openSettingsWindow() { openKeptWindow(QStringLiteral("settings")); }

} // namespace brx::list
