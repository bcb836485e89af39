/*
 * Checks which row of controls a card gets, which buttons that row offers, that the row's QML
 * loads, and what follows when an agent's ask is answered. The row tests put a single card "c"
 * into the model through rowCard and compare the choice made for it with a table. The answer tests
 * go through ask, which also registers a callback as the waiting agent, then perform an answer,
 * let posted events run with settle, and read the callback's record, the card, the toast and the
 * activity. Model state lives for a whole test, so a step must reset or overwrite what an earlier
 * one left behind.
 */
#include "list/ActionRow.h"
#include "agents/AgentAsks.h"
#include "agents/NextPromptComposer.h"
#include "card/AgentAnswerRow.h"
#include "card/CardDetail.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/Meeting.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <functional>
#include <memory>

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using list::ActionRow;
using list::ActionRowChoice;
using list::AgentAnswer;
using list::AgentButton;
using list::AgentButtonLook;
using test::q;

using LoopChange = std::function<void(Loop&)>;

// Builds a mail whose reply address is the part that varies between cases. An empty string is
// allowed and gives a mail that exists but has no address to reply to, which differs from a card
// with no mail.
GmailRef rowMail(const char* replyTo) {
    GmailRef gmail;
    gmail.messageId = QStringLiteral("m1");
    gmail.replyTo = q(replyTo);
    return gmail;
}

// A card, whether it is being edited, and the row it should get.
struct RowCase {
    const char* name;
    Loop::Kind kind;
    Loop::Source source;
    // May be empty; rowCard then leaves the card as the fixture made it.
    LoopChange change;
    bool edited;
    // Compared as a whole, so the number beside the row must match too. A case that gives only the
    // row expects the type's default number.
    ActionRowChoice row;
    // The QML file expected for the row, or "" where the card gets no row. Qt compares null and
    // empty strings as equal, so either result passes.
    const char* file;
};

// Gives each test its own model running on a test world, with helpers that put the model into the
// state a case needs. GoogleTest builds a new fixture for every test, so state carries over
// between the cases of one test but not between tests.
class ActionRowTest : public ::testing::Test {
  protected:
    // The model's time is taken from the world's clock, so both start from the same moment.
    ActionRowTest() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }

    // An open card "c" of `kind` from `source`, changed by `change`, stored
    // in the model; edited when `edited`.
    Loop rowCard(Loop::Kind kind, Loop::Source source, const LoopChange& change, bool edited = false) {
        // The id "c" is fixed because later lookups, the held set and the pending callbacks use it
        // as their key.
        Loop l = test::loop(QStringLiteral("c"), kind, source);
        l.counterpart = QStringLiteral("Claude Code");
        // An empty std::function throws when called, so cases without a change must skip this. It
        // runs after the defaults are set and can override them.
        if (change)
            change(l);
        // Replaces the whole list, so the card of the previous case is gone and "c" stays unique.
        coreState(model).setLoops({l});
        // Written in both cases: without the reset to nullopt, an edited case would leave "c" in
        // editing for the next case, which uses the same id.
        coreState(model).setEditingLoopID(edited ? std::optional(l.id) : std::nullopt);
        return l;
    }
    // Changes one flag on a copy of the preferences and stores the copy back, so the other
    // preferences keep their values. The setting stays until the next call.
    void classicLook(bool on) {
        Preferences prefs = coreState(model).prefs();
        prefs.classicLook = on;
        coreState(model).setPrefs(prefs);
    }

    // Choose is anything callable with a card and the model that returns an ActionRowChoice, so
    // the same loop serves both the main row and the row by kind.
    template <std::size_t N, class Choose> void expectRows(const RowCase (&cases)[N], Choose choose);

    // Must stay declared before modelOwned: members are built in declaration order, and the model
    // is built from this world's environment. Destruction runs the other way, so the world also
    // outlives the model.
    test::ModelWorld world;
    OwnedModel modelOwned;
    // A shorthand bound to the object modelOwned holds; it is valid only while modelOwned keeps
    // that object.
    AppModel& model = *modelOwned;
};

const LoopChange kMailToAna = [](Loop& l) { l.gmail = rowMail("ana@acme.com"); };
const LoopChange kMailToNoReply = [](Loop& l) { l.gmail = rowMail("no-reply@acme.com"); };
// Keeps an address that can be replied to, so the status alone accounts for the sending row.
const LoopChange kSending = [](Loop& l) {
    l.gmail = rowMail("ana@acme.com");
    l.status = Loop::Status::sending;
};

// Stores each case's card in the model before asking for its row, since the choice also reads the
// model, for instance whether the card is being edited. Then it checks both the choice and the
// file that the chosen row maps to.
template <std::size_t N, class Choose> void ActionRowTest::expectRows(const RowCase (&cases)[N], Choose choose) {
    for (const RowCase& c : cases) {
        // Adds the case's name to failure messages, which would otherwise all point at the same
        // lines of this loop.
        SCOPED_TRACE(c.name);
        const Loop l = rowCard(c.kind, c.source, c.change, c.edited);
        const ActionRowChoice row = choose(l, model);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(list::actionRowFile(row.row), q(c.file));
    }
}

