/*
 * Checks a recap card's button row from the facts behind it to the effect of a press. The table
 * tests build a new recapCard() for each case, apply that case's change, and compare the help
 * sentence, the buttons or the send decision with what is expected. There the row's facts are
 * written by hand, while the RecapRowTest fixture lets recapRowFacts work them out from a model. A
 * press names the loop by id, so those tests store the loop with setLoops first and then read its
 * status back from the model.
 */
#include "card/RecapRow.h"
#include "foundation/APIError.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CodingAgent.h"
#include "sending/RecapClose.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"

#include <QLocale>
#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ButtonRow;
using list::RecapRowFacts;
using list::RowButton;
using test::q;

// Fixed to US English so the expected sentences don't depend on the machine's locale. It decides,
// for example, the comma before "and" in "Ann, Bo, and Cy".
const QLocale kRecapLocale(QLocale::English, QLocale::UnitedStates);

RecapRef::Recipient recapPerson(const char* name, const char* email) { return {q(name), q(email)}; }

// A recap of "Planning" from me@acme.com to Ann and Bo, its e-mail not sent
// yet, with a draft and no Slack post.
Loop recapCard() {
    Loop l;
    l.id = q("recap:planning");
    l.kind = Loop::Kind::recap;
    l.source = Loop::Source::calendar;
    l.status = Loop::Status::open;
    l.title = q("Recap: Planning");
    l.counterpart = q("Planning");
    l.draft = q("Thanks all. We agreed to ship on Friday.");
    RecapRef recap;
    recap.meeting = q("Planning");
    recap.account = q("me@acme.com");
    recap.to = {recapPerson("Ann Smith", "ann@acme.com"), recapPerson("Bo Lee", "bo@acme.com")};
    l.recap = recap;
    return l;
}

// Text and channel are filled in, so the post counts as something to send as it stands. The place
// only affects wording: "#team" gives "posts it in #team", and no place gives "Posts it in Slack".
// Cases that need a post that can't go must strip the channel or blank the text themselves.
RecapPost recapPost(std::optional<QString> place) {
    RecapPost p;
    p.text = q("Shipping Friday");
    p.channel = q("C123");
    p.place = std::move(place);
    return p;
}

// "Send>" for a primary button, "Send!" for a disabled one, "Edit" for a
// quiet one.
QStringList recapRowTitles(const std::vector<RowButton>& buttons) {
    // The two marks are independent and come in a fixed order, so a primary button that is also
    // disabled reads "Send>!".
    QStringList out;
    for (const RowButton& b : buttons)
        out << b.title + (b.primary ? QStringLiteral(">") : QString()) + (b.enabled ? QString() : QStringLiteral("!"));
    return out;
}

// The sentence is built from clauses: mail, post, promises, then the undo time and the agent's
// closing note. Each case switches some of them off, so a failure points to the clause that was
// wrongly kept or dropped.
TEST(RecapSendHelp, SaysInOneSentenceAllThatWillHappen) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        qint64 promises;
        // With promises but no agent given, the sentence is expected to name Claude Code, as the
        // blank draft case shows. With no promises the agent isn't mentioned at all.
        std::optional<CodingAgent> agent;
        bool accountMissing;
        QString help;
    } cases[] = {
        {"mail, a post with a place and one promise",
         [](Loop& l) { l.recap->slack = recapPost(q("#team")); }, 1, CodingAgent::claudeCode, false,
         q("Sends the recap to Ann and Bo, posts it in #team, and opens your promise in Claude Code with its plan. "
           "8 seconds to undo. Nothing runs in Claude Code until you press Return there.")},
        {"only promises, two of them, in Codex",
         [](Loop& l) {
             // Both the recipients and the draft go, so the undo sentence must go too. The next
             // case keeps the recipients and only blanks the draft: it loses the mail clause but
             // still promises 8 seconds to undo.
             l.recap->to.clear();
             l.draft.reset();
         },
         2, CodingAgent::codex, false,
         q("Opens 2 promises in Codex with their plans. Nothing runs in Codex until you send it there.")},
        {"recipients but an empty draft, with a promise: no mail clause, still the undo sentence",
         [](Loop& l) { l.draft = q(" \n"); }, 1, std::nullopt, false,
         q("Opens your promise in Claude Code with its plan. 8 seconds to undo. Nothing runs in Claude Code until you "
           "press Return there.")},
        {"a post without a place", [](Loop& l) {
             // Marking the mail as sent removes its clause although recipients and draft are still
             // there, so the sentence starts with the post.
             l.recap->emailSent = true;
             l.recap->slack = recapPost(std::nullopt);
         },
         0, std::nullopt, false, q("Posts it in Slack. 8 seconds to undo.")},
        {"four recipients, one known only by address",
         [](Loop& l) {
             l.recap->to.push_back(recapPerson("", "cy@acme.com"));
             l.recap->to.push_back(recapPerson("Di Wu", "di@acme.com"));
         },
         0, std::nullopt, false, q("Sends the recap to Ann, Bo and 2 more. 8 seconds to undo.")},
        {"three recipients: the locale's list", [](Loop& l) { l.recap->to.push_back(recapPerson("", "cy@acme.com")); }, 0,
         std::nullopt, false, q("Sends the recap to Ann, Bo, and Cy. 8 seconds to undo.")},
        {"account missing: only the promises are told, nothing to undo",
         [](Loop& l) { l.recap->slack = recapPost(q("#team")); }, 1, CodingAgent::claudeCode, true,
         q("Opens your promise in Claude Code with its plan. Nothing runs in Claude Code until you press Return "
           "there.")},
        {"no recap on the card", [](Loop& l) { l.recap.reset(); }, 2, std::nullopt, false, q("")},
    };
    for (const auto& c : cases) {
        Loop l = recapCard();
        c.change(l);
        EXPECT_EQ(list::recapSendHelp(l, c.promises, c.agent, c.accountMissing, kRecapLocale), c.help) << c.name;
    }
}

