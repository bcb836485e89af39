// The parts under a recap card: when its Slack post shows and what its
// header says, the post editor (the card follows each key, the pill and the
// widget wait until Done), the captions of its promises and the lines of its
// waits; an unfolded plan fades in and out and keeps its place while the
// list changes.
#include "card/MeetingCardParts.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/CodingAgent.h"
#include "model/records/SendReport.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "tests/support/WindowItems.h"

#include <QPointer>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::meetingCardPartsTest {
namespace {

using test::q;

// Builds the card under the fixed id recap:ev-1, the id each view in these tests is made for. The
// recap is set even when the post is empty, so the "no post" case is a recap without a Slack part,
// not a loop without a recap.
Loop recap(std::optional<RecapPost> post, Loop::Status status = Loop::Status::open) {
    Loop l = test::loop(q("recap:ev-1"), Loop::Kind::recap);
    l.status = status;
    RecapRef ref;
    ref.meeting = q("Launch sync");
    ref.slack = std::move(post);
    l.recap = ref;
    return l;
}

// A null argument leaves its field as a default RecapPost has it. That keeps "no text" apart from
// a blank text such as " \n ", which the table below treats differently while the card is open.
RecapPost post(const char* text, const char* channel = nullptr, const char* place = nullptr) {
    RecapPost p;
    if (text)
        p.text = q(text);
    if (channel)
        p.channel = q(channel);
    if (place)
        p.place = q(place);
    return p;
}

TEST(MeetingCardParts, WhenTheSlackPostShowsAndWhatItsHeaderSays) {
    struct Case {
        const char* name;
        std::optional<RecapPost> post;
        Loop::Status status;
        bool shows;
        bool placed;
        const char* placeLine;
        bool preview;
    };
    // The four answers depend on different fields. An open card hides the post when its text is
    // missing but shows a blank one, where the user can still write; once closed, a blank post
    // goes too. The header line follows the place: "#eng" gives "Also posts in #eng" with real
    // text and "Nothing to post in #eng" without. The preview needs a text and a channel but not a
    // place, and it stays true for the blank closed card although the post itself is not shown.
    const Case cases[] = {
        {"no post", std::nullopt, Loop::Status::open, false, false, "", false},
        {"no text", post(nullptr, "C1", "#eng"), Loop::Status::open, false, true, "Nothing to post in #eng", false},
        {"no channel", post("Steps"), Loop::Status::open, true, false, "", false},
        {"blank, open", post(" \n ", "C1", "#eng"), Loop::Status::open, true, true, "Nothing to post in #eng", true},
        {"blank, closed", post(" \n ", "C1", "#eng"), Loop::Status::done, false, true, "Nothing to post in #eng",
         true},
        {"ready, closed", post("Steps", "C1", "#eng"), Loop::Status::done, true, true, "Also posts in #eng", true},
        {"channel, no place", post("Steps", "C1"), Loop::Status::open, true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own model, because the cards share one id. The view is declared after
        // the model it refers to, so it is destroyed first.
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        coreState(model).setLoops({recap(c.post, c.status)});
        MeetingCardPartsView parts(model, q("recap:ev-1"));
        EXPECT_EQ(parts.showsSlack(), c.shows);
        EXPECT_EQ(parts.placed(), c.placed);
        EXPECT_EQ(parts.placeLine(), q(c.placeLine));
        EXPECT_EQ(parts.showsPreview(), c.preview);
    }
}

TEST(MeetingCardParts, EditingFollowsEachKeyAndHoldsThePillUntilDone) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).setLoops({recap(post("Next steps from *Launch*:", "C1", "#eng"))});
    MeetingCardPartsView parts(model, q("recap:ev-1"));
    // The post is kept in Slack's markup and only the preview turns it into rich text: *Launch*
    // becomes <b>Launch</b>. The editor below gets the raw asterisks back.
    EXPECT_EQ(parts.preview(), q("Next steps from <b>Launch</b>:"));
    // Without this starting point, the hold seen after the toggle could have been there before it.
    ASSERT_FALSE(coreState(model).pillRefreshHeld);

