#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "meetings/RecapCards.h"
#include "model/Activity.h"
#include "model/records/PeopleBook.h"
#include "sending/PerformSend.h"

#include "foundation/Keychain.h"
#include "model/Loop.h"
#include "model/ProblemTexts.h"
#include "sending/SendReports.h"
#include "sending/ServerSend.h"
#include "slack/SlackClient.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QJsonObject>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace brx::recapSendTest {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

const QString kCard = q("recap:k");
const QString kPostPath = q("/slack/api/chat.postMessage");
const QString kHistoryPath = q("/slack/api/conversations.history");
const QString kPostText = q("Next steps from *Launch sync*:\n\u2022 Me: send the deck");

Loop recapCard(bool withPost = true) {
    Loop l = test::loop(kCard, Loop::Kind::recap);
    l.title = q("Send a recap to Ann and Lee");
    l.draft = q("Hi all,\n\n- Me: send the deck");
    RecapRef ref;
    ref.meeting = q("Launch\n   sync");
    ref.meetingEnd = Timestamp{1};
    ref.to = {{q("Ann Ito"), q("ann@acme.com")}, {q("Lee Park"), q("lee@acme.com")}};
    ref.account = q("me@acme.com");
    ref.steps = 1;
    if (withPost)
        ref.slack = RecapPost{kPostText, q("C1"), q("#launch")};
    l.recap = ref;
    return l;
}

void slackSignedIn(test::SendingWorld& s) {
    saveSecret(s.model, q("xoxp-1"), Keychain::slackUserToken);
    sourcesState(s.model).slackIdentity = SlackClient::Identity{q("U1"), q("T1"), {}};
}

QByteArray historyWithOurPost() {
    return R"({"ok":true,"messages":[{"ts":"4102444800.000100","user":"U1","text":"Next steps from *Launch sync*:\n\u2022 Me: send the deck"}]})";
}

const Reply kSent = Reply::json(200, R"({"id":"g-1","threadId":"t-1"})");
const Reply kNoneInSent = Reply::json(200, R"({"resultSizeEstimate":0})");
const Reply kFoundInSent = Reply::json(200, R"({"messages":[{"id":"g-1","threadId":"t-1"}]})");
const Reply kPosted = Reply::json(200, R"({"ok":true,"ts":"4102444800.000100"})");
const Reply kEmptyHistory = Reply::json(200, R"({"ok":true,"messages":[]})");

