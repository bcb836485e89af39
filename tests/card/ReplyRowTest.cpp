/*
 * Checks which buttons a reply, follow-up, review or recap card offers, how they are worded, which
 * one answers to Return, and what pressing them does. The row builders take a loop and the model:
 * the loop brings kind, draft and addresses, while the model brings the look, permission to draft,
 * hand-off notes and the ids of busy drafts. Tests that press a button must also store the loop in
 * the model, because a press goes by id. The model is shared by all cases of a table, so each loop
 * sets again the state its cases vary.
 */
#include "list/ReplyRow.h"
#include "card/ClosingRows.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ButtonRow;
using list::RowButton;
using test::q;

// "Send to Ann>" for a primary button, "Edit" for a quiet one.
QStringList rowTitles(const std::vector<RowButton>& buttons) {
    // Unlike the recap helper, this one doesn't mark disabled buttons, so tests that care about
    // that check enabled separately.
    QStringList out;
    for (const RowButton& b : buttons)
        out << b.title + (b.primary ? QStringLiteral(">") : QString());
    return out;
}

// A reply to Ann whose reply reaches four more people on Cc.
Loop replyToFive(std::optional<QString> draft) {
    // Ann plus the four on Cc make five recipients, which is what turns the card into a reply to
    // all. The loop must come with its gmail part, as the Cc list is written straight into it.
    Loop l = test::gmailReply(QStringLiteral("r5"), std::move(draft));
    EmailAddressList cc;
    for (const char* who : {"bo", "cy", "di", "ed"})
        cc.push_back({q(who), q(who) + QStringLiteral("@acme.com")});
    l.gmail->cc = cc;
    return l;
}

// Starts each test with drafting allowed and sounds off; the helpers below switch one condition at
// a time.
class ReplyRowTest : public ::testing::Test {
  protected:
    ReplyRowTest() {
        drafting(true);
        // A send plays no sound here.
        coreState(model()).mutatePrefs([](Preferences& p) { p.softSounds = false; });
    }

    AppModel& model() { return *world.model; }
    void drafting(bool on) {
        // The agreement time is what the switch changes. The session secret is stored in both
        // cases, so a card that can't be drafted here is refused for lack of agreement, not of a
        // session.
        coreState(model()).mutatePrefs(
            [&](Preferences& p) { p.dataSharingAgreedAt = on ? std::optional(Timestamp{1}) : std::nullopt; });
        sourcesState(model()).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("sess-1")}});
    }
    void classic(bool on) {
        coreState(model()).mutatePrefs([&](Preferences& p) { p.classicLook = on; });
    }
    // Looks through lead and then closing, and returns null if no button has the id. The match is
    // copied into the fixture, so the pointer stays valid after a temporary row is gone. There is
    // one slot: the next successful call overwrites what an earlier pointer shows.
    const RowButton* find(const ButtonRow& row, const char* id) {
        for (const auto* buttons : {&row.lead, &row.closing})
            for (const RowButton& b : *buttons)
                if (b.id == QLatin1String(id)) {
                    found = b;
                    return &found;
                }
        return nullptr;
    }

    test::ActingModel world;
    RowButton found;
};

