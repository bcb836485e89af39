// A pulled card meeting this computer's card of the same id: what the
// combined card keeps of each copy, and which copy wins in the shared list.

#include "service/GraphMerge.h"

#include <gtest/gtest.h>

#include <functional>

namespace brx {
namespace {

// Checks how a pulled card and the local card of the same id become one. combineCards joins the
// two field by field; mergeSameCard and mergePulledCard decide whether the local copy is kept, a
// combined card is taken or the pulled one is held back, and whether the result has to be sent
// again. Most tests are tables: each row changes two otherwise matching cards and states the
// outcome. Times are offsets from one fixed moment, so before and after can be read from the rows.
const Timestamp kMergeNow{800000000};
constexpr double kMergeHour = 3600;
const Stance kSaysYes{QStringLiteral("Says yes to lunch"), true, QStringLiteral("Sure, noon?"), std::nullopt};
constexpr double kMergeDay = 86400;

// The thread is the same for each message id, so two references can differ in nothing but the
// message they point at.
GmailRef mergeMailRef(const char* messageId) {
    GmailRef g;
    g.threadId = QStringLiteral("t1");
    g.messageId = QString::fromLatin1(messageId);
    g.subject = QStringLiteral("Lunch?");
    return g;
}

// Here the time stamp plays the part of the message id.
SlackRef mergeSlackRef(const char* ts) {
    SlackRef s;
    s.channel = QStringLiteral("C1");
    s.ts = QString::fromLatin1(ts);
    s.place = QStringLiteral("#general");
    return s;
}

// The card id comes from the thread and does not change with the message. Cards made with m1 and
// m2 are therefore two copies of one card that show different messages. Both were received an hour
// ago, so neither is newer until a row moves that time.
Loop mergeMailCard(const char* messageId) {
    Loop l;
    l.id = QStringLiteral("gmail:t1");
    l.source = LoopSource::gmail;
    l.kind = LoopKind::reply;
    l.status = LoopStatus::open;
    l.title = QStringLiteral("Lunch?");
    l.receivedAt = kMergeNow - kMergeHour;
    l.gmail = mergeMailRef(messageId);
    return l;
}

// As with mail, the card id is fixed and only the time stamp tells two copies apart.
Loop mergeSlackCard(const char* ts) {
    Loop l;
    l.id = QStringLiteral("slack:C1:1");
    l.source = LoopSource::slack;
    l.kind = LoopKind::reply;
    l.status = LoopStatus::open;
    l.title = QStringLiteral("Can you look?");
    l.receivedAt = kMergeNow - kMergeHour;
    l.slack = mergeSlackRef(ts);
    return l;
}

// What only the local copy knows of a card: the text it read, the draft
// being written, the send and the agent's draft.
void giveLocalWork(Loop& l) {
    l.preview = QStringLiteral("the preview");
    l.message = QStringLiteral("the message");
    l.draft = QStringLiteral("Sure, noon?");
    l.originalDraft = QStringLiteral("Sure");
    // The presence of this time marks a draft as edited by hand; mergePulledCard goes by it below,
    // not by the draft's text.
    l.draftEditedAt = kMergeNow - 60;
    l.stance = kSaysYes;
    l.newToYou = true;
    l.wroteWhileAside = kMergeNow - 120;
    l.sendAt = kMergeNow + 30;
    l.sendInterrupted = true;
    l.agentDraft = AgentDraft{};
    // Five minutes ago, while a pulled card below says fifteen, so the result shows which copy the
    // offered times came from.
    l.timesOffered = kMergeNow - 300;
}

// One check for the fields that belong to a draft; a single one left over fails it. The planned
// send and the agent's draft are not among them, as they can outlive a change of message. A new
// draft field has to be added here to be covered.
void expectNoDraftState(const Loop& r, const char* name) {
    EXPECT_FALSE(r.draft || r.originalDraft || r.modelDraft || r.draftEditedAt || r.droppedRecipients || r.stance ||
                 r.wroteWhileAside || r.newToYou || r.senderConfirmed || r.timesOffered || r.offeredSlots)
        << name;
}

// Combines each pair and hands the result to the row's own checks. Text read here may stay only
// while both copies show the same message; how much of the draft stays depends on the flag as
// well.
TEST(CombineCards, MessageTextAndDraftFollowTheMessage) {
    struct Row {
        const char* name;
        Loop pulled;
        Loop local;
        // Passed on as the third argument of combineCards. When it is false, another Slack message
        // is treated like the same one, and a mail draft stays even though the mail has changed.
        bool checksSlack;
        std::function<void(const Loop&, const char*)> expect;
    };
    Loop newerMail = mergeMailCard("m2");
    newerMail.status = LoopStatus::done;
    newerMail.closedAt = kMergeNow - 10;
    Loop localMail = mergeMailCard("m1");
    giveLocalWork(localMail);
    Loop sameMail = mergeMailCard("m1");
    sameMail.status = LoopStatus::done;
    sameMail.closedAt = kMergeNow - 10;
    // Set on the pulled side too: with the flag the local time, 300 seconds ago, replaces it;
    // without the flag these 900 seconds stand.
    sameMail.timesOffered = kMergeNow - 900;
    Loop otherSlack = mergeSlackCard("2.0");
    // Neither Slack row ends up with this title: the result is an empty one or the local one.
    otherSlack.title = QStringLiteral("their title");
    Loop localSlack = mergeSlackCard("1.0");
    giveLocalWork(localSlack);
    // A card with neither reference. Two such copies count as showing the same message, while one
    // with a reference and one without count as different.
    Loop bare;
    bare.id = QStringLiteral("added:1");
    bare.source = LoopSource::added;
    Loop localBare = bare;
    // The copy is taken before the local work is added, so the pulled card stays empty and what
    // the result holds can only have come from here.
    giveLocalWork(localBare);

    const Row rows[] = {
        {"same mail: the pulled status and dates, the local text, draft and send", sameMail, localMail, true,
         [](const Loop& r, const char* name) {
             EXPECT_EQ(r.status, LoopStatus::done) << name;
             EXPECT_EQ(r.closedAt, kMergeNow - 10) << name;
             EXPECT_EQ(r.message, QStringLiteral("the message")) << name;
             EXPECT_EQ(r.preview, QStringLiteral("the preview")) << name;
             EXPECT_EQ(r.draft, QStringLiteral("Sure, noon?")) << name;
             EXPECT_EQ(r.stance, kSaysYes) << name;
             EXPECT_EQ(r.newToYou, true) << name;
             EXPECT_EQ(r.sendAt, kMergeNow + 30) << name;
             EXPECT_EQ(r.sendInterrupted, true) << name;
             EXPECT_TRUE(r.agentDraft) << name;
             EXPECT_EQ(r.timesOffered, kMergeNow - 300) << name;
         }},
        {"same mail without the Slack check keeps the pulled offered times", sameMail, localMail, false,
         [](const Loop& r, const char* name) {
             EXPECT_EQ(r.timesOffered, kMergeNow - 900) << name;
             EXPECT_EQ(r.draft, QStringLiteral("Sure, noon?")) << name;
         }},
        {"newer mail, Slack checked: no text and no draft state", newerMail, localMail, true,
         [](const Loop& r, const char* name) {
             EXPECT_FALSE(r.message || r.preview) << name;
             expectNoDraftState(r, name);
             EXPECT_EQ(r.sendAt, kMergeNow + 30) << name;
         }},
        {"newer mail, Slack not checked: the draft stays, the text and the asides go", newerMail, localMail, false,
         [](const Loop& r, const char* name) {
             EXPECT_FALSE(r.message || r.preview) << name;
             EXPECT_EQ(r.draft, QStringLiteral("Sure, noon?")) << name;
             EXPECT_EQ(r.draftEditedAt, kMergeNow - 60) << name;
             EXPECT_FALSE(r.newToYou || r.wroteWhileAside) << name;
             EXPECT_FALSE(r.timesOffered) << name;
         }},
        {"another Slack message, Slack checked: empty title and no draft", otherSlack, localSlack, true,
         [](const Loop& r, const char* name) {
             EXPECT_EQ(r.title, QString()) << name;
             expectNoDraftState(r, name);
             EXPECT_FALSE(r.message) << name;
         }},
        {"another Slack message, Slack not checked: the local title, the local text", otherSlack, localSlack, false,
         [](const Loop& r, const char* name) {
             EXPECT_EQ(r.title, QStringLiteral("Can you look?")) << name;
             EXPECT_EQ(r.message, QStringLiteral("the message")) << name;
         }},
        {"neither has a mail or Slack reference: the same message", bare, localBare, true,
         [](const Loop& r, const char* name) {
             EXPECT_EQ(r.message, QStringLiteral("the message")) << name;
             EXPECT_EQ(r.draft, QStringLiteral("Sure, noon?")) << name;
         }},
        {"one copy with a mail reference, one without: different messages", mergeMailCard("m1"), localBare, true,
         [](const Loop& r, const char* name) {
             EXPECT_FALSE(r.message) << name;
             expectNoDraftState(r, name);
         }},
    };
    for (const Row& row : rows)
        row.expect(service::combineCards(row.pulled, row.local, row.checksSlack), row.name);
}

// Three rules at once. Recipients and lists follow the pulled card if it names recipients;
// otherwise the local recipients are taken, and the local lists only where it has none. Copied
// people come from here if this computer has them. Blind copies are the local ones, even when
// there are none.
TEST(CombineCards, RecipientsWorkedOutHereStay) {
    const EmailAddressList theirs{EmailAddress(QStringLiteral("them@example.com"))};
    const EmailAddressList mine{EmailAddress(QStringLiteral("me@example.com"))};
    struct Row {
        const char* name;
        std::optional<EmailAddressList> pulledAlsoTo;
        std::optional<TextList> pulledLists;
        std::optional<TextList> localCopied;
        std::optional<EmailAddressList> localBlind;
        std::optional<EmailAddressList> wantAlsoTo;
        std::optional<TextList> wantLists;
        TextList wantCopied;
        std::optional<EmailAddressList> wantBlind;
    };
    // In the third row the pulled recipients stand, so its missing lists stay missing although the
    // local card has one. In the last row the local card has no copies, so the pulled copied list
    // stays, but the pulled blind copies still go.
    const Row rows[] = {
        {"pulled without recipients takes the local ones and lists", std::nullopt, std::nullopt,
         TextList{"me@example.com"}, mine, mine, TextList{"list@example.com"}, TextList{"me@example.com"}, mine},
        {"pulled without recipients keeps its own lists", std::nullopt, TextList{"their-list@example.com"},
         TextList{"me@example.com"}, mine, mine, TextList{"their-list@example.com"}, TextList{"me@example.com"}, mine},
        {"pulled recipients stand with their lists", theirs, std::nullopt, TextList{"me@example.com"}, mine, theirs,
         std::nullopt, TextList{"me@example.com"}, mine},
        {"nothing copied here: the pulled copies stay, no blind copies", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt, mine, TextList{"list@example.com"}, TextList{"p@example.com"}, std::nullopt},
    };
    for (const Row& row : rows) {
        Loop pulled = mergeMailCard("m1");
        pulled.gmail->alsoTo = row.pulledAlsoTo;
        pulled.gmail->mailingLists = row.pulledLists;
        // Both are filled on the pulled card in each row, so a result without them shows that they
        // were removed, not that they were never there.
        pulled.gmail->copied = TextList{QStringLiteral("p@example.com")};
        pulled.gmail->blindCopied = theirs;
        Loop local = mergeMailCard("m1");
        local.gmail->alsoTo = mine;
        local.gmail->mailingLists = TextList{QStringLiteral("list@example.com")};
        local.gmail->copied = row.localCopied;
        local.gmail->blindCopied = row.localBlind;
        const Loop r = service::combineCards(pulled, local, true);
        EXPECT_EQ(r.gmail->alsoTo, row.wantAlsoTo) << row.name;
        EXPECT_EQ(r.gmail->mailingLists, row.wantLists) << row.name;
        EXPECT_EQ(r.gmail->copied, row.wantCopied) << row.name;
        EXPECT_EQ(r.gmail->blindCopied, row.wantBlind) << row.name;
    }
}

// A promise is joined field by field: what this computer works out, such as the agent session, the
// reporters and the filing time, comes from here, while the people to tell come from the pulled
// copy.
TEST(CombineCards, PromiseWorkOfThisComputerSurvives) {
    Loop pulled = mergeMailCard("m1");
    pulled.kind = LoopKind::promise;
    PromiseRef theirs;
    theirs.othersToTell = TextList{QStringLiteral("Ann")};
    // Set to something other than the local agent, so the checks can tell replaced from merely
    // filled in.
    theirs.workAgent = QStringLiteral("their agent");
    pulled.promise = theirs;
    pulled.steps = HandoffStepList{};

    // Starts as a copy of the pulled card, so that only the promise and the steps differ.
    Loop local = pulled;
    PromiseRef mine;
    mine.agentSession = AgentSessionRef{LoopSource::codex, QStringLiteral("s1"), QStringLiteral("/w")};
    mine.workAgent = QStringLiteral("codex");
    mine.reporters = FixReporterList{FixReporter{}};
    mine.filingSince = kMergeNow - 5;
    mine.othersToTell = TextList{QStringLiteral("Bo")};
    mine.reworded = true;
    local.promise = mine;
    local.steps = HandoffStepList{HandoffStep{}};

    const Loop r = service::combineCards(pulled, local, true);
    EXPECT_EQ(r.promise->agentSession, mine.agentSession);
    EXPECT_EQ(r.promise->workAgent, QStringLiteral("codex"));
    EXPECT_TRUE(r.promise->reporters);
    EXPECT_EQ(r.promise->filingSince, kMergeNow - 5);
    // Both sides name someone, and the pulled name wins.
    EXPECT_EQ(r.promise->othersToTell, TextList{QStringLiteral("Ann")});
    EXPECT_EQ(r.promise->reworded, true);
    // The pulled list is present but empty, the local one has a single step, so a size of 1 shows
    // that the local list was taken.
    ASSERT_TRUE(r.steps);
    EXPECT_EQ(r.steps->size(), 1u);

    // A local card without a promise takes the pulled promise's own work away.
    Loop plain = local;
    plain.promise = std::nullopt;
    plain.kind = LoopKind::reply;
    const Loop r2 = service::combineCards(pulled, plain, true);
    // The pulled agent is cleared and not kept: work fields follow the local card even when it has
    // no promise to take them from.
    EXPECT_FALSE(r2.promise->workAgent);
    EXPECT_EQ(r2.promise->othersToTell, TextList{QStringLiteral("Ann")});
    EXPECT_TRUE(r2.steps) << "not a promise here and no agent run: the pulled steps stay";
}

// A run that the service reported to this computer is kept with its mark, unless the pulled card
// brings a different run. Then the pulled run is taken and the mark goes.
TEST(CombineCards, TheServicesAgentRunStaysUnlessThePulledCardHasAnother) {
    // The second argument is how many seconds before now the run began. Agent and start together
    // make up the run, so codex with 10 on both sides is the same one.
    const auto work = [](const char* agent, double since) {
        CardWork w;
        CardWork::Run run;
        run.agent = QString::fromLatin1(agent);
        run.since = kMergeNow - since;
        w.run = run;
        return w;
    };
    struct Row {
        const char* name;
        std::optional<CardWork> pulledWork;
        bool localFromServer;
        const char* wantAgent;
        bool wantFromServer;
    };
    const Row rows[] = {
        {"pulled without work", std::nullopt, true, "codex", true},
        {"pulled with the same run", work("codex", 10), true, "codex", true},
        {"pulled with another run", work("cursor", 5), true, "cursor", false},
        {"local log not from the service", work("cursor", 5), false, "cursor", false},
    };
    // The local run is codex, begun 10 seconds ago, in each row; only its mark and the pulled work
    // change.
    for (const Row& row : rows) {
        Loop pulled = mergeMailCard("m1");
        pulled.work = row.pulledWork;
        Loop local = mergeMailCard("m1");
        CardWork mine = work("codex", 10);
        mine.updatedAt = kMergeNow - 1;
        local.work = mine;
        local.workFromServer = row.localFromServer;
        const Loop r = service::combineCards(pulled, local, true);
        ASSERT_TRUE(r.work && r.work->run) << row.name;
        EXPECT_EQ(r.work->run->agent, QString::fromLatin1(row.wantAgent)) << row.name;
        // A missing mark counts as not from the service.
        EXPECT_EQ(r.workFromServer.value_or(false), row.wantFromServer) << row.name;
    }
}

// Covers the fields outside text, draft and promise. Some are filled in from here when absent,
// others are taken from here even when both copies have them.
TEST(CombineCards, WhatThePulledCardLacksComesFromHere) {
    Loop pulled = mergeSlackCard("1.0");
    pulled.recap = RecapRef{};
    // Both copies have a post, so the check below shows that the local one replaces it.
    pulled.recap->slack = RecapPost{QStringLiteral("their post"), std::nullopt, std::nullopt};
    // The local card has no value for this. The result has none either, so the local absence wins
    // over the pulled true.
    pulled.slack->broadcast = true;
    pulled.gist = std::nullopt;
    Loop local = mergeSlackCard("1.0");
    local.recap = RecapRef{};
    local.recap->slack = RecapPost{QStringLiteral("my post"), std::nullopt, std::nullopt};
    local.slack->members = 12;
    local.booked = HoldRef{QStringLiteral("e1"), QStringLiteral("a"), kMergeNow, kMergeNow + kMergeHour};
    local.gist = QStringLiteral("a look at the chart");
    local.photo = Url(QStringLiteral("https://example.com/p.png"));
    local.todo = 0.8;
    local.todoTitle = QStringLiteral("Look at the chart");
    local.paidHint = QStringLiteral("paid");

    const Loop r = service::combineCards(pulled, local, true);
    EXPECT_EQ(r.recap->slack->text, QStringLiteral("my post"));
    EXPECT_EQ(r.slack->broadcast, std::nullopt);
    EXPECT_EQ(r.slack->members, 12);
    EXPECT_EQ(r.booked, local.booked);
    EXPECT_EQ(r.gist, local.gist);
    EXPECT_EQ(r.photo, local.photo);
    EXPECT_EQ(r.todo, 0.8);
    EXPECT_EQ(r.todoTitle, local.todoTitle);
    EXPECT_EQ(r.paidHint, local.paidHint);

    // Another message of the thread: the gist and the to-do stay with it.
    Loop later = pulled;
    // Gist and to-do were drawn from message 1.0 and must not describe 2.0. The photo does not
    // hang on the message and stays, even with the flag off.
    later.slack->ts = QStringLiteral("2.0");
    const Loop r2 = service::combineCards(later, local, false);
    EXPECT_FALSE(r2.gist);
    EXPECT_FALSE(r2.todo);
    EXPECT_EQ(r2.photo, local.photo);
}

// The starting point for both sides of a merge row. It has a connector because some rows set a
// member of it without first making one.
Loop mergeOpenCard() {
    Loop l = mergeMailCard("m1");
    l.connector = ConnectorRef{};
    return l;
}

// One merge case. setUp gets two equal cards and changes only what the case is about, so the
// outcome can be traced to those lines. A third outcome, hold, is possible too.
struct MergeRow {
    const char* name;
    std::function<void(Loop& incoming, Loop& local)> setUp;
    // "keep", "take"
    const char* outcome;
    // Compared for kept and taken cards; a held card has no such flag to check, so its rows simply
    // say false.
    bool resend;
    // Looks at the card that was taken or held, and may be left empty. For a kept card it is not
    // called, as the result carries no card.
    std::function<void(const Loop& taken, const char* name)> expect = {};
};

// Runs each row through the merge it is given, so that both merge functions can share one kind of
// table. A wrong outcome ends the call, and the rows after it are not run.
void runMergeRows(const std::vector<MergeRow>& rows,
                  const std::function<CardMerge(const Loop&, const Loop&)>& merge) {
    for (const MergeRow& row : rows) {
        Loop incoming = mergeOpenCard();
        Loop local = mergeOpenCard();
        row.setUp(incoming, local);
        const CardMerge m = merge(incoming, local);
        // Names the result, so that a mismatch prints as words.
        const std::string outcome = m.kept() ? "keep" : m.taken() ? "take" : "hold";
        ASSERT_EQ(outcome, row.outcome) << row.name;
        if (const CardMerge::Keep* k = m.kept()) {
            EXPECT_EQ(k->resend, row.resend) << row.name;
        }
        if (const CardMerge::Take* t = m.taken()) {
            EXPECT_EQ(t->resend, row.resend) << row.name;
            if (row.expect)
                row.expect(t->card, row.name);
        }
        if (const CardMerge::Hold* h = m.held()) {
            if (row.expect)
                row.expect(h->card, row.name);
        }
    }
}

// Merges two copies that show the same message. The later of closing and reopening decides the
// status, the later snooze wins, and the result is sent again when the local card knows something
// the incoming one lacks.
TEST(MergeSameCard, ClosingsSnoozesHoldsAndKeepWaiting) {
    // An hour before now, used as the moment of the local closing.
    const Timestamp tenOClock = kMergeNow - kMergeHour;
    const HoldRef hold{QStringLiteral("e1"), QStringLiteral("a"), kMergeNow, kMergeNow + kMergeHour};
    const HoldRef otherHold{QStringLiteral("e2"), QStringLiteral("a"), kMergeNow, kMergeNow + kMergeHour};
    const std::vector<MergeRow> rows = {
        {"incoming done, local open and snoozed: closed with the incoming time",
         [&](Loop& in, Loop& lo) {
             // The closing comes over with its time and reason and ends the snooze and the
             // set-aside date, but the draft written here is not lost.
             in.status = LoopStatus::done;
             in.closedAt = tenOClock;
             in.resolution = QStringLiteral("Replied");
             lo.snoozedUntil = kMergeNow + kMergeDay;
             lo.setAsideForThem = kMergeNow + kMergeDay;
             lo.draft = QStringLiteral("mine");
         },
         "take", false,
         [&](const Loop& t, const char* name) {
             EXPECT_EQ(t.status, LoopStatus::done) << name;
             EXPECT_EQ(t.closedAt, tenOClock) << name;
             EXPECT_EQ(t.resolution, QStringLiteral("Replied")) << name;
             EXPECT_FALSE(t.snoozedUntil || t.setAsideForThem) << name;
             EXPECT_EQ(t.draft, QStringLiteral("mine")) << name;
         }},
        {"incoming done without closedAt: its absent closing is copied",
         [&](Loop& in, Loop& lo) {
             in.status = LoopStatus::done;
             // The incoming card has no closing time, and this one must not survive next to its
             // status: the closing is copied as a whole, gaps included.
             lo.closedAt = tenOClock;
         },
         "take", false, [](const Loop& t, const char* name) { EXPECT_FALSE(t.closedAt) << name; }},
        {"incoming open, reopened a minute after the local closing: combined",
         [&](Loop& in, Loop& lo) {
             lo.status = LoopStatus::done;
             lo.closedAt = tenOClock;
             lo.message = QStringLiteral("the text");
             // Reopened 60 seconds after the closing here, so the reopening is the later word. The
             // card is open again and still has its local text.
             in.reopenedAt = tenOClock + 60;
         },
         "take", false,
         [](const Loop& t, const char* name) {
             EXPECT_EQ(t.status, LoopStatus::open) << name;
             EXPECT_EQ(t.message, QStringLiteral("the text")) << name;
         }},
        {"incoming reopened a minute before the local closing",
         [&](Loop& in, Loop& lo) {
             lo.status = LoopStatus::done;
             lo.closedAt = tenOClock;
             // Now the reopening is 60 seconds older than the closing, so the closing stands. The
             // local card is kept and sent again, as the other side still shows it open.
             in.reopenedAt = tenOClock - 60;
         },
         "keep", true},
        {"incoming never reopened",
         [&](Loop&, Loop& lo) {
             lo.status = LoopStatus::done;
             // An incoming card that is merely open says nothing against this closing. Without the
             // closing time, as in the row after this, the local card is still kept but not sent
             // again.
             lo.closedAt = tenOClock;
         },
         "keep", true},
        {"local done without closedAt", [&](Loop&, Loop& lo) { lo.status = LoopStatus::done; }, "keep", false},
        {"local sending", [&](Loop&, Loop& lo) { lo.status = LoopStatus::sending; }, "keep", false},
        {"incoming snoozed longer wins, with its set-aside date",
         [&](Loop& in, Loop& lo) {
             // Two days against one: the longer snooze wins, and its set-aside date comes with it.
             // The local card adds nothing, so nothing is sent.
             in.snoozedUntil = kMergeNow + 2 * kMergeDay;
             in.setAsideForThem = kMergeNow + 2 * kMergeDay;
             lo.snoozedUntil = kMergeNow + kMergeDay;
         },
         "take", false,
         [&](const Loop& t, const char* name) {
             EXPECT_EQ(t.snoozedUntil, kMergeNow + 2 * kMergeDay) << name;
             EXPECT_EQ(t.setAsideForThem, kMergeNow + 2 * kMergeDay) << name;
         }},
        {"incoming snoozed longer, local keeps waiting alone",
         [&](Loop& in, Loop& lo) {
             in.snoozedUntil = kMergeNow + 2 * kMergeDay;
             lo.snoozedUntil = kMergeNow + kMergeDay;
             // The snooze still comes from the other side, but this mark is known only here, so
             // the combined card has to go out again.
             lo.waitAnyway = true;
         },
         "take", true, [&](const Loop& t, const char* name) { EXPECT_EQ(t.snoozedUntil, kMergeNow + 2 * kMergeDay) << name; }},
        {"incoming snoozed until yesterday: nothing taken",
         [&](Loop& in, Loop&) {
             // A snooze that is already over counts as none, and its set-aside date is not taken
             // either.
             in.snoozedUntil = kMergeNow - kMergeDay;
             in.setAsideForThem = kMergeNow - kMergeDay;
         },
         "take", false, [](const Loop& t, const char* name) { EXPECT_FALSE(t.snoozedUntil || t.setAsideForThem) << name; }},
        {"local snoozed until tomorrow, incoming keeps waiting",
         [&](Loop& in, Loop& lo) {
             // Each side gives something: the snooze stays from here and the waiting mark is taken
             // over. It is the snooze, missing on the other side, that calls for sending.
             lo.snoozedUntil = kMergeNow + kMergeDay;
             in.waitAnyway = true;
         },
         "take", true,
         [&](const Loop& t, const char* name) {
             EXPECT_EQ(t.snoozedUntil, kMergeNow + kMergeDay) << name;
             EXPECT_EQ(t.waitAnyway, true) << name;
         }},
        {"local hold, incoming none", [&](Loop&, Loop& lo) { lo.hold = hold; }, "take", true},
        {"both holds, different",
         [&](Loop& in, Loop& lo) {
             // When both have a hold the local one stands, and the difference is no reason to
             // send. Had the incoming card none, as in the row before, the hold would be sent.
             lo.hold = hold;
             in.hold = otherHold;
         },
         "take", false, [&](const Loop& t, const char* name) { EXPECT_EQ(t.hold, hold) << name; }},
        {"local keeps waiting, incoming absent", [&](Loop&, Loop& lo) { lo.waitAnyway = true; }, "take", true},
        {"incoming keeps waiting, local absent", [&](Loop& in, Loop&) { in.waitAnyway = true; }, "take", false,
         [](const Loop& t, const char* name) { EXPECT_EQ(t.waitAnyway, true) << name; }},
        {"both done, incoming kept by a send",
         [&](Loop& in, Loop& lo) {
             in.status = lo.status = LoopStatus::done;
             // The mark is copied onto the local connector although both cards are already done.
             in.connector->keptBySend = true;
             lo.closedAt = tenOClock;
         },
         "take", false, [](const Loop& t, const char* name) { EXPECT_EQ(t.connector->keptBySend, true) << name; }},
        {"both done, kept by a send, local without connector",
         [&](Loop& in, Loop& lo) {
             in.status = lo.status = LoopStatus::done;
             in.connector->keptBySend = true;
             // With no connector here there is nowhere to put the mark, and none is created for
             // it.
             lo.connector = std::nullopt;
         },
         "take", false, [](const Loop& t, const char* name) { EXPECT_FALSE(t.connector) << name; }},
        {"both done, neither kept by a send: the field merge",
         [&](Loop& in, Loop& lo) {
             in.status = lo.status = LoopStatus::done;
             // Two done cards without that mark are joined field by field like open ones, so a
             // hold known only here still leads to sending.
             lo.hold = hold;
         },
         "take", true},
    };
    runMergeRows(rows, [](const Loop& in, const Loop& lo) { return service::mergeSameCard(in, lo, kMergeNow); });
}

// Decides in steps: which message is newer, then whether this computer reads the source itself,
// then whether the local changes have been pushed. When read elsewhere, the pulled card is the
// base and only some local decisions are carried onto it.
TEST(MergePulledCard, WhichCopyWinsInTheSharedList) {
    const Timestamp tenOClock = kMergeNow - kMergeHour;
    const HoldRef hold{QStringLiteral("e1"), QStringLiteral("a"), kMergeNow, kMergeNow + kMergeHour};
    struct Case {
        MergeRow row;
        // The two flags are passed straight to mergePulledCard: whether the local card has changes
        // not yet pushed, and whether this computer reads the card's source.
        bool unpushed;
        bool readsHere;
    };
    const std::vector<Case> cases = {
        {{"same message, read here, unpushed: kept whatever comes",
          [](Loop& in, Loop&) {
              // Even a closing made just now does not get through while the card is read here and
              // its changes are not pushed. The next case is the same but for that flag, and there
              // the closing is taken.
              in.status = LoopStatus::done;
              in.closedAt = kMergeNow;
          },
          "keep", false},
         true, true},
        {{"same message, read here, pushed: the same-card merge",
          [](Loop& in, Loop&) {
              in.status = LoopStatus::done;
              in.closedAt = kMergeNow;
          },
          "take", false, [](const Loop& t, const char* name) { EXPECT_EQ(t.status, LoopStatus::done) << name; }},
         false, true},
        {{"newer local message, even against a done copy",
          [](Loop& in, Loop& lo) {
              in.status = LoopStatus::done;
              // Another message id and a later time make the local message the newer one. That
              // outweighs the pulled closing, which was about the older message, and also the fact
              // that the source is read elsewhere.
              lo.gmail->messageId = QStringLiteral("m2");
              lo.receivedAt = kMergeNow;
          },
          "keep", true},
         false, false},
        {{"newer pulled message, local draft edited: the pulled copy waits",
          [](Loop& in, Loop& lo) {
              in.gmail->messageId = QStringLiteral("m2");
              in.receivedAt = kMergeNow;
              // Taking the newer message would drop the text being written, so the pulled card is
              // handed back to wait.
              lo.draftEditedAt = kMergeNow - 5;
          },
          "hold", false,
          [](const Loop& h, const char* name) { EXPECT_EQ(h.gmail->messageId, QStringLiteral("m2")) << name; }},
         false, true},
        {{"newer pulled message, no edited draft: combined, text dropped",
          [](Loop& in, Loop& lo) {
              in.gmail->messageId = QStringLiteral("m2");
              in.receivedAt = kMergeNow;
              lo.message = QStringLiteral("old text");
              // There is a draft but no edit time, so it is not protected: the newer card is taken
              // at once, and the draft goes with the old message.
              lo.draft = QStringLiteral("old draft");
          },
          "take", false,
          [](const Loop& t, const char* name) {
              EXPECT_EQ(t.gmail->messageId, QStringLiteral("m2")) << name;
              EXPECT_FALSE(t.message || t.draft) << name;
          }},
         false, true},
        {{"newer pulled message, local done with a draft edited: taken",
          [](Loop& in, Loop& lo) {
              in.gmail->messageId = QStringLiteral("m2");
              in.receivedAt = kMergeNow;
              // The edit time alone would hold the pulled card back. As the local card is done,
              // nobody is still writing and it is taken.
              lo.status = LoopStatus::done;
              lo.draftEditedAt = kMergeNow - 5;
          },
          "take", false},
         false, true},
        {{"different keys, same time: as for the same message",
          [](Loop& in, Loop&) { in.gmail->messageId = QStringLiteral("m2"); }, "keep", false},
         true, true},
        {{"read elsewhere, unpushed: the local closing and hold go on the combined card",
          [&](Loop& in, Loop& lo) {
              // The title shows that the pulled card is the base. The closing, the hold and the
              // draft from here are laid over it, and since the first two are news to the other
              // side it is sent again.
              in.title = QStringLiteral("their title");
              lo.status = LoopStatus::done;
              lo.closedAt = tenOClock;
              lo.resolution = QStringLiteral("Done");
              lo.hold = hold;
              lo.draft = QStringLiteral("mine");
          },
          "take", true,
          [&](const Loop& t, const char* name) {
              EXPECT_EQ(t.title, QStringLiteral("their title")) << name;
              EXPECT_EQ(t.status, LoopStatus::done) << name;
              EXPECT_EQ(t.closedAt, tenOClock) << name;
              EXPECT_EQ(t.hold, hold) << name;
              EXPECT_EQ(t.draft, QStringLiteral("mine")) << name;
          }},
         true, false},
        {{"read elsewhere, closed here at ten, reopened there at half past nine",
          [&](Loop& in, Loop& lo) {
              lo.status = LoopStatus::done;
              lo.closedAt = tenOClock;
              // 1,800 seconds before the closing, so the local closing is the later act and wins,
              // also for a source read elsewhere.
              in.reopenedAt = tenOClock - 1800;
          },
          "keep", true},
         false, false},
        {{"read elsewhere, closed here at ten, reopened there at half past ten, local hold",
          [&](Loop& in, Loop& lo) {
              lo.status = LoopStatus::done;
              lo.closedAt = tenOClock;
              lo.hold = hold;
              // The same half hour on the other side of the closing opens the card again. The hold
              // is still carried over, and it is the reason for sending.
              in.reopenedAt = tenOClock + 1800;
          },
          "take", true,
          [&](const Loop& t, const char* name) {
              EXPECT_EQ(t.status, LoopStatus::open) << name;
              EXPECT_EQ(t.hold, hold) << name;
          }},
         false, false},
        {{"read elsewhere, pulled done: taken as it is",
          [&](Loop& in, Loop& lo) {
              in.status = LoopStatus::done;
              // A pulled closing ends the local snooze; it is not carried over as it would be onto
              // an open card.
              lo.snoozedUntil = kMergeNow + kMergeDay;
          },
          "take", false, [](const Loop& t, const char* name) { EXPECT_FALSE(t.snoozedUntil) << name; }},
         false, false},
        {{"read elsewhere, local snoozed until tomorrow, pulled not",
          [&](Loop&, Loop& lo) {
              lo.snoozedUntil = kMergeNow + kMergeDay;
              // The set-aside date goes with the snooze. In the next case a snooze one second in
              // the past is left behind, and nothing is sent.
              lo.setAsideForThem = kMergeNow + kMergeDay;
          },
          "take", true,
          [&](const Loop& t, const char* name) {
              EXPECT_EQ(t.snoozedUntil, kMergeNow + kMergeDay) << name;
              EXPECT_EQ(t.setAsideForThem, kMergeNow + kMergeDay) << name;
          }},
         false, false},
        {{"read elsewhere, local snooze in the past is not carried",
          [&](Loop&, Loop& lo) { lo.snoozedUntil = kMergeNow - 1; }, "take", false,
          [](const Loop& t, const char* name) { EXPECT_FALSE(t.snoozedUntil) << name; }},
         false, false},
        {{"read elsewhere, local keeps waiting", [](Loop&, Loop& lo) { lo.waitAnyway = true; }, "take", true,
          [](const Loop& t, const char* name) { EXPECT_EQ(t.waitAnyway, true) << name; }},
         false, false},
        {{"read elsewhere, both holds: the pulled hold stands",
          [&](Loop& in, Loop& lo) {
              lo.hold = hold;
              // The other way round from mergeSameCard, where the local hold stands: here the
              // pulled card is the base, and a local hold only fills a gap.
              in.hold = HoldRef{QStringLiteral("e9"), QStringLiteral("a"), kMergeNow, kMergeNow + 60};
          },
          "take", false, [](const Loop& t, const char* name) { EXPECT_EQ(t.hold->eventID, QStringLiteral("e9")) << name; }},
         false, false},
    };
    // Each case goes in as a table of its own, because the flags differ from case to case. A wrong
    // outcome therefore ends only its own case and the others still run.
    for (const Case& c : cases)
        runMergeRows({c.row}, [&](const Loop& in, const Loop& lo) {
            return service::mergePulledCard(in, lo, c.unpushed, c.readsHere, kMergeNow);
        });
}

// A card is busy while it is being sent, while its own draft is being edited, or when its send was
// cut off.
TEST(MergePulledCard, BusyHere) {
    struct Row {
        const char* name;
        LoopStatus status;
        std::optional<bool> interrupted;
        // The id of the card whose draft is open, if there is one. The cards made below have the
        // id gmail:t1, so gmail:t2 is some other card and does not count.
        std::optional<QString> editing;
        bool busy;
    };
    // One reason is enough: in the last row the card is already done, but the interrupted send
    // still makes it busy. An interruption mark of false counts like none.
    const Row rows[] = {
        {"open, nothing going on", LoopStatus::open, std::nullopt, std::nullopt, false},
        {"sending", LoopStatus::sending, std::nullopt, std::nullopt, true},
        {"draft edited here", LoopStatus::open, std::nullopt, QStringLiteral("gmail:t1"), true},
        {"another card edited", LoopStatus::open, false, QStringLiteral("gmail:t2"), false},
        {"send cut off", LoopStatus::done, true, std::nullopt, true},
    };
    for (const Row& row : rows) {
        Loop l = mergeMailCard("m1");
        l.status = row.status;
        l.sendInterrupted = row.interrupted;
        EXPECT_EQ(service::cardBusyHere(l, row.editing), row.busy) << row.name;
    }
}

} // namespace
} // namespace brx
