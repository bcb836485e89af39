// Handing a card to a coding agent: which cards each agent takes, the start
// through the agent's link (opened by the desktop, which may refuse it), the
// start in a terminal where the agent has no link handler, copying the
// prompt, and the session the prompt starts tied back to its card.
#include "agents/AgentLaunch.h"

#include "agents/HookHandlers.h"
#include "agents/TaskPrompt.h"
#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "platform/AgentPresence.h"
#include "platform/LinkOpener.h"
#include "platform/Terminal.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/Text.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::q;
using Kind = Loop::Kind;
using Source = Loop::Source;

using Env = test::ScopedEnv;

// Opening for writing truncates the file, so calling this again for the same path replaces the
// script. The execute permission is needed because the scripts are started by name through PATH. A
// failed assertion leaves only this function, not the calling test.
void writeScript(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

Loop promise(const char* id, const char* title) {
    Loop l = test::loop(q(id), Kind::promise, Source::gmail);
    l.title = q(title);
    l.counterpart = q("Dana");
    l.promise = PromiseRef{};
    return l;
}

// The order of the members matters: the reference binds to the owned model declared before it, and
// the folder path lies inside the temporary directory.
struct AgentStart : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    QTemporaryDir dir;
    QString folder;

    // The space in "my app" makes the link tests prove that the folder is encoded. It must be in
    // agentFolders because, apart from pull requests, cards can't be started without a folder.
    AgentStart() {
        folder = dir.filePath(q("my app"));
        QDir().mkpath(folder);
        // Claude Code stands last in this list on purpose: the fallback agent is the one heard
        // from last, and a later test relies on that.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.agentsHeardFrom = {q("codex"), q("claudeCode")};
            p.agentFolders = {folder};
        });
    }
    // Also empties the list of commands found on the login path. A test that wants a terminal
    // start must set agentCommands after this call, or its value is lost.
    void handlers(bool claude, bool codex, bool cursor = false, bool grok = false) {
        agentsState(model).claudeLinkHandler = claude;
        agentsState(model).codexLinkHandler = codex;
        agentsState(model).cursorLinkHandler = cursor;
        agentsState(model).grokBotLinkHandler = grok;
        agentsState(model).agentCommands = TextList{};
    }
    // Returns empty text when there is no toast, so the waiting loops can call it before one
    // appears.
    QString toastText() const {
        return coreState(model).toast() ? coreState(model).toast()->text : QString();
    }
};

// A promise reads as agent work when a word of its title or gist names
// such work: whole words in any letter case, not a part of a longer word.
TEST(AgentTaskWords, AWholeWordOfTheTitleOrGistNamesTheWork) {
    struct Row {
        const char* title;
        const char* gist;
        bool work;
    };
    // Matching is by whole word and ignores case, so "DEPLOY" counts and "prefix" doesn't. One row
    // finds its word only in the gist. A title without Latin letters counts as work without a
    // match, and the digits in "2026" don't change that; German text has Latin letters and needs a
    // listed word.
    const Row rows[] = {
        {"Fix the login page", "", true},
        {"Send Ana the DEPLOY notes", "", true},
        {"Lunch with Ana on Friday", "", false},
        {"Look at the prefix and the suffix", "", false}, // "fix" only inside words
        {"Call Bob", "he wants a short writeup", true},
        {"Bob's summary, at last", "", true},             // the word before the comma
        {"Überprüfe die Zahlen", "", false},
        {"Überprüfe den Report", "", true},
        {"research", "", true},                           // the text's last word
        {"Don't forget the flowers", "", false},
        {"fixes", "", false},                             // not a listed word
        {"会议 2026", "", true},                          // no Latin letters
    };
    for (const Row& row : rows) {
        Loop card = test::loop(q("p"), Loop::Kind::promise, Loop::Source::gmail);
        card.title = QString::fromUtf8(row.title);
        if (*row.gist)
            card.gist = QString::fromUtf8(row.gist);
        EXPECT_EQ(agents::looksLikeAgentTask(card), row.work) << row.title << " / " << row.gist;
    }
}