// The draft decides first: visible text gives a send button and Edit. Without it, a card that may
// be drafted offers to write one, and otherwise the reply is left to Gmail or Slack. Kind and look
// then settle the title and the closing buttons.
TEST_F(ReplyRowTest, TheMainRowByKindDraftAndLook) {
    using K = Loop::Kind;
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        bool classicLook;
        // Passed to drafting(). It matters only for cards without a usable draft, and a review
        // ignores it: it gets "Reply in Gmail" even when drafting is allowed.
        bool canDraft;
        QStringList lead;
        QStringList closing;
        // False just for follow-ups without a draft, the same cases that show "Stop waiting".
        bool extras;
    } cases[] = {
        {"reply with a draft", [](Loop& l) { l.draft = q("Sure"); }, false, true, {"Send to Ann>", "Edit"}, {}, true},
        {"the same, classic look: no name, Dismiss",
         [](Loop& l) { l.draft = q("Sure"); },
         true, true, {"Send>", "Edit"}, {"Dismiss"}, true},
        {"a blank draft is no draft", [](Loop& l) { l.draft = q(" \n"); }, false, false, {"Reply in Gmail>"}, {}, true},
        {"reply that can be drafted", [](Loop&) {}, false, true, {"Draft a reply>"}, {}, true},
        {"reply that cannot be drafted", [](Loop&) {}, false, false, {"Reply in Gmail>"}, {}, true},
        {"Slack reply that cannot be drafted",
         [](Loop& l) {
             // The button names the app the message came from, so both the Gmail part and the
             // source have to change for "Reply in Slack".
             l.gmail.reset();
             l.source = Loop::Source::slack;
         },
         true, false, {"Reply in Slack>"}, {"Dismiss"}, true},
        {"account not connected: Send left out",
         [](Loop& l) {
             l.kind = K::followUp;
             l.draft = q("Any news?");
             PromiseRef promise;
             // The account to send from is taken from the promise here. It isn't connected, so
             // Send is left out and Edit stays, still as a quiet button.
             promise.account = q("old@acme.com");
             l.promise = promise;
         },
         false, true, {"Edit"}, {}, true},
        {"follow-up with a draft",
         [](Loop& l) {
             // The draft changes more than the lead: "Nudge Ann" appears, "Stop waiting" goes and
             // the extras come back, compared with the two follow-up cases below.
             l.kind = K::followUp;
             l.draft = q("Any news?");
         },
         false, true, {"Nudge Ann>", "Edit"}, {}, true},
        {"follow-up that can be drafted",
         [](Loop& l) { l.kind = K::followUp; },
         false, true, {"Draft a reply>", "Reply in Gmail"}, {"Stop waiting"}, false},
        {"follow-up that cannot be drafted",
         [](Loop& l) { l.kind = K::followUp; },
         false, false, {"Reply in Gmail>"}, {"Stop waiting"}, false},
        {"recap with a draft",
         [](Loop& l) {
             l.kind = K::recap;
             l.draft = q("Notes");
         },
         false, true, {"Send>", "Edit"}, {"Skip"}, true},
        {"review without a draft: never drafted",
         [](Loop& l) { l.kind = K::review; },
         false, true, {"Reply in Gmail>"}, {}, true},
    };
    for (const auto& c : cases) {
        Loop l = test::gmailReply(QStringLiteral("r1"));
        c.change(l);
        classic(c.classicLook);
        // Set for each case, as the model is shared and the last case's choice would otherwise
        // carry over.
        drafting(c.canDraft);
        const ButtonRow row = list::replyActions(l, model());
        EXPECT_EQ(rowTitles(row.lead), c.lead) << c.name;
        EXPECT_TRUE(row.laterMenu) << c.name;
        EXPECT_EQ(rowTitles(row.closing), c.closing) << c.name;
        EXPECT_EQ(row.extras, c.extras) << c.name;
    }
}

// Return should not send when the reader may not have seen who gets the mail. A reply to five in
// the new look asks for Ctrl with Return. In the classic look, or while a hand-off is under way,
// Send has no key and Edit's help takes over the "(Return)".
TEST_F(ReplyRowTest, ReturnGoesToSendUnlessTheRecipientsOrAHandOffNeedALook) {
    const Loop plain = test::gmailReply(QStringLiteral("r1"), q("Sure"));
    const Loop five = replyToFive(q("Sure"));
    const struct {
        const char* name;
        Loop loop;
        bool classicLook;
        bool handedOff;
        QString sendHint;
        QString sendHelp;
        QString editHelp;
    } cases[] = {
        {"plain reply", plain, false, false, q("\u21A9"), q("Send this reply to Ann, with 8 seconds to undo (Return)"),
         q("Change the draft before sending")},
        {"reply to all, new look: look first", five, false, false, q("Ctrl+\u21A9"),
         q("Send this reply to Ann and everyone else on the email, with 8 seconds to undo (Return)"),
         q("Change the draft before sending")},
        {"reply to all, classic look: Edit takes Return", five, true, false, {},
         q("Send this reply to everyone listed, with 8 seconds to undo"),
         q("Read who it goes to and change the draft before sending (Return)")},
        {"being handed off", plain, false, true, {},
         q("Send this reply to everyone listed, with 8 seconds to undo"),
         q("Read who it goes to and change the draft before sending (Return)")},
    };
    for (const auto& c : cases) {
        classic(c.classicLook);
        // Notes are keyed by loop id. The empty map matters as much as the filled one, since it
        // clears a note left by an earlier case.
        dayState(model()).setHandOffNotes(c.handedOff ? TextMap<HandOffNote>{{c.loop.id, HandOffNote{}}}
                                                      : TextMap<HandOffNote>{});
        const ButtonRow row = list::replyActions(c.loop, model());
        const RowButton* send = find(row, list::SendButton::send);
        // Stops the test on a missing button, because the pointer is used right after.
        ASSERT_TRUE(send) << c.name;
        EXPECT_EQ(send->shortcut, c.sendHint) << c.name;
        EXPECT_EQ(send->help, c.sendHelp) << c.name;
        // This lookup reuses the slot that send points to, so the checks on send have to come
        // before it.
        const RowButton* edit = find(row, list::SendButton::edit);
        ASSERT_TRUE(edit) << c.name;
        EXPECT_EQ(edit->help, c.editHelp) << c.name;
    }
    // A recap never sends on Return.
    Loop recap = plain;
    recap.kind = Loop::Kind::recap;
    // The last table case left a note for "r1", and this recap has the same id. Without clearing
    // it, the note and not the kind could be what keeps Return from sending.
    dayState(model()).setHandOffNotes({});
    EXPECT_FALSE(list::sendsOnReturn(recap, model()));
    EXPECT_EQ(list::sendHelp(recap, model()), "Send this recap to everyone listed, with 8 seconds to undo");
}

