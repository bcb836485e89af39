// The top of the item panel: the title and the room kept for the closing
// buttons, the look-first note, and the message slot's ladder by source,
// kind and look (the agent's card, the message text, the gist card), with
// its subject, unfold text and fold, and whether the context shows the
// message instead.
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelMessage.h"

#include "card/AgentWorkLine.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PullDetails.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brx {
namespace {

using test::q;
using test::str;
using Change = std::function<void(Loop&)>;

// Fixture in which a test shows one item with show() and then reads the list:: functions on
// `body`, or a view built on it. gtest makes a new fixture for each test, so no model or look
// carries over from one test to another, but several show() calls inside one test share the same
// body.
class PanelTop : public ::testing::Test {
  protected:
    // The model's time is set from the world's clock, the same clock that show() dates its item
    // by, so an item is an hour old whatever the real time is.
    PanelTop() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // Shows one item, a reply from Ana unless changed, in the paper look
    // unless `glass`.
    void show(Loop::Source source, Loop::Kind kind, const Change& change = {}, bool glass = false) {
        // The id is "c" on every call, so a second show() in a test replaces the item under an
        // unchanged id, and the body has to pick up the new one from the model. The phone test
        // below names this id too.
        Loop l = test::loop(q("c"), kind, source);
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        l.title = q("Budget for the launch");
        l.receivedAt = world.clock.now() - 3600;
        // Runs after the defaults so that a change can override any of them, the kind and status
        // included. The check is needed because calling an empty std::function throws, and some
        // table rows pass none.
        if (change)
            change(l);
        // The item is in the model before the body is pointed at its id. The look is set on each
        // call, so a glass row in a table does not leak into the paper row after it.
        coreState(model).setLoops({l});
        body.setGlassSea(glass);
        body.setLoopId(l.id);
    }

