// Cards in the graph: what a pushed card leaves behind, and how a pulled
// card comes in.

#include "service/GraphCards.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/SyncState.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

// Checks what is taken off a card on its way into the graph and on its way back. Going out,
// trimmedForGraph drops fields by the card's status, kind, source and times, while sharedCard is
// also given the model and so can weigh the data sharing version and the agents' work. Coming in,
// cleanedFromGraph resets what belonged to a send on another computer. The tests start from the
// same sample card and measure times from one fixed instant, so the real clock plays no part.
const Timestamp kTrimmedAt{800000000};

// Fills fields that trimming removes, such as message, draft and sendAt, next to ones that
// normally stay, such as title and gist, so a test can see both outcomes.
Loop graphCard(LoopStatus status) {
    Loop l;
    l.id = QStringLiteral("c1");
    l.source = LoopSource::gmail;
    l.kind = LoopKind::reply;
    l.status = status;
    l.title = QStringLiteral("Lunch?");
    l.message = QStringLiteral("the mail");
    l.draft = QStringLiteral("Sure");
    l.sendAt = kTrimmedAt + 5;
    l.gist = QStringLiteral("lunch");
    return l;
}

TEST(GraphCards, OfferedTimesTravelWhileTheyMatter) {
    struct Row {
        const char* name;
        LoopStatus status;
        double slotFromNow;
        std::optional<double> closedAgo;
        bool kept;
    };
    // An open card keeps its offered times even when the slot is past. A done card needs a slot
    // still ahead and a closing at most 36 h ago: 36 x 3600 = 129600 s is kept, 129601 s is
    // dropped. Without a closing time the age limit does not apply.
    const Row rows[] = {
        {"open, slot past", LoopStatus::open, -100, std::nullopt, true},
        {"done, slot past", LoopStatus::done, -100, 10, false},
        {"done, slot ahead, closed 36 h ago", LoopStatus::done, 100, 129600, true},
        {"done, slot ahead, closed 36 h and a second ago", LoopStatus::done, 100, 129601, false},
        {"done, slot ahead, no closing", LoopStatus::done, 100, std::nullopt, true},
    };
    for (const Row& row : rows) {
        Loop l = graphCard(row.status);
        l.offeredSlots = DateIntervalList{DateInterval{kTrimmedAt + row.slotFromNow, 1800}};
        l.timesOffered = kTrimmedAt - 1000;
        if (row.closedAgo)
            l.closedAt = kTrimmedAt - *row.closedAgo;
        const Loop t = service::trimmedForGraph(l, kTrimmedAt, QString());
        EXPECT_EQ(t.offeredSlots.has_value(), row.kept) << row.name;
        // timesOffered shares the fate of the slots, so a card never travels here with one and not
        // the other.
        EXPECT_EQ(t.timesOffered.has_value(), row.kept) << row.name;
    }
}

TEST(GraphCards, WhatBelongsToThisComputerStaysHere) {
    Loop promise = graphCard(LoopStatus::open);
    promise.kind = LoopKind::promise;
    // One default step is enough, since the checks ask whether the list is there and not what it
    // holds.
    promise.steps = HandoffStepList{HandoffStep{}};
    PromiseRef ref;
    ref.reporters = FixReporterList{FixReporter{}};
    ref.workAgent = QStringLiteral("codex");
    promise.promise = ref;
    // A promise loses its steps, its reporters and its work agent, but the promise itself stays,
    // so the checks below can look inside it.
    const Loop t = service::trimmedForGraph(promise, kTrimmedAt, QStringLiteral("acc"));
    EXPECT_FALSE(t.message || t.draft || t.sendAt);
    EXPECT_FALSE(t.steps);
    EXPECT_FALSE(t.promise->reporters);
    EXPECT_FALSE(t.promise->workAgent);
    EXPECT_EQ(t.title, "Lunch?");
    EXPECT_EQ(t.gist, QStringLiteral("lunch"));

    Loop reply = graphCard(LoopStatus::open);
    reply.steps = HandoffStepList{HandoffStep{}};
    // Steps are not tied to this computer by themselves: a reply card keeps them until an agent
    // run is attached.
    EXPECT_TRUE(service::trimmedForGraph(reply, kTrimmedAt, QString()).steps);
    reply.agentRun = AgentRun{};
    EXPECT_FALSE(service::trimmedForGraph(reply, kTrimmedAt, QString()).steps);

    Loop slack = graphCard(LoopStatus::open);
    slack.source = LoopSource::slack;
    slack.todoTitle = QStringLiteral("reply to Ana");
    EXPECT_EQ(service::trimmedForGraph(slack, kTrimmedAt, QString()).title, "Lunch?"); // no Slack reference
    // The source alone does not hide the text. Once the card has a Slack reference, the title is
    // emptied and the gist and to-do title are dropped.
    slack.slack = SlackRef{};
    const Loop trimmedSlack = service::trimmedForGraph(slack, kTrimmedAt, QString());
    EXPECT_TRUE(trimmedSlack.title.isEmpty());
    EXPECT_FALSE(trimmedSlack.gist || trimmedSlack.todoTitle);
    // The card in the list is untouched.
    EXPECT_EQ(slack.title, "Lunch?");
}

