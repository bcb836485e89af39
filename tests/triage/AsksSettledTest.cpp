// Reply cards settled by a later message in their thread: one "withdraws"
// question per card and message, a clear yes closes the card with undo. The
// decisions model is a fake on 127.0.0.1.

#include "triage/AsksSettled.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::asks_settled {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kDecisions = QStringLiteral("/openai/v1/decisions");
const Timestamp kNow = Timestamp::fromUnixSeconds(1'800'000'000);
// An hour before the later message: 1799996400 in Unix seconds, the number that appears in the
// stored keys and in the Slack ts below.
const Timestamp kAsked = kNow - 3600;

// A model with consent given and a fixed clock, wired to a server that answers the question from
// these fields. They are read at each request, so a test can change them between two checks. The
// handler holds a pointer to this object, which must therefore stay where it was built.
struct SettleWorld : test::ServedModel {
    // The model's "withdraws" probability; none: no such answer; a status
    // other than 200 fails the request.
    std::optional<double> probability = 0.9;
    int status = 200;
    // Runs while the request is under way.
    std::function<void()> meanwhile;
    // The question text of each request in order of arrival. Refused requests are in it too, so
    // its size counts attempts and not answers.
    std::vector<QString> inputs;

    SettleWorld() {
        agree(true);
        coreState(*model).exactNow = kNow;
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-test")}});
        server.on("POST", kDecisions, [this](const test::FakeHttpServer::Request& r) {
            inputs.push_back(r.json().value("input").toString());
            // Runs before the reply is built, so a change made here is in the model before the
            // caller sees the answer.
            if (meanwhile)
                meanwhile();
            if (status != 200)
                return Reply::json(status, "{}");
            // Without a probability the request still succeeds, with an empty list of answers,
            // which is a different case from a failed request.
            QJsonArray answers;
            if (probability)
                answers.append(QJsonObject{{"type", "predicate"}, {"name", "withdraws"}, {"probability", *probability}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson(QJsonDocument::Compact));
        });
    }
    // The lookup is not checked, so the id must belong to a card already added.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
    bool closed(const QString& id) const { return card(id).status == Loop::Status::done; }
    // A key in this list marks a pair of card and message as judged, whatever the answer was.
    bool checked(const QString& key) const { return syncState(*model).answerMailChecked.contains(key); }
};

// The id is built from the thread, so two cards of one thread need different ids set by hand. The
// address is in mixed case to show that the asker is recognised in any case.
Loop mailAsk(const QString& thread, Timestamp received = kAsked) {
    Loop card = test::loop(QStringLiteral("gmail:") + thread);
    card.counterpart = QStringLiteral("Dana Reyes");
    card.counterpartEmail = QStringLiteral("Dana@Acme.example");
    card.title = QStringLiteral("Budget");
    card.message = QStringLiteral("Is the budget approved?");
    card.receivedAt = received;
    card.gmail = GmailRef{};
    card.gmail->threadId = thread;
    card.gmail->subject = QStringLiteral("Budget for May");
    return card;
}

// The id follows from the thread, "m-t1" for t1, and forms the last part of the stored key. The
// default date is an hour after the ask.
EmailMessage laterMail(const QString& thread, const QString& name, const QString& address, Timestamp date = kNow) {
    EmailMessage m;
    m.id = QStringLiteral("m-") + thread;
    m.threadId = thread;
    m.from = EmailAddress{name, address};
    m.date = date;
    m.body = QStringLiteral("Sorted, Finance approved it.");
    return m;
}

// A direct conversation with Dana, whose ask came at `ts`.
Loop slackAsk(const QString& ts = QStringLiteral("1799996400.000100")) {
    // The id ends in a colon with nothing after it, which is why the stored key further down reads
    // "slack:D1:@".
    Loop card = test::loop(QStringLiteral("slack:D1:"), Loop::Kind::reply, Loop::Source::slack);
    card.counterpart = QStringLiteral("Dana Reyes");
    card.title = QStringLiteral("Deck?");
    card.message = QStringLiteral("Can you send the deck?");
    card.receivedAt = kAsked;
    card.slack = SlackRef{};
    card.slack->channel = QStringLiteral("D1");
    card.slack->ts = ts;
    // The asker is matched by this user id and not by the display name in counterpart.
    card.slack->sender = QStringLiteral("UDANA");
    return card;
}

// The default ts is an hour after that of the ask, so the event counts as later.
SlackMessageEvent danaWrites(const QString& ts = QStringLiteral("1800000000.000200")) {
    SlackMessageEvent e;
    e.channel = QStringLiteral("D1");
    e.channelType = QStringLiteral("im");
    e.user = QStringLiteral("UDANA");
    e.ts = ts;
    e.text = QStringLiteral("Never mind, found it");
    return e;
}

// The default 0.01 is below the 0.05 limit and no rule made the judgment, so a message judged like
// this may settle an ask.
Judgment quiet(double needsReply = 0.01, std::optional<bool> byRules = std::nullopt) {
    Judgment j;
    j.needsReply = needsReply;
    j.byRules = byRules;
    return j;
}

// The mail question quotes the Gmail subject, "Budget for May", above the message, and not the
// card's title "Budget". The later writer is named separately because it may be someone other than
// the asker.
TEST(AsksSettled, QuestionInputNamesTheAskAndTheLaterMessage) {
    EXPECT_EQ(triage::settleQuestionInput(mailAsk(QStringLiteral("t1")), QStringLiteral("Approved."),
                                          QStringLiteral("Sam Ortiz")),
              QStringLiteral("Dana Reyes asked the user by email:\n---\nBudget for May\n\nIs the budget approved?\n"
                             "---\n\nSam Ortiz later wrote in the thread:\n---\nApproved.\n---"));
    // With no message on the card, the preview is quoted in its place.
    Loop slack = slackAsk();
    slack.message.reset();
    // 2001 characters. The first 2000 end in the space, which is trimmed, leaving 1999 letters
    // before the ellipsis.
    slack.preview = QString(1999, u'a') + QStringLiteral(" b");
    const QStringList lines =
        triage::settleQuestionInput(slack, QString(3001, u'c'), QStringLiteral("Dana")).split(u'\n');
    // Two headings, two quoted texts, four rules and one blank line. A wrong count must stop the
    // test here, since the lines are read by index next.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("Dana Reyes asked the user on Slack:"));
    // Cut at 2000 characters, the space before the cut trimmed.
    EXPECT_EQ(lines[2], QString(1999, u'a') + QStringLiteral("…"));
    EXPECT_EQ(lines[5], QStringLiteral("Dana later wrote in the conversation:"));
    // The later message has a longer limit than the ask: 3000 characters, so one of 3001 loses its
    // last.
    EXPECT_EQ(lines[7], QString(3000, u'c') + QStringLiteral("…"));
}

// Each case changes one thing on a card that qualifies, so a refusal can be put down to that
// change. The ask must be strictly older than the message: equal times do not qualify.
TEST(AsksSettled, MailCandidatesAreOpenGmailAsksOfTheThreadReceivedBefore) {
    // The sender is not the asker, since by mail anyone in the thread may settle the ask.
    const EmailMessage message = laterMail(QStringLiteral("t1"), QStringLiteral("Sam"), QStringLiteral("sam@x.example"));
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        bool candidate;
    } cases[] = {
        {"an open ask of the thread", [](Loop&) {}, true},
        {"another thread", [](Loop& l) { l.gmail->threadId = QStringLiteral("t2"); }, false},
        {"received at the same time", [](Loop& l) { l.receivedAt = kNow; }, false},
        {"a follow-up", [](Loop& l) { l.kind = Loop::Kind::followUp; }, false},
        {"closed", [](Loop& l) { l.status = Loop::Status::done; }, false},
        {"a sample", [](Loop& l) { l.isDemo = true; }, false},
        {"from Slack", [](Loop& l) { l.source = Loop::Source::slack; }, false},
        {"no Gmail reference", [](Loop& l) { l.gmail.reset(); }, false},
    };
    for (const auto& c : cases) {
        Loop card = mailAsk(QStringLiteral("t1"));
        c.change(card);
        EXPECT_EQ(triage::mayBeSettledByMail(card, message), c.candidate) << c.name;
    }
}

// The card closes from a probability of 0.8 on; 0.79 or a missing answer leaves it open. Either
// way the pair is stored as judged, so a second check with the same message sends no request.
TEST(AsksSettled, OnlyAClearYesClosesAndEachPairIsAskedOnce) {
    // Card id, the time it was received and the message id. A card raised again has a new time and
    // so makes a new key.
    const QString key = QStringLiteral("settles:gmail:t1@1799996400|m-t1");
    struct Case {
        const char* name;
        std::optional<double> probability;
        const char* fromName;
        const char* fromAddress;
        const char* resolution; // none: the card stays open
    } const cases[] = {
        {"0.79 is a no", 0.79, "Dana Reyes", "dana@acme.example", nullptr},
        {"no such answer is a no", std::nullopt, "Dana Reyes", "dana@acme.example", nullptr},
        {"the asker herself", 0.8, "Dana Reyes", "DANA@acme.example", "Dana said it's sorted"},
        {"someone else in the thread", 0.8, "Sam Ortiz", "sam@x.example", "Sam answered"},
        {"no name: the address", 0.95, "", "sam@x.example", "Sam answered"},
    };
    for (const Case& c : cases) {
        // A new model for each case, so no stored key, log entry or toast carries over from the
        // one before.
        SettleWorld w;
        w.probability = c.probability;
        addLoop(*w.model, mailAsk(QStringLiteral("t1")));
        const EmailMessage message =
            laterMail(QStringLiteral("t1"), QString::fromLatin1(c.fromName), QString::fromLatin1(c.fromAddress));
        test::finish(triage::checkAsksSettledByMail(*w.model, message));
        ASSERT_EQ(w.inputs.size(), 1u) << c.name;
        // Holds for the cases that stay open as well: a no is stored just like a yes.
        EXPECT_TRUE(w.checked(key)) << c.name;
        EXPECT_EQ(w.closed(QStringLiteral("gmail:t1")), c.resolution != nullptr) << c.name;
        // Judged once: the same message asks nothing again.
        test::finish(triage::checkAsksSettledByMail(*w.model, message));
        EXPECT_EQ(w.inputs.size(), 1u) << c.name;
        if (!c.resolution)
            continue;
        const QString resolution = QString::fromLatin1(c.resolution);
        EXPECT_EQ(w.card(QStringLiteral("gmail:t1")).resolution, resolution) << c.name;
        // Must stop the test if the log is empty, because its last entry is read next.
        ASSERT_EQ(listState(*w.model).activity().size(), 1u) << c.name;
        const Activity& entry = listState(*w.model).activity().back();
        EXPECT_EQ(entry.kind, Activity::Kind::closedOnItsOwn) << c.name;
        EXPECT_EQ(entry.text, resolution) << c.name;
        EXPECT_EQ(entry.judged, true) << c.name;
        ASSERT_TRUE(coreState(*w.model).toast().has_value()) << c.name;
        const Toast& toast = *coreState(*w.model).toast();
        EXPECT_EQ(toast.text, resolution) << c.name;
        EXPECT_TRUE(toast.undo && toast.undo->id == QStringLiteral("gmail:t1")) << c.name;
        // The toast refers to the log entry by id, which ties the two together.
        EXPECT_EQ(toast.logged, TextList{entry.id}) << c.name;
    }
}

// A failed request must not pass for a no: a stored key would keep the pair from being asked
// again. The first failure also ends the check, so the second card costs no request.
TEST(AsksSettled, AFailedRequestStoresNothingAndAsksNoFurtherCard) {
    SettleWorld w;
    w.status = 400; // refused, without pausing the AI
    addLoop(*w.model, mailAsk(QStringLiteral("t1"), kAsked));
    // A minute newer than the first card but still older than the message, so both are candidates.
    Loop second = mailAsk(QStringLiteral("t1"), kAsked + 60);
    second.id = QStringLiteral("gmail:t1:second");
    addLoop(*w.model, second);
    const EmailMessage message = laterMail(QStringLiteral("t1"), QStringLiteral("Sam"), QStringLiteral("sam@x.example"));
    test::finish(triage::checkAsksSettledByMail(*w.model, message));
    EXPECT_EQ(w.inputs.size(), 1u);
    EXPECT_TRUE(syncState(*w.model).answerMailChecked.order().empty());
    // The model is back: the same pair is judged then.
    w.status = 200;
    test::finish(triage::checkAsksSettledByMail(*w.model, message));
    // One refused request from the first check, plus one for each of the two cards now.
    EXPECT_EQ(w.inputs.size(), 3u);
    EXPECT_TRUE(w.closed(QStringLiteral("gmail:t1")) && w.closed(QStringLiteral("gmail:t1:second")));
}

// The answer is applied only if the card is still as it was when asked about and was not brought
// back after the message was written. Being brought back earlier, even by a second, does not
// prevent closing.
TEST(AsksSettled, LeavesACardThatChangedOrWasBroughtBackSince) {
    const EmailMessage message = laterMail(QStringLiteral("t1"), QStringLiteral("Sam"), QStringLiteral("sam@x.example"));
    const struct {
        const char* name;
        std::optional<Timestamp> broughtBackAt;
        bool raisedMeanwhile;
        bool closes;
    } cases[] = {
        {"raised again while asked", std::nullopt, true, false},
        {"brought back after the message", kNow + 1, false, false},
        {"brought back before the message", kNow - 1, false, true},
    };
    for (const auto& c : cases) {
        SettleWorld w;
        Loop card = mailAsk(QStringLiteral("t1"));
        card.broughtBackAt = c.broughtBackAt;
        addLoop(*w.model, card);
        // Moves the ask from an hour to a minute before the message. It would still be a candidate
        // by date, so it is the change itself that keeps the card open.
        if (c.raisedMeanwhile)
            w.meanwhile = [&] { changeLoop(*w.model, card.id, [](Loop& l) { l.receivedAt = kNow - 60; }); };
        test::finish(triage::checkAsksSettledByMail(*w.model, message));
        EXPECT_EQ(w.closed(card.id), c.closes) << c.name;
        // The question is sent even for the card brought back later, so that case is decided after
        // the answer and not before.
        EXPECT_EQ(w.inputs.size(), 1u) << c.name;
    }
}

// Slack is stricter than mail: the message must come from the asker, in the same conversation,
// with a later ts, and be judged by the model as needing no reply. At 0.049 the question is asked,
// at 0.05 it is not.
TEST(AsksSettled, InSlackOnlyTheAskersLaterQuietMessageIsJudged) {
    struct Case {
        const char* name;
        // Gets all three inputs of the check, because a case may spoil the event, the judgment or
        // the card. "1e10" would be later than the ask if read as a number, so it shows that such
        // a form is refused.
        std::function<void(SlackMessageEvent&, Judgment&, Loop&)> change;
        bool asked;
    } const cases[] = {
        {"the asker, later, judged quiet", [](SlackMessageEvent&, Judgment&, Loop&) {}, true},
        {"just under 0.05", [](SlackMessageEvent&, Judgment& j, Loop&) { j.needsReply = 0.049; }, true},
        {"0.05 may need the user", [](SlackMessageEvent&, Judgment& j, Loop&) { j.needsReply = 0.05; }, false},
        {"judged by the rules", [](SlackMessageEvent&, Judgment& j, Loop&) { j.byRules = true; }, false},
        {"someone else", [](SlackMessageEvent& e, Judgment&, Loop&) { e.user = QStringLiteral("USAM"); }, false},
        {"no sender", [](SlackMessageEvent& e, Judgment&, Loop&) { e.user.reset(); }, false},
        {"the card knows no sender", [](SlackMessageEvent&, Judgment&, Loop& l) { l.slack->sender.reset(); }, false},
        {"the same ts", [](SlackMessageEvent& e, Judgment&, Loop& l) { e.ts = l.slack->ts; }, false},
        {"a ts that does not parse", [](SlackMessageEvent& e, Judgment&, Loop&) { e.ts = QStringLiteral("1e10"); },
         false},
        {"another conversation", [](SlackMessageEvent& e, Judgment&, Loop&) { e.channel = QStringLiteral("D2"); },
         false},
    };
    for (const Case& c : cases) {
        SettleWorld w;
        SlackMessageEvent event = danaWrites();
        Judgment judgment = quiet();
        Loop card = slackAsk();
        // Must come before the card is added, so that the model gets the changed card.
        c.change(event, judgment, card);
        addLoop(*w.model, card);
        test::finish(triage::checkAsksSettledInSlack(*w.model, event, QStringLiteral("Never mind, found it"),
                                                     QStringLiteral("Dana Reyes"), judgment));
        EXPECT_EQ(w.inputs.size(), c.asked ? 1u : 0u) << c.name;
        // The default probability of 0.9 is a clear yes, so here a card closes exactly when the
        // question was asked.
        EXPECT_EQ(w.closed(card.id), c.asked) << c.name;
        if (!c.asked)
            continue;
        // A Slack message has no mail id, so the key ends in its channel and ts.
        EXPECT_TRUE(w.checked(QStringLiteral("settles:slack:D1:@1799996400|slack:D1:1800000000.000200"))) << c.name;
        EXPECT_EQ(w.card(card.id).resolution, QStringLiteral("Dana said it's sorted")) << c.name;
    }
}

// Both cards and both messages would lead to a question if consent were given, so the missing
// consent alone explains the silence.
TEST(AsksSettled, NothingIsAskedWithoutConsent) {
    SettleWorld w;
    // Takes back the consent given in the constructor.
    w.agree(false);
    addLoop(*w.model, mailAsk(QStringLiteral("t1")));
    addLoop(*w.model, slackAsk());
    test::finish(triage::checkAsksSettledByMail(
        *w.model, laterMail(QStringLiteral("t1"), QStringLiteral("Sam"), QStringLiteral("sam@x.example"))));
    test::finish(triage::checkAsksSettledInSlack(*w.model, danaWrites(), QStringLiteral("Found it"),
                                                 QStringLiteral("Dana"), quiet()));
    EXPECT_TRUE(w.inputs.empty());
    // No key is stored either, so nothing marks these pairs as judged.
    EXPECT_TRUE(syncState(*w.model).answerMailChecked.order().empty());
}

} // namespace
} // namespace brx::asks_settled