// The facts are handed in rather than worked out, so a case's facts and its changed loop have to
// be kept in step by hand. Edit follows the loop: it is expected with recipients, a draft and
// unsent mail. The send button follows the facts.
TEST(RecapActions, WhichButtonsForWhichRecap) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        // Members a case doesn't name keep their defaults, so {} stands for nothing to send and no
        // promises. closesLoop turns the title from "Send" into "Close this loop". accountMissing
        // removes that button unless promiseCount is above zero.
        RecapRowFacts facts;
        QStringList lead;
    } cases[] = {
        {"mail to send", [](Loop&) {}, {.hasSomethingToSend = true}, {"Send>", "Edit"}},
        {"a post to make: Close this loop", [](Loop& l) { l.recap->slack = recapPost(q("#team")); },
         {.hasSomethingToSend = true, .closesLoop = true}, {"Close this loop>", "Edit"}},
        {"mail already sent, no post, no promises: nothing but Later and Skip",
         [](Loop& l) { l.recap->emailSent = true; }, {}, {}},
        {"only promises", [](Loop& l) { l.recap->to.clear(); }, {.promiseCount = 2, .closesLoop = true},
         {"Close this loop>"}},
        {"account missing: no send button", [](Loop&) {}, {.hasSomethingToSend = true, .accountMissing = true},
         {"Edit"}},
        {"account missing but promises: the button stays",
         [](Loop&) {}, {.hasSomethingToSend = true, .accountMissing = true, .promiseCount = 1, .closesLoop = true},
         {"Close this loop>", "Edit"}},
        {"recipients and promises but no draft: no Edit", [](Loop& l) { l.draft.reset(); },
         {.promiseCount = 1, .closesLoop = true}, {"Close this loop>"}},
        {"being rewritten: the send button is dimmed", [](Loop&) {},
         {.hasSomethingToSend = true, .rewriting = true}, {"Send>!", "Edit"}},
    };
    for (const auto& c : cases) {
        Loop l = recapCard();
        c.change(l);
        const ButtonRow row = list::recapActions(l, c.facts, kRecapLocale);
        // Comparing whole lists checks order, emphasis and the enabled state at once, and also
        // catches an extra button.
        EXPECT_EQ(recapRowTitles(row.lead), c.lead) << c.name;
        EXPECT_TRUE(row.laterMenu) << c.name;
        EXPECT_EQ(recapRowTitles(row.closing), QStringList{"Skip"}) << c.name;
        EXPECT_TRUE(row.extras) << c.name;
        for (const RowButton& b : row.lead)
            EXPECT_TRUE(b.shortcut.isEmpty()) << c.name << ": " << b.title.toStdString();
    }
    // The indexes below rely on the "mail to send" case above: lead is Send then Edit, so lead[1]
    // is Edit, and closing[0] is Skip.
    const ButtonRow row = list::recapActions(recapCard(), {.hasSomethingToSend = true}, kRecapLocale);
    EXPECT_EQ(row.lead[1].help, "Read and change the recap email before sending (Return)");
    EXPECT_EQ(row.closing[0].help, "No recap for this meeting: close it without sending, with Undo");
}

// Gives each test its own ActingModel, so loops, preferences and the rewriting mark set in one
// test can't reach the next.
class RecapRowTest : public ::testing::Test {
  protected:
    RecapRowTest() {
        // Sounds are turned off before a test can press send, so a send stays silent.
        coreState(model()).mutatePrefs([](Preferences& p) { p.softSounds = false; });
    }
    AppModel& model() { return *world.model; }
    test::ActingModel world;
};

// The post alone is enough for closesLoop: the promise count is 0 and the fact is still true.
TEST_F(RecapRowTest, TheModelGivesTheFactsAndSendClosesTheLoop) {
    Loop l = recapCard();
    l.recap->slack = recapPost(q("#team"));
    coreState(model()).setLoops({l});

    RecapRowFacts facts = list::recapRowFacts(l, model());
    EXPECT_TRUE(facts.hasSomethingToSend);
    EXPECT_FALSE(facts.accountMissing);
    EXPECT_TRUE(facts.closesLoop);
    EXPECT_EQ(facts.promiseCount, 0);

    // Dimmed while rewritten: the press does nothing.
    listState(model()).setRewritingLoopID(l.id);
    // The button is still in the row while the loop is rewritten, so this checks that the press
    // itself respects the disabled state and not just the drawing of it.
    list::pressRecapButton(model(), l.id, u"recapSend");
    EXPECT_EQ(world.status(l.id), Loop::Status::open);
    // The mark has to be cleared first, or the next press would be ignored for the same reason.
    listState(model()).setRewritingLoopID(std::nullopt);

    list::pressRecapButton(model(), l.id, u"recapSend");
    // The loop is sending, not yet closed, because a send first waits out its undo window.
    EXPECT_EQ(world.status(l.id), Loop::Status::sending);
}