TEST_F(AgentStart, EachAgentTakesTheCardsItCanWorkOn) {
    // With all four handlers present, a refusal in the table comes from the card and not from a
    // missing agent.
    handlers(true, true, true, true);
    Loop review = test::loop(q("github:1"), Kind::review, Source::github);
    review.link = Url(q("https://github.com/acme/web/pull/3"));
    Loop linear = test::loop(q("linear:1"), Kind::review, Source::linear);
    Loop japanese = promise("promise:ja", "\u8CC7\u6599\u3092\u9001\u308B");
    Loop planned = promise("promise:plan", "Send the Q3 numbers");
    // The title names no agent work, so this shows that a plan without steps doesn't make the card
    // startable on its own.
    planned.agentPlan = AgentPlan{};
    Loop live = promise("promise:live", "Fix the login bug");
    live.work = CardWork{};
    live.work->run = CardWork::Run{};
    live.work->run->state = CardWork::State::running;
    live.workFromServer = true;
    // Copied once the live card is complete, so apart from its id only the state of the run
    // differs. A running one blocks every choice, copying included; a stopped one can be started
    // again.
    Loop stopped = live;
    stopped.id = q("promise:stopped");
    stopped.work->run->state = CardWork::State::stopped;
    Loop demo = promise("promise:demo", "Fix the login bug");
    demo.isDemo = true;
    // The health and quiet cards share title, kind and source with the first row and differ only
    // in their id, so the id's prefix is what refuses them. A GitHub pull request goes to Claude
    // Code or to copying, but a Linear review is open to all of them.
    const struct {
        const char* what;
        Loop card;
        bool claude, codex, cursor, copy;
    } cases[] = {
        {"a promise naming work", promise("promise:1", "Fix the login bug"), true, true, true, true},
        {"a promise naming no work", promise("promise:2", "Send the Q3 numbers"), false, false, false, false},
        {"a title without Latin letters", japanese, true, true, true, true},
        {"a plan without steps", planned, false, false, false, false},
        {"a GitHub pull request", review, true, false, false, true},
        {"a Linear review", linear, true, true, true, true},
        {"a health card", promise("health:1", "Fix the login bug"), false, false, false, false},
        {"a quiet card", promise("quiet:1", "Fix the login bug"), false, false, false, false},
        {"a waiting card", test::loop(q("w"), Kind::waiting, Source::gmail), false, false, false, false},
        {"a question", test::loop(q("qn"), Kind::question, Source::claudeCode), false, false, false, false},
        {"a live run", live, false, false, false, false},
        {"a stopped run", stopped, true, true, true, true},
        {"a demo card", demo, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(agents::canStart(model, c.card, CodingAgent::claudeCode), c.claude) << c.what;
        EXPECT_EQ(agents::canStart(model, c.card, CodingAgent::codex), c.codex) << c.what;
        EXPECT_EQ(agents::canStart(model, c.card, CodingAgent::cursor), c.cursor) << c.what;
        EXPECT_EQ(agents::canStart(model, c.card, CodingAgent::copy), c.copy) << c.what;
    }

    // Without folders a pull request still goes to Claude Code; Codex takes
    // nothing.
    coreState(model).mutatePrefs([](Preferences& p) { p.agentFolders = {}; });
    EXPECT_TRUE(agents::canStart(model, review, CodingAgent::claudeCode));
    // The same promise was accepted in the table above, so the emptied folder list is what refuses
    // it now.
    EXPECT_FALSE(agents::canStart(model, promise("promise:1", "Fix the login bug"), CodingAgent::claudeCode));
    EXPECT_FALSE(agents::canStart(model, linear, CodingAgent::codex));
}

TEST_F(AgentStart, TheOfferedAgentsPutThePreferredFirst) {
    const Loop card = promise("promise:1", "Fix the login bug");
    // Grok Bot is left out so that it can later serve as a preference for an agent that isn't
    // there.
    handlers(true, true, true, false);
    EXPECT_EQ(agents::fallbackCodingAgent(model), CodingAgent::claudeCode) << "the last heard from";
    EXPECT_EQ(agents::codingAgents(model, card),
              (std::vector<CodingAgent>{CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor}));
    // A preference moves its agent to the front of the list. One for an agent without a handler,
    // set next, is passed over and the fallback agent leads again.
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = q("cursor"); });
    EXPECT_EQ(agents::codingAgents(model, card).front(), CodingAgent::cursor);
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = q("grokBot"); });
    EXPECT_EQ(agents::codingAgents(model, card).front(), CodingAgent::claudeCode) << "Grok Bot is missing";
    // This also turns off Cursor and Grok Bot, whose arguments default to false. The fallback then
    // is copying, yet the list of offered agents stays empty and copying can't be started while
    // the preference still names another agent.
    handlers(false, false);
    EXPECT_EQ(agents::fallbackCodingAgent(model), CodingAgent::copy);
    EXPECT_TRUE(agents::codingAgents(model, card).empty());
    EXPECT_FALSE(agents::canStart(model, card, CodingAgent::copy));
    // Claude Code's command on the login path counts: it starts in a terminal.
    agentsState(model).agentCommands = TextList{q("claude")};
    EXPECT_EQ(agents::codingAgents(model, card), std::vector<CodingAgent>{CodingAgent::claudeCode});
}

