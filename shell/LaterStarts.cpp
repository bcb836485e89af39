/*
 * Lets one running copy of the program take over the requests of later starts. claimInstance comes
 * first and settles which process goes on; serveLaterStarts follows once there is a model and
 * turns each received message into a window or an opened link. The two share the form that
 * startRequest gives: an empty string is a bare reopen, other text is one link.
 */
#include "shell/LaterStarts.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "platform/SchemeHandler.h"
#include "platform/SingleInstance.h"
#include "shell/AppLinks.h"
#include "shell/MainWindowState.h"
#include "ui/ShowMainWindow.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <memory>

namespace brx::shell {

Q_LOGGING_CATEGORY(lcLaterStarts, "brenvix.starts")

QString startRequest(const QStringList& arguments) {
    // Index 0 is the program's own name. If the first argument does not parse and the second does,
    // the first is logged and the second returned; arguments after it are not looked at.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString why;
        if (parseAppLink(arguments[i], &why)) return arguments[i];
        qCWarning(lcLaterStarts).noquote() << "Brenvix: ignored an argument that is no link:" << why;
    }
    return {};
}

void showMainOrWelcome(AppModel& model, const WindowOpener& openWindow) {
    if (coreState(model).prefs().hasOnboarded) {
        showMainWindow();
        return;
    }
    if (openWindow) openWindow(QStringLiteral("welcome"));
}

std::unique_ptr<SingleInstance> claimInstance(const QStringList& arguments) {
    auto instance = std::make_unique<SingleInstance>(SingleInstance::defaultSocketPath());
    // A failed claim returns before listening or handler work begins, so a start that only hands
    // over its request does neither.
    if (!instance->claim(startRequest(arguments))) return nullptr;
    instance->listen();
    // Off the way to the first window: the entry's file work waits on the
    // disk.
    installSchemeHandlerInBackground(QCoreApplication::applicationFilePath());
    return instance;
}

void serveLaterStarts(AppModel& model, SingleInstance& instance, const QStringList& arguments,
                      WindowOpener openWindow) {
    if (const QString link = startRequest(arguments); !link.isEmpty()) openLink(model, link);
    ModelPointer guard(&model);
    // The model's object is the connection's context, so the handler goes with it. The lambda
    // takes over the opener because it outlives this call.
    QObject::connect(&instance, &SingleInstance::received, modelObject(model),
                     [guard, openWindow = std::move(openWindow)](const QString& message) {
                         if (!guard) return;
                         if (message.isEmpty()) {
                             showMainOrWelcome(*guard, openWindow);
                             return;
                         }
                         QString why;
                         // The text comes from another process, so it is parsed again here before
                         // it can reach openLink.
                         if (!parseAppLink(message, &why)) {
                             qCWarning(lcLaterStarts).noquote() << "Brenvix: refused a link:" << why;
                             return;
                         }
                         // Until onboarding is done the main window stays
                         // closed: the welcome window takes the link.
                         if (!coreState(*guard).prefs().hasOnboarded) {
                             if (openWindow) openWindow(QStringLiteral("welcome"));
                             openLink(*guard, message);
                             return;
                         }
                         showMainWindow();
                         openLinkInMainWindow(*guard, message);
                     });
}

} // namespace brx::shell
