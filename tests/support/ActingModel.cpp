#include "tests/support/ActingModel.h"
#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include <QUrl>
#include <memory>
#include <optional>

#include "foundation/Endpoints.h"
#include "model/records/CalendarDayNumber.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/SourcesState.h"

namespace brx::test {

ActingModel::ActingModel(Timestamp start, std::optional<QUrl> servedBy) {
    AppModelEnv env = world.env();
    if (servedBy)
        env.endpoints = Endpoints::under(*servedBy);
    model = makeModel(env);
    coreState(*model).exactNow = start;
    dayState(*model).setPlanStartedDay(Calendar::current().dayNumber(start));
    sourcesState(*model).setGoogleAccounts({googleAccount(QStringLiteral("me@acme.com"))});
    openWebLink(*model) = [this](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    };
}

Loop gmailReply(const QString& id, std::optional<QString> draft) {
    Loop loop;
    loop.id = id;
    loop.source = Loop::Source::gmail;
    loop.kind = Loop::Kind::reply;
    loop.title = QStringLiteral("Lunch next week");
    loop.counterpart = QStringLiteral("Ann Smith");
    loop.counterpartEmail = QStringLiteral("ann@acme.com");
    loop.rank = 1;
    loop.draft = std::move(draft);
    GmailRef gmail;
    gmail.threadId = QStringLiteral("t-") + id;
    gmail.messageId = QStringLiteral("m-") + id;
    gmail.subject = loop.title;
    gmail.replyTo = QStringLiteral("ann@acme.com");
    gmail.account = QStringLiteral("me@acme.com");
    loop.gmail = gmail;
    return loop;
}

Loop slackReply(const QString& ts, const QString& draft) {
    Loop card;
    card.id = QStringLiteral("slack:C1:") + ts;
    card.source = Loop::Source::slack;
    card.kind = Loop::Kind::reply;
    card.counterpart = QStringLiteral("Ann Smith");
    card.draft = draft;
    SlackRef slack;
    slack.channel = QStringLiteral("C1");
    slack.ts = ts;
    card.slack = slack;
    return card;
}

Loop linearReply(const QString& draft) {
    Loop card;
    card.id = QStringLiteral("linear:c1");
    card.source = Loop::Source::linear;
    card.kind = Loop::Kind::reply;
    card.counterpart = QStringLiteral("Ann Smith");
    card.draft = draft;
    card.conversation = *JSONValue::parse(R"({"channel":"linear","issueId":"ENG-1"})");
    return card;
}

} // namespace brx::test