// The desktop's opener for real, with a stand-in xdg-open that writes down
// its arguments and answers with a given exit code.
TEST_F(AgentStart, ALinkOpensOnceAndARefusedOneSaysTheAgentDidNotOpen) {
    QTemporaryDir bin;
    const Env path("PATH", bin.path().toUtf8());
    const QString given = bin.filePath(q("given"));
    // The link handlers are shared by the whole process, so the earlier one is kept here and put
    // back at the end.
    const LinkHandler savedHandler = linkHandler();
    linkHandler() = [](const QUrl& url) { return openWithDesktop(url); };
    // A refusal becomes known only after the start has returned true. This maps the link's scheme
    // back to its agent so that the toast can name it.
    linkFailureHandler() = [this](const QUrl& url) {
        if (const auto agent = agents::agentForLinkScheme(url.scheme()))
            agents::linkDidNotOpen(model, *agent);
    };
    agentsState(model).openClaudeLink = [](const Url& url) { return openLink(url); };
    keepAgentPresence({{q("claude-cli")}, {}});
    const Loop card = promise("promise:1", "Fix the login bug");
    coreState(model).setLoops({card});
    const QString tag = agents::agentWorkID(card.id);

    // The refusal must come last, because the check after the loop looks at the handler state it
    // leaves behind.
    for (const int exit : {0, 3}) {
        SCOPED_TRACE(exit);
        // Each round starts afresh: the handler is set again because a refusal empties it, and the
        // old toast is removed so that it can't satisfy the new round's checks.
        handlers(true, false);
        agentsState(model).agentStarts.clear();
        coreState(model).setToast(std::nullopt);
        // The script appends to this file. A leftover one would end the wait below at once and add
        // its two lines to the new ones.
        QFile::remove(given);
        // Writes the number of arguments and then the first argument. Appending makes a second run
        // visible: it would leave four lines instead of two.
        writeScript(bin.filePath(q("xdg-open")),
                    q("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" >> '") + given + q("'\nexit ") + QString::number(exit) +
                        u'\n');
        ASSERT_TRUE(agents::startCodingAgent(model, card.id, CodingAgent::claudeCode, std::nullopt));
        EXPECT_EQ(agentsState(model).agentStarts.at(tag).loopID, card.id);
        // The opener runs as a separate process, so the test keeps the event loop going until its
        // output appears, for ten seconds at most.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(given); }, 10000));
        if (exit == 0) {
            // Leaves time for a late failure report or a second run to show before the success
            // toast is checked.
            QTest::qWait(100);
            EXPECT_EQ(toastText(), q("Opened in Claude Code. Read the prompt, then press Return to start."));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return toastText().contains(q("didn't open")); }, 10000));
            EXPECT_EQ(toastText(), q("Claude Code didn't open. Send it one prompt in your terminal, then try again."));
            EXPECT_TRUE(coreState(model).toast()->needsAttention);
        }
        QFile file(given);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList argv = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(argv.size(), 2) << "one run of xdg-open, with one argument";
        EXPECT_EQ(argv[0], q("1"));
        // The folder is fully percent-encoded, so the space in "my app" becomes %20 and the
        // slashes are escaped too. The prompt follows as the q parameter.
        EXPECT_TRUE(argv[1].startsWith(q("claude-cli://open?cwd=") + QString::fromLatin1(QUrl::toPercentEncoding(folder)) +
                                      q("&q=I%20told%20Dana%20I%27d%20fix%20the%20login%20bug.")));
        // The tag closes the prompt. That position matters because a session is tied to its card
        // by the last tag in the submitted text.
        EXPECT_TRUE(argv[1].endsWith(q("%28Started%20from%20Brenvix%3A%20") + tag + q("%29")));
    }
    // The refusal emptied the handler's answer: it is asked again.
    EXPECT_NE(agentsState(model).claudeLinkHandler, std::optional<bool>(true));
    // The failure handler captures this test object, so it has to be cleared before the object
    // goes away.
    linkHandler() = savedHandler;
    linkFailureHandler() = {};
}

