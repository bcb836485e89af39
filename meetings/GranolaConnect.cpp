#include "meetings/GranolaConnect.h"

#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/Problems.h"

#include <QPointer>

namespace brx {

namespace {

const ErrorSource kGranolaSource{ErrorSource::Kind::granola, {}};

// The meeting-notes connector's client; none while the state has no
// connector over one.
std::shared_ptr<MCPClient> granolaClient(const AppModel& model) {
    const std::shared_ptr<GranolaNotes>& notes = model.day().granola;
    if (!notes || !notes->client() || !notes->client()->auth())
        return nullptr;
    return notes->client();
}

} // namespace

QString meetings::granolaSignedInText() {
    return QStringLiteral("Brenvix can read your meeting notes now. You can close this tab; Brenvix lives in your "
                          "menu bar.");
}

QCoro::Task<void> meetings::connectGranola(AppModel& model) {
    QPointer<AppModel> self(&model);
    const std::shared_ptr<MCPClient> client = granolaClient(model);
    std::expected<void, RequestError> signedIn =
        std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Granola"))});
    if (client)
        signedIn = co_await client->auth()->signIn(granolaSignedInText());
    if (!self)
        co_return;
    if (!signedIn) {
        model.recordProblem(describe(signedIn.error()), kGranolaSource);
        data::trackUsage(model, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("granola")},
                          {QStringLiteral("reason"), data::connectFailedReason(signedIn.error())}});
        co_return;
    }
    // New tokens: the next call opens a new session with them.
    client->resetSession();
    model.recordHealth(kGranolaSource, kDistantFuture);
    model.day().setGranolaConnected(true);
    data::trackUsage(model, QStringLiteral("account_connected"), {{QStringLiteral("service"), QStringLiteral("granola")}});
    const MCPClient::ToolAnswer info = co_await client->callTool(QStringLiteral("get_account_info"), {});
    if (!self || !info || info->isError)
        co_return;
    if (const std::optional<QString> email = GranolaNotes::firstEmail(info->text))
        model.day().setGranolaEmail(*email);
}

QCoro::Task<void> meetings::disconnectGranola(AppModel& model) {
    if (const std::shared_ptr<MCPClient> client = granolaClient(model)) {
        client->auth()->signOut();
        client->resetSession();
    }
    model.day().setGranolaConnected(false);
    model.day().setGranolaEmail(std::nullopt);
    model.recordHealth(kGranolaSource, kDistantFuture);
    co_return;
}

} // namespace brx
