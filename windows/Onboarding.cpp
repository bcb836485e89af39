/*
 * Ends the first run, closes sample cards, fits the app's place on the desktop to the main window,
 * and posts one note about the tray. Preferences are changed through mutatePrefs, and savePrefs is
 * called after the last change. The note runs as a task of its own, with windowCloseExplained as
 * the flag that keeps it from being shown twice.
 */
#include "windows/Onboarding.h"
#include "data/TrackUsage.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"
#include "ui/Notifier.h"
#include "windows/ActivationPolicy.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {
const QString kStillHereID = QStringLiteral("still-here");
const QString kStillHereTitle = QStringLiteral("Brenvix is still in your tray");
const QString kStillHereWithShortcut =
    QStringLiteral("Click its icon for a quick look, or press Ctrl+Alt+Space to bring the window back.");
const QString kStillHereWithoutShortcut =
    QStringLiteral("Click its icon for a quick look, or open Brenvix again to bring the window back.");
} // namespace

void shell::finishOnboarding(AppModel& model) {
    data::trackUsage(model, QStringLiteral("onboarding_finished"),
                     {{QStringLiteral("samples"), UsageValue(coreState(model).prefs().demoMode)}});
    coreState(model).mutatePrefs([](Preferences& p) { p.hasOnboarded = true; });
    coreState(model).mutatePrefs([](Preferences& p) { p.onboardingStep = std::nullopt; });
    // An existing first day stays as it is, so finishing the first run again does not move it.
    if (!coreState(model).prefs().firstDay) {
        const qint64 today = Calendar::current().dayNumber(coreState(model).exactNow);
        coreState(model).mutatePrefs([&](Preferences& p) { p.firstDay = today; });
    }
    savePrefs(model);
}

void shell::finishSampleCard(AppModel& model, const QString& id) {
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.id != id || !loop.isDemo || loop.status != Loop::Status::open)
            continue;
        // Samples teach nothing: no interaction is recorded for them.
        const QString resolution = loop.kind == Loop::Kind::reply ? QStringLiteral("Sent") : QStringLiteral("Done");
        // Closing a card may change the list being walked, so the function returns at once instead
        // of going on with the loop.
        closeLoop(model, id, resolution, /*undoable=*/true, /*toast=*/true);
        return;
    }
}

void shell::updateActivationPolicy(AppModel& model) {
    setActivationPolicy(coreState(model).prefs().showInDock || listState(model).mainWindowIsOpen()
                            ? ActivationPolicy::regular
                            : ActivationPolicy::accessory);
}

void shell::mainWindowClosed(AppModel& model) {
    // The open flag is cleared before the policy is worked out, as updateActivationPolicy reads
    // it; the other way round the app would stay a regular one. While quitting the policy is left
    // alone.
    listState(model).setMainWindowIsOpen(false);
    listState(model).setListSource(std::nullopt);
    if (!listState(model).quitting) shell::updateActivationPolicy(model);
}

void shell::explainWindowCloseSoon(AppModel& appModel) {
    const ModelPointer self(&appModel);
    // The pointer is a parameter, not a capture: parameters are kept in the coroutine's frame,
    // while captures would go with this temporary lambda at the first suspension.
    handOff(
        [](ModelPointer model) -> QCoro::Task<> {
            if (!model)
                co_return;
            QCoro::Task<> explain = shell::explainWindowClose(*model);
            co_await explain;
        }(self),
        "window close note");
}

// The tray icon of the Linux desktop never sits behind a notch, so only the
// setting and the notification permission decide.
QCoro::Task<> shell::explainWindowClose(AppModel& model) {
    if (coreState(model).prefs().windowCloseExplained) co_return;
    const ModelPointer self(&model);
    QCoro::Task<Notifier::Authorization> settings = listState(model).notifier->notificationSettings();
    const Notifier::Authorization authorization = co_await settings;
    // Both conditions are tested again, since during the wait the model may have gone or another
    // call may have posted the note.
    if (!self || coreState(model).prefs().windowCloseExplained) co_return;
    // Without permission the flag stays unset, so a later close can still explain.
    if (authorization != Notifier::Authorization::authorized &&
        authorization != Notifier::Authorization::provisional)
        co_return;
    coreState(model).mutatePrefs([](Preferences& p) { p.windowCloseExplained = true; });
    savePrefs(model);
    // The shortcut is named only when it is both wanted and registered.
    const QString& body = coreState(model).prefs().globalShortcut && listState(model).shortcutRegistered()
                              ? kStillHereWithShortcut
                              : kStillHereWithoutShortcut;
    // Quiet and without a kind: the user's muted kinds do not apply.
    listState(model).notifier->post(kStillHereID, {}, kStillHereTitle, body, Notifier::Weight::news,
                                    std::nullopt, std::nullopt);
}

} // namespace brx