TEST_F(AgentStart, WithoutAHandlerTheAgentStartsInATerminalAndThePromptWaitsOnTheClipboard) {
    // The login shell finds a stand-in claude through the profile.
    QTemporaryDir home;
    QDir(home.path()).mkpath(q("bin"));
    writeScript(home.filePath(q("bin/claude")), q("#!/bin/sh\nexit 0\n"));
    QFile profile(home.filePath(q(".profile")));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    profile.write("PATH=\"$HOME/bin:$PATH\"\n");
    profile.close();
    {
        const Env homeVar("HOME", home.path().toUtf8());
        // Both names are asked for and only the one with a script comes back, which shows that the
        // profile's PATH was used.
        EXPECT_EQ(commandsOnLoginPath(q("/bin/sh"), {q("claude"), q("codex")}), QStringList{q("claude")});
    }

    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<Start> starts;
    const TerminalHost saved = terminalHost();
    // Only xterm can be found and no program is reported as running, so the choice of terminal
    // doesn't depend on the machine that runs the test.
    terminalHost().findProgram = [](const QString& p) { return p == u"xterm" ? q("/usr/bin/xterm") : QString(); };
    terminalHost().runningPrograms = [] { return QStringList(); };
    // Records the start and reports success without launching a process.
    terminalHost().start = [&](const QString& p, const QStringList& a, const QString& f) {
        starts.push_back({p, a, f});
        return true;
    };
    // Goes through the real startInTerminal, so the arguments recorded above are the ones it
    // builds for xterm.
    agentsState(model).startAgentInTerminal = [](const QString& f, const QString& c) {
        return startInTerminal(f, {c});
    };
    QString copied;
    agentsState(model).copyPrompt = [&](const QString& text) { copied = text; };
    bool opened = false;
    agentsState(model).openClaudeLink = [&](const Url&) { return opened = true; };
    handlers(false, false);
    // Has to follow the call to handlers, which empties this list. No link handler together with a
    // known command is what leads to the terminal.
    agentsState(model).agentCommands = TextList{q("claude")};
    const Loop card = promise("promise:1", "Fix the login bug");
    coreState(model).setLoops({card});

    ASSERT_TRUE(agents::startCodingAgent(model, card.id, CodingAgent::claudeCode, std::nullopt));
    EXPECT_FALSE(opened);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, q("/usr/bin/xterm"));
    // Only the bare command is passed. The prompt takes the clipboard instead, as the check of the
    // copied text below confirms.
    EXPECT_EQ(starts[0].arguments, (QStringList{q("-e"), q("claude")})) << "no prompt on the command line";
    EXPECT_EQ(starts[0].folder, folder);
    EXPECT_TRUE(copied.endsWith(agents::tagLine(agents::agentWorkID(card.id))));
    EXPECT_EQ(toastText(), q("The prompt is on the clipboard: paste it into Claude Code and press Return."));
    terminalHost() = saved;

    // With neither handler nor command only copying is left.
    agentsState(model).agentCommands = TextList{};
    // With no agent left, the copy preference is set before copying is started. The Claude Code
    // start that follows must return false.
    coreState(model).mutatePrefs([](Preferences& p) { p.codingAgent = q("copy"); });
    // Drops the prompt copied in the first half, so the check below can only be met by a new copy.
    copied.clear();
    EXPECT_FALSE(agents::startCodingAgent(model, card.id, CodingAgent::claudeCode, std::nullopt));
    ASSERT_TRUE(agents::startCodingAgent(model, card.id, CodingAgent::copy, std::nullopt));
    EXPECT_TRUE(copied.startsWith(q("I told Dana I'd fix the login bug.")));
    EXPECT_EQ(toastText(),
              q("Prompt copied. Paste it into your coding agent, read it, then send it there to start."));
}

