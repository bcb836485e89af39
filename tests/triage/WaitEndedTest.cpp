// Whether a wait ended, read against a fake mailbox and a fake decisions
// model: through the recheck of an open follow-up card (which closes it as
// "<name> replied" when the wait ended), and directly for the walk over the
// replies.

#include "triage/WaitEnded.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"
#include "triage/Recheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::wait_ended_test {
namespace {

using Reply = test::FakeHttpServer::Reply;
using Result = triage::WaitCheck::Result;
using test::FakeMail;
using test::MailboxModel;

// The path on the fake server that answers for the decisions model. Counting requests to it shows
// whether the check asked at all.
const QString kDecisions = QStringLiteral("/openai/v1/decisions");
const QString kAna = QStringLiteral("Ana Lima <ana@acme.example>");
// Bo has the same domain as Ana, so a match on the domain alone would wrongly take Bo for the
// person who was asked.
const QString kBo = QStringLiteral("Bo Chen <bo@acme.example>");
// This is also the first half of the key under which a judged reply is remembered:
// "followup:t|a-t" for reply a-t.
const QString kCardId = QStringLiteral("followup:t");
// The card starts with this line, so finding it again after a check means the check left the
// reason alone.
const QString kWaitingWhy = QStringLiteral("You asked 5 days ago · no reply yet");

// A mailbox model with a scripted decisions endpoint added. The handler keeps a pointer to this
// object and reads its fields at each request, so a test can change the answer after construction,
// but the object must stay where it is.
struct WaitWorld : MailboxModel {
    // The model's "answers_you" probability; none: the answer has none.
    std::optional<double> probability = 0.9;
    // Anything but 200 sends an error body without an answer, which plays a model that is out.
    int status = 200;
    // Every request's input, and each one's reply text (its last line but one).
    std::vector<QString> inputs;
    std::vector<QString> askedTexts;
    // Runs while the model is answering.
    std::function<void(WaitWorld&)> whileAsked;

    // Requests are recorded before the status is looked at, so a failed call counts as asked too.
    // The hook runs before the reply is returned, so its changes to the model are in place when
    // the check receives the answer.
    WaitWorld() {
        server.on("POST", kDecisions, [this](const test::FakeHttpServer::Request& r) {
            const QString input = r.json().value("input").toString();
            inputs.push_back(input);
            const QStringList lines = input.split(u'\n');
            // The prompt ends with the reply and a closing rule, so the line before the last is
            // the reply text. That works for one-line replies, as used here; a longer one would
            // leave only its final line. Too short an input gives an empty string instead of
            // reading out of range.
            askedTexts.push_back(lines.value(lines.size() - 2));
            if (whileAsked)
                whileAsked(*this);
            if (status != 200)
                return Reply::json(status, R"({"error":{"message":"down"}})");
            // Without a probability the field is left out entirely, not sent as 0, so the check
            // meets an answer that names no number.
            QJsonObject answer{{"type", "predicate"}, {"name", "answers_you"}};
            if (probability)
                answer.insert("probability", *probability);
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", QJsonArray{answer}}})
                                        .toJson(QJsonDocument::Compact));
        });
    }
};

// Hours count back from now, so a larger number means an older mail: the ask at 5 comes before a
// reply at 2. The user's own mail must be given the SENT label, since INBOX is the default.
FakeMail mail(const QString& id, const QString& from, const QString& to, double hours, const QString& body,
              QStringList labels = {QStringLiteral("INBOX")}) {
    FakeMail m;
    m.id = id;
    m.threadId = QStringLiteral("t");
    m.from = from;
    m.to = to;
    m.subject = QStringLiteral("Deck");
    m.body = body;
    m.unixSeconds = MailboxModel::hoursAgo(hours);
    m.labels = std::move(labels);
    return m;
}