// Fixes the order of the rules by using cards that satisfy more than one. Sending wins over
// editing, a no-reply address wins over a bounce, and the bounced row is for follow-ups: a bounced
// reply to the same address still gets the reply row.
TEST_F(ActionRowTest, TheMainRowTakesTheFirstRuleThatHolds) {
    using K = Loop::Kind;
    using S = Loop::Source;
    using Case = RowCase;
    // A default PromiseRef is enough here: the rule looks at whether a promise is present,
    // together with whether there is a mail thread.
    const auto promised = [](Loop& l) { l.promise = PromiseRef{}; };
    // Rows and files are not one to one: promiseFollowUp and noReply share LoopCardClosingRow.qml,
    // while bounced and reply share LoopCardReplyRow.qml. Comparing the file alone would therefore
    // miss a wrong choice between them.
    const Case cases[] = {
        {"sending, even while edited", K::reply, S::gmail, kSending, true, {ActionRow::sending, 8},
         "LoopCardCountdownRow.qml"},
        {"edited", K::reply, S::gmail, kMailToAna, true, {ActionRow::editBar}, "LoopCardEditBar.qml"},
        {"follow-up with a promise and no thread", K::followUp, S::granola, promised, false,
         {ActionRow::promiseFollowUp}, "LoopCardClosingRow.qml"},
        {"follow-up with a promise and a mail goes on", K::followUp, S::gmail,
         [](Loop& l) {
             l.promise = PromiseRef{};
             l.gmail = rowMail("ana@acme.com");
         },
         false, {ActionRow::reply}, "LoopCardReplyRow.qml"},
        {"follow-up to a no-reply address, bounced too", K::followUp, S::gmail,
         [](Loop& l) {
             l.gmail = rowMail("noreply@acme.com");
             l.bouncedFrom = QStringLiteral("ana@acme.com");
         },
         false, {ActionRow::noReply}, "LoopCardClosingRow.qml"},
        {"bounced follow-up", K::followUp, S::gmail,
         [](Loop& l) {
             l.gmail = rowMail("ana@acme.com");
             l.bouncedFrom = QStringLiteral("ana@acme.com");
         },
         false, {ActionRow::bounced}, "LoopCardReplyRow.qml"},
        {"follow-up on Slack", K::followUp, S::slack, {}, false, {ActionRow::reply}, "LoopCardReplyRow.qml"},
        {"reply with an empty reply-to", K::reply, S::gmail, [](Loop& l) { l.gmail = rowMail(""); }, false,
         {ActionRow::noReply}, "LoopCardClosingRow.qml"},
        {"bounced reply keeps the main row", K::reply, S::gmail,
         [](Loop& l) {
             l.gmail = rowMail("ana@acme.com");
             l.bouncedFrom = QStringLiteral("ana@acme.com");
         },
         false, {ActionRow::reply}, "LoopCardReplyRow.qml"},
    };
    expectRows(cases, list::mainActionRow);
}