TEST_F(AgentStart, GrokBotGetsALongPromptCutToOneLine) {
    handlers(false, false, false, true);
    QString copied;
    agentsState(model).copyPrompt = [&](const QString& text) { copied = text; };
    std::vector<Url> opened;
    // The comma expression records the link and then returns true, telling the start that opening
    // succeeded.
    agentsState(model).openGrokBotLink = [&](const Url& url) { return opened.push_back(url), true; };
    Loop card = promise("promise:1", "Fix the login bug");
    // Makes the prompt long enough for the limit to matter. The limit of 2048 checked below covers
    // the whole link, with its percent-encoding, and not just the prompt.
    card.message = QString(1400, u'w');
    coreState(model).setLoops({card});
    ASSERT_TRUE(agents::startCodingAgent(model, card.id, CodingAgent::grokBot, std::nullopt));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_LE(opened[0].text.size(), 2048);
    // The prompt travels in the link even when it is cut, so the clipboard is left alone.
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(toastText(), q("Opened in Grok Bot, with your primary Bot. Read the prompt, then send it there to start."));
}

// A customer report is worked as its fix card: the fix card joins the list,
// the report closes saying where it went, and the start is the fix card's.
TEST_F(AgentStart, ACustomerReportIsHandedOverAsItsFixCard) {
    // The wiring is shared beyond this test, so it is saved here and restored at the end. Only
    // closeLoop is replaced in the copy: it notes the id and the closing text and leaves the
    // report as it is.
    const AppWiring wiring = appWiring();
    std::vector<std::pair<QString, QString>> closed;
    AppWiring recording = wiring;
    recording.closeLoop = [&](AppModel&, const QString& id, const QString& text, bool, bool, auto, bool, bool, auto) {
        closed.emplace_back(id, text);
    };
    setAppWiring(std::move(recording));
    const struct {
        CodingAgent agent;
        const char* closing;
        const char* toast;
    } rows[] = {
        {CodingAgent::cursor, "Fixing in Cursor", "Opened in Cursor. Read the prompt, then send it there to start."},
        {CodingAgent::codex, "Fixing in Codex", "Opened in Codex. Read the prompt, then send it there to start."},
        {CodingAgent::copy, "Fixing with your coding agent",
         "Prompt copied. Paste it into your coding agent, read it, then send it there to start."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(enumText(row.agent).toStdString());
        handlers(false, true, true);
        // The links opened and the prompts copied.
        std::vector<QString> handed;
        // All three ways out write to the same list, so its size of one proves that the prompt was
        // handed over once and in one way only.
        agentsState(model).openCursorLink = [&](const Url& url) { return handed.push_back(url.text), true; };
        agentsState(model).openCodexLink = [&](const Url& url) { return handed.push_back(url.text), true; };
        agentsState(model).copyPrompt = [&](const QString& text) { handed.push_back(text); };
        closed.clear();
        // Usage events pile up in the model, so those of the previous row must go before this
        // row's are counted.
        usageTracked(model).clear();
        Loop report = test::loop(q("gmail:t9"), Kind::reply, Source::gmail);
        report.title = q("Export crashes");
        report.counterpart = q("Dana");
        report.gmail = GmailRef{};
        report.gmail->threadId = q("t9");
        report.gmail->subject = q("Export crashes");
        report.judgment = Judgment{};
        // This judgment makes an ordinary mail reply a customer report. Its thread id t9 matches
        // the id of the fix card looked up below, "fix:t9".
        report.judgment->report = CustomerReport::bug;
        coreState(model).setLoops({report});

        ASSERT_TRUE(agents::startCodingAgent(model, report.id, row.agent, std::nullopt));
        const Loop* fix = findLoop(model, q("fix:t9"));
        ASSERT_TRUE(fix);
        EXPECT_TRUE(fix->promise && fix->promise->fixes);
        EXPECT_EQ(closed, (std::vector<std::pair<QString, QString>>{{report.id, q(row.closing)}}));
        EXPECT_EQ(toastText(), q(row.toast));
        const QString tag = agents::agentWorkID(fix->id);
        // The start is noted under the fix card's tag, not the report's, so a session that begins
        // later is tied to the fix card.
        EXPECT_EQ(agentsState(model).agentStarts.at(tag).loopID, fix->id);
        ASSERT_EQ(handed.size(), 1u);
        // The same search works for a link and for copied text, since the tag appears unchanged in
        // both.
        EXPECT_TRUE(handed[0].contains(tag)) << "the prompt names the fix card's work";
        // The fix card's arrival ("card_arrived") is reported beside it.
        std::vector<TrackedUsage> started;
        for (const TrackedUsage& e : usageTracked(model))
            if (e.name != q("card_arrived"))
                started.push_back(e);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].name, "fix_started");
        EXPECT_EQ(started[0].properties,
                  (UsageProperties{{q("agent"), enumText(row.agent)}, {q("lane"), q("local")}}));
    }
    setAppWiring(wiring);
}