// The kind picks the noun: a promise is an "email", a follow-up a "nudge".
TEST_F(ReplyRowTest, SendHelpNamesWhoItGoesToByKind) {
    Loop l = test::gmailReply(QStringLiteral("r1"), q("Sure"));
    l.kind = Loop::Kind::promise;
    EXPECT_EQ(list::sendHelp(l, model()), "Send this email to Ann, with 8 seconds to undo (Return)");
    l.kind = Loop::Kind::followUp;
    EXPECT_EQ(list::sendHelp(l, model()), "Send this nudge to Ann, with 8 seconds to undo (Return)");
    // A hand-off note replaces the name with "everyone listed" and drops "(Return)", while the
    // noun stays.
    dayState(model()).setHandOffNotes({{l.id, HandOffNote{}}});
    EXPECT_EQ(list::sendHelp(l, model()), "Send this nudge to everyone listed, with 8 seconds to undo");
}

// The builders read the loop they are given, so bare needs no place in the model. The presses at
// the end go by id, which is why l is stored first.
TEST_F(ReplyRowTest, BusyDraftsDimTheirButtonsAndEachButtonActsOnTheCard) {
    Loop l = test::gmailReply(QStringLiteral("r1"), q("Sure"));
    coreState(model()).setLoops({l});
    // One loop at a time can be marked as being rewritten, while the drafting mark below takes a
    // list of ids. Rewriting dims Send, and drafting dims "Draft a reply".
    listState(model()).setRewritingLoopID(l.id);
    EXPECT_FALSE(find(list::replyActions(l, model()), list::SendButton::send)->enabled);
    listState(model()).setRewritingLoopID(std::nullopt);
    EXPECT_TRUE(find(list::replyActions(l, model()), list::SendButton::send)->enabled);

    Loop bare = test::gmailReply(QStringLiteral("r2"));
    listState(model()).setDraftingLoopIDs({bare.id});
    EXPECT_FALSE(find(list::replyActions(bare, model()), list::SendButton::draftReply)->enabled);

    // Edit opens the editor; Send starts the undo window.
    ASSERT_TRUE(find(list::replyActions(l, model()), list::SendButton::edit));
    list::pressRowButton(model(), l.id, u"edit");
    EXPECT_EQ(coreState(model()).editingLoopID(), l.id);
    // The editor is closed before sending, so the send works from the stored draft and not from
    // text in an open editor.
    coreState(model()).setEditingLoopID(std::nullopt);
    list::pressRowButton(model(), l.id, u"send");
    EXPECT_EQ(world.status(l.id), Loop::Status::sending);
}

// A bounce means the address failed, so the row offers no nudge: just Gmail, on Return, or giving
// up the wait.
TEST_F(ReplyRowTest, ABouncedFollowUpOpensGmailOrStopsWaiting) {
    Loop l = test::gmailReply(QStringLiteral("r1"));
    l.kind = Loop::Kind::followUp;
    l.bouncedFrom = q("ann@acme.com");
    const ButtonRow row = list::bouncedActions(l, model());
    EXPECT_EQ(rowTitles(row.lead), QStringList{"Open in Gmail>"});
    EXPECT_EQ(row.lead.front().shortcut, "\u21A9");
    EXPECT_EQ(rowTitles(row.closing), QStringList{"Stop waiting"});
    EXPECT_EQ(row.closing.front().help, "Take this off your list, with Undo");
    EXPECT_TRUE(row.laterMenu);
    EXPECT_FALSE(row.extras);
}

