/*
 * Carries out the settings' actions on the service's reading of Gmail: connecting, listing the
 * mailboxes, stopping one and listing the differences. Each action renews the session first, then
 * reads the token and makes its call, and turns the outcome into a sentence or an optional result.
 * The model may go away during a wait, so a ModelPointer is taken before the first one and checked
 * before the model is used again.
 */
#include "service/ServerReading.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"
#include "service/ServiceProblem.h"
#include "service/ServiceSession.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Only an HTTP refusal with one of three statuses gets its own sentence. A 500, or an error that
// isn't an APIError, falls through to the text for an unreachable service.
QString connectProblem(const RequestError& error) {
    const APIError* refusal = std::get_if<APIError>(&error);
    if (refusal && refusal->kind == APIError::Kind::http) {
        switch (refusal->status) {
        case 503:
            return QStringLiteral("Reading on Brenvix's server isn't set up yet.");
        case 403:
            return QStringLiteral("Reading on Brenvix's server isn't on for this account yet.");
        case 401:
            return service::signInToServiceAgainText();
        default:
            break;
        }
    }
    return service::serviceUnreachableText();
}

// The session token after a renewal when one is due; none without a renewal
// record (nothing is asked then) or when the model went.
QCoro::Task<std::optional<QString>> readingToken(AppModel& model) {
    // Checked before the renewal, so that without a record no request is made.
    if (!BrenvixSession::Renewal::loadStored(model))
        co_return std::nullopt;
    ModelPointer self(&model);
    co_await service::renewBrenvixSession(model);
    if (!self)
        co_return std::nullopt;
    // The token is read after the renewal so that a fresh one is picked up. A missing secret gives
    // an empty string, which callers see as different from none.
    co_return secret(*self, Keychain::brenvixSession).value_or(QString());
}

} // namespace

// None is also returned when the model has gone, as there is nobody left to show a sentence to.
QCoro::Task<std::optional<QString>> service::connectServerReading(AppModel& model) {
    ModelPointer self(&model);
    co_await renewBrenvixSession(model);
    if (!self)
        co_return std::nullopt;
    const QString token = secret(*self, Keychain::brenvixSession).value_or(QString());
    // Without a token the page isn't asked for; the user is told to sign in first.
    if (token.isEmpty())
        co_return signInToServiceFirstText();
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    BrenvixServer::Result<QUrl> page = co_await server.googleConnectPage(serviceHttp(*self), token);
    if (!page)
        co_return connectProblem(page.error());
    // Passing the address on fully encoded keeps its escaped characters escaped when it is parsed
    // again as a Url.
    openLink(Url(page->toString(QUrl::FullyEncoded)));
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>> service::serverInboxes(AppModel& model) {
    ModelPointer self(&model);
    const std::optional<QString> token = co_await readingToken(model);
    if (!self || !token)
        co_return std::nullopt;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    // Nothing after this wait touches the model, so `self` needs no second check here, unlike in
    // `serverDifferenceRows`.
    BrenvixServer::Result<std::vector<BrenvixServer::ServerInbox>> inboxes =
        co_await server.serverInboxes(serviceHttp(*self), *token);
    if (!inboxes)
        co_return std::nullopt;
    co_return std::move(*inboxes);
}

QCoro::Task<std::optional<QString>> service::disconnectServerInbox(AppModel& model, QString address) {
    ModelPointer self(&model);
    co_await renewBrenvixSession(model);
    // None would mean that the service has stopped reading, so a vanished model has to return a
    // sentence instead.
    if (!self)
        co_return serviceUnreachableText();
    const QString token = secret(*self, Keychain::brenvixSession).value_or(QString());
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    QCoro::Task<BrenvixServer::Result<void>> asking = server.stopReading(serviceHttp(*self), address, token);
    BrenvixServer::Result<void> answer = co_await std::move(asking);
    if (answer)
        co_return std::nullopt;
    // A request without an answer may still have been carried out, so the wording leaves the
    // result open. Other errors get the plain text for an unreachable service.
    if (answerNeverCame(answer.error()))
        co_return QStringLiteral("Brenvix's server didn't answer, so it may already have stopped reading ") +
            address + u'.';
    co_return serviceUnreachableText();
}

QCoro::Task<std::optional<std::vector<service::ServerDifferenceRow>>>
service::serverDifferenceRows(AppModel& model, QString address) {
    ModelPointer self(&model);
    const std::optional<QString> token = co_await readingToken(model);
    if (!self || !token)
        co_return std::nullopt;
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    BrenvixServer::Result<std::vector<BrenvixServer::ServerDifference>> differences =
        co_await server.serverDifferences(serviceHttp(*self), *token);
    // `self` is checked again because building the rows below reads the model's cards.
    if (!self || !differences)
        co_return std::nullopt;
    std::vector<ServerDifferenceRow> rows;
    // The service reports on all mailboxes at once, so the choice of one is made here. No match
    // gives an empty list, which is different from none, the sign of a failure.
    for (const BrenvixServer::ServerDifference& difference : *differences)
        if (difference.address == address) // letter case counts
            rows.push_back(serverDifferenceRow(*self, difference));
    co_return rows;
}

service::ServerDifferenceRow service::serverDifferenceRow(const AppModel& model,
                                                          const BrenvixServer::ServerDifference& difference) {
    // Cards without Gmail data are skipped. If several cards share the thread, the first in list
    // order gives the title.
    for (const Loop& loop : coreState(model).loops())
        if (loop.gmail && loop.gmail->threadId == difference.threadId)
            return {difference, loop.title};
    return {difference, QStringLiteral("A message this computer has no card for")};
}

} // namespace brx