// The loop also carries a Slack post that could go without mail. A missing account must hold that
// back too, so nothing goes out half done.
TEST_F(RecapRowTest, AMissingAccountSendsNothing) {
    Loop l = recapCard();
    l.recap->account = q("old@acme.com");
    l.recap->slack = recapPost(q("#team"));
    coreState(model()).setLoops({l});
    const RecapRowFacts facts = list::recapRowFacts(l, model());
    EXPECT_TRUE(facts.accountMissing);
    // No send button is offered, so its press does nothing; and the loop's
    // own close refuses to send without the account.
    list::pressRecapButton(model(), l.id, u"recapSend");
    EXPECT_EQ(world.status(l.id), Loop::Status::open);
    // Calls the close directly, past the row, to show that the refusal doesn't depend on the
    // button being absent.
    meetings::closeRecapLoop(model(), l.id);
    EXPECT_EQ(world.status(l.id), Loop::Status::open);
}

TEST_F(RecapRowTest, EditOpensTheEditorAndSkipClosesTheCard) {
    const Loop l = recapCard();
    coreState(model()).setLoops({l});
    list::pressRecapButton(model(), l.id, u"edit");
    EXPECT_EQ(coreState(model()).editingLoopID(), l.id);
    // Ends the editing begun by the first press, so Skip acts on a card that isn't being edited.
    coreState(model()).setEditingLoopID(std::nullopt);
    list::pressRecapButton(model(), l.id, u"skip");
    // Checks only that the loop left the open state; which closing status it gets is not fixed
    // here.
    EXPECT_NE(world.status(l.id), Loop::Status::open);
}

// Mail and post are judged separately and either one is enough. Mail needs an unsent e-mail, a
// recipient and a draft with visible text; a post needs a channel and visible text.
TEST(RecapClose, WhatCountsAsSomethingToSend) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        bool sends;
    } cases[] = {
        {"mail not sent, with a draft", [](Loop&) {}, true},
        {"mail already sent", [](Loop& l) { l.recap->emailSent = true; }, false},
        {"a blank draft", [](Loop& l) { l.draft = q("  \n"); }, false},
        {"nobody to send to", [](Loop& l) { l.recap->to.clear(); }, false},
        {"mail sent, a post with a channel", [](Loop& l) {
             // With the mail out of the way, the answer in this and the next two cases rests on
             // the post alone.
             l.recap->emailSent = true;
             l.recap->slack = recapPost(q("#team"));
         },
         true},
        {"mail sent, a post without a channel", [](Loop& l) {
             l.recap->emailSent = true;
             l.recap->slack = recapPost(q("#team"));
             l.recap->slack->channel.reset();
         },
         false},
        {"mail sent, a post of blank text", [](Loop& l) {
             l.recap->emailSent = true;
             l.recap->slack = recapPost(q("#team"));
             l.recap->slack->text = q(" ");
         },
         false},
        {"not a recap", [](Loop& l) { l.recap.reset(); }, false},
    };
    for (const auto& c : cases) {
        Loop l = recapCard();
        c.change(l);
        EXPECT_EQ(meetings::recapHasSomethingToSend(l), c.sends) << c.name;
    }
}

TEST(RecapClose, TheAgentThePromisesOpenIn) {
    // Cursor and the copy choice take one prompt at a time: none. A chosen
    // agent that can't be reached here gives way to the fallback.
    const struct {
        const char* chosen;
        // Whether each agent can be opened on this machine. The fallback goes between Claude Code
        // and Codex only: in the third case Codex is chosen and only Cursor can be reached, so the
        // result is none.
        bool claude, codex, cursor;
        std::optional<CodingAgent> agent;
    } cases[] = {
        {"claudeCode", true, true, false, CodingAgent::claudeCode},
        {"claudeCode", false, true, false, CodingAgent::codex},
        {"codex", false, false, true, std::nullopt},
        {"cursor", true, false, true, std::nullopt},
        {"copy", true, true, true, std::nullopt},
        {"nonsense", false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        test::ActingModel world;
        coreState(*world.model).mutatePrefs([&](Preferences& p) { p.codingAgent = q(c.chosen); });
        AgentsState& agents = agentsState(*world.model);
        // All three are set for each case, so the answer comes from the table and not from what
        // the model starts with.
        agents.claudeLinkHandler = c.claude;
        agents.codexLinkHandler = c.codex;
        agents.cursorLinkHandler = c.cursor;
        EXPECT_EQ(meetings::closeLoopAgent(*world.model), c.agent) << c.chosen;
    }
}

} // namespace
} // namespace brx