TEST(GraphCards, TheGistTravelsOnlyForOpenCardsUnderVersionFive) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    struct Row {
        std::optional<qint64> version;
        LoopStatus status;
        bool gist;
    };
    // Both conditions are needed: version 5 on a done card fails, and so does an open card under
    // version 4 or with no version.
    for (const Row& row : {Row{5, LoopStatus::open, true}, Row{4, LoopStatus::open, false},
                           Row{5, LoopStatus::done, false}, Row{std::nullopt, LoopStatus::open, false}}) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            // The agreement is set in every row, so the version and the status are what decide the
            // outcome.
            p.dataSharingAgreedAt = Timestamp{1};
            p.dataSharingVersion = row.version;
        });
        Loop l = graphCard(row.status);
        // The to-do title is set because it must follow the same rule as the gist.
        l.todoTitle = QStringLiteral("answer");
        const Loop t = service::sharedCard(model, l, kTrimmedAt);
        EXPECT_EQ(t.gist.has_value(), row.gist) << row.version.value_or(0);
        EXPECT_EQ(t.todoTitle.has_value(), row.gist) << row.version.value_or(0);
    }
}

TEST(GraphCards, ThePushedCardCarriesTheWorkTheAgentsShare) {
    // modelOwned owns the model and must outlive the reference taken from it. No server is needed,
    // as sharedCard is called directly.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    CardWork::Run run;
    run.agent = QStringLiteral("codex");
    run.state = CardWork::State::running;
    run.startedAt = kTrimmedAt - 600;
    run.since = kTrimmedAt - 300;
    CardWork::Row line;
    line.id = QStringLiteral("reply");
    line.title = QStringLiteral("Reply");
    line.state = CardWork::Row::State::offer;
    CardWork withRun;
    withRun.v = 1;
    withRun.run = run;
    // Has lines under then but no run, which separates stored lines from work that is really going
    // on.
    CardWork linesOnly;
    linesOnly.v = 1;
    linesOnly.then = CardWork::RowList{line};
    struct Row {
        const char* name;
        LoopStatus status;
        CardWork work;
        bool travels;
    };
    const Row rows[] = {
        {"a run of the card's own travels as it stands", LoopStatus::open, withRun, true},
        {"stored lines without a run and nothing to share here: no work", LoopStatus::open, linesOnly, false},
        {"a done card carries none", LoopStatus::done, withRun, false},
    };
    for (const Row& row : rows) {
        Loop l = graphCard(row.status);
        l.work = row.work;
        // For an open card a stored run is passed on, whereas stored lines alone are not. Since
        // this model has nothing of its own to share, the second row ends without work.
        const Loop t = service::sharedCard(model, l, kTrimmedAt);
        EXPECT_EQ(t.work.has_value(), row.travels) << row.name;
        if (row.travels) {
            // Compares the whole record, so a change to the run's start or since time would show
            // up too.
            EXPECT_EQ(*t.work, row.work) << row.name;
        }
    }
}

TEST(GraphCards, APulledCardComesInWithoutSendState) {
    // The sample card already has sendAt, so together with the fields below it looks like a card
    // caught in the middle of a send.
    Loop pulled = graphCard(LoopStatus::sending);
    pulled.rsvp = RSVP::accepted;
    pulled.sendStartedAt = kTrimmedAt;
    PromiseRef ref;
    FixReporter reporter;
    reporter.name = QStringLiteral("Ana");
    reporter.senderConfirmed = true;
    // The same reporter is put in twice to show that cleaning neither merges nor drops entries.
    ref.reporters = FixReporterList{reporter, reporter};
    ref.workAgent = QStringLiteral("codex");
    pulled.promise = ref;
    const Loop q = service::cleanedFromGraph(pulled);
    // A card in sending comes in as open, with its reply choice and both send times cleared, so
    // this computer does not take it for a send of its own.
    EXPECT_EQ(q.status, LoopStatus::open);
    EXPECT_FALSE(q.rsvp || q.sendAt || q.sendStartedAt);
    ASSERT_TRUE(q.promise->reporters);
    ASSERT_EQ(q.promise->reporters->size(), 2u);
    EXPECT_EQ((*q.promise->reporters)[1].name, "Ana");
    // The confirmation is reset on the reporter while the name stays. The work agent is dropped
    // altogether.
    EXPECT_FALSE((*q.promise->reporters)[0].senderConfirmed);
    EXPECT_FALSE(q.promise->workAgent);
    EXPECT_EQ(q.draft, QStringLiteral("Sure")); // the pulled card's own fields stay
}

} // namespace
} // namespace brx
