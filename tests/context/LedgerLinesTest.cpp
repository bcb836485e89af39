// The ledger lines of a dossier: what the user's own list holds with a
// person or company, read from the model.
#include "context/LedgerLines.h"

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/DriveFile.h"
#include "model/records/GoogleAccount.h"
#include "model/records/LastEmailLook.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::ledger_lines_test {
namespace {

using namespace brx::context;

const Timestamp kNow = Timestamp::fromUnixSeconds(1'772'884'800); // 2026-03-07 12:00 UTC
constexpr double kHour = 3600;

Loop loop(const char* id, LoopKind kind, const char* title, double hoursAgo = 0, bool demo = false) {
    Loop l;
    l.id = QString::fromUtf8(id);
    l.kind = kind;
    l.title = QString::fromUtf8(title);
    l.receivedAt = Timestamp{kNow.seconds - hoursAgo * kHour};
    l.isDemo = demo;
    return l;
}

Loop recap(const char* id, const char* meeting, double endHoursFromNow, const char* to) {
    Loop l = loop(id, LoopKind::recap, meeting);
    RecapRef ref;
    ref.meeting = QString::fromUtf8(meeting);
    ref.meetingEnd = Timestamp{kNow.seconds + endHoursFromNow * kHour};
    ref.to = {RecapRef::Recipient{QStringLiteral("Ann"), QString::fromUtf8(to)}};
    l.recap = ref;
    return l;
}

DriveFile file(const char* id, const char* name) {
    DriveFile f;
    f.id = QString::fromUtf8(id);
    f.name = QString::fromUtf8(name);
    f.mimeType = QStringLiteral("application/pdf");
    f.link = Url(QStringLiteral("https://drive.example/") + f.id);
    return f;
}

class LedgerLinesTest : public ::testing::Test {
  protected:
    void SetUp() override { coreState(model).exactNow = kNow; }
    const test::ScopedTimeZone utc{"UTC"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    const Person ann{QStringLiteral("Ann Lee"), QStringLiteral("Ann@Acme.io"), std::nullopt};
    const Person acme{QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.io")};
};

TEST_F(LedgerLinesTest, TheListsLeaveOutSampleItemsAndPutPromisesAfterWhatIsOwed) {
    LedgerLoops loops;
    loops.owe = {loop("r1", LoopKind::reply, "Re: Pricing", 50), loop("d1", LoopKind::reply, "Sample", 1, true)};
    loops.promised = {loop("p1", LoopKind::promise, "Send the deck", 2)};
    loops.waitingOn = {loop("w1", LoopKind::followUp, "Signed  form", 24 * 20)};
    loops.toRaise = {loop("d2", LoopKind::reminder, "Sample", 1, true)};
    const ContextLedgerLines lines = contextLedgerLines(model, ann, loops);
    EXPECT_EQ(lines.owe, (QStringList{QStringLiteral("Reply · “Pricing” · 2 days"),
                                      QStringLiteral("Promise · “Send the deck” · today")}));
    EXPECT_EQ(lines.theyOwe, QStringList{QStringLiteral("Follow-up · “Signed form” · 2 weeks")});
    EXPECT_TRUE(lines.toRaise.isEmpty());

    LedgerLoops onlyDemo;
    onlyDemo.owe = {loop("d1", LoopKind::reply, "Sample", 1, true)};
    EXPECT_TRUE(contextLedgerLines(model, ann, onlyDemo).isEmpty());
}

TEST_F(LedgerLinesTest, TheNextMeetingNamesItsAccountWhenThereIsOne) {
    LedgerLoops loops;
    Meeting meeting;
    meeting.id = QStringLiteral("e1");
    meeting.title = QString(150, u'k');
    meeting.start = Timestamp{kNow.seconds + 24 * kHour};
    meeting.end = Timestamp{kNow.seconds + 24.5 * kHour};
    loops.nextMeeting = meeting;
    const std::optional<QString> without = contextLedgerLines(model, ann, loops).nextMeeting;
    ASSERT_TRUE(without);
    EXPECT_TRUE(without->startsWith(QStringLiteral("“") + QString(100, u'k') + QStringLiteral("…”, "))) << without->toStdString();
    EXPECT_FALSE(without->contains(u'[')) << without->toStdString();

    GoogleAccount account;
    account.email = QStringLiteral("Me@X.com");
    sourcesState(model).setGoogleAccounts({account});
    const std::optional<QString> with = contextLedgerLines(model, ann, loops).nextMeeting;
    ASSERT_TRUE(with);
    EXPECT_TRUE(with->endsWith(u" [cal:me@x.com:e1]")) << with->toStdString();

    // The account whose calendar holds the meeting, though it is not the first.
    dayState(model).meetingsByAccount[QStringLiteral("Work@Y.com")] = {meeting};
    const std::optional<QString> held = contextLedgerLines(model, ann, loops).nextMeeting;
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->endsWith(u" [cal:work@y.com:e1]")) << held->toStdString();
}

TEST_F(LedgerLinesTest, TheLastMeetingIsTheLatestRecapThatHasEnded) {
    struct Row {
        const char* what;
        std::vector<Loop> loops;
        std::optional<QString> lastMeeting;
    };
    Loop openPromise = loop("promise:y:1", LoopKind::promise, "Send   the notes");
    const Row rows[] = {
        {"no recap", {}, std::nullopt},
        {"a recap for someone else", {recap("recap:y", "Review", -24, "bo@other.io")}, std::nullopt},
        {"yesterday's, not the one ending in an hour",
         {recap("recap:y", "Review", -24, "ann@acme.io"), recap("recap:h", "Later", 1, "ann@acme.io")},
         QStringLiteral("“Review”, yesterday. Nothing from it is still open.")},
        {"with what is still open from it",
         {recap("recap:y", "Review", -24, "ANN@acme.io"), openPromise},
         QStringLiteral("“Review”, yesterday. Still open from it:\n- Send the notes")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        coreState(model).setLoops(row.loops);
        EXPECT_EQ(contextLedgerLines(model, ann, {}).lastMeeting, row.lastMeeting);
    }
    // A company matches the recipients at its domain.
    coreState(model).setLoops({recap("recap:y", "Review", -24, "bo@acme.io")});
    EXPECT_TRUE(contextLedgerLines(model, acme, {}).lastMeeting);
}

TEST_F(LedgerLinesTest, TheLastEmailAndTheFilesSharedWithThem) {
    LastEmail mail;
    mail.subject = QString(81, u's');
    mail.date = Timestamp{kNow.seconds - 24 * kHour};
    dayState(model).setLastEmails({{QStringLiteral("ann@acme.io"), LastEmailLook{mail, kNow}},
                                   {QStringLiteral("bo@acme.io"), LastEmailLook{std::nullopt, kNow}}});
    dayState(model).setSharedForMeeting(
        {{QStringLiteral("ann@acme.io"), {file("f1", "Plan"), file("f2", "Budget")}},
         {QStringLiteral("bo@acme.io"), {file("f1", "Plan"), file("f3", "Deck"), file("f4", "Notes")}},
         {QStringLiteral("cy@else.io"), {file("f5", "Other")}}});

    const ContextLedgerLines annLines = contextLedgerLines(model, ann, {});
    EXPECT_EQ(annLines.lastEmail, QStringLiteral("yesterday, “") + QString(80, u's') + QStringLiteral("…”"));
    EXPECT_EQ(annLines.files, (QStringList{QStringLiteral("Plan (PDF, https://drive.example/f1)"),
                                           QStringLiteral("Budget (PDF, https://drive.example/f2)")}));

    const Person bo{QStringLiteral("Bo"), QStringLiteral("bo@acme.io"), std::nullopt};
    EXPECT_EQ(contextLedgerLines(model, bo, {}).lastEmail, u"none yet");
    const Person never{QStringLiteral("Cy"), QStringLiteral("nobody@acme.io"), std::nullopt};
    EXPECT_FALSE(contextLedgerLines(model, never, {}).lastEmail);

    // A company: every address at its domain, each file once, three at most,
    // and never a last e-mail.
    const ContextLedgerLines company = contextLedgerLines(model, acme, {});
    EXPECT_FALSE(company.lastEmail);
    ASSERT_EQ(company.files.size(), 3);
    EXPECT_EQ(company.files.count(QStringLiteral("Plan (PDF, https://drive.example/f1)")), 1);
    EXPECT_FALSE(company.files.join(u' ').contains(u"Other"));
}

} // namespace
} // namespace brx::ledger_lines_test