    parts.toggleEditing();
    EXPECT_TRUE(parts.editing());
    EXPECT_EQ(parts.postText(), q("Next steps from *Launch*:"));
    EXPECT_FALSE(parts.showsPreview());
    EXPECT_EQ(parts.editTitle(), q("Done"));
    EXPECT_TRUE(coreState(model).pillRefreshHeld);
    // Two edits in a row stand for two keys. Each passes the whole text, so the second replaces
    // the first instead of adding to it.
    parts.editPost(q("Next steps"));
    parts.editPost(q("Next steps!"));
    // The card holds the text at once; the pill and the widget's file wait.
    EXPECT_EQ(findLoop(model, q("recap:ev-1"))->recap->slack->text, q("Next steps!"));
    EXPECT_TRUE(coreState(model).pillRefreshHeld);

    // The same call that opened the editor is its Done: it ends editing and releases the hold in
    // one step.
    parts.toggleEditing();
    EXPECT_FALSE(parts.editing());
    EXPECT_FALSE(coreState(model).pillRefreshHeld);
    EXPECT_EQ(parts.editTitle(), q("Edit"));
}

TEST(MeetingCardParts, LeavingTheScreenWhileEditingLetsThePillGo) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).setLoops({recap(post("Steps", "C1", "#eng"))});
    {
        MeetingCardPartsView parts(model, q("recap:ev-1"));
        parts.toggleEditing();
        parts.editPost(q("Steps, edited"));
    }
    EXPECT_FALSE(coreState(model).pillRefreshHeld);
    EXPECT_EQ(findLoop(model, q("recap:ev-1"))->recap->slack->text, q("Steps, edited"));
}

