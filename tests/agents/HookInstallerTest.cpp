// Brenvix's hooks in the agents' settings files, in a temporary home: what an
// install writes and keeps, the files it refuses and leaves as they were, the
// backups, links, and a file the agent writes while we save.
#include "agents/AgentHookSetup.h"
#include "agents/HookInstaller.h"

#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brx::agents {
namespace {

namespace HI = HookInstaller;
using test::contents;
using test::fileMode;
using test::put;

// A fixed, recognisable text, so that the tests can search files and backups for it.
const QString kToken = QStringLiteral("TOKEN-123");

HI::Target claudeTarget(const QString& file, quint16 port = 47321) {
    return {file, claudeHookSnippet(port, kToken), HI::isClaudeHook,
            QStringLiteral("http://127.0.0.1:") + QString::number(port) + QStringLiteral("/*"), false, kToken};
}

// No allow-list entry here. The second argument of the snippet is the file from which curl reads
// the token header; the tests that use this target do not look at it.
HI::Target cursorTarget(const QString& file) {
    return {file, cursorHookSnippet(47321, QStringLiteral("/h")), HI::isCursorHook, std::nullopt, true, kToken};
}

// OrderedJSON keeps the members in file order, which the comparisons of keys() rely on. Bad input
// is reported with its bytes and then stands as a default value.
OrderedJSON parsed(const QByteArray& bytes) {
    auto v = OrderedJSON::parse(QByteArrayView(bytes));
    EXPECT_TRUE(v) << bytes.toStdString();
    return v.value_or(OrderedJSON());
}

// The members' keys of an object, in order.
QStringList keys(const OrderedJSON& object) {
    QStringList out;
    // Anything but an object gives an empty list, so a wrong shape shows up as a failed
    // comparison.
    if (object.asObject())
        for (const OrderedJSON::Member& m : *object.asObject())
            out.append(m.key);
    return out;
}

// Sorted by name, so a backup comes before its "-2" sibling from the same second.
QStringList backupsIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.before-brenvix-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// gtest makes a new fixture for every test, so each has its own empty home, which QTemporaryDir
// deletes at the end.
class HookInstallerTest : public ::testing::Test {
  protected:
    QTemporaryDir home;
    QString at(const QString& rel) const { return home.filePath(rel); }
    // Fixed, so that two saves in one test fall in the same second and the later backup has to
    // find another name.
    const Timestamp now = Timestamp::fromUnixSeconds(1780000000);
};

TEST_F(HookInstallerTest, InstallsIntoAMissingFileOnceThenFindsItSetUp) {
    const QString file = at(QStringLiteral(".claude/settings.json"));
    const HI::Target target = claudeTarget(file);
    // The .claude folder does not exist yet either; the install has to make it.
    const auto first = HI::install(target, now);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, HI::Outcome::Kind::added);
    EXPECT_EQ(first->backup, std::nullopt);
    // With nothing to merge, the file is the snippet itself plus a final newline. It holds the
    // token in its headers, hence the private mode checked next.
    EXPECT_EQ(contents(file), (target.snippet + u'\n').toUtf8());
    EXPECT_EQ(fileMode(file), 0600u);
    EXPECT_TRUE(HI::isInstalled(target));

    // The second run recognises its own entries and saves nothing, so no backup appears either.
    const auto second = HI::install(target, now);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, HI::Outcome::Kind::alreadySetUp);
    EXPECT_TRUE(backupsIn(QFileInfo(file).absolutePath()).isEmpty());
}

