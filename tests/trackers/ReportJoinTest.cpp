// Customer reports made into fix cards and joined into open fixes, against
// a fake AI model that records what it was asked: the model's choice, the
// subject when it gives no answer, the notice and its undo, and a report
// handed in twice while the model is asked.
#include "trackers/CustomerReportIntake.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/JoinedReport.h"
#include "trackers/FixCards.h"
#include "trackers/FixChanges.h"

#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

// A mail report from `name` <`email`> in thread `thread`.
Loop mailReport(const char* thread, const char* name, const char* email, const char* subject,
                CustomerReport kind = CustomerReport::bug) {
    // The thread names everything: "t1" gives the card id "gmail:t1", the message id "<m-t1>" and
    // later the fix id "fix:t1". Two reports with different threads are therefore different
    // reports, even from one person.
    Loop card = test::loop(QStringLiteral("gmail:") + q(thread));
    card.title = q(subject);
    card.counterpart = q(name);
    card.counterpartEmail = q(email);
    // Joined reporters take these words, so tests that check a reporter's words or an undo expect
    // exactly this text unless they set another.
    card.message = q("It fails for me too");
    card.receivedAt = Timestamp{800000000};
    card.gmail = GmailRef{};
    card.gmail->threadId = q(thread);
    card.gmail->subject = q(subject);
    card.gmail->rfcMessageId = q("<m-") + q(thread) + u'>';
    card.judgment = Judgment{};
    // This field is what makes a card a report; with it unset no fix card can be made from it.
    card.judgment->report = kind;
    return card;
}

Loop slackReport(const char* ts, std::optional<QString> thread) {
    Loop card = test::loop(q("slack:C1:") + q(ts), Loop::Kind::reply, Loop::Source::slack);
    card.title = q("Export drops the last row");
    card.counterpart = q("Sam Lee");
    // Only the preview is filled, not the message, so whatever reads the customer's words has to
    // fall back to it.
    card.preview = q("export is broken");
    card.slack = SlackRef{q("C1"), q(ts)};
    // Without a thread the message's own timestamp takes its place in the fix id.
    card.slack->replyThread = std::move(thread);
    card.judgment = Judgment{};
    card.judgment->report = CustomerReport::bug;
    return card;
}

// An open fix made from a mail report, received at `made`.
Loop openFix(const char* thread, const char* subject, double made, CustomerReport kind = CustomerReport::bug) {
    // The result is read unchecked, which holds because a mail report built above carries a report
    // kind. The person who raised each such fix is Fay Ito, and later tests rely on that address.
    Loop fix = *trackers::fixCard(mailReport(thread, "Fay Ito", "fay@acme.io", subject, kind));
    // Reports built above share one received time. Setting it here decides the order in which
    // fixes are offered, newest first.
    fix.receivedAt = Timestamp{made};
    return fix;
}

// A served model whose AI model answers "same_problem" with `choice` (none:
// no such answer), or fails with `status`; every question is recorded.
struct JoinWorld : test::ServedModel {
    // Together with the status this gives three outcomes: a choice, a good reply that holds no
    // answer, and a failed request. The code under test must tell the last two apart.
    std::optional<QString> choice;
    int status = 200;
    std::vector<QJsonObject> asked;
    // Runs after the question has arrived and before the reply goes out, the window in which a
    // test can change the fix or hand in the report again.
    std::function<void()> whileAnswering;

    JoinWorld() {
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-test")}});
        // The handler keeps a pointer to this object, so a world has to stay where it was built.
        server.on("POST", QStringLiteral("/openai/v1/decisions"), [this](const test::FakeHttpServer::Request& r) {
            // Recorded ahead of everything else, so a question that ends in a failure status is
            // counted too.
            asked.push_back(r.json());
            if (whileAnswering)
                whileAnswering();
            if (status != 200)
                return Reply::json(status, "{}");
            // With no choice set the list stays empty but the status is still 200.
            QJsonArray answers;
            if (choice)
                answers.append(QJsonObject{{"type", "choice"}, {"name", "same_problem"}, {"choice", *choice}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"answers", answers}}).toJson());
        });
    }
    bool join(const Loop& report) { return test::finish(trackers::joinReportToFix(*model, report)); }
    // The id must be on the list: the lookup is read without a check.
    const Loop& card(const QString& id) const { return *findLoop(*model, id); }
    // Counts the joined reporters only. The person who raised the fix is not among them, so a
    // fresh fix gives 0.
    qsizetype joined(const QString& id) const {
        const Loop& fix = card(id);
        return fix.promise->reporters ? qsizetype(fix.promise->reporters->size()) : 0;
    }
    // The choice values of the last question asked.
    QStringList offered() const {
        // Each choice becomes its value, an equals sign and its description up to the first colon,
        // for example "fix1=Export drops rows". At least one question must have been asked, since
        // the last one is read unchecked.
        QStringList values;
        for (const QJsonValue& c : asked.back()["questions"].toArray().at(0)["choices"].toArray())
            values << c["value"].toString() + u'=' + c["description"].toString().section(u':', 0, 0);
        return values;
    }
};

