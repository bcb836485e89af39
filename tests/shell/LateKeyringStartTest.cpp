// The built program at a later start whose keyring gives the local data key
// late, against GNOME Keyring on a session bus of the test's own. A first
// run saves one card, sealed; at the next start the keyring is held (stopped,
// so the bus keeps the calls to it) or its login collection is locked. While
// the key waits, the agents are answered at once and told why their card
// can't be added, and nothing is written over the saved files; once it comes
// the saved list is back and changes are saved again.

#include "tests/support/StartedProgram.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

const QByteArray kPassword = "brenvix-test";
const QString kWaitingText =
    QStringLiteral("Brenvix is waiting for the user's keyring to unlock their list. Try again in a moment.");
const QString kLockedText = QStringLiteral(
    "Brenvix can't open the user's list: their keyring is locked. Try again once they've unlocked it.");

// What an agent's tool call was answered: whether as an error, and its text.
struct ToolAnswer {
    bool isError = true;
    QString text;
};

// An agent's add_to_list call, as Claude Code makes it: its answer, or
// nullopt when no whole tool answer came within a second.
std::optional<ToolAnswer> addToList(const test::StartedProgram& program, const QString& token, const QString& line) {
    const QJsonObject params{{"name", "add_to_list"}, {"arguments", QJsonObject{{"line", line}}}};
    const QJsonObject call{{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"}, {"params", params}};
    const test::HookAnswer answer =
        program.postJson(QStringLiteral("/mcp/claude"), token, QJsonDocument(call).toJson(QJsonDocument::Compact));
    const QJsonObject result = QJsonDocument::fromJson(answer.body)["result"].toObject();
    if (answer.status != 200 || !result["isError"].isBool()) return std::nullopt;
    return ToolAnswer{result["isError"].toBool(), result["content"][0]["text"].toString()};
}

// Waits until the program has put its token for this run into Claude Code's
// settings and its tool server takes it, as the next agent call would: that
// token.
std::optional<QString> servingToken(const test::StartedProgram& program) {
    const QByteArray list = R"({"jsonrpc":"2.0","id":0,"method":"tools/list"})";
    QString token;
    const bool served = test::waitWhileServing(20, [&] {
        token = program.claudeHookToken();
        return !token.isEmpty() && token != u"old" &&
               program.postJson(QStringLiteral("/mcp/claude"), token, list).status == 200;
    });
    return served ? std::optional(token) : std::nullopt;
}

enum class Keyring {
    late,         // stopped before the start, resumed `heldMs` after it
    locked,       // its login collection locked before the start, unlocked `heldMs` after it
    neverAnswers, // stopped for the whole run, which ends `heldMs` after the start
};

TEST(LateKeyringStart, TheSavedListWaitsForTheKeyAndComesBackWhenItComes) {
    struct Row {
        const char* what;
        Keyring keyring;
        int heldMs;
        const QString& refusal;
    };
    const Row rows[] = {
        {"answers 3 s late", Keyring::late, 3'000, kWaitingText},
        {"locked, then unlocked mid-run", Keyring::locked, 3'000, kLockedText},
        // Past the bus's own time limit for a call (25 s): the read that ran
        // out is asked again by itself.
        {"answers 35 s late", Keyring::late, 35'000, kWaitingText},
        {"never answers", Keyring::neverAnswers, 3'000, kWaitingText},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        test::StartedProgram program;
        ASSERT_TRUE(program.ready());
        ASSERT_TRUE(program.markSetUp());
        test::TestSessionBus bus(program.path("bus"), QStringLiteral("late-keyring-start"));
        ASSERT_FALSE(bus.address().isEmpty());
        QProcessEnvironment env = program.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        test::StartedKeyring keyring;
        ASSERT_TRUE(keyring.start(env, kPassword));
        const auto log = [&] { return program.output().toStdString(); };
        const auto logHas = [&](const char* line) { return program.output().contains(QLatin1String(line)); };
        const auto quit = [&] {
            ASSERT_TRUE(program.signalAndWait(SIGTERM, 2)) << log();
            EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << log();
            EXPECT_EQ(program.process().exitCode(), 0) << log();
        };

        // The first run, with the keyring answering: one card, saved sealed.
        ASSERT_TRUE(program.writeClaudeHook(QStringLiteral("old")));
        ASSERT_TRUE(program.start(QStringLiteral(BRENVIX_PROGRAM), env));
        std::optional<QString> token = servingToken(program);
        ASSERT_TRUE(token) << log();
        const std::optional<ToolAnswer> bank = addToList(program, *token, QStringLiteral("Call the bank"));
        ASSERT_TRUE(bank) << log();
        ASSERT_FALSE(bank->isError) << bank->text.toStdString();
        ASSERT_TRUE(test::waitWhileServing(5, [&] { return program.widgetTitles().contains(u"Call the bank"); }))
            << program.dataFile(QStringLiteral("widget.json")).toStdString() << "\n" << log();
        quit();
        if (testing::Test::HasFatalFailure()) return;
        const QByteArray savedState = program.dataFile(QStringLiteral("state.json"));
        const QByteArray savedWidget = program.dataFile(QStringLiteral("widget.json"));
        ASSERT_TRUE(savedState.startsWith("BVE1")) << "the first run sealed its state";
        ASSERT_FALSE(savedWidget.isEmpty());

        // The later start, with the keyring not giving the key.
        if (row.keyring == Keyring::locked) {
            ASSERT_TRUE(test::lockLoginKeyring(bus.connection()));
        } else {
            ASSERT_TRUE(keyring.pause());
        }
        QElapsedTimer sinceStart;
        ASSERT_TRUE(program.start(QStringLiteral(BRENVIX_PROGRAM), env));
        sinceStart.start();
        token = servingToken(program);
        ASSERT_TRUE(token) << log();
        EXPECT_TRUE(logHas("Brenvix: the saved files wait for the local data key")) << log();
        QElapsedTimer asked;
        asked.start();
        const std::optional<ToolAnswer> rent = addToList(program, *token, QStringLiteral("Pay rent"));
        ASSERT_TRUE(rent) << "answered within a second\n" << log();
        EXPECT_LT(asked.elapsed(), 1000);
        EXPECT_TRUE(rent->isError);
        // Just after the start the keyring may still be asked whether it will
        // unlock; by the release it has said which.
        EXPECT_TRUE(rent->text == kWaitingText || rent->text == kLockedText) << rent->text.toStdString();

        // Until the key comes nothing is written over what was saved, also
        // once a read has run out of the bus's time limit. The keyring is
        // real, so this is a wait in real time.
        test::waitWhileServing(double(row.heldMs - sinceStart.elapsed()) / 1000, [] { return false; });
        EXPECT_FALSE(logHas("the keyring gave the local data key")) << log();
        EXPECT_EQ(program.dataFile(QStringLiteral("state.json")), savedState);
        EXPECT_EQ(program.dataFile(QStringLiteral("widget.json")), savedWidget);
        const std::optional<ToolAnswer> again = addToList(program, *token, QStringLiteral("Pay rent"));
        ASSERT_TRUE(again) << log();
        EXPECT_TRUE(again->isError);
        EXPECT_EQ(again->text, row.refusal);

        if (row.keyring == Keyring::neverAnswers) {
            quit();
            EXPECT_EQ(program.dataFile(QStringLiteral("state.json")), savedState);
            EXPECT_EQ(program.dataFile(QStringLiteral("widget.json")), savedWidget);
            EXPECT_TRUE(program.dataFileNames().filter(QStringLiteral("-unreadable-")).isEmpty())
                << program.dataFileNames().join(u' ').toStdString();
            continue;
        }

        // The key comes: the saved list is back, and a change is saved.
        if (row.keyring == Keyring::locked) {
            ASSERT_TRUE(test::unlockLoginKeyring(bus.connection(), kPassword));
        } else {
            ASSERT_TRUE(keyring.resume());
        }
        ASSERT_TRUE(test::waitWhileServing(5, [&] { return logHas("the keyring gave the local data key"); }))
            << log();
        if (row.keyring == Keyring::locked) {
            EXPECT_TRUE(logHas("a keyring collection was unlocked")) << log();
        }
        // The widget's file is written again, from the list read.
        EXPECT_TRUE(test::waitWhileServing(5, [&] {
            return program.dataFile(QStringLiteral("widget.json")) != savedWidget &&
                   program.widgetTitles().contains(u"Call the bank");
        })) << program.dataFile(QStringLiteral("widget.json")).toStdString();
        const std::optional<ToolAnswer> dentist = addToList(program, *token, QStringLiteral("Book dentist"));
        ASSERT_TRUE(dentist) << log();
        EXPECT_FALSE(dentist->isError) << dentist->text.toStdString();
        // A list read from the saved files, not one that started empty.
        EXPECT_TRUE(test::waitWhileServing(5, [&] {
            const QStringList titles = program.widgetTitles();
            return titles.contains(u"Call the bank") && titles.contains(u"Book dentist");
        })) << program.widgetTitles().join(u", ").toStdString();
        quit();
        if (testing::Test::HasFatalFailure()) return;

        // A third start with the keyring answering at once shows what the
        // second run saved. Its widget file is written anew by this start.
        ASSERT_TRUE(QFile::remove(program.path("data") + QStringLiteral("/Brenvix/widget.json")));
        ASSERT_TRUE(program.start(QStringLiteral(BRENVIX_PROGRAM), env));
        EXPECT_TRUE(test::waitWhileServing(10, [&] {
            const QStringList titles = program.widgetTitles();
            return titles.contains(u"Call the bank") && titles.contains(u"Book dentist");
        })) << program.widgetTitles().join(u", ").toStdString() << "\n" << log();
        EXPECT_FALSE(program.widgetTitles().contains(u"Pay rent")) << "the refused card was never added";
        quit();
    }
}

} // namespace
} // namespace brx
