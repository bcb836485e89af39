// Writing samples for drafting: the user's own sent mail to the person first,
// topped up with any recent sent mail, kept for the rest of the run; a failed
// read gives none and says so for the account.

#include "google/WritingSamples.h"
#include "foundation/Codec.h"
#include "google/GoogleAccounts.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "tests/support/Async.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/MailboxModel.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeMail;
using test::MailboxModel;

// A mail the user sent to `to`, `hours` before now.
FakeMail sentSample(const QString& id, const QString& to, double hours) {
    FakeMail mail;
    mail.id = id;
    mail.threadId = QStringLiteral("t-") + id;
    mail.from = QStringLiteral("Mo <me@firm.example>");
    mail.to = to;
    mail.subject = QStringLiteral("Notes");
    mail.body = QStringLiteral("Text ") + id + QStringLiteral(" written in my own words.");
    mail.unixSeconds = MailboxModel::hoursAgo(hours);
    mail.labels = {QStringLiteral("SENT")};
    return mail;
}

QString sampleText(const QString& id) { return QStringLiteral("Text ") + id + QStringLiteral(" written in my own words."); }

// How many searches of sent mail to anyone were made.
int generalReads(const MailboxModel& w) {
    int n = 0;
    for (const auto& r : w.server.requests())
        if (r.path == test::kGmailListPath &&
            r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) == QStringLiteral("in:sent newer_than:90d"))
            ++n;
    return n;
}

TextList samplesFor(MailboxModel& w, const QString& address) {
    return test::finish(google::loadVoiceSamples(*w.model, address, w.gmail(), w.owner));
}

struct SamplesCase {
    const char* name;
    int toAna;      // mails to Ana, oldest first
    int toOthers;   // mails to Bo, newer than Ana's
    TextList expected;
    int generalReads;
};

TEST(WritingSamples, ThePersonsOwnTextsComeFirstAndAreToppedUpWhenFew) {
    const std::vector<SamplesCase> cases{
        {"three to the person", 3, 2, {sampleText("a2"), sampleText("a1"), sampleText("a0")}, 0},
        {"one to the person", 1, 2, {sampleText("a0"), sampleText("b1"), sampleText("b0")}, 1},
        {"two to the person", 2, 2, {sampleText("a1"), sampleText("a0")}, 0},
        {"none at all", 0, 0, {}, 1},
    };
    for (const SamplesCase& c : cases) {
        SCOPED_TRACE(c.name);
        MailboxModel w;
        for (int i = 0; i < c.toAna; ++i)
            w.mailbox.add(sentSample(QStringLiteral("a%1").arg(i), QStringLiteral("Ana <ana@acme.example>"), 100 - i));
        for (int i = 0; i < c.toOthers; ++i)
            w.mailbox.add(sentSample(QStringLiteral("b%1").arg(i), QStringLiteral("Bo <bo@acme.example>"), 50 - i));

        EXPECT_EQ(samplesFor(w, QStringLiteral("Ana@Acme.example")), c.expected);
        EXPECT_EQ(generalReads(w), c.generalReads);

        // Kept, in any case of the address: nothing is read again.
        w.server.clearRequests();
        EXPECT_EQ(samplesFor(w, QStringLiteral("ana@acme.example")), c.expected);
        // Handing out the kept texts leaves them kept.
        EXPECT_EQ(samplesFor(w, QStringLiteral("ana@acme.example")), c.expected);
        EXPECT_TRUE(w.server.requests().empty());
    }
}

TEST(WritingSamples, ASecondPersonReusesTheKeptGeneralTexts) {
    MailboxModel w;
    w.mailbox.add(sentSample(QStringLiteral("b0"), QStringLiteral("Bo <bo@acme.example>"), 10));
    EXPECT_EQ(samplesFor(w, QStringLiteral("ana@acme.example")), TextList{sampleText("b0")});
    EXPECT_EQ(samplesFor(w, QStringLiteral("cy@acme.example")), TextList{sampleText("b0")});
    EXPECT_EQ(generalReads(w), 1);
}

TEST(WritingSamples, AFailedReadGivesNoneKeepsNothingAndSaysSoWhileConnected) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        MailboxModel w;
        w.server.on("GET", test::kGmailListPath, test::FakeHttpServer::Reply::json(500, R"({"error":{"code":500}})"));
        const GmailClient gmail = w.gmail();
        if (!connected) sourcesState(*w.model).setGoogleAccounts({});

        EXPECT_TRUE(test::finish(google::loadVoiceSamples(*w.model, QStringLiteral("ana@acme.example"), gmail,
                                                          w.owner))
                        .empty());
        EXPECT_TRUE(sourcesState(*w.model).voiceSamples.empty());
        const std::optional<QString> problem = currentProblem(*w.model);
        if (connected) {
            ASSERT_TRUE(problem);
            EXPECT_TRUE(problem->startsWith(QStringLiteral("Couldn't read your sent mail for drafting style: ")));
        } else {
            EXPECT_FALSE(problem);
        }
    }
}

} // namespace
} // namespace brx