TEST(ReportJoin, AReportBecomesAFixCard) {
    // The capitals in the address and the "Re:" in the subject are there to be normalised: the fix
    // holds the address in lower case and its title has no reply prefix.
    Loop report = mailReport("t1", "Fay Ito", "Fay@Acme.IO", "Re: Export drops the last row");
    report.senderConfirmed = true;
    report.rank = 1.0;
    const std::optional<Loop> fix = trackers::fixCard(report);
    ASSERT_TRUE(fix);
    EXPECT_EQ(fix->id, q("fix:t1"));
    EXPECT_EQ(fix->title, q("Fix “Export drops the last row”"));
    EXPECT_EQ(fix->kind, Loop::Kind::promise);
    EXPECT_EQ(fix->counterpartEmail, q("fay@acme.io"));
    EXPECT_EQ(fix->why, q("Bug report"));
    EXPECT_EQ(fix->rank, 2.0);
    EXPECT_EQ(fix->senderConfirmed, true);
    // A fix made from mail drops the mail reference and the judgment. What an answer to the
    // customer needs, the thread and the message to reply to, moves into the promise.
    EXPECT_FALSE(fix->gmail || fix->judgment || fix->slack);
    EXPECT_EQ(fix->promise->threadId, q("t1"));
    EXPECT_EQ(fix->promise->inReplyTo, q("<m-t1>"));
    // For a fix this field holds the time the report was received.
    EXPECT_EQ(fix->promise->meetingEnd, report.receivedAt);
    // Dropping four characters removes "Re: ", so the plain title is the subject without the
    // prefix and without the "Fix" wrapping.
    EXPECT_EQ(trackers::fixPlainTitle(*fix), q("Re: Export drops the last row").mid(4));

    // The Slack ids show the thread's timestamp winning over the message's own: 2.0 in thread 1.0
    // gives 1.0. A feature request is titled "Build" instead of "Fix". The long subject is 79
    // letters, a space and a t, 81 in all; it comes out as the 79 letters and an ellipsis, with no
    // space left before it.
    const struct {
        const char* what;
        Loop report;
        const char* id;
        QString title;
    } cases[] = {
        {"a Slack thread", slackReport("2.0", q("1.0")), "fix:slack:C1:1.0", q("Fix “Export drops the last row”")},
        {"a Slack message outside a thread", slackReport("2.0", std::nullopt), "fix:slack:C1:2.0",
         q("Fix “Export drops the last row”")},
        {"an empty subject takes the title",
         [] { Loop r = mailReport("t2", "A", "a@b.io", "", CustomerReport::feature); r.title = q("Dark mode"); return r; }(),
         "fix:t2", q("Build “Dark mode”")},
        {"a subject of 81 characters",
         mailReport("t3", "A", "a@b.io", QString(QString(79, u's') + q(" t")).toUtf8().constData()), "fix:t3",
         q("Fix “") + QString(79, u's') + q("…”")},
    };
    for (const auto& c : cases) {
        const std::optional<Loop> made = trackers::fixCard(c.report);
        ASSERT_TRUE(made) << c.what;
        EXPECT_EQ(made->id, q(c.id)) << c.what;
        EXPECT_EQ(made->title, c.title) << c.what;
    }
    Loop notReport = report;
    // The judgment itself stays, so this shows that the report kind inside it is what counts.
    notReport.judgment->report.reset();
    EXPECT_FALSE(trackers::fixCard(notReport));
    const std::optional<Loop> slack = trackers::fixCard(slackReport("2.0", std::nullopt));
    EXPECT_EQ(slack->message, q("export is broken")) << "a Slack report's preview stands for its message";
    // Unlike the mail reference, the Slack reference is kept on the fix.
    EXPECT_TRUE(slack->slack);
}