TEST_F(AgentStart, ASubmittedPromptWithTheTagTiesTheSessionToItsCard) {
    // Both cards are started through this one handler, which leaves two starts waiting, each under
    // its own tag.
    handlers(true, false);
    agentsState(model).openClaudeLink = [](const Url&) { return true; };
    const Loop card = promise("promise:1", "Fix the login bug");
    Loop other = promise("promise:2", "Fix the signup bug");
    coreState(model).setLoops({card, other});
    ASSERT_TRUE(agents::startCodingAgent(model, card.id, CodingAgent::claudeCode, std::nullopt));
    ASSERT_TRUE(agents::startCodingAgent(model, other.id, CodingAgent::claudeCode, std::nullopt));
    const QString tag = agents::agentWorkID(card.id);
    const QString otherTag = agents::agentWorkID(other.id);

    // The hook event of the prompt, quoting the other card's tag line first.
    const QString prompt = agents::tagLine(otherTag) + q(" quoted\n") + agents::tagLine(tag);
    // Has the form in which the hook delivers a submitted prompt. The session id and the folder
    // are taken from here, not from the stored start.
    const QByteArray body = QJsonDocument(QJsonObject{{"hook_event_name", "UserPromptSubmit"},
                                                      {"session_id", "s-1"},
                                                      {"cwd", folder},
                                                      {"prompt", prompt}})
                                .toJson(QJsonDocument::Compact);
    for (int i = 0; i < 2; ++i) // pasted twice: acts once
        (void)QCoro::waitFor(agents::answerHookEvent(&model, body, Source::claudeCode, CancelToken()));
    // The events were waited for, so the model already holds their result here.
    const Loop* tied = findLoop(model, card.id);
    ASSERT_TRUE(tied && tied->promise->agentSession);
    EXPECT_EQ(tied->promise->agentSession->sessionId, q("s-1"));
    EXPECT_EQ(tied->promise->agentSession->cwd, folder);
    EXPECT_FALSE(findLoop(model, other.id)->promise->agentSession) << "only the last tag counts";
    // A matched start is used up, which is why the repeated event changes nothing. The other
    // card's start stays, so its own session can still claim it.
    EXPECT_FALSE(agentsState(model).agentStarts.contains(tag));
    EXPECT_TRUE(agentsState(model).agentStarts.contains(otherTag));
    EXPECT_EQ(coreState(model).prefs().agentFolders.front(), folder);
}

