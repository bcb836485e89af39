/*
 * Posts a single desktop notification telling the user how to get back to the app where its tray
 * icon cannot be seen. The coroutine runs its local checks first, then waits for the notifier's
 * authorization, and only then stores the told flag and posts. The body follows the shortcut's
 * state at the time of posting, not at the start.
 */
#include "shell/HiddenIconNotice.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "platform/UserDefaults.h"
#include "shell/Tray.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

Notifier::Text shell::iconHiddenText(bool shortcutWorks) {
    return {QStringLiteral("Brenvix has no tray icon here"),
            shortcutWorks ? QStringLiteral("Press Ctrl+Alt+Space to open Brenvix from any app, or click here.")
                          : QStringLiteral("Open Brenvix again from your apps, or click here.")};
}

QCoro::Task<> shell::tellIconHidden(AppModel& model, std::function<bool()> iconHidden) {
    UserDefaults* defaults = envOf(model).defaults;
    const QString toldKey = QString::fromLatin1(kIconHiddenToldKey);
    // Without the defaults file "once" could not be kept: nothing.
    if (!coreState(model).prefs().hasOnboarded || !defaults || defaults->boolValue(toldKey).value_or(false))
        co_return;
    if (!(iconHidden ? iconHidden() : Tray::menuBarIconHidden()))
        co_return;
    // The model can go away while the coroutine is suspended below, so it is watched through this
    // pointer and tested before the model is used again.
    const ModelPointer self(&model);
    QCoro::Task<Notifier::Authorization> settings = listState(model).notifier->notificationSettings();
    const Notifier::Authorization authorization = co_await settings;
    if (!self || (authorization != Notifier::Authorization::authorized &&
                  authorization != Notifier::Authorization::provisional))
        co_return;
    defaults->set(toldKey, true);
    // A shortcut that is switched on but could not be registered counts as not working, so both
    // must hold.
    const Notifier::Text text =
        iconHiddenText(coreState(model).prefs().globalShortcut && listState(model).shortcutRegistered());
    listState(model).notifier->post(QString::fromLatin1(kIconHiddenID), {}, text.title, text.body,
                                    Notifier::Weight::needsYou, std::nullopt, std::nullopt);
}

} // namespace brx
