// The answers a sent-mail thread teaches: the first answer to the user's
// latest asking mail, from someone it went to, noted once as theirs.

#include "google/ThreadReplies.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/EmailAddress.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/Relationship.h"
#include "tests/support/SealedModelHome.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Outcome = Interaction::Outcome;

const QString kMe = QStringLiteral("me@firm.example");
// Times in these threads are seconds from this moment. A negative offset puts a mail before it, as
// in asking(-7200).
constexpr Timestamp kAsked{779000000};

// Builds a mail in thread t1 to one recipient. Tests that need a header, another thread or no
// sender name change the returned copy.
EmailMessage message(const QString& name, const QString& from, double after, const QString& body,
                     const QString& to = QStringLiteral("ana@acme.example")) {
    EmailMessage m;
    m.from = EmailAddress{name, from};
    m.to = {EmailAddress{QString(), to}};
    m.date = kAsked + after;
    m.body = body;
    m.threadId = QStringLiteral("t1");
    return m;
}

EmailMessage mine(double after, const QString& body) { return message(QStringLiteral("Mo"), kMe, after, body); }
EmailMessage asking(double after = 0) { return mine(after, QStringLiteral("Could you send the numbers?")); }
EmailMessage fromAna(double after, const QString& body = QStringLiteral("Here they are.")) {
    return message(QStringLiteral("Ana Lima"), QStringLiteral("Ana@Acme.example"), after, body, kMe);
}

class ThreadRepliesNoted : public test::SealedModelHome {};

TEST_F(ThreadRepliesNoted, TheFirstAnswerToTheLatestAskingMailIsNotedOnce) {
    EmailMessage outOfOffice = fromAna(600, QStringLiteral("I am away until Monday."));
    // This mail and the list mail below come from Ana at 600 and 900 seconds, before her real
    // answer at 5400. If either header were ignored, the noted time would be too short.
    outOfOffice.headers[QStringLiteral("auto-submitted")] = QStringLiteral("auto-replied");
    EmailMessage listMail = fromAna(900, QStringLiteral("Weekly digest"));
    listMail.headers[QStringLiteral("list-id")] = QStringLiteral("<digest.acme.example>");
    EmailMessage noName = fromAna(7200);
    noName.from.name.clear();
    struct Case {
        const char* name;
        std::vector<EmailMessage> thread;
        std::optional<double> took; // none: nothing is noted
        QString noted = QStringLiteral("Ana Lima");
    };
    // The expected time runs from the latest asking mail to the first answer after it. In the row
    // with two questions, the mails lie at -7200, -3600, 0 and 1800, so 1800 is noted and the
    // earlier pair adds nothing.
    const std::vector<Case> cases{
        {"an answer two hours on", {asking(), fromAna(7200)}, 7200},
        {"a newer thank-you asks nothing; the older question is the asking mail",
         {asking(), fromAna(3600), mine(4000, QStringLiteral("Thanks, got them."))}, 3600},
        {"the out-of-office and the list mail are passed over", {asking(), outOfOffice, listMail, fromAna(5400)}, 5400},
        {"an answer between two questions answers the older one", {asking(-7200), fromAna(-3600), asking(), fromAna(1800)},
         1800},
        {"an answer before the latest question answers nothing", {fromAna(-60), asking()}, std::nullopt},
        {"someone the mail did not go to", {asking(), message(QStringLiteral("Bo"), QStringLiteral("bo@acme.example"), 60, QStringLiteral("Hi"))},
         std::nullopt},
        {"no own mail asks", {mine(0, QStringLiteral("Thanks, all done.")), fromAna(60)},
         std::nullopt},
        {"an answer without a name is noted by its address", {asking(), noName}, 7200,
         QStringLiteral("Ana@Acme.example")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one model, so what the row before noted has to go first.
        list::storeInteractions(*model, {});
        list::noteThreadReplies(*model, c.thread, kMe);
        // Reading the same thread again must not add a second entry.
        list::noteThreadReplies(*model, c.thread, kMe);
        const std::vector<Interaction>& noted = listState(*model).interactions();
        if (!c.took) {
            EXPECT_TRUE(noted.empty());
            continue;
        }
        // Stops here when nothing was noted, as the lines below read the first entry.
        ASSERT_EQ(noted.size(), 1u) << "noted once";
        EXPECT_EQ(noted[0].loopID, "followup:t1");
        // The person is keyed by the lower-case address, while the name shown falls back to the
        // address as written when the sender gave none.
        EXPECT_EQ(noted[0].person, "ana@acme.example");
        EXPECT_EQ(noted[0].name, c.noted);
        EXPECT_EQ(noted[0].source, LoopSource::gmail);
        EXPECT_EQ(noted[0].kind, LoopKind::followUp);
        EXPECT_EQ(noted[0].outcome, Outcome::theyAnswered);
        // The asking mail's date becomes receivedAt and the answer's date closedAt, so their
        // difference is the reply time.
        EXPECT_EQ(noted[0].closedAt - noted[0].receivedAt, *c.took);
        EXPECT_EQ(noted[0].account, kMe);
    }
}

TEST_F(ThreadRepliesNoted, TwoAnsweredThreadsGiveThePersonsReplyTime) {
    list::storeInteractions(*model, {});
    list::noteThreadReplies(*model, {asking(), fromAna(3600)}, kMe);
    EmailMessage later = asking(86400);
    // The noted id is built from the thread, as followup:t1 above, so the second exchange needs
    // its own thread to count as another answer.
    later.threadId = QStringLiteral("t2");
    list::noteThreadReplies(*model, {later, fromAna(86400 + 7200)}, kMe);
    const Relationship& ana = listState(*model).relationships().at(QStringLiteral("ana@acme.example"));
    // The two reply times are one and two hours. Together they give the phrase below.
    EXPECT_EQ(ana.theyAnswered, 2);
    EXPECT_EQ(ana.theirReplyPhrase(), QStringLiteral("Answers you within a few hours"));
}

} // namespace
} // namespace brx
