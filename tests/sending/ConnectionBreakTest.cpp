// One press of Send against a fake Gmail, Slack and service whose connection
// breaks at each point of the exchange: before the request was read, after it
// was read whole, and after the answer began. At most one request reaches the
// fake, and a card that did not provably go comes back open with its draft
// and the note that fits: one that may have gone says so, and never that it
// failed.

#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "sending/GmailReply.h"
#include "sending/ServerSend.h"
#include "sending/SlackReply.h"

#include "foundation/Keychain.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace connectionbreak {

using test::q;
using Reply = test::FakeHttpServer::Reply;

const QString kGmailId = QStringLiteral("gmail:1");
const QString kSlackId = QStringLiteral("slack:C1:1.0001");
const QString kLinearId = QStringLiteral("linear:c1");
const QString kPostPath = QStringLiteral("/slack/api/chat.postMessage");

// The service's own send of a card's reply.
QString serviceSendPath(const QString& card) { return QStringLiteral("/brenvix/api/cards/") + card + "/send"; }

Loop mailCard() {
    Loop card = test::gmailReply(kGmailId, q("Tuesday works."));
    card.gmail->rfcMessageId = q("<m1@acme.com>");
    return card;
}

Loop slackCard() { return test::slackReply(q("1.0001"), q("Tuesday works.")); }

enum class Break { beforeReading, afterReading, midAnswer };

// The fake's answer to the request that breaks: a whole answer (never read
// when the connection closes first), or one cut at the point.
Reply breaking(Break at, Reply whole) {
    switch (at) {
    case Break::beforeReading:
        return whole;
    case Break::afterReading:
        return Reply::close();
    case Break::midAnswer:
        return Reply::cutShort(whole);
    }
    return whole;
}

// How the card may end: marked unsure (it may have gone) or failed, with a
// notice that begins so.
struct Ending {
    bool interrupted;
    QString problem;
};

const Ending kGmailUnsure{true, q("Gmail didn't confirm this went")};
const Ending kGmailNotSent{false, q("Didn't send to Ann.")};
const Ending kSlackUnsure{true, q("Didn't send to Ann. It may have been posted already.")};
const Ending kSlackNotSent{false, q("Didn't send to Ann.")};
const Ending kClaimFailed{false, q("Didn't send to Ann. Couldn't reach Brenvix")};
const Ending kServiceUnsure{true, q("Didn't send to Ann. It may have gone already. Check Sent")};
const Ending kLinearUnsure{true, q("Didn't comment in Linear. It may have been posted already. Check Linear")};
const Ending kLinearNotSent{false, q("Didn't comment in Linear.")};

struct Channel {
    const char* what;
    QString card;
    QString path; // where the request that creates something goes
    std::function<void(test::SendingWorld&, Break)> arrange;
    std::function<QCoro::Task<>(test::SendingWorld&)> send;
    // The endings when the request went (read whole or answered in part),
    // and when it may not have been written yet.
    std::vector<Ending> afterWritten, beforeWritten;
};

std::vector<Channel> channels() {
    const auto sendMail = [](test::SendingWorld& s) { return sending::sendGmailReply(s.model, s.card(kGmailId)); };
    return {
        {"a Gmail send",
         kGmailId,
         test::kGmailSendPath,
         [](test::SendingWorld& s, Break at) {
             s.w.server.on("POST", test::kGmailSendPath,
                           breaking(at, Reply::json(200, R"({"id":"g-1","threadId":"t-gmail:1"})")));
             s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
             s.addSending(mailCard());
         },
         sendMail,
         {kGmailUnsure},
         {kGmailUnsure, kGmailNotSent}},
        {"a Slack post",
         kSlackId,
         kPostPath,
         [](test::SendingWorld& s, Break at) {
             saveSecret(s.model, q("xoxp-1"), Keychain::slackUserToken);
             s.w.server.on("POST", kPostPath, breaking(at, Reply::json(200, R"({"ok":true,"ts":"1.0002"})")));
             s.addSending(slackCard());
         },
         [](test::SendingWorld& s) { return sending::sendSlackReply(s.model, s.card(kSlackId)); },
         {kSlackUnsure},
         {kSlackUnsure, kSlackNotSent}},
        {"a claim before a Gmail send",
         kGmailId,
         test::SendingWorld::claimPath(kGmailId),
         [](test::SendingWorld& s, Break at) {
             s.share(kGmailId);
             s.claims.push_back(breaking(at, Reply::json(200, R"({"send":"s1","expiresIn":90,"op":"op-1"})")));
             s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"g-1"})"));
             s.addSending(mailCard());
         },
         sendMail,
         {kClaimFailed},
         {kClaimFailed}},
        {"a Gmail reply the service sends",
         kGmailId,
         serviceSendPath(kGmailId),
         [](test::SendingWorld& s, Break at) {
             s.share(kGmailId);
             s.w.server.on("POST", serviceSendPath(kGmailId),
                           breaking(at, Reply::json(200, R"({"sent":"g-1","resolution":"Replied to Ann"})")));
             s.addSending(mailCard());
         },
         [](test::SendingWorld& s) {
             return sending::sendGmailReplyThroughService(s.model, s.card(kGmailId));
         },
         {kServiceUnsure},
         {kServiceUnsure, kGmailNotSent}},
        {"a Linear comment the service posts",
         kLinearId,
         serviceSendPath(kLinearId),
         [](test::SendingWorld& s, Break at) {
             s.share(kLinearId);
             s.w.server.on("POST", serviceSendPath(kLinearId),
                           breaking(at, Reply::json(200, R"({"sent":"c-1","resolution":"Commented on ENG-1"})")));
             s.addSending(test::linearReply(q("Tuesday works.")));
         },
         [](test::SendingWorld& s) {
             return sending::commentInLinear(s.model, s.card(kLinearId), q("Tuesday works."));
         },
         {kLinearUnsure},
         {kLinearUnsure, kLinearNotSent}},
    };
}

TEST(ConnectionBreak, OnePressReachesTheServerAtMostOnceAndAnUnsentCardComesBack) {
    struct Point {
        const char* what;
        Break at;
        int arrived;
    };
    const Point points[] = {
        {"closed before the request was read", Break::beforeReading, 0},
        {"closed after the request was read", Break::afterReading, 1},
        {"closed after the answer began", Break::midAnswer, 1},
    };
    for (const Channel& c : channels()) {
        for (const Point& p : points) {
            SCOPED_TRACE(std::string(c.what) + ", " + p.what);
            test::SendingWorld s;
            c.arrange(s, p.at);
            s.w.server.closeConnectionsUnread(p.at == Break::beforeReading);
            test::finish(c.send(s));

            EXPECT_EQ(s.requestsTo(c.path).size(), std::size_t(p.arrived));
            if (c.path != test::kGmailSendPath) {
                EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 0);
            }
            const Loop& card = s.card(c.card);
            EXPECT_EQ(card.status, Loop::Status::open);
            EXPECT_EQ(card.draft, q("Tuesday works."));
            const std::vector<Ending>& endings = p.at == Break::beforeReading ? c.beforeWritten : c.afterWritten;
            const bool fits = std::ranges::any_of(endings, [&](const Ending& e) {
                return card.sendInterrupted.value_or(false) == e.interrupted && s.problem().startsWith(e.problem);
            });
            EXPECT_TRUE(fits) << test::str(s.problem()) << " interrupted " << card.sendInterrupted.value_or(false);
        }
    }
}

} // namespace connectionbreak
} // namespace brx
