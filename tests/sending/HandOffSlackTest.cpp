// A hand-off as a Slack direct message against the fake Slack Web API:
// finding the conversation and the link, and posting the note once.

#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/Person.h"
#include "sending/HandOffs.h"

#include "foundation/Keychain.h"
#include "model/DayState.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/Text.h"
#include "tests/support/UnsureAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace handoffslack {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// Hands an item to Bob over Slack against a fake server, and checks both the requests that arrived
// and the state they left in the model. The first tests go through beginHandOff, which finds or
// opens the direct message, fetches the link to the asking message, stores a note and closes the
// picker. The later ones put a finished note in place and call deliverHandOff, which posts it and
// then closes the card or opens it again. The last two turn on the record that a post may have
// gone: it is saved before the post leaves, and while it stands a later delivery looks in the
// conversation instead of posting blindly.
const QString kList = QStringLiteral("/slack/api/conversations.list");
const QString kOpen = QStringLiteral("/slack/api/conversations.open");
const QString kLink = QStringLiteral("/slack/api/chat.getPermalink");
const QString kPost = QStringLiteral("/slack/api/chat.postMessage");
// Must stay equal to the permalink that World's constructor serves, because the note's text is
// compared with it.
const QString kLinkURL = QStringLiteral("https://acme.slack.com/archives/C1/p10001");

Person bob() { return Person{q("Bob Stone"), q("bob@acme.com"), std::nullopt}; }

