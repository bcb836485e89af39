// Card ids of mail, the thread tests around a message, and automatic
// replies.

#include "triage/ThreadCards.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/EmailMessage.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/triage/TriageMail.h"

#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

using triagetest::kMe;
using triagetest::mailAt;

// Every card built here hangs on thread t1, whatever its id says: the id and the thread are set
// separately, so a card named gmail:t2 stays on t1 until its GmailRef is changed.
Loop threadCard(const QString& id, const char* counterpart, Loop::Status status = Loop::Status::open) {
    Loop card = test::loop(id);
    card.status = status;
    card.counterpartEmail = QString::fromUtf8(counterpart);
    GmailRef ref;
    ref.threadId = QStringLiteral("t1");
    card.gmail = ref;
    return card;
}

TEST(ThreadCards, CardIdOfAMessage) {
    struct Case {
        const char* name;
        std::vector<Loop> cards;
        const char* sender;
        const char* id;
    } cases[] = {
        {"first card of a thread", {}, "ana@x.example", "gmail:t1"},
        {"the sender's card, any case", {threadCard("gmail:t1", "ana@x.example")}, "Ana@X.example", "gmail:t1"},
        {"a second person gets a card of their own",
         {threadCard("gmail:t1", "ana@x.example")},
         "Bo@y.example",
         "gmail:t1~bo@y.example"},
        {"the second person's card is found again",
         {threadCard("gmail:t1", "ana@x.example"), threadCard("gmail:t1~bo@y.example", "bo@y.example")},
         "bo@y.example",
         "gmail:t1~bo@y.example"},
        {"a sending card still counts",
         {threadCard("gmail:t1", "ana@x.example", Loop::Status::sending)},
         "bo@y.example",
         "gmail:t1~bo@y.example"},
        {"a done card frees the plain id",
         {threadCard("gmail:t1", "ana@x.example", Loop::Status::done)},
         "bo@y.example",
         "gmail:t1"},
        {"a done card of the sender is not updated",
         {threadCard("gmail:t1", "ana@x.example", Loop::Status::done)},
         "ana@x.example",
         "gmail:t1"},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps the cards of one row out of the lookup of the next.
        test::ModelWorld world;
        OwnedModel modelOwned{world.env()};
        AppModel& model = *modelOwned;
        std::vector<Loop> cards = c.cards;
        // Cards of other threads, kinds and sources never count.
        Loop otherThread = threadCard("gmail:t2", c.sender);
        // The helper put this card on t1, so the ref is taken out, edited and assigned back. Left
        // on t1, it would be an open card of the sender on the very thread being asked about.
        Box<GmailRef> elsewhere = otherThread.gmail;
        elsewhere->threadId = QStringLiteral("t2");
        otherThread.gmail = elsewhere;
        // This card stays on t1, is open and carries the sender's address, so only its kind and id
        // set it apart. If it counted as the sender's card, the first row would get followup:t1 in
        // place of gmail:t1.
        Loop followUp = threadCard("followup:t1", c.sender);
        followUp.kind = Loop::Kind::followUp;
        // They go in front so that a lookup stopping at the first card with the right address
        // would meet them before the row's own cards.
        cards.insert(cards.begin(), {otherThread, followUp});
        coreState(model).setLoops(cards);
        EXPECT_EQ(triage::gmailCardID(model, mailAt("m", c.sender, 0)), QString::fromUtf8(c.id)) << c.name;
    }
}

// Threads come out in the order of their first ref, and refs keep their order within a thread.
// Here a holds 1 and 3, b holds 2 and 5, and c holds 4, so 3 moves ahead of 2 and 5 ahead of 4.
TEST(ThreadCards, RefsGroupedByThreadKeepEveryRef) {
    using Ref = GmailClient::MessageRef;
    const std::vector<Ref> refs{{"1", "a"}, {"2", "b"}, {"3", "a"}, {"4", "c"}, {"5", "b"}};
    const std::vector<Ref> grouped = triage::groupedByThread(refs);
    const std::vector<Ref> expected{{"1", "a"}, {"3", "a"}, {"2", "b"}, {"5", "b"}, {"4", "c"}};
    EXPECT_EQ(grouped, expected);
    EXPECT_TRUE(triage::groupedByThread({}).empty());
}

