// The next-prompt composer: its words, the suggestions it offers, and the
// prompt that reaches the held agent once, only while it waits.
#include "agents/NextPromptComposer.h"

#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// The id joins the prefix agent-wait: to the session id s1. HeldCard uses it for the loop, the
// held set and the pending answer alike, so all three have to keep the same string.
const QString kCard = QStringLiteral("agent-wait:s1");

// A model holding the card kCard, its agent waiting on it.
struct HeldCard {
    // Members are built in this order and destroyed in reverse: the world has to exist before its
    // env() makes the model, and it outlives the model at the end.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // Shared with the wait: a wait given up as the model goes is resumed
    // later, from the event loop.
    std::shared_ptr<std::vector<std::optional<AgentDecision>>> decisions =
        std::make_shared<std::vector<std::optional<AgentDecision>>>();
    // Bound to the vector that decisions owns, so it must be declared after decisions. The tests
    // read this plain name, while the callback shares the ownership.
    std::vector<std::optional<AgentDecision>>& heard = *decisions;

    HeldCard() {
        Loop card = test::loop(kCard, LoopKind::waiting, LoopSource::claudeCode);
        card.counterpart = QStringLiteral("Claude Code");
        AgentRef agent;
        agent.sessionId = QStringLiteral("s1");
        card.agent = agent;
        coreState(model).setLoops({card});
        agentsState(model).setHeldForPrompt({kCard});
        // Takes the place of the suspended hook. The lambda copies the shared pointer instead of
        // keeping this, so it can still run once the HeldCard is gone. An empty optional in the
        // list would mean a wait given up, not a prompt.
        agentsState(model).pending[kCard] = [decisions = decisions](std::optional<AgentDecision> d) {
            decisions->push_back(std::move(d));
        };
    }
};

// Runs the event loop three times, as one handled event may post another. The fixed count also
// lets a check that nothing arrived come to an end.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Each test gets its own HeldCard through the base class, so the bodies can use model and heard
// directly.
class Composer : public ::testing::Test, public HeldCard {};

TEST_F(Composer, ItsWordsNameTheAgentAndItsSuggestionsFollowTheModel) {
    NextPromptComposerModel composer(model, kCard);
    EXPECT_EQ(composer.placeholder(), q("Tell Claude Code what's next"));
    EXPECT_EQ(composer.sendHelp(), q("Send it to Claude Code, in the same session (Return)"));
    EXPECT_EQ(composer.accessibleName(), q("Your next prompt for Claude Code"));
    EXPECT_EQ(composer.suggestionsTitle(), q("BRENVIX SUGGESTS"));
    EXPECT_EQ(composer.suggestions(), QStringList());

    // Attached after the words are read, so the count of 1 below belongs to the one write of
    // suggestions.
    QSignalSpy changed(&composer, &NextPromptComposerModel::changed);
    agentsState(model).setNextPromptSuggestions({{kCard, {q("Yes, go ahead"), q("Not yet")}}});
    EXPECT_EQ(composer.suggestions(), (QStringList{q("Yes, go ahead"), q("Not yet")}));
    EXPECT_EQ(changed.count(), 1);

    // A suggestion replaces what was typed and asks for the focus; nothing goes.
    QSignalSpy focus(&composer, &NextPromptComposerModel::focusField);
    composer.setText(q("run the linter"));
    composer.useSuggestion(q("Not yet"));
    EXPECT_EQ(composer.text(), q("Not yet"));
    EXPECT_EQ(focus.count(), 1);
    settle();
    EXPECT_TRUE(heard.empty());
}

