#include "windows/Onboarding.h"
#include "data/TrackUsage.h"

#include "model/records/CalendarDayNumber.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "windows/ActivationPolicy.h"
#include "ui/Notifier.h"

#include <QPointer>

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
                     {{QStringLiteral("samples"), AppModel::UsageValue(model.core().prefs().demoMode)}});
    model.core().mutatePrefs([](Preferences& p) { p.hasOnboarded = true; });
    model.core().mutatePrefs([](Preferences& p) { p.onboardingStep = std::nullopt; });
    if (!model.core().prefs().firstDay) {
        const qint64 today = Calendar::current().dayNumber(model.core().exactNow);
        model.core().mutatePrefs([&](Preferences& p) { p.firstDay = today; });
    }
    model.savePrefs();
}

void shell::finishSampleCard(AppModel& model, const QString& id) {
    for (const Loop& loop : model.core().loops()) {
        if (loop.id != id || !loop.isDemo || loop.status != Loop::Status::open)
            continue;
        // Samples teach nothing: no interaction is recorded for them.
        const QString resolution = loop.kind == Loop::Kind::reply ? QStringLiteral("Sent") : QStringLiteral("Done");
        model.closeLoop(id, resolution, /*undoable=*/true, /*toast=*/true);
        return;
    }
}

void shell::updateActivationPolicy(AppModel& model) {
    setActivationPolicy(model.core().prefs().showInDock || model.list().mainWindowIsOpen()
                            ? ActivationPolicy::regular
                            : ActivationPolicy::accessory);
}

void shell::mainWindowClosed(AppModel& model) {
    model.list().setMainWindowIsOpen(false);
    model.list().setListSource(std::nullopt);
    if (!model.list().quitting)
        shell::updateActivationPolicy(model);
}

void shell::explainWindowCloseSoon(AppModel& appModel) {
    const QPointer<AppModel> self(&appModel);
    handOff(
        [](QPointer<AppModel> model) -> QCoro::Task<> {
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
    if (model.core().prefs().windowCloseExplained)
        co_return;
    const QPointer<AppModel> self(&model);
    QCoro::Task<Notifier::Authorization> settings = model.list().notifier->notificationSettings();
    const Notifier::Authorization authorization = co_await settings;
    if (!self || model.core().prefs().windowCloseExplained)
        co_return;
    if (authorization != Notifier::Authorization::authorized &&
        authorization != Notifier::Authorization::provisional)
        co_return;
    model.core().mutatePrefs([](Preferences& p) { p.windowCloseExplained = true; });
    model.savePrefs();
    const QString& body = model.core().prefs().globalShortcut && model.list().shortcutRegistered()
                              ? kStillHereWithShortcut
                              : kStillHereWithoutShortcut;
    // Quiet and without a kind: the user's muted kinds do not apply.
    model.list().notifier->post(kStillHereID, {}, kStillHereTitle, body, Notifier::Weight::news, std::nullopt,
                                std::nullopt);
}

} // namespace brx