// A message stands until a strictly later one settles it: its sender writes again, or the user
// answers the sender by hand. The user's message is an answer if the sender is in To or Cc, or if
// it shows no recipients there. Addresses match in any case.
TEST(ThreadCards, AMessageStillStands) {
    const EmailMessage asked = mailAt("m1", "ana@x.example", 0, "Can you send it?");
    // This is later than the question and addressed to its sender, so the subject alone keeps it
    // from counting as an answer.
    EmailMessage outOfOffice = mailAt("r", "me@firm.example", 5);
    outOfOffice.to = triagetest::addresses({"ana@x.example"});
    outOfOffice.subject = QStringLiteral("Out of office: Plans");
    // The sender appears only in Cc and in capitals, so the row fails if Cc is skipped or case
    // matters.
    EmailMessage replyAll = mailAt("r", "ME@firm.example", 5);
    replyAll.to = triagetest::addresses({"bo@y.example"});
    replyAll.cc = triagetest::addresses({"ANA@x.example"});
    // With To emptied and no Cc, nothing shows whom the user wrote to, and the message is then
    // taken as an answer.
    EmailMessage bccOnly = mailAt("r", "me@firm.example", 5);
    bccOnly.to.clear();
    EmailMessage toOthers = mailAt("r", "me@firm.example", 5);
    toOthers.to = triagetest::addresses({"bo@y.example"});
    EmailMessage viaAlias = mailAt("r", "alias@firm.example", 5);
    viaAlias.to = triagetest::addresses({"ana@x.example"});
    // It is addressed to the sender, so its time, five minutes before the question, is the only
    // thing that rules it out.
    EmailMessage earlierOwn = mailAt("r", "me@firm.example", -5);
    earlierOwn.to = triagetest::addresses({"ana@x.example"});
    // This comes from the sender at the same minute as the question; a tie is not later, so the
    // question stands.
    EmailMessage sameTime = mailAt("r", "ana@x.example", 0);

    struct Case {
        const char* name;
        std::vector<EmailMessage> later;
        bool stands;
    } cases[] = {
        {"alone", {}, true},
        {"the sender wrote again", {mailAt("m2", "Ana@x.example", 9)}, false},
        {"someone else wrote", {mailAt("m2", "bo@y.example", 9)}, true},
        {"the user's automatic reply", {outOfOffice}, true},
        {"the user answered everyone", {replyAll}, false},
        {"the user wrote with Bcc only", {bccOnly}, false},
        {"the user wrote to others only", {toOthers}, true},
        {"the user answered from an alias", {viaAlias}, false},
        {"the user's message was earlier", {earlierOwn}, true},
        {"a message at the same moment", {sameTime}, true},
    };
    const TextSet own{kMe, QStringLiteral("Alias@firm.example")};
    for (const Case& c : cases) {
        // The thread holds the question itself, which must not be taken for its sender writing
        // again.
        std::vector<EmailMessage> thread{asked};
        thread.insert(thread.end(), c.later.begin(), c.later.end());
        EXPECT_EQ(triage::stillStands(asked, thread, own), c.stands) << c.name;
    }
    EXPECT_TRUE(triage::stillStands(asked, {}, own));
}

// The run is collected backwards from the message: it takes the same sender's earlier mail while
// each gap is under 60 minutes and stops at another sender. In the first row the minutes 60, 100,
// 150 and 190 give gaps of 40, 50 and 40. A message at 130 is exactly 60 before 190, so it stays
// out.
TEST(ThreadCards, TheSendersQuickRunBeforeAMessage) {
    // Joining the ids in the order returned checks the order too: the run is oldest first.
    const auto ids = [](const std::vector<EmailMessage>& run) {
        QStringList out;
        for (const EmailMessage& m : run)
            out.push_back(m.id);
        return out.join(u' ');
    };
    const EmailMessage at1210 = mailAt("d", "ana@x.example", 190);
    struct Case {
        const char* name;
        std::vector<EmailMessage> before;
        const char* run;
    } cases[] = {
        {"every gap under an hour",
         {mailAt("a", "ana@x.example", 60), mailAt("b", "ana@x.example", 100), mailAt("c", "ANA@x.example", 150)},
         "a b c"},
        {"an hour's gap ends the run",
         {mailAt("a", "ana@x.example", 0), mailAt("b", "ana@x.example", 100), mailAt("c", "ana@x.example", 150)},
         "b c"},
        {"the gap to the message itself counts", {mailAt("c", "ana@x.example", 130)}, ""},
        {"someone else in between",
         {mailAt("a", "ana@x.example", 140), mailAt("x", "bo@y.example", 150), mailAt("c", "ana@x.example", 160)},
         "c"},
        {"first message of the thread", {}, ""},
    };
    for (const Case& c : cases) {
        std::vector<EmailMessage> thread = c.before;
        thread.push_back(at1210);
        // Ten minutes after the message and from the same sender, this would fit any gap rule, so
        // it shows that the run looks only backwards.
        thread.push_back(mailAt("later", "ana@x.example", 200));
        EXPECT_EQ(ids(triage::burstBefore(at1210, thread)), QString::fromUtf8(c.run)) << c.name;
    }
    // The message is not in this thread, so there is no place to count back from and the run is
    // empty, although Ana's mail is only ten minutes earlier.
    EXPECT_TRUE(triage::burstBefore(at1210, {mailAt("a", "ana@x.example", 180)}).empty());
}