TEST_F(HookInstallerTest, ReinstallReplacesOnlyOurEntriesAndKeepsTheUsersFile) {
    const QString file = at(QStringLiteral(".claude/settings.json"));
    // Ours from an older port, in a group shared with the user's own hook;
    // tabs, no final newline, a mode others can read and anyone can run, an
    // allow-list without our address and an event left empty.
    const QByteArray old = "{\n\t\"model\": \"opus\",\n\t\"hooks\": {\n\t\t\"Stop\": [\n"
                           "\t\t\t{\"matcher\": \"m\", \"hooks\": [{\"type\": \"command\", \"command\": \"say done\"},"
                           " {\"type\": \"http\", \"url\": \"http://127.0.0.1:4000/hooks/claude\","
                           " \"headers\": {\"X-Brenvix-Token\": \"TOKEN-123\"}}]}\n\t\t],\n"
                           "\t\t\"Empty\": []\n\t},\n\t\"allowedHttpHookUrls\": [\"https://x.test/*\"]\n}";
    // The mode set after this, 0755, differs from the 0600 expected later, so the test shows that
    // an install narrows the mode of a file that was already there.
    put(file, old);
    ::chmod(QFile::encodeName(file).constData(), 0755);
    const HI::Target target = claudeTarget(file);
    // The entry for port 4000 is ours but does not count as set up for a target on 47321.
    EXPECT_FALSE(HI::isSetUp(parsed(old), target));

    const auto done = HI::install(target, now);
    ASSERT_TRUE(done);
    ASSERT_TRUE(done->backup);
    const QByteArray now_ = contents(file);
    EXPECT_EQ(fileMode(file), 0600u);
    // Up to the first event the text is the same as before: tabs and member order are kept, and so
    // is the missing newline at the end.
    EXPECT_TRUE(now_.startsWith("{\n\t\"model\": \"opus\",\n\t\"hooks\": {\n\t\t\"Stop\": [\n"));
    EXPECT_FALSE(now_.endsWith('\n'));
    // The old entry was found although its port differs from the target's; if it were missed, the
    // agent would go on calling port 4000 as well.
    EXPECT_FALSE(now_.contains("4000"));
    EXPECT_FALSE(now_.contains("\"Empty\""));
    const OrderedJSON doc = parsed(now_);
    EXPECT_EQ(keys(doc), (QStringList{"model", "hooks", "allowedHttpHookUrls"}));
    // Events already in the file keep their place, so Stop comes first. The six that were missing
    // follow in the order of the snippet, and the event with an empty list is dropped.
    EXPECT_EQ(keys(*doc.member("hooks")), (QStringList{"Stop", "PermissionRequest", "PreToolUse", "PostToolUse",
                                                       "Notification", "UserPromptSubmit", "SessionEnd"}));
    // The user's group keeps its matcher and its own hook, ahead of ours.
    const auto stop = *doc.member("hooks")->member("Stop")->asArray();
    // One shared group has become two: the user's, now without our hook, and a new one for ours.
    // Both are indexed below, so the count has to hold first.
    ASSERT_EQ(stop.size(), 2u);
    EXPECT_EQ(stop[0], parsed(R"({"matcher": "m", "hooks": [{"type": "command", "command": "say done"}]})"));
    EXPECT_TRUE(HI::isClaudeHook((*stop[1].member("hooks")->asArray())[0]));
    // Our address is added after the user's own entry, which stays.
    EXPECT_EQ(*doc.member("allowedHttpHookUrls"), parsed(R"(["https://x.test/*", "http://127.0.0.1:47321/*"])"));
    EXPECT_TRUE(HI::isSetUp(doc, target));

    // The backup is the old file without the token, private.
    const QByteArray backup = contents(*done->backup);
    EXPECT_EQ(fileMode(*done->backup), 0600u);
    EXPECT_FALSE(backup.contains(kToken.toUtf8()));
    // A copy, because QByteArray::replace changes the array it is called on. Apart from the token,
    // the backup must match the old file byte for byte.
    QByteArray expected = old;
    EXPECT_EQ(backup, expected.replace("TOKEN-123", "removed-by-brenvix"));

    // Taking ours out again: the hooks go, the user's Stop stays, our
    // address leaves the list; a second backup within the same second.
    const auto removed = HI::remove(target, now);
    ASSERT_TRUE(removed);
    EXPECT_TRUE(*removed);
    const OrderedJSON after = parsed(contents(file));
    // The other six events held nothing but our hooks, so they go with them; Stop still has the
    // user's group.
    EXPECT_EQ(keys(*after.member("hooks")), QStringList{"Stop"});
    EXPECT_EQ(*after.member("allowedHttpHookUrls"), parsed(R"(["https://x.test/*"])"));
    const QString stamp = QFileInfo(*done->backup).fileName();
    // The name of the install's backup was taken, so the one made by the removal got "-2" and the
    // first was not overwritten.
    EXPECT_EQ(backupsIn(QFileInfo(file).absolutePath()), (QStringList{stamp, stamp + QStringLiteral("-2")}));
}

TEST_F(HookInstallerTest, FilesItCannotEditAreLeftAsTheyWere) {
    struct Case {
        const char* name;
        QByteArray bytes;
        HI::Problem expected;
    };
    // 1025 arrays inside the outer object make 1026 levels. The brackets are balanced, so depth is
    // the one reason to refuse this text.
    const QByteArray deep = QByteArray(1025, '[') + QByteArray(1025, ']');
    // Two kinds of refusal: good JSON with a wrong shape names the member by its dotted path, such
    // as hooks.Stop, while a top level that is no object counts as not JSON. In the UTF-8 row, C3
    // opens a two-byte sequence and 28 cannot continue it.
    const Case cases[] = {
        {"hooks an array", R"({"hooks": []})", HI::Problem::unexpectedShape("hooks")},
        {"an event an object", R"({"hooks": {"Stop": {}}})", HI::Problem::unexpectedShape("hooks.Stop")},
        {"a JSON array", "[1]", HI::Problem::notJSON()},
        {"not JSON", "{\"a\": 1,}", HI::Problem::notJSON()},
        {"invalid UTF-8", "{\"a\": \"\xC3\x28\"}", HI::Problem::notJSON()},
        {"nested too deep", "{\"a\": " + deep + "}", HI::Problem::notJSON()},
    };
    const QString file = at(QStringLiteral(".claude/settings.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(file, c.bytes);
        const auto done = HI::install(claudeTarget(file), now);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().kind, c.expected.kind);
        EXPECT_EQ(done.error().text, c.expected.text);
        // The refusal has to come before anything is written: the bytes are the same and no backup
        // was made.
        EXPECT_EQ(contents(file), c.bytes);
        EXPECT_TRUE(backupsIn(QFileInfo(file).absolutePath()).isEmpty());
    }
    // Blank counts as empty for an install, as not JSON for a removal.
    put(file, " \n");
    EXPECT_EQ(HI::remove(claudeTarget(file), now).error().kind, HI::Problem::Kind::notJSON);
    EXPECT_TRUE(HI::install(claudeTarget(file), now));
}

TEST_F(HookInstallerTest, WhatIsNotAReadablePlainFileIsRefusedUntouched) {
    const QString folder = at(QStringLiteral("odd"));
    QDir().mkpath(folder + QStringLiteral("/settings.json"));
    const QString fifo = folder + QStringLiteral("/fifo.json");
    // A plain open of a FIFO for reading waits until somebody opens it for writing, and here
    // nobody does. An install that opened it without checking what it is would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {folder + QStringLiteral("/settings.json"), fifo}) {
        SCOPED_TRACE(file.toStdString());
        const auto done = HI::install(claudeTarget(file), now);
        ASSERT_FALSE(done);
        EXPECT_EQ(done.error().kind, HI::Problem::Kind::couldNotWrite);
    }
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/settings.json")).isDir());

    // A file its owner cannot read; checked as another user when run as root,
    // who reads everything.
    const QString locked = at(QStringLiteral("locked/settings.json"));
    put(locked, R"({"mine": true})");
    ::chmod(QFile::encodeName(locked).constData(), 0000);
    // Run either in this process or in the forked child, so it returns its verdict and makes no
    // gtest assertions, whose failures would be lost in the child.
    const auto attempt = [&] {
        const auto done = HI::install(claudeTarget(locked), now);
        return !done && done.error().kind == HI::Problem::Kind::couldNotWrite;
    };
    bool refused = false;
    if (::geteuid() != 0) {
        refused = attempt();
    } else {
        const uid_t nobody = 65534;
        // The child must own the home, the folder and the file. Otherwise it could be refused for
        // not getting into the folder, and the test would pass without the file's own mode being
        // tried.
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), nobody, nobody), 0);
        ASSERT_EQ(::chown(QFile::encodeName(at("locked")).constData(), nobody, nobody), 0);
        ASSERT_EQ(::chown(QFile::encodeName(locked).constData(), nobody, nobody), 0);
        // Done in a child because a process that has given up root this way cannot take it back,
        // and the tests after this one still run in the parent.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, since after setuid the right to change it is gone. The exit
            // code carries the result: 0 for refused as expected, 1 for not, 2 when the switch of
            // user failed. _exit skips destructors, so the child does not delete the temporary
            // home under the parent.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(2);
            ::_exit(attempt() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal did not exit normally and counts as not refused.
        refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    EXPECT_TRUE(refused);
    // Looked at before the mode is opened up again, which is needed to read the content back.
    EXPECT_EQ(fileMode(locked), 0u);
    ::chmod(QFile::encodeName(locked).constData(), 0600);
    EXPECT_EQ(contents(locked), QByteArray(R"({"mine": true})"));
}

TEST_F(HookInstallerTest, LinksStayLinksAndTheirTargetIsWritten) {
    const QString real = at(QStringLiteral("dotfiles/claude.json"));
    put(real, "{}\n");
    const QString file = at(QStringLiteral(".claude/settings.json"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    // A relative target is resolved from the link's own folder, so from .claude it leads to
    // dotfiles in the home.
    ASSERT_TRUE(QFile::link(QStringLiteral("../dotfiles/claude.json"), file));
    ASSERT_TRUE(HI::install(claudeTarget(file), now));
    // Saving under the link's own path by way of a rename would put a plain file in its place and
    // leave the dotfiles copy stale.
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    EXPECT_EQ(fileMode(real), 0600u);
    EXPECT_TRUE(HI::isInstalled(claudeTarget(file)));
    // The backup lies beside the real file, not beside the link.
    EXPECT_EQ(backupsIn(at(QStringLiteral("dotfiles"))).size(), 1);

    // A link to a file not there yet: the file is made where it points.
    const QString dangling = at(QStringLiteral(".cursor/hooks.json"));
    QDir().mkpath(QFileInfo(dangling).absolutePath());
    // Just the link's folder exists; "elsewhere" has to be made by the install.
    ASSERT_TRUE(QFile::link(at(QStringLiteral("elsewhere/cursor.json")), dangling));
    ASSERT_TRUE(HI::install(cursorTarget(dangling), now));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    const OrderedJSON cursor = parsed(contents(at(QStringLiteral("elsewhere/cursor.json"))));
    EXPECT_EQ(keys(cursor), (QStringList{"version", "hooks"}));

    // A loop of links is refused.
    const QString loop = at(QStringLiteral("loop.json"));
    // The link points to itself, so following it never reaches a file. The install has to give up
    // with an error instead of following it on and on.
    ASSERT_TRUE(QFile::link(loop, loop));
    const auto done = HI::install(claudeTarget(loop), now);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().kind, HI::Problem::Kind::couldNotWrite);
}

TEST_F(HookInstallerTest, CursorKeepsItsOwnVersionAndGetsOursFirstWithout) {
    const QString file = at(QStringLiteral(".cursor/hooks.json"));
    // There is no version here, so ours is added, and it goes ahead of the hooks that were there.
    // The user's stop entry stays, which makes two with ours.
    put(file, R"({"hooks": {"stop": [{"command": "echo bye"}]}})");
    ASSERT_TRUE(HI::install(cursorTarget(file), now));
    OrderedJSON doc = parsed(contents(file));
    EXPECT_EQ(keys(doc), (QStringList{"version", "hooks"}));
    EXPECT_EQ(doc.member("hooks")->member("stop")->asArray()->size(), 2u);

    // A version the file already has keeps both its value, 2, and its place after the hooks.
    put(file, R"({"hooks": {}, "version": 2})");
    ASSERT_TRUE(HI::install(cursorTarget(file), now));
    doc = parsed(contents(file));
    EXPECT_EQ(keys(doc), (QStringList{"hooks", "version"}));
    EXPECT_EQ(*doc.member("version"), parsed("2"));
}

TEST_F(HookInstallerTest, AWriteByTheAgentWhileSavingIsMergedAgainOnce) {
    const QString file = at(QStringLiteral(".claude/settings.json"));
    // The agent rewrites its file while we look at the entries.
    int writes = 0;
    // The predicate below captures both counters by reference, so the second half of the test can
    // change them without building a new target.
    int maxWrites = 1;
    HI::Target target = claudeTarget(file);
    // The install asks this about entries between reading the file and saving it, so a write made
    // here lands in just that gap. With maxWrites at 1 the first try is disturbed and the next one
    // is not.
    target.isBrenvix = [&](const OrderedJSON& entry) {
        if (writes < maxWrites) {
            ++writes;
            put(file, "{\"a\": 1, \"b\": " + QByteArray::number(writes) + "}");
        }
        return HI::isClaudeHook(entry);
    };
    put(file, R"({"a": 1})");
    ASSERT_TRUE(HI::install(target, now));
    // The member b exists in the agent's version alone, so finding it shows that the merge started
    // again from the new file and not from what was read first.
    EXPECT_EQ(parsed(contents(file)).member("b"), parsed("1"));
    // A fresh target, because its predicate does not write to the file.
    EXPECT_TRUE(HI::isSetUp(parsed(contents(file)), claudeTarget(file)));

    // Written again at every try: given up, and the file is the agent's.
    put(file, R"({"a": 1})");
    writes = 0;
    // More writes than the install has tries, so none of them finds the file unchanged.
    maxWrites = 100;
    const auto done = HI::install(target, now);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().text, QStringLiteral("changed while saving; try again"));
    // Each write puts its own number in the file. Finding the last one there shows that nothing of
    // ours was saved after it.
    EXPECT_EQ(contents(file), "{\"a\": 1, \"b\": " + QByteArray::number(writes) + "}");
}

TEST_F(HookInstallerTest, OldBackupsAreMadePrivateAndFreeOfTheToken) {
    const QString file = at(QStringLiteral(".codex/hooks.json"));
    put(file, "{}");
    // One backup for each state: leaky is private but holds the token, open has no token but
    // others can read it, clean needs nothing. That makes the count of 2 below.
    const QString leaky = file + QStringLiteral(".before-brenvix-2025-01-01-120000");
    const QString open = file + QStringLiteral(".before-brenvix-2025-01-02-120000");
    const QString clean = file + QStringLiteral(".before-brenvix-2025-01-03-120000");
    put(leaky, "{\"t\": \"TOKEN-123\"}");
    put(open, "{}");
    put(clean, "{}");
    ::chmod(QFile::encodeName(leaky).constData(), 0600);
    ::chmod(QFile::encodeName(open).constData(), 0644);
    ::chmod(QFile::encodeName(clean).constData(), 0600);
    EXPECT_EQ(HI::secureBackups(file, kToken), 2);
    EXPECT_EQ(contents(leaky), QByteArray("{\"t\": \"removed-by-brenvix\"}"));
    EXPECT_EQ(fileMode(open), 0600u);
    // What was put right once is not counted again, so the call can be repeated.
    EXPECT_EQ(HI::secureBackups(file, kToken), 0);
}

TEST(HookSnippets, ClaudeCarriesTheTokenHeaderCursorReadsItFromTheFile) {
    const QString claude = claudeHookSnippet(47321, kToken);
    // Seven is one hook for each of the seven events listed below, and each hook carries the token
    // header itself.
    EXPECT_EQ(claude.count(QStringLiteral("\"url\": \"http://127.0.0.1:47321/hooks/claude\"")), 7);
    EXPECT_EQ(claude.count(QStringLiteral("\"X-Brenvix-Token\": \"TOKEN-123\"")), 7);
    const OrderedJSON claudeHooks = *parsed(claude.toUtf8()).member(QStringLiteral("hooks"));
    EXPECT_EQ(keys(claudeHooks), (QStringList{"PermissionRequest", "PreToolUse", "PostToolUse", "Notification", "Stop",
                                              "UserPromptSubmit", "SessionEnd"}));

    const QString cursor = cursorHookSnippet(47321, QStringLiteral("/c/hook-token-header"));
    const OrderedJSON doc = parsed(cursor.toUtf8());
    EXPECT_EQ(keys(doc), (QStringList{"version", "hooks"}));
    EXPECT_EQ(keys(*doc.member(QStringLiteral("hooks"))),
              (QStringList{"beforeSubmitPrompt", "afterAgentResponse", "stop", "sessionEnd"}));
    const OrderedJSON first = (*doc.member(QStringLiteral("hooks"))->member(QStringLiteral("beforeSubmitPrompt"))->asArray())[0];
    // With -f curl fails on an HTTP error, as it does when nothing listens or five seconds pass;
    // the echo then answers in its place, so a prompt goes on without Brenvix. The header comes
    // from a file through @, which keeps the token out of the command and out of hooks.json.
    EXPECT_EQ(first.member(QStringLiteral("command"))->asString(),
              QStringLiteral("curl -fsS --max-time 5 -X POST -H 'Content-Type: application/json' -H @'/c/hook-token-header' "
                             "--data-binary @- http://127.0.0.1:47321/hooks/cursor || echo '{\"continue\":true}'"));
    EXPECT_TRUE(HI::isCursorHook(first));
    EXPECT_FALSE(cursor.contains(kToken));
}

TEST(HookInstallerIndentation, TheFirstIndentedLineDecides) {
    // Lines without text are skipped and the first line does not count, even when it is indented.
    // A mix of space and tab, or a text on a single line, falls back to two spaces.
    const std::pair<const char*, const char*> rows[] = {
        {"{\n    \"a\": 1\n}", "    "},
        {"{\n\t\"a\": 1\n}", "\t"},
        {"{\n \t\"a\": 1\n}", "  "},
        {"{\"a\": 1}", "  "},
        {"  {\n\n\n\t\t\"a\": 1\n}", "\t\t"},
    };
    for (const auto& [text, unit] : rows)
        EXPECT_EQ(HI::indentation(QString::fromUtf8(text)), QString::fromUtf8(unit)) << text;
}

} // namespace
} // namespace brx::agents