TEST_F(AgentStart, AStartIsRecognisedWithinADayAndAPreparationOnlyMarksItsMeeting) {
    const Timestamp now = coreState(model).exactNow;
    coreState(model).setLoops({promise("promise:1", "Fix the login bug")});
    const QString tag = agents::agentWorkID(q("promise:1"));
    // Dated exactly 86400 seconds back, which tests the limit itself: a start of just one day is
    // already too old. It is dropped from the list instead of waiting for another prompt.
    agentsState(model).agentStarts[tag] = AgentStartAsk{q("promise:1"), now - 86400};
    agents::noticeAgentStart(model, agents::tagLine(tag), q("s"), folder, Source::claudeCode);
    EXPECT_FALSE(findLoop(model, q("promise:1"))->promise->agentSession) << "a day old";
    EXPECT_TRUE(agentsState(model).agentStarts.empty());

    // Here the tag is written by hand, which pins down the form that must be recognised in a
    // prompt. The id names a meeting's preparation and no card in the list, so only the agent that
    // prepares it is recorded.
    agentsState(model).agentStarts[q("brenvix-00000001")] = AgentStartAsk{q("prep:m1"), now};
    agents::noticeAgentStart(model, q("(Started from Brenvix: brenvix-00000001)"), q("s"), std::nullopt,
                             Source::codex);
    EXPECT_EQ(dayState(model).preppingIn().at(q("prep:m1")), Source::codex);
}

TEST_F(AgentStart, CursorsWorkIsKnownByItsAgentAndAnotherAgentsOnlyByAToldSession) {
    const Timestamp now = coreState(model).exactNow;
    // Cursor reports a session id too, but it isn't kept; the card stores the agent's name
    // instead. Any of the three marks the time the work started, even without a session.
    const struct {
        const char* name;
        Source source;
        const char* session;
        bool sessionKept;
        bool cursorNamed;
    } rows[] = {
        {"Cursor", Source::cursor, "s-1", false, true},
        {"an agent that told no session", Source::codex, "", false, false},
        {"an agent with its session", Source::codex, "s-2", true, false},
    };
    for (const auto& r : rows) {
        // Each row gets a new card, so a session or agent name from the row before can't carry
        // over.
        coreState(model).setLoops({promise("promise:1", "Fix the login bug")});
        const QString tag = agents::agentWorkID(q("promise:1"));
        agentsState(model).agentStarts[tag] = AgentStartAsk{q("promise:1"), now};
        agents::noticeAgentStart(model, agents::tagLine(tag), q(r.session), folder, r.source);
        const Loop* card = findLoop(model, q("promise:1"));
        EXPECT_EQ(card->workStartedAt, now) << r.name;
        EXPECT_EQ(card->promise->agentSession.has_value(), r.sessionKept) << r.name;
        EXPECT_EQ(card->promise->workAgent == q("cursor"), r.cursorNamed) << r.name;
    }
}

