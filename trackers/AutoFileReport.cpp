/*
 * Turns one incoming customer report into a filed fix card and closes the report. Settings and
 * start decision are asked before the list changes; only then is the fix card added, filed by its
 * id and looked up again to see whether a run was recorded. Because the work can be suspended, the
 * model is checked after each wait and cards are found by id.
 */
#include "trackers/AutoFileReport.h"

#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"
#include "trackers/CustomerReportIntake.h"
#include "trackers/FixCards.h"
#include "trackers/FixFiling.h"
#include "trackers/KnownReporters.h"
#include "trackers/StartDecision.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

QCoro::Task<> trackers::autoFileReport(AppModel& model, QString id) {
    const std::optional<FixTracker> tracker = coreState(model).prefs().fixTracker;
    if (!tracker || !fixAutoStart(model, tracker->tracker, tracker->id).isOn)
        co_return;
    ModelPointer self(&model);
    if (handsFixesToCursor(model, *tracker)) {
        co_await readCursorKey(model);
        if (!self)
            co_return;
    }
    const Loop* report = findLoop(model, id);
    if (!report || !isCustomerReport(*report) || report->isDemo || hasLiveAgentRun(*report) ||
        !holdsSourceLease(model, *report))
        co_return;
    std::optional<Loop> fix = fixCard(*report);
    // A fix card already in the list ends it here, so the same report never adds a second one.
    if (!fix || !offersFiling(model, *fix) || findLoop(model, fix->id)) co_return;
    const std::optional<AutoStartHandoff> handoff = autoStartHandoff(model, *fix, tracker->tracker, tracker->id);
    if (!handoff)
        co_return;
    const QString fixID = fix->id;
    addLoop(model, std::move(*fix));
    co_await fileFixIssue(self, fixID, /*onItsOwn=*/true);
    if (!self)
        co_return;
    const Loop* filed = findLoop(model, fixID);
    const bool running = filed && filed->promise && filed->promise->cloudRun;
    // The report may have left the list while its fix was being filed.
    if (findLoop(model, id))
        closeLoop(model, id,
                  running ? QStringLiteral("Fixing in ") + handoff->agentName
                          : QStringLiteral("Moved to its fix card"),
                  /*undoable=*/false, /*toast=*/false);
    scheduleSave(model);
}

} // namespace brx