// The user's follow-up card on thread "t": asked Ana five hours ago.
Loop followUpCard(const MailboxModel& w) {
    Loop card;
    card.id = kCardId;
    card.source = Loop::Source::gmail;
    card.kind = Loop::Kind::followUp;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Deck");
    card.message = QStringLiteral("Can you send the signed deck?");
    card.why = kWaitingWhy;
    card.counterpart = QStringLiteral("Ana Lima");
    card.counterpartEmail = QStringLiteral("Ana@Acme.example");
    card.receivedAt = Timestamp::fromUnixSeconds(double(MailboxModel::hoursAgo(5)));
    GmailRef ref;
    // The thread and message ids tie the card to the mails in the tests: "s-t" is the user's own
    // question on thread "t", and the replies to judge come after it.
    ref.threadId = QStringLiteral("t");
    ref.messageId = QStringLiteral("s-t");
    ref.subject = QStringLiteral("Deck");
    ref.replyTo = QStringLiteral("ana@acme.example");
    ref.account = w.owner;
    card.gmail = ref;
    return card;
}

// Thread reads as Gmail gives them in the metadata format: no bodies, so the
// check reads each reply in full.
void serveThreadWithoutBodies(WaitWorld& w, const std::vector<FakeMail>& mails) {
    QJsonArray messages;
    for (const FakeMail& m : mails) {
        QJsonObject resource = test::FakeMailbox::resource(m);
        QJsonObject payload = resource.value("payload").toObject();
        // QJsonObject hands out copies, so removing the body changes only this one. It has to be
        // put back into the resource to take effect.
        payload.remove("body");
        resource.insert("payload", payload);
        // The snippet goes as well, otherwise the reply's text could still be taken from the
        // thread read and no full read would be needed.
        resource.remove("snippet");
        messages.append(resource);
    }
    const QByteArray thread =
        QJsonDocument(QJsonObject{{"id", "t"}, {"messages", messages}}).toJson(QJsonDocument::Compact);
    w.server.on("GET", QStringLiteral("/gmail/v1/users/me/threads/t"), Reply::json(200, thread));
}

// resolution is empty if the card should stay open. asked is the number of model requests, and
// judged tells whether the reply is remembered as settled by the model. The two differ when the
// model fails: asked once, judged false.
struct CloseCase {
    const char* name;
    QString replier;
    QString text;
    std::optional<double> probability;
    std::optional<QString> resolution;
    QString why;
    int asked;
    bool judged;
    int status = 200;
    bool agreed = true;
    std::function<void(WaitWorld&)> whileAsked = nullptr;
};

