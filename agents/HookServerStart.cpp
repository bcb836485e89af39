/*
 * Runs the local hook server on the port the settings give and reports the result as the hook
 * status. One keeper object, a child of the model, owns the starting: the first call, a changed
 * port, a timed retry and a repeated call while nothing listens all go through the same start. A
 * start that listens leaves its server in the agents' state, where the port checks below look for
 * it. Those checks otherwise rest on who owns the loopback listener.
 */
#include "agents/HookServerStart.h"

#include "agents/HookRoutes.h"
#include "agents/HookToken.h"
#include "agents/LocalHTTPServer.h"
#include "foundation/Clock.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "platform/LocalListener.h"
#include "state/Preferences.h"

#include <QLoggingCategory>
#include <QTcpServer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcHookStart, "brenvix.hooks")

constexpr double kRetrySeconds = 60;

// What a model remembers of its hook server's start, as a child of the
// model.
class HookServerKeeper : public QObject {
  public:
    HookServerKeeper(AppModel& model, std::function<void(AppModel&)> whenListening)
        : QObject(modelObject(model)), model_(model), whenListening_(std::move(whenListening)) {
        setObjectName(QString::fromLatin1(kName));
        QObject::connect(&coreState(model), &CoreState::prefsChanged, this, [this] {
            // The signal doesn't say which setting changed. `port_` is the port last tried, even
            // if that failed, so other changes neither restart a server nor retry a port.
            if (coreState(model_).prefs().hookPort != port_) start();
        });
    }

    static constexpr const char* kName = "brx-hook-server-keeper";

    // Listens at the settings' port, in place of any server before.
    void start() {
        // Makes any retry still waiting stale: one scheduled by attempt 3 finds 4 here and does
        // nothing.
        ++attempt_;
        port_ = coreState(model_).prefs().hookPort;
        // Dropped before the new server tries to listen, so a failed start leaves null here, which
        // `listening()` reads as not running.
        agentsState(model_).hookServer.reset();
        ModelPointer model(&model_);
        auto server = std::make_shared<LocalHTTPServer>(
            *envOf(model_).clock, LocalHTTPServer::Limits{},
            [model](HTTPRequest request, CancelToken hungUp) {
                return agents::handleLocalRequest(model, std::move(request), std::move(hungUp));
            },
            agents::cancelsOnHangUp);
        const std::expected<void, QString> started = server->start(port_);
        if (started) {
            agentsState(model_).hookServer = server;
            // A token write that failed earlier shows through this flag; one that fails later sets
            // the status itself, as `hookServer` is already set.
            agentsState(model_).setHookStatus(agents::hookTokenIsForThisRunOnly(model_)
                                                  ? agents::hookStatusForThisRunOnly()
                                                  : QStringLiteral("Ready"));
            if (whenListening_) whenListening_(model_);
            return;
        }
        const QString port = QString::number(port_);
        QString status = QStringLiteral("Couldn't listen on port ") + port + QStringLiteral(": ") + started.error();
        if (server->startError() == QAbstractSocket::AddressInUseError) {
            const std::optional<uint> owner = agents::hookPortOwner(model_, port_);
            // An owner that can't be determined takes neither branch: the plain error stays and no
            // retry is scheduled.
            if (owner && *owner != ::getuid()) {
                status = agents::portHeldByAnotherUserText(port_);
            } else if (owner) {
                status += QStringLiteral(". Brenvix tries again every minute.");
                envOf(model_).clock->callAfter(kRetrySeconds, this, [this, attempt = attempt_] {
                    if (attempt == attempt_) start();
                });
            }
        }
        agentsState(model_).setHookStatus(status);
        qCWarning(lcHookStart).noquote() << status;
    }

    bool listening() const { return agentsState(model_).hookServer != nullptr; }

  private:
    AppModel& model_;
    std::function<void(AppModel&)> whenListening_;
    quint16 port_ = 0;
    quint64 attempt_ = 0;
};

} // namespace

QString agents::portHeldByAnotherUserText(quint16 port) {
    return QStringLiteral("Another user's program holds port ") + QString::number(port) +
           QStringLiteral("; your coding agents send their requests to it");
}

std::optional<uint> agents::hookPortOwner(const AppModel& model, quint16 port) {
    const auto& reader = agentsState(model).listenerOwner;
    return reader ? reader(port) : loopbackListenerOwner(port);
}

std::optional<QString> agents::hookPortHeldByAnotherUser(const AppModel& model) {
    const quint16 port = coreState(model).prefs().hookPort;
    const std::shared_ptr<LocalHTTPServer>& server = agentsState(model).hookServer;
    // The port is compared too, because a server may still be on a port the settings no longer
    // name.
    if (server && server->port() == port) return std::nullopt;
    const std::optional<uint> owner = hookPortOwner(model, port);
    if (owner && *owner != ::getuid()) return portHeldByAnotherUserText(port);
    return std::nullopt;
}

std::optional<quint16> agents::freeHookPort(const AppModel& model) {
    const int from = coreState(model).prefs().hookPort;
    // Counted in int, so the end of the range can't wrap: from 65500 it tries 65501 to 65535, from
    // 65535 nothing.
    for (int port = from + 1; port <= std::min(from + 100, 65535); ++port) {
        if (hookPortOwner(model, quint16(port)))
            continue;
        // Binding also rules out ports that show no owner but can't be used. The probe closes on
        // leaving scope, so the port returned isn't reserved.
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, quint16(port)))
            return quint16(port);
    }
    return std::nullopt;
}

void agents::keepHookServer(AppModel& model, std::function<void(AppModel&)> whenListening) {
    // Only the keeper takes its name among the model's children.
    auto* keeper = static_cast<HookServerKeeper*>(modelObject(model)->findChild<QObject*>(
        QString::fromLatin1(HookServerKeeper::kName), Qt::FindDirectChildrenOnly));
    // `whenListening` is kept only when the keeper is created; a later call's callback is dropped.
    if (!keeper) keeper = new HookServerKeeper(model, std::move(whenListening));
    else if (keeper->listening()) return;
    keeper->start();
}

} // namespace brx