TEST(MeetingCardParts, StepCaptions) {
    struct Case {
        std::optional<QString> repeats;
        bool started;
        bool startable;
        const char* caption;
    };
    // The two agent names differ on purpose: a plan that can start names the fourth argument,
    // Codex, and one already started names the fifth, Claude Code. A repeat comes first, joined by
    // " · " only when something follows, and with nothing to say the caption is an empty string,
    // not a null option.
    const Case cases[] = {
        {std::nullopt, false, false, ""},
        {std::nullopt, false, true, "Plan ready for Codex"},
        {q("Every month"), false, true, "Every month · Plan ready for Codex"},
        {q("Every month"), true, false, "Every month · In Claude Code"},
        {std::nullopt, true, false, "In Claude Code"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::recapStepCaption(c.repeats, c.started, c.startable, q("Codex"), q("Claude Code")),
                  q(c.caption));
    EXPECT_EQ(list::planAgentName(std::nullopt), q("your coding agent"));
    EXPECT_EQ(list::planAgentName(CodingAgent::grokBot), q("Grok Bot"));
}

TEST(MeetingCardParts, WaitLines) {
    struct Case {
        const char* counterpart;
        const char* email;
        const char* title;
        const char* due;
        const char* line;
    };
    // The full name is cut to its first word, so Dana Whitfield becomes "Dana". With a null due
    // the bracket is left out altogether.
    const Case cases[] = {
        {"Dana Whitfield", "dana@acme.com", "Send the deck", "Friday", "Dana: send the deck (by Friday)"},
        // The address names the person when the name is empty; only the
        // title's first letter is lowered.
        {"", "bo@acme.com", "QA plan", nullptr, "Bo: qA plan"},
    };
    for (const Case& c : cases) {
        Loop wait = test::loop(q("owed:x"), Loop::Kind::followUp);
        wait.counterpart = q(c.counterpart);
        if (c.email)
            wait.counterpartEmail = q(c.email);
        wait.title = q(c.title);
        PromiseRef ref;
        // The promise is set either way; only its due stays unset when the case has none.
        if (c.due)
            ref.due = q(c.due);
        wait.promise = ref;
        EXPECT_EQ(list::recapWaitLine(wait), q(c.line)) << c.title;
    }
}

// A promise of the meeting with a plan Grok Bot can take.
Loop plannedPromise() {
    // The id holds the same ev-1 as the recap card and the meeting has the same name, so the
    // promise shows up under that card.
    Loop l = test::loop(q("promise:ev-1:0"), Loop::Kind::promise);
    l.source = Loop::Source::github;
    l.title = q("Fix the export bug");
    PromiseRef ref;
    ref.meeting = q("Launch sync");
    l.promise = ref;
    QStringList steps;
    // Gives sixteen lines, from "1. Step 1" to "16. Step 16"; the one arg call fills both places
    // of %1. A text this long gives the quote something to expand.
    for (int i = 1; i <= 16; ++i)
        steps << QStringLiteral("%1. Step %1").arg(i);
    l.agentPlan = AgentPlan{steps.join(u'\n'), Timestamp{1}};
    return l;
}

TEST(MeetingCardParts, AnUnfoldedPlanFadesAndKeepsItsPlaceWhileTheListChanges) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The link handler and the chosen agent are both set before the view is built; the startable
    // check below confirms that they let Grok Bot take the plan.
    agentsState(model).grokBotLinkHandler = true;
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = q("grokBot"); });
    coreState(model).setLoops({recap(std::nullopt), plannedPromise()});
    MeetingCardPartsView parts(model, q("recap:ev-1"));
    // Stops the test here if the list is empty, since the next lines read its first entry.
    ASSERT_EQ(parts.promises().size(), 1);
    ASSERT_TRUE(parts.promises()[0].toMap()[q("startable")].toBool());
    EXPECT_EQ(parts.promises()[0].toMap()[q("tickHelp")].toString(),
              q("Open this in Grok Bot with its plan when you close this loop"));

    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 480; height: 700; visible: true
    required property MeetingCardPartsView parts
    MeetingCardParts { width: 440; parts: win.parts }
})",
                      {{q("parts"), QVariant::fromValue(&parts)}});
    ASSERT_TRUE(w.window) << w.error;
    // The quote, shown or not.
    const auto plan = [&]() -> QQuickItem* {
        // Searches the window's objects again on each call, so comparing its result with the kept
        // pointer tells whether the quote is still the same item.
        for (QObject* o : test::objectsOf(w.window))
            if (auto* item = qobject_cast<QQuickItem*>(o); item && item->objectName() == u"plan")
                return item;
        return nullptr;
    };
    // A QPointer turns null when its item is destroyed, so a list change that rebuilt the row
    // would fail the check further down instead of leaving a dangling pointer.
    QPointer<QQuickItem> quote = plan();
    ASSERT_TRUE(quote);
    EXPECT_FALSE(quote->isVisible());
    // The opacities it shows on the way.
    std::vector<qreal> between;
    QObject::connect(quote, &QQuickItem::opacityChanged, [&] {
        // Only values strictly between 0 and 1 are kept. A jump straight from 0 to 1 would leave
        // the list empty, which is how a missing fade is noticed.
        if (quote->opacity() > 0 && quote->opacity() < 1)
            between.push_back(quote->opacity());
    });

    // Unfolded, it shows and grows opaque.
    parts.togglePlan(q("promise:ev-1:0"));
    EXPECT_TRUE(test::spinUntil([&] { return quote->isVisible() && quote->opacity() == 1.0; }, 5000));
    EXPECT_FALSE(between.empty()) << "it faded in";
    EXPECT_EQ(plan(), quote.data());

    // The whole plan shown, then a change of the list: the same quote stays,
    // still showing the whole plan.
    ASSERT_TRUE(quote->setProperty("expanded", true));
    coreState(model).setLoops({recap(std::nullopt), plannedPromise(), test::loop(q("other"))});
    ASSERT_TRUE(quote);
    EXPECT_EQ(plan(), quote.data());
    EXPECT_TRUE(quote->property("expanded").toBool());

    // Folded away, it fades out before it goes.
    between.clear();
    parts.togglePlan(q("promise:ev-1:0"));
    // Checked before any events run: the fold has been asked for, but the quote must not vanish at
    // once.
    EXPECT_TRUE(quote->isVisible());
    EXPECT_TRUE(test::spinUntil([&] { return !quote->isVisible(); }, 5000));
    EXPECT_FALSE(between.empty()) << "it faded out";
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::meetingCardPartsTest