TEST(ReportJoin, TheModelsChoiceDecidesAndOnlyNoAnswerFallsBackToTheSubject) {
    // An empty choice and a missing one are different cases. With "" the model replies but gives
    // no answer, and an equal subject does not join. With none the request fails, and only then is
    // the subject compared, ignoring letter case and a "Fwd:" prefix. A choice outside fix1 and
    // fix2, such as fix0, fix3 or fix1a, joins nothing.
    const struct {
        const char* what;
        std::optional<const char*> choice; // none: the model gives no answer at all
        Loop report;
        const char* joins; // the fix joined, or ""
    } cases[] = {
        {"the second offered", "fix2", mailReport("r", "Dee Ray", "dee@x.io", "Crash on start"), "fix:b"},
        {"a new problem", "new", mailReport("r", "Dee Ray", "dee@x.io", "Crash on start"), ""},
        {"fix0", "fix0", mailReport("r", "Dee Ray", "dee@x.io", "Crash on start"), ""},
        {"past the list", "fix3", mailReport("r", "Dee Ray", "dee@x.io", "Crash on start"), ""},
        {"not a number", "fix1a", mailReport("r", "Dee Ray", "dee@x.io", "Crash on start"), ""},
        {"no same_problem answer, subject equal", "", mailReport("r", "Dee Ray", "dee@x.io", "export drops rows"), ""},
        {"no answer at all, subject equal in another case", std::nullopt,
         mailReport("r", "Dee Ray", "dee@x.io", "Fwd: EXPORT DROPS ROWS"), "fix:a"},
        {"no answer at all, vague subject", std::nullopt, mailReport("r", "Dee Ray", "dee@x.io", "Bug report"), ""},
        {"no answer at all, a Slack report", std::nullopt, slackReport("5.0", std::nullopt), ""},
        {"no answer at all, another subject", std::nullopt, mailReport("r", "Dee Ray", "dee@x.io", "Login fails"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JoinWorld world;
        // This fix is the newer one, so it is offered as fix1 and the next as fix2. That is why
        // the choice "fix2" joins fix:b.
        addLoop(*world.model, openFix("a", "Export drops rows", 900000000));
        addLoop(*world.model, openFix("b", "Crash on start", 800000000));
        // The inner test looks at the first character, so "" leaves the choice unset while the
        // status stays 200.
        if (c.choice)
            world.choice = **c.choice ? std::optional<QString>(q(*c.choice)) : std::nullopt;
        else
            world.status = 500;
        EXPECT_EQ(world.join(c.report), *c.joins != 0);
        // This holds for the failing status as well: a failed question is not asked again.
        EXPECT_EQ(world.asked.size(), 1u) << "one question a report";
        // The last description has no colon, so it appears in full.
        EXPECT_EQ(world.offered(), (QStringList{q("fix1=Export drops rows"), q("fix2=Crash on start"), q("new=A different problem or request, or not clearly the same as any of them.")}));
        // Both fixes are checked in every case, so a report that lands on the wrong one is caught
        // as well as one that lands nowhere.
        for (const char* id : {"fix:a", "fix:b"})
            EXPECT_EQ(world.joined(q(id)), qstrcmp(id, c.joins) == 0 ? 1 : 0) << id;
        // The notice is tied to the join: a report that joins nothing shows none.
        EXPECT_EQ(coreState(*world.model).toast().has_value(), *c.joins != 0);
    }
}

TEST(ReportJoin, OnlyOpenFixesOfTheSameKindThatDoNotHoldTheReportAreOffered) {
    JoinWorld world;
    world.choice = q("new");
    // Eleven fixes, one more than the limit of ten, each received a second after the one before.
    // Fix 10 is therefore the newest, and Fix 0 is the one left out.
    for (int i = 0; i < 11; ++i)
        addLoop(*world.model, openFix(QByteArray("f") + QByteArray::number(i),
                                      QByteArray("Fix ") + QByteArray::number(i), 800000000 + i));
    // This fix and the two after it are newer than the eleven, so any of them wrongly offered
    // would take first place and break the checks below.
    addLoop(*world.model, openFix("feature", "A feature", 900000000, CustomerReport::feature));
    Loop merged = openFix("merged", "Merged", 900000000);
    merged.promise->mergedAt = Timestamp{1};
    addLoop(*world.model, merged);
    Loop holding = openFix("holding", "Holding", 900000000);
    // The reporter is made from the same thread the question is about, so this fix already holds
    // the report.
    holding.promise->reporters = FixReporterList{trackers::reporterFromReport(mailReport("r", "Dee", "dee@x.io", "x"))};
    addLoop(*world.model, holding);

    EXPECT_FALSE(world.join(mailReport("r", "Dee", "dee@x.io", "Crash")));
    const QStringList offered = world.offered();
    ASSERT_EQ(offered.size(), 11) << "ten fixes and new";
    EXPECT_EQ(offered.front(), q("fix1=Fix 10")) << "newest first";
    // Counting down from Fix 10, the tenth place is Fix 1.
    EXPECT_EQ(offered[9], q("fix10=Fix 1"));

    // A report that is already an open card is not asked about.
    addLoop(*world.model, mailReport("open", "Dee", "dee@x.io", "Crash"));
    EXPECT_FALSE(world.join(mailReport("open", "Dee", "dee@x.io", "Crash")));
    // The count stays at 1, so the report was turned away before any question and not merely by
    // the answer.
    EXPECT_EQ(world.asked.size(), 1u);
    // A sample card and a card that is no report are not either.
    Loop demo = mailReport("demo", "Dee", "dee@x.io", "Crash");
    // Otherwise an ordinary bug report with matching fixes at hand: only this flag keeps it from
    // being asked about.
    demo.isDemo = true;
    EXPECT_FALSE(world.join(demo));
    EXPECT_EQ(world.asked.size(), 1u);
}

TEST(ReportJoin, TheNoticeTellsWhoJoinedAndItsUndoPutsEverythingBack) {
    JoinWorld world;
    world.choice = q("fix1");
    addLoop(*world.model, openFix("a", "Export drops the last row", 900000000));
    // Read before the join, so the stamp on the card can be compared with the model's own time.
    const Timestamp now = coreState(*world.model).exactNow;

    // A new person: appended, the card stamped.
    ASSERT_TRUE(world.join(mailReport("r1", "F Ann", "F@x.io", "It drops")));
    EXPECT_EQ(world.joined(q("fix:a")), 1);
    EXPECT_EQ(world.card(q("fix:a")).addedAt, now);
    std::optional<Toast> toast = coreState(*world.model).toast();
    ASSERT_TRUE(toast && toast->undoJoin);
    // The name is cut to its first word: "F Ann" gives "F".
    EXPECT_EQ(toast->text, q("F’s report joined “Export drops the last row”, to tell when it's fixed"));
    // The undo keeps two separate records: the id of a reporter who was added, or the words that
    // were replaced. An appended reporter sets only the first.
    EXPECT_EQ(toast->undoJoin->added, q("gmail:r1"));
    EXPECT_FALSE(toast->undoJoin->earlierWords);
    EXPECT_EQ(toast->undoJoin->report.id, q("gmail:r1"));
    EXPECT_FALSE(findLoop(*world.model, q("gmail:r1"))) << "the report makes no card";

    // The same person again (address in another case): their words change,
    // and the undo gives the old words back.
    Loop again = mailReport("r2", "", "f@X.io", "Still");
    again.message = q("Now it crashes");
    ASSERT_TRUE(world.join(again));
    EXPECT_EQ(world.joined(q("fix:a")), 1);
    EXPECT_EQ(world.card(q("fix:a")).promise->reporters->front().words, q("Now it crashes"));
    toast = coreState(*world.model).toast();
    EXPECT_EQ(toast->text, q("A report joined “Export drops the last row”, to tell when it's fixed"));
    EXPECT_FALSE(toast->undoJoin->added);
    // The old words are filed under r1, not r2: the entry keeps the identity of the report that
    // first made it, and the undo finds it by that id.
    EXPECT_EQ(toast->undoJoin->earlierWords, (TextToText{{q("gmail:r1"), q("It fails for me too")}}));
    // Only the words go back. The reporter was there before this join, so the undo must not remove
    // the entry.
    trackers::unjoinReport(*world.model, *toast->undoJoin);
    EXPECT_EQ(world.card(q("fix:a")).promise->reporters->front().words, q("It fails for me too"));

    // The person who raised the fix, in a new thread: nothing to add.
    ASSERT_TRUE(world.join(mailReport("r3", "Fay Ito", "FAY@acme.io", "Again")));
    toast = coreState(*world.model).toast();
    EXPECT_EQ(world.joined(q("fix:a")), 1);
    EXPECT_FALSE(toast->undoJoin->added || toast->undoJoin->earlierWords);

    // The first join undone: the reporter goes.
    Loop fourth = mailReport("r4", "Gus", "gus@x.io", "Drops", CustomerReport::bug);
    ASSERT_TRUE(world.join(fourth));
    EXPECT_EQ(world.joined(q("fix:a")), 2);
    trackers::unjoinReport(*world.model, *coreState(*world.model).toast()->undoJoin);
    EXPECT_EQ(world.joined(q("fix:a")), 1);
}

TEST(ReportJoin, AFixThatChangesWhileTheModelIsAskedTakesNoJoin) {
    // The fix is open when the question goes out and the answer names it, so only a second look
    // after the answer can stop the join.
    const struct {
        const char* what;
        std::function<void(AppModel&)> meanwhile;
    } cases[] = {
        {"merged",
         [](AppModel& m) { changeLoop(m, q("fix:a"), [](Loop& l) { l.promise->mergedAt = Timestamp{3}; }); }},
        {"closed",
         [](AppModel& m) { changeLoop(m, q("fix:a"), [](Loop& l) { l.status = Loop::Status::done; }); }},
        {"removed",
         [](AppModel& m) { coreState(m).mutateLoops([](std::vector<Loop>& loops) { loops.clear(); }); }},
    };
    for (const auto& c : cases) {
        JoinWorld world;
        world.choice = q("fix1");
        addLoop(*world.model, openFix("a", "Export drops rows", 900000000));
        world.whileAnswering = [&] { c.meanwhile(*world.model); };
        // The report counts as not joined, and no notice claims otherwise.
        EXPECT_FALSE(world.join(mailReport("r", "Dee", "dee@x.io", "x"))) << c.what;
        EXPECT_FALSE(coreState(*world.model).toast()) << c.what;
    }
}

TEST(ReportJoin, AReportHandedInTwiceWhileTheModelIsAskedJoinsOnceAndMakesNoCard) {
    JoinWorld world;
    world.choice = q("fix1");
    addLoop(*world.model, openFix("a", "Export drops rows", 900000000));
    const Loop report = mailReport("r", "Dee", "dee@x.io", "x");
    // Kept outside the callback because the second hand-in is still under way when the reply is
    // sent.
    std::optional<QCoro::Task<bool>> second;
    world.whileAnswering = [&] {
        // The check starts one extra hand-in at most, even if another question were to arrive.
        if (!second)
            second.emplace(trackers::joinReportToFix(*world.model, report));
    };
    EXPECT_TRUE(world.join(report));
    // Shows that the callback ran at all; without it the checks below would read an unset task.
    ASSERT_TRUE(second);
    // The second hand-in shares the outcome of the first and asks nothing itself, which is why one
    // question and one joined reporter remain.
    EXPECT_TRUE(test::finish(std::move(*second))) << "the second hand-in must not become a card";
    EXPECT_EQ(world.asked.size(), 1u);
    EXPECT_EQ(world.joined(q("fix:a")), 1);
    // The mark that a report is being joined has to be cleared at the end, or it would stay behind
    // after both hand-ins are done.
    EXPECT_TRUE(agentsState(*world.model).joiningReports.empty());
    // Once the first is done, the report is simply held by the fix.
    EXPECT_FALSE(world.join(report));
    EXPECT_EQ(world.asked.size(), 1u) << "the fix holds it: not offered again";
}

TEST(ReportJoin, TheContextQuotesTheReportRedacted) {
    Loop report = mailReport("r", "Dee Ray", "dee@x.io", "Re: Export   fails");
    // Line breaks and runs of spaces in the words shrink to one space, while the subject keeps its
    // inner spaces and loses only the "Re:". Dee is replaced because the name comes from the
    // report's own sender.
    report.message = q("Hi,\n\nexport fails.   Call Dee on +1 (555) 010-1234.");
    EXPECT_EQ(trackers::sameProblemContext(report),
              q("A new bug report from a customer, by email.\nSubject: Export   fails\nTheir words, quoted:\n"
                "“Hi, export fails. Call [name] on [phone].”"));
    // Slack has no subject, so that line is left out, and the preview is quoted as the customer's
    // words.
    const Loop slack = slackReport("2.0", std::nullopt);
    EXPECT_EQ(trackers::sameProblemContext(slack),
              q("A new bug report from a customer, on Slack.\nTheir words, quoted:\n“export is broken”"));
}

} // namespace
} // namespace brx
