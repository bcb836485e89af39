// A coding agent waiting on the user in the item panel: its questions on a
// question item, the composer of its next prompt on an item held for one,
// each made anew for each item, and the keys they take in the real panel
// reaching the waiting agent once.
#include "itempanel/ItemPanel.h"

#include "agents/AgentAsks.h"
#include "agents/AgentQuestionsModel.h"
#include "agents/NextPromptComposer.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/itempanel/ShownItemPanel.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
// Named: the build joins test sources, whose short names must not meet.
namespace itempanelagent_test {

using test::q;

const QString kHeld = QStringLiteral("agent-wait:s1");

AgentQuestion portQuestion() {
    AgentQuestion question;
    question.question = q("Which port?");
    for (const char* label : {"3000", "8080"}) {
        AgentQuestion::Option option;
        option.label = q(label);
        question.options.push_back(option);
    }
    return question;
}

// Claude Code's card of session "s1".
Loop agentCard(const QString& id, Loop::Kind kind) {
    Loop l = test::loop(id, kind, Loop::Source::claudeCode);
    l.counterpart = q("Claude Code");
    AgentRef agent;
    agent.sessionId = q("s1");
    agent.cwd = q("/home/ann/shop");
    if (kind == Loop::Kind::question)
        agent.questions = AgentQuestionList{portQuestion()};
    l.agent = agent;
    return l;
}

TEST(ItemPanelAgent, TheSlotHoldsTheQuestionsOrTheComposerOfAHeldAgent) {
    test::ActingModel w;
    AppModel& model = *w.model;
    coreState(model).setLoops(
        {agentCard(q("agent:s1:a"), Loop::Kind::question), agentCard(q("agent:s1:b"), Loop::Kind::question),
         agentCard(kHeld, Loop::Kind::waiting), agentCard(q("agent:s1:c"), Loop::Kind::approval),
         test::gmailReply(q("gmail:1"), q("Hi"))});
    ItemPanelModel panel(model);
    const struct {
        QString id;
        const char* slot;
        bool questions;
        bool composer;
    } cases[] = {
        {q("agent:s1:a"), "questions", true, false},
        {kHeld, "", false, true}, // not held (yet)
        {q("agent:s1:c"), "", false, false},
        {q("gmail:1"), "", false, false},
    };
    for (const auto& c : cases) {
        panel.setLoopId(c.id);
        EXPECT_EQ(panel.agentAnswer(), q(c.slot)) << c.id.toStdString();
        EXPECT_EQ(panel.questions() != nullptr, c.questions) << c.id.toStdString();
        EXPECT_EQ(panel.promptComposer() != nullptr, c.composer) << c.id.toStdString();
    }

    // The composer shows once the agent is held on the item, and goes when
    // it no longer is.
    panel.setLoopId(kHeld);
    agentsState(model).setHeldForPrompt({kHeld});
    EXPECT_EQ(panel.agentAnswer(), q("promptComposer"));
    agentsState(model).setHeldForPrompt({});
    EXPECT_EQ(panel.agentAnswer(), q(""));

    // What was picked on one question item does not pass to the next.
    panel.setLoopId(q("agent:s1:a"));
    panel.questions()->openOther(0);
    panel.questions()->setOther(0, q("5173"));
    panel.setLoopId(q("agent:s1:b"));
    ASSERT_TRUE(panel.questions());
    EXPECT_FALSE(panel.questions()->canSend());
}

// The item panel in a window of its own, showing `id`.
struct ShownPanel {
    ShownPanel(AppModel& model, const QString& id) : panel(model) {
        panel.setLoopId(id);
        shown = test::showItemPanel(panel);
        active = shown->window && QTest::qWaitForWindowActive(shown->window);
    }
    void type(const char* keys) const {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(shown->window, *k);
    }
    // The keys go to the field whose prompt is `prompt`.
    bool fieldFocused(const QString& prompt) const {
        return test::spinUntil([&] {
            const QQuickItem* item = shown->window->activeFocusItem();
            return item && item->property("placeholderText").toString() == prompt;
        });
    }

    ItemPanelModel panel;
    std::unique_ptr<test::QmlWindow> shown;
    bool active = false;
};

TEST(ItemPanelAgent, ReturnInTheComposerSendsTheNextPromptOnceShiftReturnBreaksTheLine) {
    test::ActingModel w;
    AppModel& model = *w.model;
    coreState(model).setLoops({agentCard(kHeld, Loop::Kind::waiting)});
    agentsState(model).setHeldForPrompt({kHeld});
    agentsState(model).setNextPromptSuggestions({{kHeld, {q("Yes, run it all")}}});
    QCoro::Task<std::optional<AgentDecision>> waiting = agents::waitForDecision(model, kHeld, false);

    ShownPanel p(model, kHeld);
    ASSERT_TRUE(p.active) << p.shown->error;
    ASSERT_TRUE(p.panel.promptComposer());
    p.panel.promptComposer()->useSuggestion(q("Yes"));
    ASSERT_TRUE(p.fieldFocused(p.panel.promptComposer()->placeholder()));
    QTest::keyClick(p.shown->window, Qt::Key_Return, Qt::ShiftModifier);
    p.type("then push");
    EXPECT_EQ(p.panel.promptComposer()->text(), q("Yes\nthen push"));
    EXPECT_TRUE(agents::isAsking(model, kHeld)) << "Shift+Return sends nothing";

    QTest::keyClick(p.shown->window, Qt::Key_Return);
    ASSERT_FALSE(agents::isAsking(model, kHeld)) << "Return sends";
    EXPECT_EQ(test::finish(std::move(waiting)), std::optional(AgentDecision::next(q("Yes\nthen push"))));
    EXPECT_EQ(findLoop(model, kHeld)->status, Loop::Status::done);
    // A second Return finds nothing waiting and sends nothing more.
    QTest::keyClick(p.shown->window, Qt::Key_Return);
    EXPECT_FALSE(agents::isAsking(model, kHeld));
    EXPECT_TRUE(p.shown->warnings.isEmpty()) << p.shown->warnings.join(QLatin1Char('\n')).toStdString();
}

TEST(ItemPanelAgent, ReturnInTheQuestionsFieldAnswersTheWaitingAgent) {
    test::ActingModel w;
    AppModel& model = *w.model;
    const QString id = q("agent:s1:ask");
    coreState(model).setLoops({agentCard(id, Loop::Kind::question)});
    QCoro::Task<std::optional<AgentDecision>> waiting = agents::waitForDecision(model, id, true);

    ShownPanel p(model, id);
    ASSERT_TRUE(p.active) << p.shown->error;
    ASSERT_TRUE(p.panel.questions());
    p.panel.questions()->openOther(0);
    ASSERT_TRUE(p.fieldFocused(AgentQuestionsModel::otherPrompt()));
    p.type("   ");
    QTest::keyClick(p.shown->window, Qt::Key_Return);
    EXPECT_TRUE(agents::isAsking(model, id)) << "a blank answer sends nothing";
    p.type("5173");
    QTest::keyClick(p.shown->window, Qt::Key_Return);
    ASSERT_FALSE(agents::isAsking(model, id)) << "Return sends the answer";
    EXPECT_EQ(test::finish(std::move(waiting)),
              std::optional(AgentDecision::answers({{q("Which port?"), q("5173")}})));
    EXPECT_EQ(findLoop(model, id)->status, Loop::Status::done);
    EXPECT_EQ(findLoop(model, id)->resolution, q("Answered \u201c5173\u201d"));
    EXPECT_TRUE(p.shown->warnings.isEmpty()) << p.shown->warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace itempanelagent_test
} // namespace brx