// The common start: a token, Bob and Ann known by id, the user as UME, and an item from Ann in
// #launch whose link can be fetched. Listing, opening and posting have no answer here, so a test
// that gets that far sets its own.
struct World : test::SendingWorld {
    Loop item = test::slackReply(q("1.0001"), q("Sure"));
    World() {
        saveSecret(model, q("xoxp-1"), Keychain::slackUserToken);
        // Bob's address has capitals here and none in bob(), so finding UBOB for the picked person
        // depends on a match that ignores case.
        sourcesState(model).slackEmails = {{q("UBOB"), q("Bob@Acme.com")}, {q("UANN"), q("ann@acme.com")}};
        sourcesState(model).slackNames = {{q("UBOB"), q("Bob Stone")}, {q("UANN"), q("Ann Smith")}};
        sourcesState(model).slackIdentity = SlackIdentity{q("UME"), q("T1"), q("https://acme.slack.com/")};
        item.slack->sender = q("UANN");
        item.slack->place = q("#launch");
        addLoop(model, item);
        w.server.on("GET", kLink, Reply::json(200, R"({"ok":true,"permalink":"https://acme.slack.com/archives/C1/p10001"})"));
    }
    // The picker open on the item and Bob picked.
    void pickBob() {
        // The picker has to be open on this item before the hand-off begins: a note is made only
        // if it is still open when the link arrives.
        dayState(model).setHandingOff(item.id);
        test::finish(sending::beginHandOff(model, item.id, bob()));
    }
    // Empty when the item has no note. Tests that go on to read the note assert that it exists
    // first.
    std::optional<HandOffNote> note() const {
        const auto found = dayState(model).handOffNotes().find(item.id);
        return found == dayState(model).handOffNotes().end() ? std::nullopt : std::optional(found->second);
    }
    // One page of the user's direct messages, with `user` on it when given.
    static Reply page(const std::optional<QString>& user, bool more) {
        // Someone else's conversation is on each page, so code that took the first channel without
        // comparing the user would pick DX and fail.
        QJsonArray channels{QJsonObject{{"id", "DX"}, {"user", "UOTHER"}}};
        if (user)
            channels.append(QJsonObject{{"id", "DBOB"}, {"user", *user}});
        QJsonObject answer{{"ok", true}, {"channels", channels}};
        // The cursor is the same on each page that has one, so a listing without Bob would go on
        // for ever if the code under test set no limit.
        if (more)
            answer.insert("response_metadata", QJsonObject{{"next_cursor", "next"}});
        return Reply::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }
    // The paths come in the order of arrival, so comparing the whole list also shows that nothing
    // else was asked.
    QStringList paths() const {
        QStringList out;
        for (const auto& r : w.server.requests())
            out << r.path;
        return out;
    }
};

TEST(HandOffSlack, AKnownDirectMessageNeedsOnlyTheLink) {
    World s;
    // The map goes from conversation to user. With Bob's pair in it, neither listing nor opening
    // is needed, and the one request left is for the link.
    sourcesState(s.model).slackDMPartners = {{q("DBOB"), q("UBOB")}};
    s.pickBob();
    EXPECT_EQ(s.paths(), QStringList{kLink});
    ASSERT_TRUE(s.note());
    EXPECT_EQ(s.note()->slack, std::optional(SlackHandOff{q("UBOB"), q("DBOB")}));
    EXPECT_TRUE(s.note()->text.contains(q("Ann asked in #launch: ") + kLinkURL));
    // Storing the note closes the picker.
    EXPECT_FALSE(dayState(s.model).handingOff());
}

// The direct message looked for in the listing, page by page (five at most),
// else opened.
TEST(HandOffSlack, TheConversationIsListedUpToFivePagesThenOpened) {
    // With 3, Bob is on the third page: three listings, nothing opened, channel DBOB. With 6, he
    // is beyond the limit: min(6, 5) = 5 listings, then one conversation opened, channel DNEW.
    for (const int onPage : {3, 6}) {
        SCOPED_TRACE(onPage);
        World s;
        int served = 0;
        s.w.server.on("GET", kList, [&](const test::FakeHttpServer::Request&) {
            // Counted before the comparison, so the first page is number 1.
            ++served;
            return World::page(served == onPage ? std::optional(q("UBOB")) : std::nullopt, true);
        });
        s.w.server.on("POST", kOpen, Reply::json(200, R"({"ok":true,"channel":{"id":"DNEW"}})"));
        s.pickBob();
        EXPECT_EQ(served, std::min(onPage, 5));
        EXPECT_EQ(s.w.server.count(kOpen), onPage > 5 ? 1 : 0);
        ASSERT_TRUE(s.note());
        EXPECT_EQ(s.note()->slack->channel, onPage > 5 ? q("DNEW") : q("DBOB"));
        // Found or opened, the conversation is remembered, and a later hand-off to Bob can go
        // straight to the link as in the test above.
        EXPECT_TRUE(sourcesState(s.model).slackDMPartners.contains(s.note()->slack->channel));
    }
}

TEST(HandOffSlack, AMissingPermissionToStartTheMessageIsAToastAndThePickerStays) {
    World s;
    // One page without Bob and without a cursor: the listing ends after a single request and the
    // code moves on to opening.
    s.w.server.on("GET", kList, World::page(std::nullopt, false));
    // Slack reports such errors with status 200 and "ok": false, so the failure has to be read
    // from the body, not from the status.
    s.w.server.on("POST", kOpen, Reply::json(200, R"({"ok":false,"error":"missing_scope"})"));
    s.pickBob();
    EXPECT_FALSE(s.note());
    EXPECT_EQ(dayState(s.model).handingOff(), std::optional(s.item.id));
    ASSERT_TRUE(coreState(s.model).toast());
    EXPECT_TRUE(coreState(s.model).toast()->text.startsWith(
        q("To start a message with Bob, Brenvix needs one more")));
    // The missing permission has its own toast, so the general problem text stays empty. Other
    // failures go the other way, as the next test shows.
    EXPECT_TRUE(s.problem().isEmpty());
}

// A listing or a link that fails is a Slack problem and leaves the picker
// open; a conversation opened before the link failed is still remembered.
TEST(HandOffSlack, AFailedListingOrLinkIsASlackProblemAndMakesNoNote) {
    for (const bool listingFails : {true, false}) {
        SCOPED_TRACE(listingFails ? "the listing fails" : "the link fails");
        World s;
        s.w.server.on("GET", kList,
                      listingFails ? Reply::json(200, R"({"ok":false,"error":"ratelimited"})")
                                   : World::page(std::nullopt, false));
        s.w.server.on("POST", kOpen, Reply::json(200, R"({"ok":true,"channel":{"id":"DNEW"}})"));
        s.w.server.on("GET", kLink, Reply::json(200, R"({"ok":false,"error":"message_not_found"})"));
        s.pickBob();
        EXPECT_FALSE(s.note());
        EXPECT_EQ(dayState(s.model).handingOff(), std::optional(s.item.id));
        EXPECT_TRUE(s.problem().startsWith(q("Couldn't reach Slack: "))) << test::str(s.problem());
        // A listing that failed doesn't count as one without Bob, so nothing is opened after it.
        // In the other run the listing works but has no Bob, and one conversation is opened before
        // the link is asked for.
        EXPECT_EQ(s.w.server.count(kOpen), listingFails ? 0 : 1);
        EXPECT_EQ(sourcesState(s.model).slackDMPartners.contains(q("DNEW")), !listingFails);
    }
}

TEST(HandOffSlack, APickerClosedWhileTheLinkIsFetchedMakesNoNote) {
    World s;
    sourcesState(s.model).slackDMPartners = {{q("DBOB"), q("UBOB")}};
    s.w.server.on("GET", kLink, [&](const test::FakeHttpServer::Request&) {
        // The picker is closed inside the server's handler, after the request has left and before
        // its answer is read. Only a check made after the wait can notice it; one made at the
        // start would still store a note.
        dayState(s.model).setHandingOff(std::nullopt);
        return Reply::json(200, R"({"ok":true,"permalink":"https://acme.slack.com/x"})");
    });
    s.pickBob();
    EXPECT_FALSE(s.note());
}

// The delivery of a prepared note: what is posted, what is remembered.
struct Posting {
    const char* what;
    QString text;
    Reply answer;
    // Whether the card ends as done; otherwise it is open again and keeps its note.
    bool handed;
    // Whether the conversation is then listed among the questions awaiting an answer.
    bool asks;
};

TEST(HandOffSlack, TheNoteIsPostedEscapedAndAQuestionIsRemembered) {
    const QString asking = q("Hi Bob, R&D <urgent>: could you take it? ") + kLinkURL;
    // In these cases a question is remembered only when the post was accepted, came back with a ts
    // and the text asks something. Without a ts the card still closes, because Slack said ok, but
    // no question is kept.
    const std::vector<Posting> cases = {
        {"a question with its ts", asking, Reply::json(200, R"({"ok":true,"ts":"2.0001"})"), true, true},
        {"no reply needed", q("Yours now, no reply needed. ") + kLinkURL,
         Reply::json(200, R"({"ok":true,"ts":"2.0001"})"), true, false},
        {"an answer without ts still hands it over", asking, Reply::json(200, R"({"ok":true})"), true, false},
        {"an error word", asking, Reply::json(200, R"({"ok":false,"error":"channel_not_found"})"), false, false},
    };
    for (const Posting& c : cases) {
        SCOPED_TRACE(c.what);
        World s;
        s.w.server.on("POST", kPost, c.answer);
        const HandOffNote note{bob(), c.text, SlackHandOff{q("UBOB"), q("DBOB")}};
        dayState(s.model).setHandOffNotes({{s.item.id, note}});
        // deliverHandOff is called directly here, so the test first sets up what pressing Send
        // would have left: the stored note and a card in the sending state.
        changeLoop(s.model, s.item.id, [](Loop& l) { l.status = Loop::Status::sending; });
        test::finish(sending::deliverHandOff(s.model, s.card(s.item.id), note));

        ASSERT_EQ(s.w.server.count(kPost), 1);
        const QJsonObject posted = s.requestsTo(kPost).front().json();
        EXPECT_EQ(posted.value("channel").toString(), q("DBOB"));
        // The text's own &, < and > are escaped, so "R&D <urgent>" becomes "R&amp;D
        // &lt;urgent&gt;". The link gets plain angle brackets, which is Slack's own form for a
        // link, so the escaping must not touch those.
        if (c.text == asking) {
            EXPECT_EQ(posted.value("text").toString(),
                      q("Hi Bob, R&amp;D &lt;urgent&gt;: could you take it? <") + kLinkURL + q(">"));
        }
        EXPECT_EQ(s.card(s.item.id).status, c.handed ? Loop::Status::done : Loop::Status::open);
        EXPECT_EQ(sourcesState(s.model).slackQuestions.contains(q("DBOB")), c.asks);
        if (c.handed) {
            EXPECT_EQ(s.card(s.item.id).resolution, std::optional(q("Handed to Bob")));
        } else {
            EXPECT_TRUE(s.note()) << "the note stays for the next Send";
        }
    }
}

TEST(HandOffSlack, APostCutOffAfterItWasReadIsNotPostedAgainByItself) {
    World s;
    std::size_t recordsOnArrival = 0;
    s.w.server.on("POST", kPost, [&](const test::FakeHttpServer::Request&) {
        // Counted while the request is being handled, before any answer. The same count taken
        // afterwards couldn't tell a record saved before the post from one saved after it.
        recordsOnArrival = s.mayHaveGone().size();
        // The connection closes once the request has been read, so the sender can't know whether
        // the post was carried out.
        return Reply::close();
    });
    // Even with a history that shows no such message, this delivery doesn't post a second time.
    // The card opens again with its note, and the record stays to warn the next delivery.
    s.w.server.on("GET", QStringLiteral("/slack/api/conversations.history"),
                  Reply::json(200, R"({"ok":true,"messages":[]})"));
    const HandOffNote note{bob(), q("Could you take it?"), SlackHandOff{q("UBOB"), q("DBOB")}};
    dayState(s.model).setHandOffNotes({{s.item.id, note}});
    changeLoop(s.model, s.item.id, [](Loop& l) { l.status = Loop::Status::sending; });
    test::finish(sending::deliverHandOff(s.model, s.card(s.item.id), note));
    EXPECT_EQ(s.w.server.count(kPost), 1);
    EXPECT_EQ(recordsOnArrival, 1u) << "the record is saved before the post leaves";
    EXPECT_EQ(s.card(s.item.id).status, Loop::Status::open);
    EXPECT_TRUE(s.problem().startsWith(q("Didn't send to Bob. It may have been posted already."))) << s.problem().toStdString();
    EXPECT_EQ(s.mayHaveGone().size(), 1u);
    EXPECT_TRUE(s.note());
}

// A post that may have gone, then a look for it that fails in any way (the
// note is not posted, and the user is told it couldn't be checked), then a
// look that finds it: one post in all. So too when the post's own answer
// says nothing sure of it. The same posting serves agent drafts, fix notes
// and recap posts.
TEST(HandOffSlack, AFailedLookOrAnUnsureAnswerNeverPostsTheNoteTwice) {
    const QString history = QStringLiteral("/slack/api/conversations.history");
    // Each run makes three deliveries in one World: a post with an unsure outcome, a look at the
    // history that fails, and a look that finds the message. The count of posts has to stay at one
    // throughout.
    const auto run = [&](const char* name, const Reply& post, const Reply& secondLook) {
        SCOPED_TRACE(name);
        World s;
        // Keeps the text exactly as the server received it, so that the last history can show that
        // very message.
        QString posted;
        s.w.server.on("POST", kPost, [&](const test::FakeHttpServer::Request& r) {
            posted = r.json().value("text").toString();
            return post;
        });
        s.w.server.on("GET", history, Reply::json(200, R"({"ok":true,"messages":[]})"));
        const HandOffNote note{bob(), q("Could you take it?"), SlackHandOff{q("UBOB"), q("DBOB")}};
        // A delivery that isn't confirmed opens the card again, so the note and the sending state
        // are put back before each new attempt, as if Send were pressed again.
        const auto deliver = [&] {
            dayState(s.model).setHandOffNotes({{s.item.id, note}});
            changeLoop(s.model, s.item.id, [](Loop& l) { l.status = Loop::Status::sending; });
            // The lambda captures nothing and takes its values as parameters, because a coroutine
            // keeps its parameters but not the captures of a lambda that is gone by the time it
            // resumes.
            test::finishEndingDueWaits([](AppModel& m, Loop card, HandOffNote n) -> QCoro::Task<bool> {
                co_await sending::deliverHandOff(m, std::move(card), std::move(n));
                co_return true;
            }(s.model, s.card(s.item.id), note), s.w.world.clock);
        };
        deliver();
        ASSERT_EQ(s.mayHaveGone().size(), 1u);

        // From here the history fails in the given way. Not being able to look is no proof that
        // the message is absent, so nothing is posted and the record stays.
        s.w.server.on("GET", history, secondLook);
        deliver();
        EXPECT_EQ(s.w.server.count(kPost), 1);
        EXPECT_EQ(s.card(s.item.id).status, Loop::Status::open);
        EXPECT_TRUE(s.problem().contains(u"couldn't be read to check")) << s.problem().toStdString();
        EXPECT_EQ(s.mayHaveGone().size(), 1u);

        // The post as the history would list it, written by UME, who is the user in this World.
        const QJsonObject ours{{"ts", "4102444800.000100"}, {"user", "UME"}, {"text", posted}};
        s.w.server.on("GET", history,
                      Reply::json(200, QJsonDocument(QJsonObject{{"ok", true}, {"messages", QJsonArray{ours}}})
                                           .toJson(QJsonDocument::Compact)));
        deliver();
        EXPECT_EQ(s.w.server.count(kPost), 1);
        // Finding the message settles the doubt, so the record goes without another post.
        EXPECT_TRUE(s.mayHaveGone().empty());
    };
    // The first group varies how the look fails after a post that was cut off; the second varies
    // the post's own unsure answer and cuts off the look.
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"ok":true})"))
        run(look.name, Reply::close(), look.reply);
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"channel":"DBOB"})"))
        run(answer.name, answer.reply, Reply::close());
}

} // namespace handoffslack
} // namespace brx
