#include "sending/OpenInSource.h"

#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/FieldIds.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/Problems.h"

#include "foundation/HttpClient.h"
#include "model/records/Moment.h"
#include "model/EmailAddress.h"
#include "model/TickGate.h"
#include "platform/LinkOpener.h"
#include "slack/SlackClient.h"
#include "model/ProblemTexts.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcOriginal, "brenvix.links")

// The failure recorded when Slack can't give the message's link.
QString slackOpenProblem(const RequestError& error) {
    return QStringLiteral("Couldn't open Slack: ") + tryAgainByHand(describe(error));
}

// The permalink Slack gave, when it is a link the opener allows.
std::optional<QUrl> openablePermalink(const QString& link) {
    // The link comes from Slack's answer: a web page, and only one the
    // link opener takes.
    const QUrl url(link, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (!web || url.host().isEmpty() || !isOpenableOutsideLink(url)) {
        qCWarning(lcOriginal) << "refused to open a link with scheme" << url.scheme().left(32);
        return std::nullopt;
    }
    return url;
}

// Asks Slack for the message's permalink and opens it; a failed request is
// recorded as a problem of Slack.
QCoro::Task<> openSlackPermalink(ModelPointer self, QString token, QString channel, QString ts) {
    const SlackClient slack = SlackClient::of(*self, std::move(token));
    auto asking = slack.permalink(std::move(channel), std::move(ts));
    const auto answer = co_await std::move(asking);
    if (!self) co_return;
    if (!answer) {
        recordProblem(*self, slackOpenProblem(answer.error()), ErrorSource{ErrorSource::Kind::slack, {}});
        co_return;
    }
    if (!*answer) co_return;
    if (const std::optional<QUrl> url = openablePermalink(**answer)) (void)openWebLink(*self)(*url);
}

} // namespace

void sending::openOriginal(AppModel& model, const std::optional<SlackRef>& slack,
                           const std::optional<QString>& threadId, const std::optional<QString>& account) {
    if (slack) {
        if (const std::optional<QString> token = list::slackUserToken(model)) {
            handOff(openSlackPermalink(ModelPointer(&model), *token, slack->channel, slack->ts), "Slack permalink");
            return;
        }
    }
    if (!threadId) return;
    if (const std::optional<Url> link = gmailWebURL(*threadId, account))
        (void)openWebLink(model)(QUrl(link->text));
}

} // namespace brx