// Covers two rows for cards with no ordinary answer: mail from an address that takes no replies,
// and a follow-up on a promise with no mail behind it.
TEST_F(ReplyRowTest, TheClosingRowsByKindAndLook) {
    using K = Loop::Kind;
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        // The classic look adds Dismiss to a reply but not to a review or a follow-up, so look and
        // kind both count.
        bool classicLook;
        QStringList lead;
        QStringList closing;
        QString help;
    } noReply[] = {
        {"follow-up", [](Loop& l) { l.kind = K::followUp; }, true, {"Stop waiting>"}, {},
         q("Take this off your list, with Undo (Return)")},
        {"reply, new look", [](Loop&) {}, false, {"Done>"}, {},
         q("You did what it asked (paid it, approved it, handled it elsewhere): close it as done, with Undo "
           "(Return)")},
        {"reply, classic look", [](Loop&) {}, true, {"Done>"}, {"Dismiss"},
         q("You did what it asked (paid it, approved it, handled it elsewhere): close it as done, with Undo "
           "(Return)")},
        {"review, classic look", [](Loop& l) { l.kind = K::review; }, true, {"Done>"}, {},
         q("You did what it asked (paid it, approved it, handled it elsewhere): close it as done, with Undo "
           "(Return)")},
    };
    for (const auto& c : noReply) {
        Loop l = test::gmailReply(QStringLiteral("r1"));
        // noReplyRow is called directly, so this address makes the card realistic; choosing that
        // row for such a card is not tested here.
        l.gmail->replyTo = q("noreply@acme.com");
        c.change(l);
        classic(c.classicLook);
        const ButtonRow row = list::noReplyRow(l, model());
        EXPECT_EQ(rowTitles(row.lead), c.lead) << c.name;
        EXPECT_EQ(row.lead.front().help, c.help) << c.name;
        EXPECT_EQ(row.lead.front().shortcut, "\u21A9") << c.name;
        EXPECT_EQ(rowTitles(row.closing), c.closing) << c.name;
        EXPECT_TRUE(row.laterMenu && row.extras) << c.name;
        EXPECT_EQ(row.minSpacer, 4) << c.name;
    }

    // A promise follow-up: "Write to" needs an address and a connected account.
    Loop promise = test::gmailReply(QStringLiteral("p1"));
    promise.kind = K::followUp;
    // With the mail gone, the address can come only from counterpartEmail, which the last part of
    // this test clears.
    promise.gmail.reset();
    promise.promise = PromiseRef{};
    ButtonRow row = list::promiseFollowUpRow(promise, model());
    EXPECT_EQ(rowTitles(row.lead), QStringList{"Write to Ann>"});
    EXPECT_EQ(row.lead.front().help, "Open a drafted email to Ann about this (Return)");
    EXPECT_EQ(rowTitles(row.closing), QStringList{"Stop waiting"});
    EXPECT_FALSE(row.extras);
    // The busy button keeps its place and emphasis but changes its title and is disabled, so a
    // second press can't start another draft.
    listState(model()).setDraftingLoopIDs({promise.id});
    row = list::promiseFollowUpRow(promise, model());
    EXPECT_EQ(rowTitles(row.lead), QStringList{"Writing\u2026>"});
    EXPECT_FALSE(row.lead.front().enabled);
    // The drafting mark is still set here, so this also shows that a missing address removes the
    // button even while a draft is being written.
    promise.counterpartEmail.reset();
    row = list::promiseFollowUpRow(promise, model());
    EXPECT_TRUE(row.lead.empty());
    EXPECT_EQ(rowTitles(row.closing), QStringList{"Stop waiting"});
}

// The flag asks for a name but doesn't guarantee one. "Reply all" stays the same either way, and
// two reply-to addresses give a plain "Send" because one name would hide the other person.
TEST_F(ReplyRowTest, TitlesNameTheRecipientOnlyWhenAsked) {
    const Loop plain = test::gmailReply(QStringLiteral("r1"), q("Sure"));
    Loop slack = plain;
    slack.gmail.reset();
    slack.source = Loop::Source::slack;
    slack.slack = SlackRef{};
    Loop twoReplyTo = plain;
    // Two addresses in one header. Naming Ann alone would be wrong, and the card has no Cc that
    // would make it a reply to all.
    twoReplyTo.gmail->replyTo = q("ann@acme.com, bo@acme.com");
    Loop followUp = plain;
    followUp.kind = Loop::Kind::followUp;
    const struct {
        const char* name;
        Loop loop;
        QString named;
        QString plainTitle;
    } cases[] = {
        {"mail reply", plain, q("Send to Ann"), q("Send")},
        {"Slack reply", slack, q("Reply to Ann"), q("Send")},
        {"reply to all", replyToFive(q("Sure")), q("Reply all"), q("Reply all")},
        {"two reply-to addresses", twoReplyTo, q("Send"), q("Send")},
        {"follow-up", followUp, q("Nudge Ann"), q("Nudge")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list::sendTitle(c.loop, model(), true), c.named) << c.name;
        EXPECT_EQ(list::sendTitle(c.loop, model(), false), c.plainTitle) << c.name;
    }
}

} // namespace
} // namespace brx
