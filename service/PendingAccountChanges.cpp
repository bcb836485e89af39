// Account changes kept pending until the service takes them.

#include "service/PendingAccountChanges.h"

#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "model/FieldIds.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/BrenvixSession.h"
#include "platform/UserDefaults.h"
#include "service/BrenvixServer.h"
#include "service/BrenvixSignIn.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QVariant>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The user-defaults key of a pending change; the model keeps a copy for the
// run (a model without user defaults keeps only that).
const char* keyOf(service::PendingAccountChange change) {
    switch (change) {
    case service::PendingAccountChange::eraseVault:
        return "vaultErasePending";
    case service::PendingAccountChange::signOutOthers:
        return "signOutOthersPending";
    }
    return "";
}

// The account a pending change is for (the stored session's when it was
// kept); none when nothing is pending. A model without user defaults keeps
// it for the run only.
std::optional<QString> pendingFor(const AppModel& model, service::PendingAccountChange change) {
    const QVariant kept = modelObject(model)->property(keyOf(change));
    if (kept.isValid())
        return kept.toString().isEmpty() ? std::nullopt : std::optional<QString>(kept.toString());
    if (UserDefaults* defaults = envOf(model).defaults)
        if (const DefaultsRead<QString> stored = defaults->textValue(QString::fromLatin1(keyOf(change)));
            stored && !stored->isEmpty())
            return *stored;
    return std::nullopt;
}

// The account of the stored session; "?" when it is not known.
QString currentAccount(const AppModel& model) {
    const std::optional<BrenvixSession::Renewal> record = BrenvixSession::Renewal::loadStored(model);
    return record && !record->accountID.isEmpty() ? record->accountID : QStringLiteral("?");
}

// One try of `change` with the session stored now; true when the service
// took it.
QCoro::Task<bool> send(AppModel& model, service::PendingAccountChange change) {
    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self) co_return false;
    const QString token = service::storedSessionToken(*self);
    // Without a session there is nothing to send it with: it waits.
    if (token.isEmpty()) co_return false;
    // A change for another account than the one signed in now (the user
    // signed out and in again meanwhile) is never sent to this one.
    if (pendingFor(*self, change) != currentAccount(*self)) {
        service::setPending(*self, change, false);
        co_return false;
    }
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    HttpClient& http = service::serviceHttp(*self);
    QCoro::Task<BrenvixServer::Result<void>> sending = change == service::PendingAccountChange::eraseVault
                                                           ? server.eraseVault(http, token)
                                                           : server.signOutOthers(http, token);
    const BrenvixServer::Result<void> sent = co_await std::move(sending);
    if (!self) co_return false;
    if (sent)
        service::setPending(*self, change, false);
    else
        service::changeFailed(*self, change, sent.error());
    co_return bool(sent);
}

} // namespace

bool service::isPending(const AppModel& model, PendingAccountChange change) {
    return pendingFor(model, change).has_value();
}

void service::setPending(AppModel& model, PendingAccountChange change, bool pending) {
    const QString account = pending ? currentAccount(model) : QString();
    modelObject(model)->setProperty(keyOf(change), account);
    if (UserDefaults* defaults = envOf(model).defaults) {
        const QString key = QString::fromLatin1(keyOf(change));
        if (pending)
            defaults->set(key, account);
        else
            defaults->remove(key);
    }
}

void service::changeFailed(AppModel& model, PendingAccountChange change, const RequestError& error) {
    setPending(model, change, true);
    recordProblem(model, answerNeverCame(error) ? unansweredChangeText(change) : pendingChangeText(change),
                  ErrorSource{ErrorSource::Kind::ai, {}});
}

QString service::pendingChangeText(PendingAccountChange change) {
    switch (change) {
    case PendingAccountChange::eraseVault:
        return QStringLiteral(
            "Couldn't remove your connections from your Brenvix account yet. Brenvix tries again "
            "when it's online.");
    case PendingAccountChange::signOutOthers:
        return QStringLiteral("Couldn't sign out your other computers yet. Brenvix tries again when it's online.");
    }
    return {};
}

QString service::unansweredChangeText(PendingAccountChange change) {
    switch (change) {
    case PendingAccountChange::eraseVault:
        return QStringLiteral("Brenvix's server didn't answer, so your connections may already be removed from "
                              "your Brenvix account. Brenvix asks again when it's online.");
    case PendingAccountChange::signOutOthers:
        return QStringLiteral("Brenvix's server didn't answer, so your other computers may already be signed "
                              "out. Brenvix asks again when it's online.");
    }
    return {};
}

QCoro::Task<bool> service::eraseAccountVault(AppModel& model) {
    // Pending from here on, so that a stop on the way still sends it later.
    setPending(model, PendingAccountChange::eraseVault, true);
    co_return co_await send(model, PendingAccountChange::eraseVault);
}

QCoro::Task<void> service::retryPendingAccountChanges(AppModel& model) {
    ModelPointer self(&model);
    for (const PendingAccountChange change :
         {PendingAccountChange::eraseVault, PendingAccountChange::signOutOthers}) {
        if (!isPending(*self, change)) continue;
        const bool sent = co_await send(*self, change);
        if (!self) co_return;
        if (sent && change == PendingAccountChange::signOutOthers)
            co_await service::refreshBrenvixAccount(*self);
        if (!self) co_return;
    }
}

} // namespace brx
