/*
 * Connects a recipe's service, reads its due list and disconnects it again. Connecting signs in,
 * records the connector as connected and then runs the first read; a read calls the recipe's
 * listing tool, has the recipe pick out the items and hands them to applyConnectorItems(). These
 * steps share one client per recipe, kept in the sources state with its sign-in and session.
 * Success and failure are recorded under the connector's own error source. The model may be gone
 * after a wait, so it is checked before it is used again.
 */
#include "connectors/RecipeConnectors.h"

#include "connectors/ConnectorWrites.h"
#include "connectors/MCPAuth.h"
#include "connectors/MCPClient.h"
#include "connectors/RecipeCards.h"
#include "connectors/RecipeSignIn.h"
#include "connectors/RemindersConnector.h"
#include "data/DataSharing.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/ProblemTexts.h"
#include "service/LoopbackSignIn.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// The longest part of a service's answer quoted in a read's problem.
constexpr qsizetype kQuotedAnswer = 120;

ErrorSource sourceOf(const QString& id) { return ErrorSource::connector(id); }

// The line the browser tab shows once the user is back (plain text: the
// sign-in's page escapes it).
QString donePage(const QString& name) {
    return QStringLiteral("Brenvix can see what's due in ") + name + QStringLiteral(" now. You can close this tab.");
}

QCoro::Task<std::expected<void, RequestError>> mcpSignIn(AppModel&, std::shared_ptr<MCPAuth> auth,
                                                          QString doneText) {
    QCoro::Task<std::expected<void, RequestError>> signing = auth->signIn(std::move(doneText));
    co_return co_await std::move(signing);
}

// Reduces an error to one of three fixed words for the usage event, so none of its text goes into
// it. Time-outs from either error type give the same word.
QString failureReason(const RequestError& error) {
    if (const auto* api = std::get_if<APIError>(&error)) {
        if (api->kind == APIError::Kind::signInDeclined)
            return QStringLiteral("declined");
        if (api->kind == APIError::Kind::timedOut)
            return QStringLiteral("timed_out");
    }
    if (const auto* http = std::get_if<HttpError>(&error); http && http->kind == HttpError::Kind::timedOut)
        return QStringLiteral("timed_out");
    return QStringLiteral("other");
}

// The list is whole unless the answer says there is more.
bool isWholeList(const std::optional<QJsonValue>& structured) {
    // Only a hasMore that is the boolean true makes the list partial; a missing member counts as
    // whole, which allows cards to close.
    return !(structured && structured->toObject().value(QLatin1StringView("hasMore")) == QJsonValue(true));
}

} // namespace

// Returns a reference to the stored function, so a caller can put another one in its place. If it
// is empty, connectRecipe() reports that it can't sign in.
connectors::RecipeSignIn& connectors::recipeSignIn() {
    static RecipeSignIn signIn = mcpSignIn;
    return signIn;
}

QString connectors::unsaidDueText(const QString& name, const QString& answer) {
    QString text = name + QStringLiteral(" didn't say what's due");
    if (!answer.isEmpty())
        text += QStringLiteral(": ") + cutText(answer, kQuotedAnswer);
    return text;
}

// Creates the client at the first request for a recipe and returns the same one afterwards, so
// reading and disconnecting work with the sign-in made when connecting.
std::shared_ptr<MCPClient> connectors::connectorClient(AppModel& model, const ConnectorRecipe& recipe) {
    std::shared_ptr<MCPClient>& client = sourcesState(model).connectorClients[recipe.id];
    if (!client) {
        HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
        Clock& clock = *envOf(model).clock;
        client = std::make_shared<MCPClient>(
            std::make_shared<MCPAuth>(recipe.server, recipe.name, Keychain::connectorItem(recipe.id), http, clock),
            http, clock);
    }
    return client;
}