    // Member order matters here: locale and time zone come first, so they are in force before the
    // model and the body are built and until both are gone.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::ModelWorld world;
    // Built from `world`, and in turn what `model` refers to and `body` is built on. Moving any of
    // these up would use a member before it is constructed.
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    windows::ItemBody body{model};
};

// Keeps the pointer and not the text, so the characters must outlive the Change. String literals,
// as used throughout, do.
Change withMessage(const char* text) {
    return [text](Loop& l) { l.message = q(text); };
}

// Applies `a` and then `b`, so `b` wins where both set the same field and may build on what `a`
// set. Neither may be empty. Nest the calls to join three changes.
Change both(Change a, Change b) {
    return [a, b](Loop& l) {
        a(l);
        b(l);
    };
}

Change withGist(const char* gist) {
    return [gist](Loop& l) { l.gist = q(gist); };
}

// A draft is what makes the reply show in the glass look, which brings the message back from the
// context sections into the message slot.
Change withDraft(const char* draft) {
    return [draft](Loop& l) { l.draft = q(draft); };
}

// Replaces the item's whole agent record, so a change that edits that record has to come after
// this one in both().
Change withAgent(const char* tool, const char* detail) {
    return [tool, detail](Loop& l) {
        AgentRef agent;
        agent.sessionId = q("s");
        agent.cwd = q("/home/sam/code/app");
        agent.tool = q(tool);
        // A null detail leaves the field unset, which differs from an empty text. The approval row
        // with nothing to say depends on this to reach an empty slot.
        if (detail)
            agent.detail = q(detail);
        l.agent = agent;
    };
}

TEST_F(PanelTop, MessageSlotFollowsSourceKindAndLook) {
    // Has a greeting, a sign-off and a signature under the "-- " line that mail uses to set one
    // off. This test reads only the slot's kind and unfold text; the cleaning of such a mail is
    // checked in the next one.
    const char* mail = "Hi Ana,\n\nThe numbers are in.\n\nThanks\n-- \nBo\nSales";
    struct Case {
        const char* name;
        Loop::Source source;
        Loop::Kind kind;
        Change change;
        bool glass;
        list::MessageSlot::Kind form;
        const char* more;
    };
    using K = list::MessageSlot::Kind;
    // Rows that expect anything but the text form expect an empty unfold text. Among the text
    // rows, Slack's says "message" and the others say "email", even for an agent's hand-off and an
    // item added by hand.
    const Case cases[] = {
        {"mail", Loop::Source::gmail, Loop::Kind::reply, withMessage(mail), false, K::text, "Show the whole email"},
        {"slack", Loop::Source::slack, Loop::Kind::reply, withMessage("the deck?"), false, K::text,
         "Show the whole message"},
        {"linear", Loop::Source::linear, Loop::Kind::reply, withMessage("Still open."), false, K::text,
         "Show the whole email"},
        {"slack title that says more than the ask", Loop::Source::slack, Loop::Kind::reply,
         [](Loop& l) { l.title = q("Can you review the deck? The client wants it today."); }, false, K::text, "Show the whole message"},
        // No message text; the gist card says who asks what.
        {"slack title that is the ask", Loop::Source::slack, Loop::Kind::reply, {}, false, K::gist, ""},
        {"slack title that is the ask, with another gist", Loop::Source::slack, Loop::Kind::reply,
         withGist("Ana needs the deck reviewed"), false, K::gist, ""},
        {"follow-up", Loop::Source::gmail, Loop::Kind::followUp, withMessage(mail), false, K::gist, ""},
        {"follow-up with a gist", Loop::Source::gmail, Loop::Kind::followUp,
         both(withMessage(mail), withGist("You asked Ana for the numbers")), false, K::gist, ""},
        {"agent hand-off takes the message", Loop::Source::claudeCode, Loop::Kind::handoff,
         withMessage("Paste the key into the settings."), false, K::text, "Show the whole email"},
        {"agent approval", Loop::Source::claudeCode, Loop::Kind::approval,
         both(withMessage("Running the tests."), withAgent("Bash", "ctest")), false, K::agent, ""},
        {"agent approval with nothing to say", Loop::Source::codex, Loop::Kind::approval, withAgent("Bash", nullptr),
         false, K::none, ""},
        // In the glass look the context sections draw the message.
        {"glass, the context has the message", Loop::Source::gmail, Loop::Kind::reply, withMessage(mail), true,
         K::gist, ""},
        {"glass, the context has the message, gist is the title", Loop::Source::gmail, Loop::Kind::reply,
         both(withMessage(mail), withGist("Ana needs numbers")), true, K::none, ""},
        {"glass, the reply shows", Loop::Source::gmail, Loop::Kind::reply, both(withMessage(mail), withDraft("Yes")),
         true, K::text, "Show the whole email"},
        {"glass, added by hand has no context", Loop::Source::added, Loop::Kind::reply,
         both(withMessage("Call the bank"), withGist("Call the bank about the card")), true, K::text,
         "Show the whole email"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, since all rows fail on the same lines.
        SCOPED_TRACE(c.name);
        show(c.source, c.kind, c.change, c.glass);
        const list::MessageSlot slot = list::messageSlot(body);
        EXPECT_EQ(slot.kind, c.form);
        EXPECT_EQ(str(slot.more), c.more);
    }
}

TEST_F(PanelTop, MailIsMarkdownWithItsOwnWordsCleanedAndFoldsByLook) {
    // Holds one of each thing that may be cut: greeting, phone footer, signature and quoted line.
    // The bold mark has to survive, as the text is shown as Markdown.
    const Change mail = withMessage("Hi Ana,\n\nThe **numbers** are in.\n\nSent from my iPhone\n-- \nBo\n> earlier");
    show(Loop::Source::gmail, Loop::Kind::reply, mail);
    list::MessageSlot slot = list::messageSlot(body);
    EXPECT_TRUE(slot.markdown);
    // Even the whole text loses the greeting "Hi Ana," and the blank line after it; the footer,
    // signature and quote stay. The cleaned text drops these too and leaves the one sentence.
    EXPECT_EQ(str(slot.whole), "The **numbers** are in.\n\nSent from my iPhone\n-- \nBo\n> earlier");
    ASSERT_TRUE(slot.cleaned);
    EXPECT_EQ(str(*slot.cleaned), "The **numbers** are in.");
    EXPECT_EQ(slot.foldLines, 8);
    EXPECT_FALSE(slot.time.isEmpty());

    // The draft is needed here: without it the glass look leaves the message to the context
    // sections and the slot holds no text to fold. Glass folds at 4 lines where paper folds at 8,
    // and gives no time.
    show(Loop::Source::gmail, Loop::Kind::reply, both(mail, withDraft("Thanks")), true);
    slot = list::messageSlot(body);
    EXPECT_EQ(slot.foldLines, 4);
    EXPECT_TRUE(slot.time.isEmpty());

    // Slack text is not read as Markdown, so the asterisks stay plain characters, and `cleaned` is
    // unset rather than a copy of the whole.
    show(Loop::Source::slack, Loop::Kind::reply, withMessage("Hey Ana, is the **deck** ready?"));
    slot = list::messageSlot(body);
    EXPECT_FALSE(slot.markdown);
    EXPECT_FALSE(slot.cleaned);
}

TEST_F(PanelTop, AgentCardShowsADetailOnlyWhereItIsAsked) {
    struct Case {
        const char* name;
        Loop::Kind kind;
        const char* tool;
        bool detail;
    };
    // Every row is given the detail "the plan", so a missing one was held back by the slot. The
    // two question rows differ only in their tool, which shows that the kind alone does not
    // decide.
    const Case cases[] = {
        {"approval", Loop::Kind::approval, "Bash", true},
        {"question", Loop::Kind::question, "AskUserQuestion", false},
        {"review request", Loop::Kind::question, "request_review", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(Loop::Source::claudeCode, c.kind, both(withMessage("Which one?"), withAgent(c.tool, "the plan")));
        const list::MessageSlot slot = list::messageSlot(body);
        EXPECT_EQ(slot.kind, list::MessageSlot::Kind::agent);
        EXPECT_EQ(slot.detail.has_value(), c.detail);
        EXPECT_EQ(str(slot.agentText.value_or(QString())), "Which one?");
    }
}

TEST_F(PanelTop, SubjectShowsOnlyForOpenItemsThatItTellsSomethingNew) {
    struct Case {
        const char* name;
        const char* subject;
        Loop::Status status;
        std::optional<std::string> shown;
    };
    // Only the outer spaces go from a subject that is shown; its "Re:" stays. The last row's
    // subject equals the title set in show() once "Fwd:" is set aside, so it would tell nothing
    // new.
    const Case cases[] = {
        {"new words, kept as written", "  Re: Q3 numbers ", Loop::Status::open, "Re: Q3 numbers"},
        {"done", "Re: Q3 numbers", Loop::Status::done, std::nullopt},
        {"sending", "Re: Q3 numbers", Loop::Status::sending, std::nullopt},
        {"the title again", "Fwd: Budget for the launch", Loop::Status::open, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing `c` by reference is fine because show() runs the change before it returns and
        // does not keep it.
        show(Loop::Source::gmail, Loop::Kind::reply, [&](Loop& l) {
            l.status = c.status;
            GmailRef gmail;
            gmail.threadId = q("t");
            gmail.messageId = q("m");
            gmail.subject = q(c.subject);
            l.gmail = gmail;
        });
        const std::optional<QString> subject = list::messageSubject(body);
        // Compared as an optional, so that no subject and an empty subject count as different
        // results.
        EXPECT_EQ(subject ? std::optional(str(*subject)) : std::nullopt, c.shown);
    }
}

// The card shows the item's one-line gist, which every item has: its own
// gist when it begins with the person's name, else the wording of its kind.
TEST_F(PanelTop, GistCardLeavesOutWhatTheTitleOrTheAskSays) {
    struct Case {
        const char* name;
        Loop::Source source;
        Change change;
        bool glass;
        std::optional<std::string> card;
    };
    const Change mail = withMessage("The numbers are in.");
    // Overrides the reply kind that the loop below passes to show(), since a change is applied
    // last. With no message and no gist either, the card would only repeat the ask.
    const Change question = [](Loop& l) { l.kind = Loop::Kind::question; };
    // "Ana: Budget for the launch" is the first name of the counterpart and the title, both from
    // show(). "Sign off the budget" does not begin with "Ana", so that row falls back to the same
    // wording, while "Ana needs the budget signed off" is taken as it is.
    const Case cases[] = {
        {"no stored gist: the kind's wording", Loop::Source::gmail, mail, false, "Ana: Budget for the launch"},
        {"a stored gist not about the person: the kind's wording", Loop::Source::gmail,
         both(mail, withGist("Sign off the budget")), false, "Ana: Budget for the launch"},
        {"the gist is the short ask", Loop::Source::gmail, question, false, std::nullopt},
        {"paper look", Loop::Source::gmail, both(mail, withGist("Ana needs the budget signed off")), false,
         "Ana needs the budget signed off"},
        {"glass, reply shows", Loop::Source::gmail, both(both(mail, withGist("Ana signs off")), withDraft("Ok")),
         true, "Ana signs off"},
        {"glass, no context", Loop::Source::added, withGist("Ana signs off"), true, "Ana signs off"},
        {"glass, context has the message, no stored gist", Loop::Source::gmail, mail, true,
         "Ana: Budget for the launch"},
        // The message shows in the context sections under the gist as title.
        {"glass, context has the message", Loop::Source::gmail, both(mail, withGist("Ana signs off")), true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.source, Loop::Kind::reply, c.change, c.glass);
        const std::optional<QString> card = list::gistCardText(body);
        EXPECT_EQ(card ? std::optional(str(*card)) : std::nullopt, c.card);
    }
}

TEST_F(PanelTop, ContextShowsTheMessageUnlessTheReplyShowsOrItHasNone) {
    show(Loop::Source::gmail, Loop::Kind::reply, withMessage("The numbers are in."), true);
    EXPECT_FALSE(list::messageAbove(body));
    show(Loop::Source::gmail, Loop::Kind::reply, both(withMessage("The numbers are in."), withDraft("Ok")), true);
    EXPECT_TRUE(list::messageAbove(body));
    // No draft this time: an item added by hand has no context to hold its message, so the message
    // stays above even though no reply shows.
    show(Loop::Source::added, Loop::Kind::reply, withMessage("Call the bank"), true);
    EXPECT_TRUE(list::messageAbove(body));
}

TEST_F(PanelTop, PullRequestLineIsOnTheMessageAndTurnsCoralWhenChecksFail) {
    const Change pull = [](Loop& l) {
        l.message = q("Please review.");
        // In the order of the expected line: 3 files, 40 lines added, 12 removed, and 2 failed
        // checks. The line uses the true minus sign U+2212, so a plain hyphen would not match.
        l.pullDetails = PullDetails{3, 40, 12, PullDetails::Checks::failed, 2, Timestamp{}};
    };
    show(Loop::Source::github, Loop::Kind::review, pull);
    const list::MessageSlot slot = list::messageSlot(body);
    ASSERT_EQ(slot.kind, list::MessageSlot::Kind::text);
    EXPECT_EQ(str(slot.pullRequest.value_or(QString())), "3 files \u00B7 +40 \u221212 \u00B7 2 checks failed");
    EXPECT_TRUE(slot.pullRequestFailed);
}

TEST_F(PanelTop, TitleIsTheGistElseTheAskWithoutThePerson) {
    // Without a gist the title is the ask, and "with Ana Lima" goes because it names the
    // counterpart. In the second case the gist wins over the title "Budget for the launch".
    show(Loop::Source::gmail, Loop::Kind::reply, [](Loop& l) { l.title = q("Catch up with Ana Lima"); });
    EXPECT_EQ(str(list::headlineTitle(*body.loop())), "Catch up");
    show(Loop::Source::gmail, Loop::Kind::reply, withGist("Ana asks about lunch"));
    EXPECT_EQ(str(list::headlineTitle(*body.loop())), "Ana asks about lunch");
}

TEST_F(PanelTop, HeadlineKeepsRoomForTheFloatingClusterOnly) {
    show(Loop::Source::gmail, Loop::Kind::reply, [](Loop& l) { l.why = q("Asks you directly"); });
    body.setClusterWidth(120);
    PanelHeadlineView view(body);
    // The cluster's 120 plus a gap of 16. Once the actions are on the page nothing floats over the
    // title, and the room drops to 0 although the cluster width is still set.
    EXPECT_EQ(view.trailingRoom(), 136);
    EXPECT_EQ(str(view.reasonLine()), "Asks you directly");
    int changes = 0;
    // Connected after the width is set, so the count covers only the two changes below: the first
    // must signal once, the second not at all.
    QObject::connect(&view, &PanelHeadlineView::changed, [&] { ++changes; });
    body.setGlassActions(GlassActions::onPage);
    EXPECT_EQ(view.trailingRoom(), 0);
    EXPECT_EQ(changes, 1);
    // A change of the body that the headline does not show redraws nothing.
    body.setLaterPickerSize(QSizeF(300, 200));
    EXPECT_EQ(changes, 1);
    // With both flags false a width alone keeps no room, not even the gap.
    EXPECT_EQ(list::headlineTrailingRoom(false, false, 120), 0);
}

TEST_F(PanelTop, LookFirstNoteNamesTheFlaggedWordsOfAnOpenReply) {
    show(Loop::Source::gmail, Loop::Kind::reply, withDraft("We can pay $500 tomorrow."));
    const std::optional<QString> note = list::lookFirstNote(body);
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->contains(q("$500"))) << str(*note);

    // The same flagged draft on a done item gives no note, so it is the status that silences it.
    // The last case is open again but has no words to flag.
    show(Loop::Source::gmail, Loop::Kind::reply, [](Loop& l) {
        l.draft = q("We can pay $500 tomorrow.");
        l.status = Loop::Status::done;
    });
    EXPECT_FALSE(list::lookFirstNote(body));

    show(Loop::Source::gmail, Loop::Kind::reply, withDraft("Sounds good."));
    EXPECT_FALSE(list::lookFirstNote(body));
}

// An agent's ask that could not be relayed to the phone says so under the
// title, and the line follows the relay's later outcome.
TEST_F(PanelTop, ReasonLineSaysWhenThePhoneWasNotReached) {
    // The item's own `why` is not what the line says here: an agent's approval reads "Needs your
    // OK", unlike the mail above, whose `why` is shown as written.
    show(Loop::Source::claudeCode, Loop::Kind::approval, [](Loop& l) { l.why = q("Claude Code in app"); });
    PanelHeadlineView view(body);
    EXPECT_EQ(str(view.reasonLine()), "Needs your OK");
    // The view is kept through both changes, so the line has to be worked out from the current
    // state and not from the state at construction. The id is the one show() gives.
    agentsState(model).mutatePhoneUnreachable([](TextSet& ids) { ids.insert(q("c")); });
    EXPECT_EQ(str(view.reasonLine()), "Needs your OK \u00B7 Couldn't reach your phone \u00B7 waiting here");
    agentsState(model).mutatePhoneUnreachable([](TextSet& ids) { ids.erase(q("c")); });
    EXPECT_EQ(str(view.reasonLine()), "Needs your OK");
}

// A finished turn that changed files carries its work line on the agent's
// card, folded; unfolded, it stays so while the item stays.
TEST_F(PanelTop, AgentCardCarriesWhatTheAgentDid) {
    // withAgent() must come first, as the second change dereferences the agent it sets. No detail
    // is given, so the card rests on the work alone.
    const Change finished = both(withAgent("Stop", nullptr), [](Loop& l) {
        TurnWork work;
        work.files = {q("a.cpp"), q("b.cpp"), q("c.cpp"), q("d.cpp")};
        l.agent->work = work;
    });
    show(Loop::Source::claudeCode, Loop::Kind::waiting, finished);
    const list::MessageSlot slot = list::messageSlot(body);
    EXPECT_EQ(slot.kind, list::MessageSlot::Kind::agent);
    ASSERT_TRUE(slot.work);
    EXPECT_EQ(slot.work->files.size(), 4u);

    PanelMessageView view(body);
    windows::AgentWorkLineModel* line = view.workLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->folded());
    line->showAllFiles();
    // Changes the body without changing the item. The same pointer and the unfolded state show
    // that the line was kept; a line made anew would be folded again.
    body.setGlassSea(true);
    EXPECT_EQ(view.workLine(), line);
    EXPECT_FALSE(line->folded());

    // Same id, but the agent now has no work, so the view must drop its line instead of keeping
    // the earlier one.
    show(Loop::Source::claudeCode, Loop::Kind::waiting, withAgent("Stop", nullptr));
    EXPECT_FALSE(list::messageSlot(body).work);
    EXPECT_EQ(view.workLine(), nullptr);
}

} // namespace
} // namespace brx