TEST_F(AgentStart, RecentFoldersKeepSixAbsoluteOnesNewestFirst) {
    coreState(model).mutatePrefs(
        [](Preferences& p) { p.agentFolders = {q("/a"), q("/b"), q("/c"), q("/d"), q("/e"), q("/f")}; });
    // The cases build on one another, so their order matters. "/g" pushes out "/f", the oldest of
    // the six; "/c" moves to the front without appearing twice; a relative or empty path changes
    // nothing.
    const struct {
        const char* folder;
        TextList after;
    } cases[] = {
        {"/g", {q("/g"), q("/a"), q("/b"), q("/c"), q("/d"), q("/e")}},
        {"/c", {q("/c"), q("/g"), q("/a"), q("/b"), q("/d"), q("/e")}},
        {"relative", {q("/c"), q("/g"), q("/a"), q("/b"), q("/d"), q("/e")}},
        {"", {q("/c"), q("/g"), q("/a"), q("/b"), q("/d"), q("/e")}},
    };
    for (const auto& c : cases) {
        agents::rememberAgentFolder(model, q(c.folder));
        EXPECT_EQ(coreState(model).prefs().agentFolders, c.after) << c.folder;
    }
}

// A card's folder is remembered under its repository, its person, the
// person's company and its channel; a colleague at the same company finds
// it, and neither consumer mail nor the user's own domain is a company.
TEST_F(AgentStart, FolderKeysNameTheRepositoryThePersonTheirCompanyAndTheChannel) {
    // Sets the user's own domain, which must not be treated as a company in the cases below.
    sourcesState(model).setGoogleAccounts({test::googleAccount(q("me@brenvix-user.example"))});
    const auto reply = [](const char* id, const char* address) {
        Loop l = test::loop(q(id), Kind::reply, Source::gmail);
        l.counterpartEmail = q(address);
        return l;
    };
    Loop review = test::loop(q("github:1"), Kind::review, Source::github);
    // The capitals are deliberate: the expected key is lower case, "repo:acme/web", so different
    // spellings of a repository share one folder.
    review.link = Url(q("https://github.com/Acme/Web/pull/3"));
    Loop channel = test::loop(q("slack:1"), Kind::reply, Source::slack);
    channel.slack = SlackRef{};
    channel.slack->channel = q("C42");
    channel.slack->place = q("#launch");
    // Keeps the same channel id and changes only the place. Without the leading "#" it counts as a
    // direct message and gets no key.
    Loop direct = channel;
    direct.slack->place = q("Ana");
    // The person's key comes before the company's, and both are in lower case. The user's own
    // address gives no key in any letter case, while a colleague's gives only the personal one. A
    // domain without a point isn't taken for a company.
    const struct {
        const char* name;
        Loop card;
        QStringList keys;
    } cases[] = {
        {"a company address", reply("gmail:1", "Ana@Acme.com"), {q("ana@acme.com"), q("@acme.com")}},
        {"consumer mail", reply("gmail:2", "ana@gmail.com"), {q("ana@gmail.com")}},
        {"the user's own address", reply("gmail:3", "ME@brenvix-user.example"), {}},
        {"a colleague of the user", reply("gmail:4", "bo@brenvix-user.example"), {q("bo@brenvix-user.example")}},
        {"a domain without a point", reply("gmail:5", "ops@localhost"), {q("ops@localhost")}},
        {"a pull request", review, {q("repo:acme/web")}},
        {"a channel", channel, {q("slack:C42")}},
        {"a direct message", direct, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(agents::folderKeys(model, c.card), c.keys);
    }

    // A folder kept for Ana is the one offered for her colleague Bo.
    agents::rememberFolder(model, q("relative/app"), cases[0].card);
    // Nothing is stored for a relative path, so only absolute folders are kept under these keys.
    EXPECT_TRUE(coreState(model).prefs().agentFolderFor.empty());
    // Stored under both keys of the first case, the person's address and the company's domain. The
    // lookup that follows matches through the domain.
    agents::rememberFolder(model, q("/home/sam/acme"), cases[0].card);
    EXPECT_EQ(agents::agentWorkContext(model, reply("gmail:6", "bo@acme.com")), q("/home/sam/acme"));
    // No key matches this domain. The result stays empty although the fixture has a recent folder,
    // so the lookup doesn't fall back to that list.
    EXPECT_EQ(agents::agentWorkContext(model, reply("gmail:7", "bo@other.example")), std::nullopt);
}

} // namespace
} // namespace brx