// Covers the choice for the whole card, where status comes first, then an agent's draft, then
// editing and the card's kind. A done card gets no row even while edited, and a recap with an
// agent draft keeps the draft row although it is being edited.
TEST_F(ActionRowTest, TheCardsRowByKind) {
    using K = Loop::Kind;
    using S = Loop::Source;
    using Case = RowCase;
    const auto agentDraft = [](Loop& l) { l.agentDraft = AgentDraft{}; };
    const auto drafted = [](Loop& l) { l.draft = QStringLiteral("Here it is"); };
    // The same text as in drafted, but with writingSince set. That one field moves the card from
    // the reply row to the promise row, so an unfinished draft gets no reply row.
    const auto writing = [](Loop& l) {
        l.draft = QStringLiteral("Here it is");
        PromiseRef promise;
        promise.writingSince = Timestamp{1};
        l.promise = promise;
    };
    // Has all that a reply needs, an address and a draft, so only the done status can explain why
    // no row is expected.
    const auto doneWithDraft = [](Loop& l) {
        l.gmail = rowMail("ana@acme.com");
        l.draft = QStringLiteral("Friday works");
        l.status = Loop::Status::done;
    };
    // The number is given as 0 rather than left out, because the comparison covers it and the
    // default need not be 0.
    const ActionRowChoice noRow{ActionRow::none, 0};
    // For follow-ups the source decides: Gmail gives the reply row, while GitHub, Linear and
    // Calendar give the waits row. Calendar likewise turns a review into an invitation. Approval,
    // question and waiting share one file and differ in the row and number.
    const Case cases[] = {
        {"done reply with a draft: no send", K::reply, S::gmail, doneWithDraft, false, noRow, ""},
        {"done reply being edited", K::reply, S::gmail, doneWithDraft, true, noRow, ""},
        {"done approval with an agent draft", K::approval, S::claudeCode,
         [](Loop& l) {
             l.status = Loop::Status::done;
             l.agentDraft = AgentDraft{};
         },
         false, noRow, ""},
        {"sending beats an agent draft", K::approval, S::claudeCode,
         [](Loop& l) {
             l.status = Loop::Status::sending;
             l.agentDraft = AgentDraft{};
         },
         false, {ActionRow::sending, 8}, "LoopCardCountdownRow.qml"},
        {"agent draft on an approval", K::approval, S::claudeCode, agentDraft, false, {ActionRow::agentDraft},
         "LoopCardAgentDraftRow.qml"},
        {"agent draft on a recap", K::recap, S::granola, agentDraft, true, {ActionRow::agentDraft},
         "LoopCardAgentDraftRow.qml"},
        {"reply", K::reply, S::gmail, kMailToAna, false, {ActionRow::reply}, "LoopCardReplyRow.qml"},
        {"reply to nobody", K::reply, S::gmail, kMailToNoReply, false, {ActionRow::noReply},
         "LoopCardClosingRow.qml"},
        {"follow-up from Gmail", K::followUp, S::gmail, kMailToAna, false, {ActionRow::reply},
         "LoopCardReplyRow.qml"},
        {"follow-up from GitHub", K::followUp, S::github, {}, false, {ActionRow::waits},
         "LoopCardWaitsRow.qml"},
        {"follow-up from Linear", K::followUp, S::linear, {}, false, {ActionRow::waits},
         "LoopCardWaitsRow.qml"},
        {"follow-up from Calendar", K::followUp, S::calendar, {}, false, {ActionRow::waits},
         "LoopCardWaitsRow.qml"},
        {"invitation", K::review, S::calendar, {}, false, {ActionRow::invitation},
         "LoopCardInvitationRow.qml"},
        {"review", K::review, S::github, {}, false, {ActionRow::review}, "LoopCardReviewRow.qml"},
        {"approval", K::approval, S::claudeCode, {}, false, {ActionRow::approval, 6},
         "LoopCardAgentRow.qml"},
        {"question", K::question, S::codex, {}, false, {ActionRow::question, 6},
         "LoopCardAgentRow.qml"},
        {"waiting", K::waiting, S::claudeCode, {}, false, {ActionRow::waiting, 8},
         "LoopCardAgentRow.qml"},
        {"promise with a draft", K::promise, S::granola, drafted, false, {ActionRow::reply},
         "LoopCardReplyRow.qml"},
        {"promise with a draft being written", K::promise, S::granola, writing, false, {ActionRow::promise},
         "LoopCardPromiseRow.qml"},
        {"promise with a draft being written, edited", K::promise, S::granola, writing, true, {ActionRow::editBar},
         "LoopCardEditBar.qml"},
        {"promise without a draft", K::promise, S::granola, {}, false, {ActionRow::promise},
         "LoopCardPromiseRow.qml"},
        {"promise without a draft, edited", K::promise, S::granola, {}, true, {ActionRow::editBar},
         "LoopCardEditBar.qml"},
        {"hand-off", K::handoff, S::claudeCode, {}, false, {ActionRow::handoff}, "LoopCardStepsRow.qml"},
        {"recap", K::recap, S::granola, {}, false, {ActionRow::recap}, "LoopCardRecapRow.qml"},
        {"recap being edited", K::recap, S::granola, {}, true, {ActionRow::editBar}, "LoopCardEditBar.qml"},
        {"reminder", K::reminder, S::added, {}, false, {ActionRow::reminder}, "LoopCardReminderRow.qml"},
    };
    expectRows(cases, list::kindActionRow);
}

// The buttons as one line each: look, title, key hint, help.
QStringList rowLines(const list::AgentAnswerRow& row) {
    QStringList out;
    for (const AgentButton& b : row.buttons) {
        // The last branch takes whatever is not named before it, so a look added to
        // AgentButtonLook would print as "link" until it gets a branch here.
        const char* look = b.look == AgentButtonLook::primary ? "primary"
                           : b.look == AgentButtonLook::quiet ? "quiet"
                           : b.look == AgentButtonLook::extra ? "extra"
                                                              : "link";
        // Empty parts keep their separators, so a missing key hint shows as two bars in a row, as
        // in "quiet|Don't allow||Tell Claude Code not to do this".
        out.append(q(look) + u'|' + b.title + u'|' + b.shortcut + u'|' + b.help);
    }
    return out;
}

// Text that does not parse becomes a default JSONValue instead of failing, so a typing error in a
// case shows up as a missing link, not as a parse error.
JSONValue rowRules(const char* json) {
    return JSONValue::parse(QByteArray(json)).value_or(JSONValue());
}

