// Answering a coding agent's questions: the picks and typed text held for
// the view, the card raised from the ask-the-user tool call, its one-tap
// notification, and the reply that hands the answers back to the agent.
#include "agents/AgentQuestions.h"
#include "agents/AgentAsks.h"
#include "agents/AgentQuestionsModel.h"
#include "agents/AgentQuestionsState.h"
#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/PullDetails.h"
#include "shell/NotificationAnswers.h"
#include "ui/Notifier.h"

#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using agents::QuestionsState;
using Answers = std::optional<TextMap<QString>>;

// Builds a question whose options have a label and nothing else. With no `header` argument the
// field stays unset, which is not the same as an empty header.
AgentQuestion question(const char* text, std::vector<const char*> labels, bool multi = false,
                       const char* header = nullptr) {
    AgentQuestion q;
    q.question = QString::fromUtf8(text);
    if (header)
        q.header = QString::fromUtf8(header);
    for (const char* label : labels)
        q.options.push_back({QString::fromUtf8(label), std::nullopt});
    q.multiSelect = multi;
    return q;
}

// One lone single-choice question is in single mode, where a click hands the answer over. Several
// questions, or one with multiple choice, are gathered: clicks only change the state, and
// `answers` tells whether it is complete.
TEST(QuestionsState, PicksAndTypedTextMakeTheAnswers) {
    const AgentQuestion port = question("Which port?", {"3000", "8080"});
    const AgentQuestion checks = question("Which checks?", {"Unit", "Lint", "Types"}, true);
    const AgentQuestion color = question("Which color?", {"Red", "Blue"});
    // Each row plays its steps on a fresh state; `sent` is what the last
    // step handed over to send (a click in single mode, Return), `answers`
    // what the send button would send.
    struct Row {
        const char* what;
        AgentQuestionList questions;
        std::function<Answers(QuestionsState&)> steps;
        Answers sent;
        Answers answers;
    };
    const Row rows[] = {
        {"single mode sends on the click", {port},
         [](QuestionsState& s) { return s.choose(0, 1); }, TextMap<QString>{{"Which port?", "8080"}},
         TextMap<QString>{{"Which port?", "8080"}}},
        {"blank other text cannot send", {port},
         [](QuestionsState& s) {
             // Opening the other field and filling it with spaces, a line feed and a tab still
             // leaves the question unanswered, so Return hands over nothing.
             s.openOther(0);
             s.setOther(0, QStringLiteral("  \n\t "));
             return s.submit(0);
         },
         std::nullopt, std::nullopt},
        {"other text is sent trimmed", {port},
         [](QuestionsState& s) {
             // The spaces and the line feed around 5173 are stripped on the way out, from both the
             // submitted value and `answers`.
             s.openOther(0);
             s.setOther(0, QStringLiteral("  5173 \n"));
             return s.submit(0);
         },
         TextMap<QString>{{"Which port?", "5173"}}, TextMap<QString>{{"Which port?", "5173"}}},
        {"opening other drops the single pick", {port, color},
         [](QuestionsState& s) {
             // Both questions are answered at first. Opening the other field drops "3000" while
             // nothing is typed yet, so the first question is open again and the pick of "Red"
             // alone does not make a sendable set.
             s.choose(0, 0);
             s.choose(1, 0);
             s.openOther(0);
             return s.submit(0);
         },
         std::nullopt, std::nullopt},
        {"an option after typing drops the text", {port},
         [](QuestionsState& s) {
             // In single mode the option replaces the typed text and is sent by the same click, so
             // "mine" does not appear in the answer.
             s.openOther(0);
             s.setOther(0, QStringLiteral("mine"));
             return s.choose(0, 0);
         },
         TextMap<QString>{{"Which port?", "3000"}}, TextMap<QString>{{"Which port?", "3000"}}},
        {"multi picks join in option order, text last", {checks},
         [](QuestionsState& s) {
             // The clicks go Types, then Unit, but the answer lists them as the options stand:
             // "Unit, Types", followed by the typed text without its blanks.
             s.choose(0, 2);
             s.choose(0, 0);
             s.openOther(0);
             s.setOther(0, QStringLiteral(" e2e "));
             // The comma operator drops the first call's result and returns the second's. Choosing
             // a multiple-choice option again takes the pick back, so Lint is missing from the
             // answer.
             return s.choose(0, 1), s.choose(0, 1); // Lint on, then off again
         },
         std::nullopt, TextMap<QString>{{"Which checks?", "Unit, Types, e2e"}}},
        {"gathered mode waits for every question", {port, checks},
         [](QuestionsState& s) { return s.choose(0, 1); }, std::nullopt, std::nullopt},
        {"gathered mode answers each question, Return sends nothing", {port, checks},
         [](QuestionsState& s) {
             // The second pick in a single-choice question replaces the first, so "3000" is left.
             // Both questions are then answered, yet `submit` still returns nothing, because
             // gathered answers leave by the send button.
             s.choose(0, 1);
             s.choose(0, 0);
             s.choose(1, 1);
             return s.submit(0);
         },
         std::nullopt, TextMap<QString>{{"Which port?", "3000"}, {"Which checks?", "Lint"}}},
        {"no questions give an empty answer", {}, [](QuestionsState&) { return Answers(); }, std::nullopt,
         TextMap<QString>{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The state is new for each row, and the steps must run before `answers` and `canSend` are
        // read, since they are what changes it.
        QuestionsState state(row.questions);
        EXPECT_EQ(row.steps(state), row.sent);
        EXPECT_EQ(state.answers(), row.answers);
        // An empty map is still an answer: the row without questions can send, while a row with an
        // open question has no value at all and cannot.
        EXPECT_EQ(state.canSend(), row.answers.has_value());
    }
}

TEST(QuestionsState, ButtonsAndHintsByMode) {
    const AgentQuestion many = question("Which one?", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, false,
                                        "Pick");
    const AgentQuestion multi = question("Which ones?", {"a", "b"}, true, "Checks");
    struct Row {
        const char* what;
        AgentQuestionList questions;
        bool titled;
        QuestionsState::Mode mode;
        QString sendTitle;
        bool heading;
        bool header;
        QString symbol; // before the first option
        QString hint;   // of the tenth option, or the first when fewer
    };
    // A title that already asks the question makes the heading and header redundant for one
    // single-choice question. One multiple-choice question loses its header but keeps its heading,
    // and with two questions both stay.
    const Row rows[] = {
        {"one single question", {many}, false, QuestionsState::Mode::single, "Send answer", true, true, "", ""},
        {"titled, its header goes", {many}, true, QuestionsState::Mode::single, "Send answer", false, false, "",
         ""},
        {"one multi question", {multi}, true, QuestionsState::Mode::gathered, "Send answer", true, false,
         "square", ""},
        {"two questions", {many, multi}, true, QuestionsState::Mode::gathered, "Send answers", true, true,
         "circle", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QuestionsState state(row.questions, row.titled);
        EXPECT_EQ(state.mode(), row.mode);
        EXPECT_EQ(state.sendTitle(), row.sendTitle);
        EXPECT_EQ(state.showsHeading(0), row.heading);
        EXPECT_EQ(state.headerCounts(0), row.header);
        // Single mode shows no symbol. Gathered mode draws a square where several options may be
        // picked and a circle where one replaces another.
        EXPECT_EQ(state.optionSymbol(0, 0), row.symbol);
        // Indexes count from zero, so 9 means the tenth option, which has no single digit for a
        // key.
        EXPECT_EQ(state.keyHint(9), row.hint);
    }
    // Single mode: key hints 1 to 9, the help still counts on past them.
    const QuestionsState single({many});
    EXPECT_EQ(single.keyHint(0), "1");
    EXPECT_EQ(single.keyHint(8), "9");
    // The help goes on numbering where the keys stop: index 9 is shown as "(10)".
    EXPECT_EQ(single.optionHelp(0, 9), "Answer “j” (10)");
    EXPECT_EQ(single.singleSendHelp(), "Write your answer to send it");
    QuestionsState gathered({many, multi});
    EXPECT_EQ(gathered.optionHelp(1, 0), "Pick “a”");
    EXPECT_EQ(gathered.sendHelp(), "Answer every question to send");
    // Answering both questions changes two things: the picked options get their filled symbols,
    // and the send help turns from a request for answers into the offer to send.
    gathered.choose(0, 0);
    gathered.choose(1, 0);
    EXPECT_EQ(gathered.optionSymbol(0, 0), "largecircle.fill.circle");
    EXPECT_EQ(gathered.optionSymbol(1, 0), "checkmark.square.fill");
    EXPECT_EQ(gathered.sendHelp(), "Send your answers");
}

// One tap can answer exactly one question with one pick, and the rows mark the range as two to
// four options. Multiple choice or a second question needs the card itself.
TEST(QuestionCards, OneTapChoicesOnlyForASimpleQuestion) {
    const struct {
        const char* what;
        AgentQuestionList questions;
        bool oneTap;
    } rows[] = {
        {"two options", {question("Q", {"a", "b"})}, true},
        {"four options", {question("Q", {"a", "b", "c", "d"})}, true},
        {"one option", {question("Q", {"a"})}, false},
        {"five options", {question("Q", {"a", "b", "c", "d", "e"})}, false},
        {"multi-select", {question("Q", {"a", "b"}, true)}, false},
        {"two questions", {question("Q", {"a", "b"}), question("R", {"a", "b"})}, false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(agents::oneTapChoices(row.questions).has_value(), row.oneTap) << row.what;
}

// What is typed in the view's field reaches the state, and Return sends it
// only once it is more than blanks.
TEST(QuestionsView, ReturnInTheFieldSendsTheTypedAnswer) {
    // The callback stores what would be sent, so the vector shows both the answers and how often
    // sending happened.
    std::vector<TextMap<QString>> sent;
    AgentQuestionsModel view({question("Which port?", {"3000", "8080"})}, true,
                             [&](const TextMap<QString>& answers) { sent.push_back(answers); });
    // The view model is declared before the window and handed to it as a pointer, so it outlives
    // the QML that uses it.
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: root
    property AgentQuestionsModel view
    width: 420; height: 260; visible: true
    AgentQuestionsView { x: 10; y: 10; width: 400; view: root.view }
})",
                      {{QStringLiteral("view"), QVariant::fromValue(&view)}});
    ASSERT_TRUE(w.window) << w.error;
    // Types a string one key at a time into the window, which passes the keys to the item with
    // focus.
    const auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(w.window, *k);
    };
    view.openOther(0);
    // Focus reaches the field through the event loop after `openOther`. Keys typed before that
    // would have no item to go to.
    ASSERT_TRUE(test::spinUntil([&] { return w.window->activeFocusItem() != nullptr; }));
    type("   ");
    QTest::keyClick(w.window, Qt::Key_Return);
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(view.canSend());
    // The three blanks typed earlier are still in the field, so the state holds "   5173 " while
    // the answer is "5173". Comparing the whole vector also shows that the first Return sent
    // nothing and the second sent once.
    type("5173 ");
    QTest::keyClick(w.window, Qt::Key_Return);
    EXPECT_EQ(view.state().other(0), "   5173 ");
    EXPECT_EQ(sent, (std::vector<TextMap<QString>>{{{"Which port?", "5173"}}}));
    // QML reports a broken binding as a warning and carries on, so the warnings are checked
    // separately.
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(QLatin1Char('\n')).toStdString();
}

// An ask-the-user call with one question of two options, the second one's
// label longer than a notification button takes.
const QString kLong = QStringLiteral("Keep the old port and move the other service instead of this one");
QByteArray askBody() {
    return QStringLiteral(R"({"questions":[{"question":"Which port?","header":"Port","multiSelect":false,)"
                          R"("options":[{"label":"8080"},{"label":"%1"}]}]})")
        .arg(kLong)
        .toUtf8();
}

// Turns a parse result into an optional, so that text which is no JSON becomes an absent tool
// input instead of an error the caller has to handle.
std::optional<JSONValue> json(QByteArrayView text) {
    auto parsed = JSONValue::parse(text);
    return parsed ? std::optional<JSONValue>(*parsed) : std::nullopt;
}

std::optional<JSONValue> toolInput() { return json(askBody()); }

// Leaves the working folder unset on purpose: the card's test expects an empty `cwd` from it. The
// session "s1" ends up in the card's id and in the key for questions left to the terminal.
HookInput hookInput() {
    HookInput input;
    input.hookEventName = QStringLiteral("PermissionRequest");
    input.sessionId = QStringLiteral("s1");
    return input;
}

// Gives each test its own model and a record of the notifications posted, with helpers to find the
// card that was raised.
struct Asking : ::testing::Test {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::vector<Notifier::Notification> posted;
    void SetUp() override {
        // Replaces the delivery of notifications with a recorder, so the tests can read them. It
        // runs before the test body, and so before a card can be raised.
        listState(model).notifier->deliver = [this](const Notifier::Notification& n) { posted.push_back(n); };
    }
    // Finds the first loop whose id starts with "agent:s1:", or gives null. The card
    // "agent-wait:s1" does not match. The pointer leads to a loop held by the model, so it is
    // fetched again after the card has changed.
    const Loop* card() const {
        for (const Loop& l : coreState(model).loops())
            if (l.id.startsWith(QStringLiteral("agent:s1:")))
                return &l;
        return nullptr;
    }
};

TEST_F(Asking, TheCardAndItsOneTapNotification) {
    // The task runs until its first wait as soon as it is called, so the card and the notification
    // are there while the answer is still pending. The task is kept to be finished later.
    QCoro::Task<std::optional<QByteArray>> ask = agents::askAgentQuestions(
        model, hookInput(), toolInput(), LoopSource::claudeCode, QStringLiteral("brenvix"),
        QStringLiteral("PermissionRequest"));
    const Loop* c = card();
    ASSERT_TRUE(c);
    // After the session comes a UUID in capitals, which keeps two asks of one session apart.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^agent:s1:[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(c->id)
                    .hasMatch())
        << c->id.toStdString();
    EXPECT_EQ(c->kind, Loop::Kind::question);
    EXPECT_EQ(c->status, Loop::Status::open);
    EXPECT_EQ(c->title, "Which port?");
    EXPECT_EQ(c->counterpart, "Claude Code");
    EXPECT_EQ(c->why, "brenvix");
    ASSERT_TRUE(c->agent);
    EXPECT_EQ(c->agent->sessionId, "s1");
    EXPECT_EQ(c->agent->cwd, ""); // the hook gave no folder
    EXPECT_EQ(c->agent->tool, "AskUserQuestion");
    ASSERT_TRUE(c->agent->questions);
    EXPECT_EQ(c->agent->questions->size(), 1u);

    ASSERT_EQ(posted.size(), 1u);
    // The notification carries the card's id, which is how a button press finds its way back to
    // the card.
    EXPECT_EQ(posted[0].identifier, c->id);
    ASSERT_TRUE(posted[0].category);
    const auto& categories = listState(model).notifier->questionCategories;
    ASSERT_FALSE(categories.empty());
    // The buttons belong to a category, not to the notification itself, so the newest category
    // must be the one the notification names.
    EXPECT_EQ(categories.back().identifier, *posted[0].category);
    std::vector<QString> buttons;
    for (const Notifier::Action& a : categories.back().actions)
        buttons.push_back(a.identifier + QLatin1Char(' ') + a.title);
    // Each button's identifier holds the option's index, counted from zero. The first label fits;
    // the second is cut to its first 40 characters, with an ellipsis added.
    EXPECT_EQ(buttons, (std::vector<QString>{"choose-0 8080", "choose-1 " + kLong.left(40) + QChar(0x2026)}));

    // Unanswered within the hold, the agent gets no reply from here: the
    // card closes, a card says the agent asks in the terminal now, and the
    // same questions asked there are not raised again.
    const QString id = c->id;
    // The hold lasts 300 on the test clock: at 299 the ask is still open, and one more step ends
    // it. The test moves the clock by hand and does not wait in real time.
    world.clock.advance(299);
    EXPECT_TRUE(agents::isAsking(model, id));
    world.clock.advance(1);
    // No value means that the hook is given no reply, as opposed to a reply that refuses.
    EXPECT_EQ(test::finish(std::move(ask)), std::nullopt);
    EXPECT_FALSE(agents::isAsking(model, id));
    const Loop* asked = findLoop(model, id);
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->status, Loop::Status::done);
    EXPECT_EQ(asked->resolution, u"Left for the terminal");
    // The follow-up is a separate card whose id is built from the session alone. Its detail
    // carries the question, so the user can see what waits in the terminal.
    const Loop* terminal = findLoop(model, QStringLiteral("agent-wait:s1"));
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->status, Loop::Status::open);
    EXPECT_EQ(terminal->title, u"Asked you in the terminal");
    EXPECT_EQ(terminal->agent->tool, u"terminal");
    EXPECT_EQ(terminal->agent->detail, u"Which port?");
    // The key is made from the session and the parsed questions, so the same questions from the
    // same session are recognised when they come again.
    EXPECT_TRUE(agentsState(model).askingInTerminal.contains(
        agents::terminalAskKey(QStringLiteral("s1"), ClaudeHooks::questions(toolInput()))));
}

