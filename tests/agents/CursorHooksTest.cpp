// Cursor's hooks file: its exact text, and the command in it run for real
// against a fake local server, which gets the token while no command line
// on this machine shows it.

#include "agents/AgentHookSetup.h"
#include "agents/HookHandlers.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "state/Preferences.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

namespace brx {
namespace {
namespace cursor_hooks {

using agents::cursorHookSnippet;
using agents::hookHeaderFilePath;
using agents::writeHookHeaderFile;

// Pins down the hooks text given to Cursor, the shell command inside it and how the posted events
// are taken in. One test compares the rendered text character by character. Two more parse that
// text as JSON, pull a command out and run it through /bin/sh, first against a local server that
// answers, then against a port where nobody listens. The last skips the shell, passes events
// straight to takeCursorEvent and reads the result from the model's state.
TEST(CursorHooks, TheFileTextIsRenderedWithTwoSpaces) {
    // The header goes in as -H @file, so curl reads it from disk and only the path stands in its
    // arguments. With -f an HTTP error counts as a failure too, and the echo after || then prints
    // the fallback.
    const auto command = [](const char* fallback) {
        return QStringLiteral("curl -fsS --max-time 5 -X POST -H 'Content-Type: application/json' -H @'/c/h' "
                              "--data-binary @- http://127.0.0.1:47321/hooks/cursor || echo '") +
               QString::fromLatin1(fallback) + u'\'';
    };
    const auto hook = [&](const char* fallback) {
        return QStringLiteral("[\n    {\n      \"command\": \"") + command(fallback) +
               QStringLiteral("\",\n      \"timeout\": 10\n    }\n  ]");
    };
    // hook() is written as if it stood at the top level, so each line break gets two more spaces
    // to nest it under "hooks": the brace after "[" moves from four spaces to six. The prompt
    // fallback keeps its backslashes because the command is itself a JSON string.
    const QString expected = QStringLiteral("{\n  \"version\": 1,\n  \"hooks\": {\n    \"beforeSubmitPrompt\": ") +
                             hook(R"({\"continue\":true})").replace(QStringLiteral("\n"), QStringLiteral("\n  ")) +
                             QStringLiteral(",\n    \"afterAgentResponse\": ") +
                             hook("{}").replace(QStringLiteral("\n"), QStringLiteral("\n  ")) +
                             QStringLiteral(",\n    \"stop\": ") + hook("{}").replace(QStringLiteral("\n"), QStringLiteral("\n  ")) +
                             QStringLiteral(",\n    \"sessionEnd\": ") +
                             hook("{}").replace(QStringLiteral("\n"), QStringLiteral("\n  ")) + QStringLiteral("\n  }\n}");
    EXPECT_EQ(cursorHookSnippet(47321, QStringLiteral("/c/h")), expected);
}

// A suite name of its own: googletest does not let TEST and TEST_F share one, and CursorHooks is
// already used with TEST.
class CursorHookCommand : public test::TempHome {};

// Every command line of this machine's processes, as /proc shows them.
QByteArray everyCommandLine() {
    QByteArray all;
    // Entries of /proc that are no process have no cmdline file, and a process may end during the
    // walk; both fail to open and are skipped.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly))
            all += cmdline.readAll() + '\n';
    }
    return all;
}

TEST_F(CursorHookCommand, SendsTheTokenFromItsFileAndNeverOnTheCommandLine) {
    const QString token = QStringLiteral("CURSOR-HOOK-TOKEN-5D2B8F6C4E31");
    QString error;
    ASSERT_TRUE(writeHookHeaderFile(token, &error)) << error.toStdString();
    const QString headerFile = hookHeaderFilePath();
    // Read and write for the owner alone, mode 0600. Qt reports the rights of the current user
    // beside those of the owner, so both pairs are expected.
    EXPECT_EQ(QFileInfo(headerFile).permissions(),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    test::FakeHttpServer server;
    // These start at the values that fail the checks below, so a handler that never ran cannot
    // pass for a good result.
    QByteArray seenToken;
    bool tokenOnACommandLine = true;
    bool curlSeen = false;
    server.on("POST", QStringLiteral("/hooks/cursor"), [&](const test::FakeHttpServer::Request& request) {
        seenToken = request.header("x-brenvix-token");
        // curl waits for this answer now: its command line is in /proc.
        const QByteArray lines = everyCommandLine();
        // Shows that the scan did reach the running command. Without it, a scan that read nothing
        // would also find no token.
        curlSeen = lines.contains("/hooks/cursor");
        tokenOnACommandLine = lines.contains(token.toUtf8());
        return test::FakeHttpServer::Reply::json(200, R"({"continue":true})");
    });
    // Parsing undoes the JSON escapes, so the shell gets the command as Cursor would run it, with
    // {"continue":true} in plain quotes.
    const QJsonObject doc = QJsonDocument::fromJson(cursorHookSnippet(quint16(server.baseUrl().port()), headerFile).toUtf8()).object();
    const QString command = doc.value("hooks").toObject().value("beforeSubmitPrompt").toArray().at(0).toObject().value("command").toString();

    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    ASSERT_TRUE(shell.waitForStarted());
    shell.write(R"({"hook_event_name":"beforeSubmitPrompt","conversation_id":"c1"})");
    // --data-binary @- reads standard input to its end, so curl sends nothing until this side is
    // closed.
    shell.closeWriteChannel();
    // waitForFinished would block this thread without running an event loop; spinning on the state
    // avoids that while the request is being answered.
    ASSERT_TRUE(test::spinUntil([&] { return shell.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(shell.exitCode(), 0);
    EXPECT_EQ(seenToken, token.toUtf8());
    EXPECT_TRUE(curlSeen);
    EXPECT_FALSE(tokenOnACommandLine);
    EXPECT_EQ(server.requests().at(0).body, R"({"hook_event_name":"beforeSubmitPrompt","conversation_id":"c1"})");
}

// With nobody listening the command still answers Cursor, and succeeds.
TEST_F(CursorHookCommand, WithTheAppDownItPrintsTheFallback) {
    const QUrl nobody = test::unusedLocalUrl();
    const QJsonObject doc = QJsonDocument::fromJson(cursorHookSnippet(quint16(nobody.port()), QStringLiteral("/nowhere")).toUtf8()).object();
    // One hook for each of the two fallbacks: the prompt hook must let the prompt go on, the
    // others answer with an empty object.
    for (const char* hook : {"beforeSubmitPrompt", "stop"}) {
        SCOPED_TRACE(hook);
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"),
                    {QStringLiteral("-c"),
                     doc.value("hooks").toObject().value(QLatin1String(hook)).toArray().at(0).toObject().value("command").toString()});
        shell.closeWriteChannel();
        ASSERT_TRUE(shell.waitForFinished(10000));
        // The status is that of the echo, which hides curl's failure from the caller.
        EXPECT_EQ(shell.exitCode(), 0);
        EXPECT_EQ(shell.readAllStandardOutput().trimmed(),
                  QByteArray(std::string_view(hook) == "stop" ? "{}" : R"({"continue":true})"));
    }
}

// The conversation is the key when present: an empty one names no session,
// even beside a session id, and the event is not heard.
TEST(CursorHooks, AnEmptyConversationIsNoSession) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    test::finish(agents::takeCursorEvent(
        &model, R"({"hook_event_name":"afterAgentResponse","conversation_id":"","session_id":"s1","text":"x"})"));
    EXPECT_TRUE(agentsState(model).lastAgentMessage.empty());
    EXPECT_TRUE(coreState(model).prefs().agentsHeardFrom.empty());
    // The same event without the conversation key: now the session id names the session and the
    // text is kept under "s1". So it was the empty conversation, not the rest of the event, that
    // kept the first one out.
    test::finish(agents::takeCursorEvent(
        &model, R"({"hook_event_name":"afterAgentResponse","session_id":"s1","text":"x"})"));
    EXPECT_EQ(agentsState(model).lastAgentMessage.at(QStringLiteral("s1")), QStringLiteral("x"));
}

} // namespace cursor_hooks
} // namespace
} // namespace brx