TEST_F(Composer, APromptGoesTrimmedOnceAndOnlyWhileTheAgentWaits) {
    struct Case {
        const char* name;
        const char* typed;
        bool waiting;
        int presses;
        std::optional<const char*> sent; // none: nothing reaches the agent
        // Differs from sent in the last row: the text alone decides it, so a prompt can be pressed
        // although the agent is gone, and the user then gets the toast checked below.
        bool canSend;
    };
    const Case cases[] = {
        {"trimmed", "  run the tests \n", true, 1, "run the tests", true},
        {"Return twice sends once", "Yes, go ahead", true, 2, "Yes, go ahead", true},
        {"blank text", " \n\t ", true, 1, std::nullopt, false},
        {"the agent stopped waiting", "go on", false, 1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // Built anew for each row, since a sent prompt closes the card. The local model and heard
        // hide the fixture's own.
        HeldCard held;
        AppModel& model = held.model;
        const auto& heard = held.heard;
        // Only the waiter goes; the card stays open and in the held set, as when an agent leaves
        // while its composer is still on screen.
        if (!c.waiting) agentsState(model).pending.erase(kCard);
        NextPromptComposerModel composer(model, kCard);
        composer.setText(q(c.typed));
        EXPECT_EQ(composer.canSend(), c.canSend) << c.name;
        // No events run between two presses, so the first must use up the wait by itself for the
        // second to send nothing.
        for (int i = 0; i < c.presses; ++i)
            composer.send();
        settle();
        if (c.sent) {
            ASSERT_EQ(heard.size(), 1u) << c.name;
            EXPECT_EQ(heard.front(), AgentDecision::next(q(*c.sent))) << c.name;
            // The card closed, and what was typed is forgotten.
            EXPECT_EQ(findLoop(model, kCard)->status, LoopStatus::done) << c.name;
            EXPECT_EQ(composer.text(), QString()) << c.name;
        } else {
            EXPECT_TRUE(heard.empty()) << c.name;
            EXPECT_EQ(findLoop(model, kCard)->status, LoopStatus::open) << c.name;
        }
        if (!c.waiting) {
            ASSERT_TRUE(coreState(model).toast()) << c.name;
            EXPECT_EQ(coreState(model).toast()->text,
                      q("Claude Code stopped waiting here; answer it in the terminal"));
        }
    }
}

TEST_F(Composer, TheTypedTextOutlivesTheViewAndOnlyHeldCardsKeepIt) {
    {
        // The inner block destroys this composer before the next one is built, so the text can
        // only have come through the model.
        NextPromptComposerModel first(model, kCard);
        first.setText(q("half a thought"));
    }
    NextPromptComposerModel again(model, kCard);
    EXPECT_EQ(again.text(), q("half a thought"));

    // Typing on another held card forgets the text of a card no longer held.
    agentsState(model).setHeldForPrompt({q("agent-wait:s2")});
    agents::setNextPromptText(model, q("agent-wait:s2"), q("other"));
    EXPECT_EQ(agents::nextPromptText(model, kCard), QString());
    EXPECT_EQ(agents::nextPromptText(model, q("agent-wait:s2")), q("other"));
}

// A long prompt grows the field to five lines; past them the field scrolls
// and the line being typed stays in view.
TEST_F(Composer, ALongPromptStopsGrowingAtFiveLinesAndKeepsTheTypedLineInView) {
    NextPromptComposerModel composer(model, kCard);
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: root
    property NextPromptComposerModel composer
    width: 460; height: 300; visible: true
    NextPromptComposer { x: 10; y: 10; width: 440; composer: root.composer }
})",
                      {{QStringLiteral("composer"), QVariant::fromValue(&composer)}});
    ASSERT_TRUE(w.window) << w.error;
    auto* field = w.named("PromptField");
    auto* scroll = w.named("PromptScroll");
    ASSERT_TRUE(field && scroll);
    field->forceActiveFocus();
    const auto type = [&](const char* words) {
        for (const char* k = words; *k; ++k)
            QTest::keyClick(w.window, *k);
    };
    const auto typeLine = [&](const char* words) {
        type(words);
        // Shift+Return breaks the line; a plain Return would send the prompt instead.
        QTest::keyClick(w.window, Qt::Key_Return, Qt::ShiftModifier);
    };
    for (const char* line : {"one", "two", "three", "four", "five", "six", "seven", "eight"})
        typeLine(line);
    // Eight lines end in a break and this one does not, hence the 8 newlines for nine lines.
    type("nine");
    w.layOut();
    EXPECT_EQ(composer.text().count(QLatin1Char('\n')), 8);
    const double padding = field->property("topPadding").toDouble() + field->property("bottomPadding").toDouble();
    // The height without padding, divided by one line's height, is the number of lines shown. The
    // tolerance is a twentieth of a line.
    EXPECT_NEAR((scroll->height() - padding) / field->property("lineHeight").toDouble(), 5.0, 0.05);
    // The cursor, on the last line, lies inside the part of the field shown.
    auto* flick = qobject_cast<QQuickItem*>(scroll->property("contentItem").value<QObject*>());
    ASSERT_TRUE(flick);
    const double shownTop = flick->property("contentY").toDouble();
    const QRectF cursor = field->property("cursorRectangle").toRectF();
    // An offset above zero shows that the field has scrolled. The visible band then runs from
    // contentY to contentY plus the scroll's height, and the cursor has to lie within it.
    EXPECT_GT(shownTop, 0);
    EXPECT_GE(cursor.top(), shownTop);
    EXPECT_LE(cursor.bottom(), shownTop + scroll->height());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace brx
