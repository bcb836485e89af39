#include "day/CalendarDayNumber.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "shell/ActivationPolicy.h"
#include "shell/Notifier.h"

#include <QPointer>

namespace brx {

namespace {
const QString kStillHereID = QStringLiteral("still-here");
const QString kStillHereTitle = QStringLiteral("Brenvix is still in your menu bar");
const QString kStillHereWithShortcut =
    QStringLiteral("Click its icon for a quick look, or press ⌃⌥Space to bring the window back.");
const QString kStillHereWithoutShortcut =
    QStringLiteral("Click its icon for a quick look, or open Brenvix again to bring the window back.");
} // namespace

void AppModel::finishOnboarding() {
    trackUsage(QStringLiteral("onboarding_finished"),
               {{QStringLiteral("samples"), UsageValue(core().prefs().demoMode)}});
    core().mutatePrefs([](Preferences& p) { p.hasOnboarded = true; });
    core().mutatePrefs([](Preferences& p) { p.onboardingStep = std::nullopt; });
    if (!core().prefs().firstDay) {
        const qint64 today = Calendar::current().dayNumber(core().exactNow);
        core().mutatePrefs([&](Preferences& p) { p.firstDay = today; });
    }
    savePrefs();
}

void AppModel::finishSampleCard(const QString& id) {
    for (const Loop& loop : core().loops()) {
        if (loop.id != id || !loop.isDemo || loop.status != Loop::Status::open)
            continue;
        // Samples teach nothing: no interaction is recorded for them.
        const QString resolution = loop.kind == Loop::Kind::reply ? QStringLiteral("Sent") : QStringLiteral("Done");
        closeLoop(id, resolution, /*undoable=*/true, /*toast=*/true);
        return;
    }
}

void AppModel::updateActivationPolicy() {
    setActivationPolicy(core().prefs().showInDock || list().mainWindowIsOpen() ? ActivationPolicy::regular
                                                                               : ActivationPolicy::accessory);
}

void AppModel::mainWindowClosed() {
    list().setMainWindowIsOpen(false);
    list().setListSource(std::nullopt);
    if (!list().quitting)
        updateActivationPolicy();
}

void AppModel::explainWindowCloseSoon() {
    const QPointer<AppModel> self(this);
    handOff(
        [](QPointer<AppModel> model) -> QCoro::Task<> {
            if (!model)
                co_return;
            QCoro::Task<> explain = model->explainWindowClose();
            co_await explain;
        }(self),
        "window close note");
}

// The tray icon of the Linux desktop never sits behind a notch, so only the
// setting and the notification permission decide.
QCoro::Task<> AppModel::explainWindowClose() {
    if (core().prefs().windowCloseExplained)
        co_return;
    const QPointer<AppModel> self(this);
    QCoro::Task<Notifier::Authorization> settings = list().notifier->notificationSettings();
    const Notifier::Authorization authorization = co_await settings;
    if (!self || core().prefs().windowCloseExplained)
        co_return;
    if (authorization != Notifier::Authorization::authorized &&
        authorization != Notifier::Authorization::provisional)
        co_return;
    core().mutatePrefs([](Preferences& p) { p.windowCloseExplained = true; });
    savePrefs();
    const QString& body = core().prefs().globalShortcut && list().shortcutRegistered()
                              ? kStillHereWithShortcut
                              : kStillHereWithoutShortcut;
    // Quiet and without a kind: the user's muted kinds do not apply.
    list().notifier->post(kStillHereID, {}, kStillHereTitle, body, Notifier::Weight::news, std::nullopt,
                          std::nullopt);
}

} // namespace brx