// A sent message belongs to a card if To or Cc holds the counterpart or one of the reply-to
// addresses, in any case. With neither To nor Cc it is taken to belong.
TEST(ThreadCards, ASentMessageWentToTheCardsPeople) {
    Loop card = threadCard("gmail:t1", "Ana@x.example");
    Box<GmailRef> ref = card.gmail;
    ref->replyTo = QStringLiteral("  team@x.example, Lead@x.example ");
    card.gmail = ref;
    Loop oddReplyTo = card;
    Box<GmailRef> odd = oddReplyTo.gmail;
    odd->replyTo = QStringLiteral("Team <team@x.example>");
    oddReplyTo.gmail = odd;
    oddReplyTo.counterpartEmail.reset();

    struct Case {
        const char* name;
        std::initializer_list<const char*> to;
        std::initializer_list<const char*> cc;
        const Loop* card;
        bool went;
    } cases[] = {
        {"no To or Cc", {}, {}, &card, true},
        {"to the counterpart", {"ana@X.example"}, {}, &card, true},
        {"a reply-to address in Cc", {"bo@y.example"}, {"lead@x.example"}, &card, true},
        {"to others", {"bo@y.example"}, {}, &card, false},
        {"a reply-to that is no address list is one entry", {"team@x.example"}, {}, &oddReplyTo, false},
    };
    for (const Case& c : cases) {
        EmailMessage sent = mailAt("s", "me@firm.example", 30);
        sent.to = triagetest::addresses(c.to);
        sent.cc = triagetest::addresses(c.cc);
        EXPECT_EQ(triage::wentToCard(sent, *c.card), c.went) << c.name;
    }
}

// Either a header or the subject is enough. An auto-submitted value of "no", in any case, is no
// sign of an automatic reply, but it does not overrule a subject such as "Out of office until
// Monday". The subject has to begin with the phrase, so "Re: Out of office" is ordinary mail.
TEST(AutoReply, HeadersAndSubjects) {
    struct Case {
        const char* header;
        const char* value;
        const char* subject;
        bool automatic;
    } cases[] = {
        {nullptr, nullptr, "Plans", false},
        {"auto-submitted", "auto-replied", "Plans", true},
        {"auto-submitted", "No", "Plans", false},
        {"auto-submitted", "no", "Out of office until Monday", true},
        {"x-autoreply", "", "Plans", true},
        {"x-auto-response-suppress", "All", "Plans", true},
        {"precedence", "Bulk", "Plans", true},
        {"precedence", "list", "Plans", false},
        {nullptr, nullptr, "Automatic reply: Plans", true},
        {nullptr, nullptr, "Réponse automatique : absent", true},
        {nullptr, nullptr, "自動応答: 不在", true},
        {nullptr, nullptr, "Re: Out of office", false},
    };
    for (const Case& c : cases) {
        EmailMessage m = mailAt("m", "ana@x.example", 0);
        m.subject = QString::fromUtf8(c.subject);
        if (c.header)
            m.headers[QString::fromUtf8(c.header)] = QString::fromUtf8(c.value);
        EXPECT_EQ(m.isAutoReply(), c.automatic) << c.subject << " " << (c.header ? c.header : "");
    }
}

} // namespace
} // namespace brx