// Two ways of answering must give the agent byte for byte the same reply. It allows the call and
// returns the questions with the answers added, keyed by the question's text.
TEST_F(Asking, TheAnswerGoesBackInTheReply) {
    // The keys stand in alphabetical order, unlike in `askBody`, and the comparison is by bytes,
    // so order and spacing count. `arg` fills both places marked %1: the full label is sent back,
    // not the one shortened for the button.
    const QByteArray golden =
        QStringLiteral(R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedInput":{"answers":)"
                       R"({"Which port?":"%1"},"questions":[{"header":"Port","multiSelect":false,"options":)"
                       R"([{"label":"8080"},{"label":"%1"}],"question":"Which port?"}]}},)"
                       R"("hookEventName":"PermissionRequest"}})")
            .arg(kLong)
            .toUtf8();
    const struct {
        const char* how;
        std::function<void(AppModel&, const Loop&)> answer;
    } ways[] = {
        {"the card's view",
         [](AppModel& m, const Loop& c) {
             // The id is copied because `c` refers to a loop in the model, which answering
             // changes. The callback keeps its own copy too.
             const QString id = c.id;
             AgentQuestionsModel view(*c.agent->questions, true, [&m, id](const TextMap<QString>& answers) {
                 agents::answerAgentAsk(m, id, AgentDecision::answers(answers));
             });
             // With one single-choice question this click sends at once, so the callback has run
             // before `view` goes out of scope.
             view.choose(0, 1);
         }},
        {"the notification's second button",
         [](AppModel& m, const Loop& c) { shell::agentChoiceFromNotification(m, c.id, 1); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // Clears the card left by the previous way. It would have the same id prefix, and `card`
        // could return that closed one in place of the new.
        coreState(model).setLoops({});
        QCoro::Task<std::optional<QByteArray>> ask = agents::askAgentQuestions(
            model, hookInput(), toolInput(), LoopSource::claudeCode, QString(), QStringLiteral("PermissionRequest"));
        const Loop* c = card();
        ASSERT_TRUE(c);
        way.answer(model, *c);
        // Finishing the task yields the reply that the answer released. The event name passed to
        // the call comes back in it as `hookEventName`.
        EXPECT_EQ(test::finish(std::move(ask)), std::optional<QByteArray>(golden));
        EXPECT_EQ(card()->status, Loop::Status::done);
    }
}

// Three asks that must not raise a card: no questions, a question without options, and a set
// marked as being asked in the terminal. None of them waits, so the tasks finish without an answer
// or a move of the clock.
TEST_F(Asking, NoCardForNoOptionsOrASetLeftForTheTerminal) {
    const auto ask = [&](const char* text) {
        return test::finish(agents::askAgentQuestions(model, hookInput(), json(text),
                                                      LoopSource::claudeCode, QString(),
                                                      QStringLiteral("PreToolUse")));
    };
    EXPECT_EQ(ask(R"({"questions":[]})"), std::nullopt);
    EXPECT_EQ(ask(R"({"questions":[{"question":"Q","options":[]}]})"), std::nullopt);
    // Puts in by hand the key that an unanswered ask leaves behind, so the same session and
    // questions count as already handed to the terminal.
    agentsState(model).askingInTerminal.insert(
        agents::terminalAskKey(QStringLiteral("s1"), ClaudeHooks::questions(toolInput())));
    EXPECT_EQ(test::finish(agents::askAgentQuestions(model, hookInput(), toolInput(), LoopSource::claudeCode,
                                                     QString(), QStringLiteral("PreToolUse"))),
              std::nullopt);
    // The entry holds for one repeat of the questions; with the set empty again, it no longer
    // stands in the way of a later ask.
    EXPECT_TRUE(agentsState(model).askingInTerminal.empty()); // the key is used up
    EXPECT_EQ(card(), nullptr);
    // Covers the three asks together: with no card raised, no notification may have been posted
    // either.
    EXPECT_TRUE(posted.empty());
}

} // namespace
} // namespace brx