// The bar depends on who replied: 0.5 for the person asked, 0.8 for anyone else. Below it the card
// stays open, and only a reply from the person changes the reason to "no answer yet". A longer
// reply from the person that asks nothing back closes the card without the model.
TEST(WaitEnded, AFollowUpClosesWhenTheReplyAnswersAtItsThreshold) {
    // Too short to pass as an answer by its length, so with consent given the model has to decide.
    const QString shortThanks = QStringLiteral("Thanks, will check");
    const QString stillOpen = QStringLiteral("Ana replied · no answer yet");
    const std::vector<CloseCase> cases{
        {"the person at 0.5", kAna, shortThanks, 0.5, QStringLiteral("Ana replied"), kWaitingWhy, 1, true},
        {"the person at 0.49", kAna, shortThanks, 0.49, std::nullopt, stillOpen, 1, true},
        {"someone else at 0.8", kBo, shortThanks, 0.8, QStringLiteral("Bo replied"), kWaitingWhy, 1, true},
        {"someone else at 0.79", kBo, shortThanks, 0.79, std::nullopt, kWaitingWhy, 1, true},
        {"the person at length: answered unasked", kAna,
         QStringLiteral("Here is the signed deck with both pages filled in."), 0.0,
         QStringLiteral("Ana replied"), kWaitingWhy, 0, false},
        {"the person asks back at length", kAna,
         QStringLiteral("Which deck do you mean, the old or the new one?"), 0.49, std::nullopt, stillOpen, 1,
         true},
        {"an answer without a probability is a no", kAna, shortThanks, std::nullopt, std::nullopt, stillOpen,
         1, true},
        {"the model is out: unsure, nothing recorded", kAna, shortThanks, 0.9, std::nullopt, kWaitingWhy, 1,
         false, 500},
        {"without consent any reply ends it", kBo, shortThanks, 0.0, QStringLiteral("Bo replied"),
         kWaitingWhy, 0, false, 200, false},
        {"closed by the user while the model answers", kAna, shortThanks, 0.9, QStringLiteral("Done by hand"),
         kWaitingWhy, 1, true, 200, true,
         [](WaitWorld& w) { closeLoop(*w.model, kCardId, QStringLiteral("Done by hand"), false, false); }},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, because remembered replies, activity and recorded requests
        // would otherwise carry over into the next one.
        WaitWorld w;
        w.probability = c.probability;
        w.status = c.status;
        w.whileAsked = c.whileAsked;
        // Consent must be set before the check runs. Without it nothing may be sent to the model,
        // and any reply ends the wait, even one whose scripted probability is 0.
        w.agree(c.agreed);
        const std::vector<FakeMail> thread{
            mail(QStringLiteral("s-t"), QStringLiteral("Mo <me@firm.example>"), kAna, 5,
                 QStringLiteral("Can you send the signed deck?"), {QStringLiteral("SENT")}),
            mail(QStringLiteral("a-t"), c.replier, QStringLiteral("me@firm.example"), 2, c.text)};
        for (const FakeMail& m : thread)
            w.mailbox.add(m);
        // The thread read now has no text, while the mailbox still holds the full mails. The
        // reply's text can therefore only come from a read of the single message.
        serveThreadWithoutBodies(w, thread);
        addLoop(*w.model, followUpCard(w));

        test::finish(google::recheckOpenMailCards(*w.model, w.gmail(), w.owner));

        const Loop* card = findLoop(*w.model, kCardId);
        ASSERT_TRUE(card);
        // The resolution counts only on a card that is done; on any other the result is taken as
        // none. This also catches a card that got a resolution but was never closed.
        EXPECT_EQ(card->status == Loop::Status::done ? card->resolution : std::nullopt, c.resolution);
        EXPECT_EQ(card->why, c.why);
        EXPECT_EQ(int(w.inputs.size()), c.asked);
        // The reply is remembered only after the model really answered. An outage leaves no mark,
        // so the reply can still be put to it later. If the user closes the card in the meantime,
        // the mark is still set, but their resolution stays.
        EXPECT_EQ(syncState(*w.model).answerMailChecked.contains(kCardId + QStringLiteral("|a-t")), c.judged);
        // A close of the check's own is recorded once; the user's close is theirs.
        const bool closedByCheck = c.resolution && c.resolution->endsWith(QStringLiteral(" replied"));
        EXPECT_EQ(
            std::ranges::count_if(listState(*w.model).activity(),
                                  [](const Activity& a) { return a.kind == Activity::Kind::closedOnItsOwn; }),
            closedByCheck ? 1 : 0);
    }
}

// Fixes the prompt word for word. The ask is named by the card's counterpart, and the reply by its
// address, because this sender has no name. Each text stands between rules.
TEST(WaitEnded, TheModelReadsTheAskAndTheReplyBetweenRules) {
    WaitWorld w;
    w.probability = 0.1;
    EmailMessage reply;
    reply.id = QStringLiteral("a-t");
    reply.from = EmailAddress{QString(), QStringLiteral("ana@acme.example")};
    reply.body = QStringLiteral("Thanks, will check");
    Loop card = followUpCard(w);
    // With the subject and its blank line, one character over the limit.
    card.message = QString(1995, u'x');

    // No mailbox is passed, and none is needed because the reply already has its body. A
    // probability of 0.1 is below Ana's 0.5, so the wait goes on.
    const triage::WaitCheck check = test::finish(triage::checkWait(*w.model, card, {reply}, std::nullopt));

    EXPECT_EQ(check.result, Result::waiting);
    ASSERT_EQ(w.inputs.size(), 1u);
    EXPECT_EQ(w.inputs.front(), QStringLiteral("The user asked Ana Lima by email:\n---\nDeck\n\n") +
                                    QString(1994, u'x') + QStringLiteral("…\n---\n\n"
                                                                        "ana@acme.example replied in the thread:\n"
                                                                        "---\nThanks, will check\n---"));
}