// Checks the buttons in order, plus the composer, note and question flags. Approvals vary by look,
// command and rules, questions by tool, and waiting cards by whether they are held and how many
// prompts were sent in a row.
TEST_F(ActionRowTest, AgentRowsByCardState) {
    using K = Loop::Kind;
    const QString allowHelp = q("Let Claude Code go ahead (Return)");
    const QString denyLine = q("quiet|Don't allow||Tell Claude Code not to do this");
    const QString terminalLine = q("extra|Answer in terminal||Hand this back to the terminal to answer there");
    // The folder appears by its last part only: the cases store "work/shop/", and the help says
    // "shop", so the trailing slash must not yield an empty name.
    const QString folderHelp =
        q("Allow this, and from now on in shop without asking (saved in its .claude/settings.local.json)");
    // Kept without the "(Return)" ending because the held card's quiet button has no key; the
    // cases with a primary button append it.
    const QString clears = q("Clear this card; the session waits for you in the terminal");
    const QString copyLine = q("extra|Copy folder path||Copy the session's folder, to find it in Terminal");
    // A null command, always or tool leaves that field of the agent reference at its default, so a
    // case can show what happens when it is absent.
    struct Case {
        const char* name;
        K kind;
        bool classic;
        const char* command;
        const char* always; // JSON, or none
        const char* tool;
        bool held;
        qint64 prompts;
        // Compared as a list, so the order of the buttons counts as well as their text.
        QStringList lines;
        bool composes = false;
        std::optional<QString> note = std::nullopt;
    };
    // In the new look "git push" needs Ctrl+Return while "npm test" takes plain Return; the
    // classic look keeps plain Return even for "git push --force". Rules join into one link, so
    // Read and Bash with "ls" give "Read, Bash(ls)". An entry without a toolName or one that is
    // not an object gives no name, and with none left there is no link. The note starts at 8
    // prompts, not 7, and a held card at 9 shows the composer and no note.
    const Case cases[] = {
        {"classic look, with a reason to look first", K::approval, true, "git push --force", nullptr, "Bash", false, 0,
         {q("primary|Allow|\u21A9|") + allowHelp, denyLine, terminalLine}},
        {"new look, with a reason to look first", K::approval, false, "git push", nullptr, "Bash", false, 0,
         {q("primary|Allow once|Ctrl+\u21A9|") + allowHelp, denyLine, terminalLine}},
        {"new look, nothing to look at", K::approval, false, "npm test", nullptr, "Bash", false, 0,
         {q("primary|Allow once|\u21A9|") + allowHelp, denyLine, terminalLine}},
        {"one rule", K::approval, false, "npm test", R"({"rules":[{"toolName":"Bash","ruleContent":"npm test"}]})",
         "Bash", false, 0,
         {q("primary|Allow once|\u21A9|") + allowHelp, denyLine, terminalLine,
          q("link|Always allow Bash(npm test) here||") + folderHelp}},
        {"two rules", K::approval, false, "ls", R"({"rules":[{"toolName":"Read"},{"toolName":"Bash","ruleContent":"ls"}]})",
         "Bash", false, 0,
         {q("primary|Allow once|\u21A9|") + allowHelp, denyLine, terminalLine,
          q("link|Always allow Read, Bash(ls) here||") + folderHelp}},
        {"no readable rule: no link", K::approval, false, "ls", R"({"rules":[{"ruleContent":"ls"}, 3]})", "Bash",
         false, 0, {q("primary|Allow once|\u21A9|") + allowHelp, denyLine, terminalLine}},
        {"rules not a list: no link", K::approval, false, "ls", R"({"rules":"Bash"})", "Bash", false, 0,
         {q("primary|Allow once|\u21A9|") + allowHelp, denyLine, terminalLine}},
        {"question", K::question, false, nullptr, nullptr, "AskUserQuestion", false, 0, {terminalLine}},
        {"review request", K::question, false, nullptr, nullptr, "request_review", false, 0,
         {q("extra|Not now||Put it away without answering: Claude Code hears it was set aside")}},
        {"waiting, 7 prompts in a row", K::waiting, false, nullptr, nullptr, nullptr, false, 7,
         {q("primary|Got it|\u21A9|") + clears + q(" (Return)"), copyLine}},
        {"waiting, 8 prompts in a row", K::waiting, false, nullptr, nullptr, nullptr, false, 8,
         {q("primary|Got it|\u21A9|") + clears + q(" (Return)"), copyLine}, false,
         q("Claude Code takes 8 prompts in a row from Brenvix; send the next one in the terminal.")},
        {"waiting, held, 9 prompts in a row", K::waiting, false, nullptr, nullptr, nullptr, true, 9,
         {q("quiet|Got it||") + clears, copyLine}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, because the preference would otherwise carry over from the case
        // before.
        classicLook(c.classic);
        const Loop l = rowCard(c.kind, Loop::Source::claudeCode, [&](Loop& l) {
            AgentRef agent;
            agent.sessionId = QStringLiteral("s1");
            agent.cwd = test::agentFolder(QStringLiteral("work/shop/"));
            if (c.tool)
                agent.tool = q(c.tool);
            if (c.command)
                agent.detail = q(c.command);
            if (c.always)
                agent.always = rowRules(c.always);
            // Filled in for every kind on purpose: the check further down expects the row to pass
            // questions on for a question card and to leave them out for the others.
            agent.questions = AgentQuestionList{{q("Which port?"), std::nullopt, {{q("5432"), std::nullopt}}, false}};
            l.agent = agent;
        });
        // Uses the id of the stored card, since being held is recorded per card, while the count
        // of prompts is recorded per session under "s1". The empty set clears the mark of an
        // earlier case.
        agentsState(model).setHeldForPrompt(c.held ? TextSet{l.id} : TextSet{});
        agentsState(model).setPromptsInARow({{QStringLiteral("s1"), c.prompts}});
        const list::AgentAnswerRow row = list::agentAnswerRow(l, model);
        EXPECT_EQ(rowLines(row), c.lines);
        EXPECT_EQ(row.composes, c.composes);
        EXPECT_EQ(row.note, c.note);
        EXPECT_EQ(row.asks, c.kind == K::question);
        EXPECT_EQ(row.questions.size(), c.kind == K::question ? 1u : 0u);
    }

    // Without an agent reference: no link, no folder to copy, no questions.
    agentsState(model).setHeldForPrompt({});
    const Loop bare = rowCard(K::waiting, Loop::Source::codex, {});
    // With no agent reference there is no folder, so only the button that clears the card remains;
    // copying a path needs one.
    EXPECT_EQ(rowLines(list::agentAnswerRow(bare, model)), QStringList{q("primary|Got it|\u21A9|") + clears + q(" (Return)")});
    const Loop bareQuestion = rowCard(K::question, Loop::Source::codex, {});
    EXPECT_TRUE(list::agentAnswerRow(bareQuestion, model).questions.empty());
}

// Creates the real QML element for three cards and looks among its children for the expected row.
// QML warnings are gathered along the way and fail the test at the end, so a row that loads with a
// broken binding does not pass.
TEST_F(ActionRowTest, TheCardLoadsItsRowFile) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    // Collects into a local list by reference, so the list has to exist for as long as the engine
    // may report.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    const struct {
        Loop::Kind kind;
        Loop::Status status;
        const char* type;
        bool loads;
    } cases[] = {{Loop::Kind::approval, Loop::Status::open, "LoopCardAgentRow", true},
                 {Loop::Kind::reply, Loop::Status::open, "LoopCardReplyRow", true},
                 // A card that is done shows no row (and loads nothing in its place).
                 {Loop::Kind::reply, Loop::Status::done, "LoopCard", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        rowCard(c.kind, Loop::Source::claudeCode, [&](Loop& l) {
            l.agent = AgentRef{};
            l.status = c.status;
        });
        auto* view = new LoopCardView(model, QStringLiteral("c"), &engine);
        QQmlComponent component(&engine);
        // Placed by a window of another folder: the row files are still found.
        component.setData("import QtQuick\nimport Brenvix\nLoopCardActionRow { width: 420 }",
                          QUrl(QStringLiteral("qrc:/elsewhere/Rows.qml")));
        // The card is set before creation completes, so bindings that read it do not first run
        // against an empty property.
        const std::unique_ptr<QObject> card(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
        // Stops here on a null object, since the search below would dereference it; the
        // component's error text says why creation failed.
        ASSERT_TRUE(card) << test::str(component.errorString());
        // Runs events posted during creation before the children are searched.
        QCoreApplication::processEvents();
        bool loaded = false;
        // Compares the start of the class name because the engine adds a suffix to the names of
        // types written in QML. The search leaves out the root itself, so for the done card the
        // prefix "LoopCard" matches any row beneath LoopCardActionRow but not that element.
        for (QObject* child : card->findChildren<QObject*>())
            loaded = loaded || QLatin1String(child->metaObject()->className()).startsWith(QLatin1String(c.type));
        EXPECT_EQ(loaded, c.loads);
    }
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << test::str(w.toString());
}

// Measures the title size of the one link button on an approval card. The rule in the agent
// reference is what makes the link appear; without it there would be nothing to find.
TEST_F(ActionRowTest, TheAlwaysAllowLinkIsACaption) {
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    rowCard(Loop::Kind::approval, Loop::Source::claudeCode, [&](Loop& l) {
        AgentRef agent;
        agent.cwd = test::agentFolder(QStringLiteral("shop"));
        agent.always = rowRules(R"({"rules":[{"toolName":"Bash","ruleContent":"npm test"}]})");
        l.agent = agent;
    });
    auto* view = new LoopCardView(model, QStringLiteral("c"), &engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brenvix\nLoopCardActionRow { width: 420 }", QUrl());
    const std::unique_ptr<QObject> card(
        component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
    ASSERT_TRUE(card) << test::str(component.errorString());
    QCoreApplication::processEvents();
    // Repeated buttons hang in the item tree only.
    std::optional<double> size;
    // A std::function rather than auto, because the lambda has to call itself by name. Text alone
    // is not enough to pick the button: an inner label may carry the same text, so the item must
    // also have a titleSize, which reads as an invalid QVariant where the property does not exist.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->property("text").toString().startsWith(QLatin1String("Always allow ")) &&
            item->property("titleSize").isValid())
            size = item->property("titleSize").toDouble();
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(qobject_cast<QQuickItem*>(card.get()));
    // Empty when no link was found; stopping here keeps the next line from reading an empty
    // optional.
    ASSERT_TRUE(size);
    EXPECT_DOUBLE_EQ(*size, 11.5);
}

// What the agent's callback received. The count is needed beside the decision, because a call with
// no decision and no call at all both leave decision empty.
struct Heard {
    int times = 0;
    std::optional<AgentDecision> decision;
};

// Adds a waiting agent to the card fixture, and short ways to read what an answer changed.
class AgentAnswerTest : public ActionRowTest {
  protected:
    // The ask "c" of `kind`, whose agent waits for an answer when `waiting`.
    std::shared_ptr<Heard> ask(Loop::Kind kind, bool waiting, const char* tool = "Bash") {
        rowCard(kind, Loop::Source::claudeCode, [&](Loop& l) {
            AgentRef agent;
            agent.sessionId = QStringLiteral("s1");
            agent.cwd = test::agentFolder(QStringLiteral("shop"));
            agent.tool = q(tool);
            agent.detail = QStringLiteral("npm test");
            agent.always = rowRules(R"({"rules":[{"toolName":"Bash","ruleContent":"npm test"}]})");
            agent.questions = AgentQuestionList{{q("Which port?"), std::nullopt, {}, false}};
            l.agent = agent;
        });
        // Shared between the test and the callback, so the record stays valid whichever of them
        // lets go first, even after the test points its variable at a later ask.
        auto heard = std::make_shared<Heard>();
        // Without waiting nothing is registered, but an entry left under "c" is not removed
        // either. A test of an absent agent therefore relies on the previous answer having taken
        // its entry away.
        if (waiting)
            agentsState(model).pending[QStringLiteral("c")] = [heard](std::optional<AgentDecision> d) {
                ++heard->times;
                heard->decision = std::move(d);
            };
        return heard;
    }
    // Goes round more than once so that work posted while earlier events were handled also gets
    // its turn. Call it before checking what the agent heard.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Looks the card up again on every call, so a check sees its present state. The card must be
    // in the model, because the result is dereferenced without a test.
    const Loop& card() { return *findLoop(model, QStringLiteral("c")); }
    // Gives an empty string when no toast is up, so a missing toast fails a text comparison
    // instead of reading an empty value.
    QString toastText() { return coreState(model).toast() ? coreState(model).toast()->text : QString(); }
};

// Runs each answer twice, once with an agent waiting and once without, and expects the card to
// close both times. The toast and the activity must tell the two apart, so that an answer nobody
// received is not recorded as given.
TEST_F(AgentAnswerTest, AnAnswerReachesTheWaitingAgentOrIsNotRecordedAsGiven) {
    struct Case {
        const char* name;
        Loop::Kind kind;
        const char* tool;
        AgentAnswer action;
        std::optional<AgentDecision> heard; // by a waiting agent
        const char* closedAs;
        // Every case has to fill this in, since the check below dereferences it directly.
        std::optional<Activity::Kind> logged;
    };
    // Setting a review aside reaches the agent as a plain deny; the toast and the dismissed entry
    // are what set it apart from a denial. The toast for always allow names the rule from ask:
    // toolName "Bash" and ruleContent "npm test" read as "Bash(npm test)".
    const Case cases[] = {
        {"allow", Loop::Kind::approval, "Bash", AgentAnswer::allow, AgentDecision::allow(), "Allowed",
         Activity::Kind::allowed},
        {"always allow", Loop::Kind::approval, "Bash", AgentAnswer::allowAlways, AgentDecision::allowAlways(),
         "Allowed. From now on here: Bash(npm test)", Activity::Kind::allowed},
        {"deny", Loop::Kind::approval, "Bash", AgentAnswer::deny, AgentDecision::deny(), "Denied",
         Activity::Kind::denied},
        {"set aside", Loop::Kind::question, "request_review", AgentAnswer::setAside, AgentDecision::deny(),
         "Set aside without an answer", Activity::Kind::dismissed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reached: the agent hears the decision once and the card closes.
        listState(model).setActivity({});
        auto heard = ask(c.kind, true, c.tool);
        list::performAgentAnswer(model, QStringLiteral("c"), c.action);
        settle();
        EXPECT_EQ(heard->times, 1);
        EXPECT_EQ(heard->decision, c.heard);
        EXPECT_EQ(card().status, Loop::Status::done);
        EXPECT_EQ(toastText(), q(c.closedAs));
        ASSERT_EQ(listState(model).activity().size(), 1u);
        EXPECT_EQ(listState(model).activity().front().kind, *c.logged);

        // Reached no agent: the card closes saying so, and nothing is logged
        // as given (a review set aside is the user's own choice and stays).
        listState(model).setActivity({});
        ask(c.kind, false, c.tool);
        list::performAgentAnswer(model, QStringLiteral("c"), c.action);
        settle();
        EXPECT_EQ(card().status, Loop::Status::done);
        // Its toast and activity differ from the other answers when no agent is waiting, so the
        // checks below do not apply to it.
        if (c.action == AgentAnswer::setAside)
            continue;
        EXPECT_EQ(toastText(), q("Claude Code stopped waiting here; answer it in the terminal"));
        EXPECT_TRUE(listState(model).activity().empty());
    }
}

// Follows one card id through a series of asks, each replacing the card and the callback of the
// one before. The steps cover leaving questions to the terminal, setting aside, answering
// questions, sending the next prompt, copying the folder and clearing the card.
TEST_F(AgentAnswerTest, TerminalQuestionsAndTheFolderPath) {
    // Answer in terminal: no decision, the questions remembered as asked there.
    auto heard = ask(Loop::Kind::question, true, "AskUserQuestion");
    list::performAgentAnswer(model, QStringLiteral("c"), AgentAnswer::leaveToTerminal);
    settle();
    // Read together with the next check: the agent was called, and what it got was no decision.
    // The count rules out that it is still waiting.
    EXPECT_EQ(heard->times, 1);
    EXPECT_EQ(heard->decision, std::nullopt);
    // Remembered under the session and the first question, so that the same
    // set asked again by that session goes to the terminal.
    EXPECT_TRUE(agentsState(model).askingInTerminal.contains(QStringLiteral("s1|Which port?")));
    EXPECT_EQ(card().status, Loop::Status::done);
    EXPECT_EQ(toastText(), "Left for the terminal");

    // Not now is only for a review request; a review set aside is marked so.
    ask(Loop::Kind::question, true, "AskUserQuestion");
    // The tool is what matters here: the same question card closes for "request_review" but stays
    // open for "AskUserQuestion".
    list::performAgentAnswer(model, QStringLiteral("c"), AgentAnswer::setAside);
    EXPECT_EQ(card().status, Loop::Status::open);
    ask(Loop::Kind::question, true, "request_review");
    list::performAgentAnswer(model, QStringLiteral("c"), AgentAnswer::setAside);
    EXPECT_EQ(agentsState(model).reviewAnswers[QStringLiteral("c")], q("\u0001set-aside"));

    // The answers of the question row.
    heard = ask(Loop::Kind::question, true, "AskUserQuestion");
    list::answerAgentQuestions(model, QStringLiteral("c"), {{q("Which port?"), q("5432")}});
    settle();
    EXPECT_EQ(heard->decision, AgentDecision::answers({{q("Which port?"), q("5432")}}));

    // Answered on the card: the answers go with Send once every question
    // has its answer.
    heard = ask(Loop::Kind::question, true, "AskUserQuestion");
    // Changes the questions only after ask has stored the card and registered the callback, so the
    // same agent is still waiting. The view is created afterwards and so reads the new questions.
    changeLoop(model, QStringLiteral("c"), [](Loop& l) {
        l.agent->questions = AgentQuestionList{{q("Which port?"), std::nullopt, {{q("80"), {}}, {q("5432"), {}}}, false},
                                               {q("Which db?"), std::nullopt, {{q("Postgres"), {}}}, false}};
    });
    AgentAnswerRowView picker(model, QStringLiteral("c"));
    ASSERT_TRUE(picker.questionsView());
    AgentQuestionsModel& questions = *picker.questionsView();
    // Question 0, option 1, which is "5432"; both numbers count from zero.
    questions.choose(0, 1);
    // Question 0 has two options, so 7 is out of range and must leave the earlier choice alone.
    // The final decision still says "5432".
    questions.choose(0, 7);
    questions.send();
    settle();
    // Question 1 has no answer yet, so the send did nothing and the agent is still waiting for the
    // second one.
    EXPECT_EQ(heard->times, 0);
    questions.choose(1, 0);
    questions.send();
    settle();
    EXPECT_EQ(heard->decision, AgentDecision::answers({{q("Which port?"), q("5432")}, {q("Which db?"), q("Postgres")}}));

    // The next prompt of a held session, sent from the card's composer,
    // goes to its wait.
    heard = ask(Loop::Kind::waiting, true);
    // Needed before the view is made: a waiting card offers the composer when its id is in this
    // set, and the check on composes guards the dereference of the composer below.
    agentsState(model).setHeldForPrompt({QStringLiteral("c")});
    AgentAnswerRowView held(model, QStringLiteral("c"));
    ASSERT_TRUE(held.composes());
    NextPromptComposerModel& composer = *held.composer();
    // The blanks at both ends are there to be trimmed: the agent must hear "run the tests". After
    // the send the composer is empty again.
    composer.setText(QStringLiteral("  run the tests  "));
    composer.send();
    settle();
    EXPECT_EQ(heard->decision, AgentDecision::next(QStringLiteral("run the tests")));
    EXPECT_EQ(composer.text(), QString());

    // The folder goes to the clipboard as stored; the card stays open.
    QStringList copied;
    // The hook receives the text to copy, so the test can read it without touching the system
    // clipboard.
    agentsState(model).copyPrompt = [&](const QString& text) { copied.append(text); };
    rowCard(Loop::Kind::waiting, Loop::Source::claudeCode, [](Loop& l) {
        AgentRef agent;
        // The space and the double slash must come back unchanged. The button help shortens a
        // folder to its last part, but the copied path is not tidied.
        agent.cwd = test::agentFolder(QStringLiteral("my shop//"));
        l.agent = agent;
    });
    list::performAgentAnswer(model, QStringLiteral("c"), AgentAnswer::copyFolder);
    EXPECT_EQ(copied, QStringList{test::agentFolder(QStringLiteral("my shop//"))});
    EXPECT_EQ(card().status, Loop::Status::open);
    // Works on the same card, which is possible because copying left it open; this answer is the
    // one that closes it.
    list::performAgentAnswer(model, QStringLiteral("c"), AgentAnswer::gotIt);
    EXPECT_EQ(card().status, Loop::Status::done);
}

TEST_F(AgentAnswerTest, TheCardShowsALoneQuestionsHeader) {
    // The card gives the questions no title of its own, so a lone
    // question's header shows above it.
    ask(Loop::Kind::question, true, "AskUserQuestion");
    changeLoop(model, QStringLiteral("c"), [](Loop& l) {
        l.agent->questions =
            AgentQuestionList{{q("Which port?"), q("Port"), {{q("80"), {}}, {q("5432"), {}}}, false}};
    });
    AgentAnswerRowView row(model, QStringLiteral("c"));
    ASSERT_TRUE(row.questionsView());
    // Asks about question 0, the only one in the list. The next check reads the header as the row
    // shows it, in capitals: "Port" becomes "PORT".
    EXPECT_TRUE(row.questionsView()->state().headerCounts(0));
    EXPECT_EQ(row.questionsView()->questions().front().toMap().value(QStringLiteral("header")).toString(), "PORT");
}

// Feeds the row agent text far longer than a button's help should be, and text that is not valid
// UTF-16, then checks that the help is cut and the stray half character is gone.
TEST_F(AgentAnswerTest, AgentTextOfAnySizeIsShownCutAndSafe) {
    // A low surrogate without the high one that must come before it, so it forms no character. It
    // stands at the very start of the counterpart's name, where cutting the end of the text cannot
    // remove it by chance.
    const QString lone = QString(QChar(0xDC00));
    const QString huge = QString(300000, u'x');
    rowCard(Loop::Kind::approval, Loop::Source::claudeCode, [&](Loop& l) {
        l.counterpart = lone + huge;
        AgentRef agent;
        // The folder has no slash, so its last part is the whole 300000 characters and taking the
        // last part does not shorten it.
        agent.cwd = huge;
        agent.always = rowRules(R"({"rules":[{"toolName":"Bash"}]})");
        l.agent = agent;
    });
    AgentAnswerRowView view(model, QStringLiteral("c"));
    for (const QVariant& button : view.buttons()) {
        const QString help = button.toMap().value(QStringLiteral("help")).toString();
        EXPECT_LT(help.size(), 2000);
        EXPECT_FALSE(help.contains(lone));
    }

    // A rule too long to show whole is not offered.
    JSONValue always = rowRules(R"({"rules":[{"toolName":"Bash","ruleContent":""}]})");
    // A copy, so the long rule is tried without changing the card in the model; alwaysAllowRule
    // works from the card it is given.
    Loop longRule = card();
    longRule.agent->always =
        JSONValue::parse((QStringLiteral(R"({"rules":[{"toolName":"Bash","ruleContent":")") + huge +
                          QStringLiteral("\"}]}"))
                             .toUtf8())
            .value_or(always);
    EXPECT_FALSE(list::alwaysAllowRule(longRule));
}

} // namespace
} // namespace brx