// One press reaches Gmail at most once and Slack's post at most once,
// whatever the answers; the card ends as the answers say.
TEST(RecapSend, OnePressSendsEachPartAtMostOnce) {
    struct Row {
        const char* what;
        std::function<void(Loop&)> change;
        bool slack;
        Reply mail;
        Reply sentSearch;
        Reply post;
        Reply history;
        Loop::Status status;
        const char* resolutionOrProblem;
        bool emailSent;
    };
    const auto none = [](Loop&) {};
    const Row rows[] = {
        {"both go", none, true, kSent, kNoneInSent, kPosted, kEmptyHistory, Loop::Status::done,
         "Sent to Ann and Lee, posted in #launch", true},
        {"the mail went before", [](Loop& l) { l.recap->emailSent = true; }, true, kSent, kNoneInSent, kPosted,
         kEmptyHistory, Loop::Status::done, "Posted in #launch", true},
        {"a post without a place", [](Loop& l) { l.recap->slack->place.reset(); }, true, kSent, kNoneInSent, kPosted,
         kEmptyHistory, Loop::Status::done, "Sent to Ann and Lee, posted in Slack", true},
        {"no Slack here", none, false, kSent, kNoneInSent, kPosted, kEmptyHistory, Loop::Status::open,
         "Didn't post in #launch. The recap email went. Slack isn't connected on this computer.", true},
        {"503, then found in Sent", none, true, Reply::json(503, "{}"), kFoundInSent, kPosted, kEmptyHistory,
         Loop::Status::done, "Sent to Ann and Lee, posted in #launch", true},
        {"the mail refused", none, true, Reply::json(400, "{}"), kNoneInSent, kPosted, kEmptyHistory,
         Loop::Status::open, "Didn't send the recap to Ann and Lee.", false},
        // Gmail took it and its answer can't be read: the mail went.
        {"a 200 that is not JSON, found in Sent", none, true, Reply::json(200, "<html>Sent</html>"), kFoundInSent,
         kPosted, kEmptyHistory, Loop::Status::done, "Sent to Ann and Lee, posted in #launch", true},
        {"a 408, not in Sent", none, true, Reply::json(408, "{}"), kNoneInSent, kPosted, kEmptyHistory,
         Loop::Status::open, "Didn't send to Ann and Lee. It may have gone already.", false},
        {"the post stalls, found in the channel", none, true, kSent, kNoneInSent, Reply::close(),
         Reply::json(200, historyWithOurPost()), Loop::Status::done, "Sent to Ann and Lee, posted in #launch", true},
        {"the post stalls, not found", none, true, kSent, kNoneInSent, Reply::close(), kEmptyHistory,
         Loop::Status::open, "Didn't post in #launch. The recap email went. It may have posted already.", true},
        {"an account not here", [](Loop& l) { l.recap->account = q("old@acme.com"); }, true, kSent, kNoneInSent,
         kPosted, kEmptyHistory, Loop::Status::open,
         "Didn't send the recap to Ann and Lee. old@acme.com isn't connected on this computer.", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::SendingWorld s;
        if (r.slack)
            slackSignedIn(s);
        s.w.server.on("POST", test::kGmailSendPath, r.mail);
        s.w.server.on("GET", test::kGmailListPath, r.sentSearch);
        s.w.server.on("POST", kPostPath, r.post);
        s.w.server.on("GET", kHistoryPath, r.history);
        s.w.server.on("POST", kHistoryPath, r.history);
        Loop card = recapCard();
        r.change(card);
        s.addSending(card);
        test::finish(sending::sendRecap(s.model, s.card(kCard)));
        EXPECT_LE(s.w.server.count(test::kGmailSendPath), 1);
        EXPECT_LE(s.w.server.count(kPostPath), 1);
        const Loop& after = s.card(kCard);
        EXPECT_EQ(after.status, r.status);
        EXPECT_EQ(after.recap->emailSent.value_or(false), r.emailSent);
        if (r.status == Loop::Status::done) {
            EXPECT_EQ(after.resolution, q(r.resolutionOrProblem));
        } else {
            EXPECT_TRUE(s.problem().startsWith(q(r.resolutionOrProblem))) << test::str(s.problem());
        }
    }
}

// The mail's subject is the meeting's title with its white space collapsed,
// and a second Send after a stalled post looks for it before posting again.
TEST(RecapSend, TheSubjectAndASecondSendAfterAStalledPost) {
    test::SendingWorld s;
    slackSignedIn(s);
    s.w.server.on("POST", test::kGmailSendPath, kSent);
    s.w.server.on("GET", test::kGmailListPath, kNoneInSent);
    s.w.server.on("POST", kPostPath, Reply::close());
    s.w.server.on("GET", kHistoryPath, kEmptyHistory);
    s.w.server.on("POST", kHistoryPath, kEmptyHistory);
    s.addSending(recapCard());
    test::finish(sending::sendRecap(s.model, s.card(kCard)));
    ASSERT_EQ(s.w.server.count(test::kGmailSendPath), 1);
    const QByteArray mime = s.sentMime();
    EXPECT_TRUE(mime.contains("Subject: Recap: Launch sync\r\n")) << mime.toStdString();
    ASSERT_EQ(s.card(kCard).status, Loop::Status::open);
    EXPECT_TRUE(s.card(kCard).recap->emailSent.value_or(false));

    // The post went after all, to #launch as it read then. The user edits it
    // and picks another channel: the next Send looks where it went, for what
    // it said, finds it and posts nothing.
    const auto history = [](const test::FakeHttpServer::Request& r) {
        return r.query.queryItemValue(q("channel")) == q("C1") ? Reply::json(200, historyWithOurPost())
                                                                : kEmptyHistory;
    };
    s.w.server.on("GET", kHistoryPath, history);
    s.w.server.on("POST", kHistoryPath, history);
    meetings::updateRecapPostText(s.model, kCard, q("Next steps, edited"), false);
    meetings::chooseRecapPostChannel(s.model, kCard, q("C2"), q("#team"));
    changeLoop(s.model, kCard, [](Loop& l) { l.status = Loop::Status::sending; });
    test::finish(sending::sendRecap(s.model, s.card(kCard)));
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 1);
    EXPECT_EQ(s.w.server.count(kPostPath), 1);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
    EXPECT_EQ(s.card(kCard).resolution, q("Posted in Slack"));
    const auto& activity = listState(s.model).activity();
    const auto post = std::ranges::find_if(activity, [](const Activity& a) { return a.slack.has_value(); });
    ASSERT_NE(post, activity.end());
    EXPECT_EQ(post->text, kPostText) << "what went, not the edit";
    EXPECT_EQ(post->slack->channel, q("C1"));
}