// No time is set, so the order of the list is what tells old from new: the cases pass replies
// oldest first.
EmailMessage replyOf(const QString& id, const QString& email, const QString& body) {
    EmailMessage m;
    m.id = id;
    m.threadId = QStringLiteral("t");
    m.from = EmailAddress{QString(), email};
    m.body = body;
    return m;
}

// An empty answeredBy means that no message is returned. asked lists the reply texts in the order
// the model saw them, so it checks the direction of the walk and not just the number of requests.
struct WalkCase {
    const char* name;
    std::vector<EmailMessage> replies;
    TextList judgedBefore;
    bool agreed;
    Result result;
    QString answeredBy;
    TextList asked;
};

// In the judged case the walk asks about a3, skips a2 because its key is already stored, and then
// asks about b1. Both answers are 0.2, so the result is waiting.
TEST(WaitEnded, TheWalkGoesNewestFirstAndPutsNoReplyToTheModelTwice) {
    const QString ana = QStringLiteral("ana@acme.example");
    const QString bo = QStringLiteral("bo@acme.example");
    const EmailMessage boOld = replyOf(QStringLiteral("b1"), bo, QStringLiteral("ok from bo"));
    const EmailMessage anaMid = replyOf(QStringLiteral("a2"), ana, QStringLiteral("ok from ana"));
    const EmailMessage anaNew = replyOf(QStringLiteral("a3"), ana, QStringLiteral("ok again"));
    // Long enough to end the wait without the model. It still doesn't in the unsure case, because
    // the newer reply can't be read and the walk stops there instead of moving on to an older one.
    const EmailMessage anaAtLength = replyOf(QStringLiteral("a4"), ana, QStringLiteral("Here it is, signed and sent."));
    // Without text this reply can't be judged by the model. Without consent no text is needed, and
    // being the latest is enough for it to end the wait.
    const EmailMessage boNoText = replyOf(QStringLiteral("b5"), bo, QString());
    // Without consent the person asked comes first: in {a2, b1} Ana's a2 is chosen although Bo
    // wrote later. Only if that person is absent does the latest reply from someone else count.
    const std::vector<WalkCase> cases{
        {"no replies, with the model", {}, {}, true, Result::waiting, {}, {}},
        {"no replies, without it", {}, {}, false, Result::waiting, {}, {}},
        {"judged replies are passed over, older unjudged ones asked after the newest",
         {boOld, anaMid, anaNew},
         {kCardId + QStringLiteral("|a2")},
         true,
         Result::waiting,
         {},
         {QStringLiteral("ok again"), QStringLiteral("ok from bo")}},
        {"a newest reply without text and no mailbox to read it: unsure", {anaAtLength, boNoText}, {}, true,
         Result::unsure, {}, {}},
        {"without consent the person's latest answers", {anaMid, boOld}, {}, false, Result::answered,
         QStringLiteral("a2"), {}},
        {"without consent, only others wrote: the latest answers", {boOld, boNoText}, {}, false, Result::answered,
         QStringLiteral("b5"), {}},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        WaitWorld w;
        // Below both bars, 0.5 and 0.8, so no answer from the model ends the wait and the walk
        // goes on through the older replies.
        w.probability = 0.2;
        w.agree(c.agreed);
        // The marks have to be stored before the check, as it reads them to decide which replies
        // to pass over.
        for (const QString& key : c.judgedBefore)
            syncState(*w.model).answerMailChecked.insert(key);

        const triage::WaitCheck check =
            test::finish(triage::checkWait(*w.model, followUpCard(w), c.replies, std::nullopt));

        EXPECT_EQ(check.result, c.result);
        // A result without a message is read as an empty id, so the waiting and unsure rows also
        // check that no reply is named.
        EXPECT_EQ(check.message ? check.message->id : QString(), c.answeredBy);
        EXPECT_EQ(TextList(w.askedTexts.begin(), w.askedTexts.end()), c.asked);
    }
}

} // namespace
} // namespace brx::wait_ended_test