QCoro::Task<> connectors::readConnector(AppModel& model, const ConnectorRecipe& recipe) {
    // Noted before the call goes out, so a read that fails counts as a read too.
    sourcesState(model).connectorsReadAt[recipe.id] = coreState(model).exactNow;
    ModelPointer self(&model);
    // This copy keeps the client alive through the wait, whatever happens to the stored one.
    const std::shared_ptr<MCPClient> client = connectorClient(model, recipe);
    QCoro::Task<MCPClient::ToolAnswer> calling = client->callTool(recipe.due.name, recipe.due.arguments);
    const MCPClient::ToolAnswer answer = co_await std::move(calling);
    if (!self)
        co_return;
    const ErrorSource source = sourceOf(recipe.id);
    if (!answer) {
        recordProblem(*self, describe(answer.error()), source);
        co_return;
    }
    if (!answer->isError) {
        if (std::optional<std::vector<ConnectorItem>> items = recipe.items(answer->structured)) {
            // The recipe is captured by reference and must outlive the wait, as the entries of
            // ConnectorRecipe::all() do.
            QCoro::Task<bool> applying =
                applyConnectorItems(*self, std::move(*items), isWholeList(answer->structured),
                                    {recipe.id, recipe.name, recipe.symbol},
                                    [&recipe](const QString& id) { return recipe.itemURL(id); });
            // A read that would close most cards at once is only doubted
            // until the next one: the service answered, nothing is wrong.
            co_await std::move(applying);
            if (self)
                recordHealth(*self, source, kDistantFuture);
            co_return;
        }
    }
    // Reached both when the tool reports an error and when its answer holds no items array; the
    // answer's text is quoted in the problem.
    recordProblem(
        *self,
        APIError::of(APIError::Kind::badResponse, unsaidDueText(recipe.name, answer->text)).description(),
        source);
}

// The id is taken by value because a reference could dangle once the caller's text goes away
// during a wait. An unknown id ends the call without a recorded problem.
QCoro::Task<> connectors::connectRecipe(AppModel& model, QString id) {
    const ConnectorRecipe* recipe = ConnectorRecipe::withId(id);
    if (!recipe)
        co_return;
    data::agreeToDataSharing(model);
    ModelPointer self(&model);
    const std::shared_ptr<MCPClient> client = connectorClient(model, *recipe);
    const ErrorSource source = sourceOf(recipe->id);
    std::expected<void, RequestError> signedIn = std::unexpected(RequestError{APIError::of(
        APIError::Kind::notConnected, QStringLiteral("Brenvix can't sign in to ") + recipe->name +
                                          QStringLiteral(" in this build."))});
    if (const RecipeSignIn& signIn = recipeSignIn()) {
        QCoro::Task<std::expected<void, RequestError>> signing = signIn(model, client->auth(), donePage(recipe->name));
        signedIn = co_await std::move(signing);
    }
    if (!self)
        co_return;
    if (!signedIn && LoopbackSignIn::wasStartedAgain(signedIn.error()))
        co_return;
    if (!signedIn) {
        recordProblem(*self, tryAgainByHand(describe(signedIn.error())), source);
        data::trackUsage(*self, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("app")},
                          {QStringLiteral("reason"), failureReason(signedIn.error())},
                          {QStringLiteral("app"), recipe->id}});
        co_return;
    }
    // The session is reset before the first read, so that read doesn't go on with one from before
    // the sign-in.
    client->resetSession();
    TextSet connected = sourcesState(*self).connectedConnectors();
    connected.insert(recipe->id);
    sourcesState(*self).setConnectedConnectors(std::move(connected));
    recordHealth(*self, source, kDistantFuture);
    sourcesState(*self).connectorsReadAt.erase(recipe->id);
    data::trackUsage(*self, QStringLiteral("account_connected"),
                     {{QStringLiteral("service"), QStringLiteral("app")}, {QStringLiteral("app"), recipe->id}});
    QCoro::Task<> reading = readConnector(*self, *recipe);
    co_await std::move(reading);
}

// An id without a recipe still gets its cards closed and its entry removed; the id then stands in
// for the name.
void connectors::disconnectRecipe(AppModel& model, const QString& id) {
    const ConnectorRecipe* recipe = ConnectorRecipe::withId(id);
    if (recipe) {
        const std::shared_ptr<MCPClient> client = connectorClient(model, *recipe);
        if (client->auth())
            client->auth()->signOut();
        client->resetSession();
    }
    TextSet connected = sourcesState(model).connectedConnectors();
    connected.erase(id);
    sourcesState(model).setConnectedConnectors(std::move(connected));
    // reopensFor() looks for this exact wording, so that the cards open again when the connector
    // is back and lists their items.
    closeConnectorCards(model, id, (recipe ? recipe->name : id) + QStringLiteral(" disconnected"));
    recordHealth(model, sourceOf(id), kDistantFuture);
    scheduleSave(model);
}

void connectors::checkOffConnectorItem(AppModel& model, const QString& cardID) {
    // Marked before the write starts: if the write fails, awaitsCheckOff() still sees the mark on
    // the done card, and the next read that lists the item sends the check-off again.
    list::markConnectorKeptBySend(model, cardID);
    if (const Loop* card = findLoop(model, cardID); card && card->connector)
        startConnectorItemWrite(model, *card->connector, /*reopen=*/false);
}

} // namespace brx