// Told the recap may have gone, the user changes the recipients and sends
// again: the earlier mail, to the recipients as they were, is looked for in
// Sent first, no second mail goes to them, the card says whom it went to,
// and someone added since is left the mail for the next Send.
TEST(RecapSend, RecipientsChangedAfterAnUnsureSendGetNoSecondMail) {
    struct Row {
        const char* what;
        std::function<void(RecapRef&)> change;
        Loop::Status status;
        const char* told; // the closing note, or the toast of a card left open
    };
    const Row rows[] = {
        {"Lee dropped", [](RecapRef& r) { r.to.pop_back(); }, Loop::Status::done, "Sent to Ann and Lee"},
        {"Kim added", [](RecapRef& r) { r.to.push_back({q("Kim Roe"), q("kim@acme.com")}); }, Loop::Status::open,
         "Sent to Ann and Lee. Press Send to send it to Kim too."},
    };
    for (const Row& row : rows) {
        for (const Reply& unsure : {Reply::json(408, "{}"), Reply::json(200, "<html>Sent</html>")}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(unsure.status));
            test::SendingWorld s;
            slackSignedIn(s);
            s.w.server.on("POST", test::kGmailSendPath, unsure);
            s.w.server.on("GET", test::kGmailListPath, kNoneInSent);
            s.w.server.on("POST", kPostPath, kPosted);
            s.addSending(recapCard());
            test::finish(sending::sendRecap(s.model, s.card(kCard)));
            ASSERT_EQ(s.card(kCard).status, Loop::Status::open);
            EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Ann and Lee. It may have gone already.")))
                << test::str(s.problem());
            ASSERT_EQ(s.mayHaveGone().size(), 1u);

            // Sent shows the mail now; the recipients change before the next
            // Send.
            s.w.server.on("GET", test::kGmailListPath, kFoundInSent);
            changeLoop(s.model, kCard, [&](Loop& l) {
                row.change(*l.recap);
                l.status = Loop::Status::sending;
            });
            test::finish(sending::sendRecap(s.model, s.card(kCard)));
            EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 1);
            EXPECT_TRUE(s.mayHaveGone().empty());
            const Loop& after = s.card(kCard);
            EXPECT_EQ(after.status, row.status);
            if (row.status == Loop::Status::done) {
                EXPECT_EQ(after.resolution, q(row.told) + q(", posted in #launch"));
                continue;
            }
            // Nothing is posted while the mail is still due to someone.
            EXPECT_EQ(coreState(s.model).toast()->text, q(row.told));
            EXPECT_EQ(s.w.server.count(kPostPath), 0);
            EXPECT_FALSE(after.recap->emailSent.value_or(false));
            EXPECT_EQ(after.title, q("Send a recap to Kim"));

            // The next Send mails Kim alone, then posts.
            s.w.server.on("POST", test::kGmailSendPath, kSent);
            changeLoop(s.model, kCard, [](Loop& l) { l.status = Loop::Status::sending; });
            test::finish(sending::sendRecap(s.model, s.card(kCard)));
            ASSERT_EQ(s.w.server.count(test::kGmailSendPath), 2);
            const QByteArray mime = s.sentMime(1);
            EXPECT_TRUE(mime.contains("To: kim@acme.com\r\n")) << mime.toStdString();
            EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
            EXPECT_EQ(s.card(kCard).resolution, q("Sent to Kim, posted in #launch"));
        }
    }
}

// The app ended after the mail left and before it saved that it went: the
// record of the send that may have gone is still there, so the next Send
// finds the mail in Sent and sends nothing again.
TEST(RecapSend, AMailThatWentBeforeAQuitIsNotSentAgain) {
    test::SendingWorld s;
    s.w.server.on("POST", test::kGmailSendPath, kSent);
    s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"messages":[{"id":"g-1","threadId":"t-1"}]})"));
    s.addSending(recapCard(false));
    sending::recordMayHaveGone(
        s.model, sending::sendEntry(s.model, kCard, q("<m1@acme.com>"),
                                    unsureSendKey(q("recap"), {q("lee@acme.com"), q("ann@acme.com")}),
                                    coreState(s.model).exactNow));
    test::finish(sending::sendRecap(s.model, s.card(kCard)));
    EXPECT_EQ(s.w.server.count(test::kGmailSendPath), 0);
    EXPECT_EQ(s.card(kCard).status, Loop::Status::done);
    EXPECT_EQ(s.card(kCard).resolution, q("Sent to Ann and Lee"));
    EXPECT_TRUE(s.mayHaveGone().empty());

    // A send that went is let go of only once the card says so.
    test::SendingWorld fresh;
    fresh.w.server.on("POST", test::kGmailSendPath, kSent);
    fresh.w.server.on("GET", test::kGmailListPath, kNoneInSent);
    fresh.addSending(recapCard(false));
    test::finish(sending::sendRecap(fresh.model, fresh.card(kCard)));
    EXPECT_EQ(fresh.w.server.count(test::kGmailSendPath), 1);
    EXPECT_TRUE(fresh.card(kCard).recap->emailSent.value_or(false));
    EXPECT_TRUE(fresh.mayHaveGone().empty());
}

} // namespace
} // namespace brx::recapSendTest
