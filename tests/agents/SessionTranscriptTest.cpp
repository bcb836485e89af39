// What a Claude Code transcript says the agent did in its latest turn, and
// which files are never read as one.
#include "agents/SessionTranscript.h"

#include "tests/support/Files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace brx::sessiontranscript {
namespace {

using agents::readTurnWork;
using agents::turnWork;

// The compact form puts an object on a single line, with line feeds inside strings escaped, as a
// file of one JSON object per line needs. It adds no line feed at the end, so tests that write a
// file append their own.
QByteArray line(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
// The content is a plain string here, while result() below also writes a "user" entry but with a
// list of tool results. That difference is what tells a prompt from the output of a tool.
QByteArray prompt(const char* text) {
    return line({{"type", "user"}, {"message", QJsonObject{{"role", "user"}, {"content", text}}}});
}
// The id is what ties a call to its outcome: result() must be given the same one, or the outcome
// belongs to no call.
QByteArray use(const char* id, const char* tool, const QJsonObject& input) {
    return line({{"type", "assistant"},
                 {"message", QJsonObject{{"content", QJsonArray{QJsonObject{
                                                         {"type", "tool_use"}, {"id", id}, {"name", tool}, {"input", input}}}}}}});
}
// The error flag is written only when set, so a successful result has no such key, and a missing
// key has to be read as success.
QByteArray result(const char* id, const QString& output, bool error = false) {
    QJsonObject item{{"type", "tool_result"}, {"tool_use_id", id}, {"content", output}};
    if (error)
        item.insert("is_error", true);
    return line({{"type", "user"}, {"message", QJsonObject{{"content", QJsonArray{item}}}}});
}
QJsonObject bash(const char* command) { return {{"command", command}}; }
QJsonObject edit(const char* path) { return {{"file_path", path}}; }

std::vector<QByteArray> turn(std::initializer_list<QByteArray> lines) { return lines; }

TEST(SessionTranscript, TheLatestTurnIsCondensed) {
    // Edits: each file name once, failed edits left out.
    const TurnWork edits = turnWork(turn({
        prompt("first"), use("a", "Edit", edit("/r/old.ts")), result("a", "ok"),
        prompt("tidy up"),
        use("1", "Edit", edit("/r/src/a/b.ts")), result("1", "ok"),
        use("2", "MultiEdit", edit("/r/src/a/b.ts")), result("2", "ok"),
        use("3", "Write", edit("/r/docs/b.ts")), result("3", "ok"),
        use("4", "Edit", edit("/r/c.ts")), result("4", "no match", true),
        use("5", "NotebookEdit", QJsonObject{{"notebook_path", "/r/n.ipynb"}}), result("5", "ok"),
        use("6", "Bash", bash("ls nowhere")), result("6", "No such file", true),
        result("zz", "a result whose call is not in the turn"),
    }));
    // old.ts belongs to the turn before "tidy up", and c.ts was a failed edit. The three good
    // edits of src/a/b.ts and docs/b.ts give a single "b.ts", since names are compared without
    // their folder, and the notebook's path comes from a key of its own.
    EXPECT_EQ(edits.files, (TextList{"b.ts", "n.ipynb"}));
    EXPECT_EQ(edits.commands, 1);
    // Two results in this turn are errors, the edit of c.ts and the ls, yet the count is 1: a
    // failed edit is left out of the files but not added here. The failed ls still counts as a
    // command.
    EXPECT_EQ(edits.failed, 1);
    EXPECT_FALSE(edits.ranTests);

    // What opens a turn and what does not.
    const QByteArray toolResultsOnly = result("x", "out");
    // This entry and the next one carry the same meta flag and differ only in their text, so it is
    // the text that makes this one open a turn.
    const QByteArray nextFromUs =
        line({{"type", "user"}, {"isMeta", true},
              {"message", QJsonObject{{"content", "The user's next prompt, sent from Brenvix: go on"}}}});
    const QByteArray otherMeta = line({{"type", "user"}, {"isMeta", true}, {"message", QJsonObject{{"content", "caveat"}}}});
    const QByteArray summary =
        line({{"type", "user"}, {"isCompactSummary", true}, {"message", QJsonObject{{"content", "summary"}}}});
    const QByteArray notHuman = line(
        {{"type", "user"}, {"origin", QJsonObject{{"kind", "task"}}}, {"message", QJsonObject{{"content", "hi"}}}});
    const QByteArray sidePrompt =
        line({{"type", "user"}, {"isSidechain", true}, {"message", QJsonObject{{"content", "sub-agent task"}}}});
    struct Row {
        const char* what;
        QByteArray opener;
        // Three commands run in total. An entry that opens a turn leaves only the date after it,
        // which gives 1; an entry that doesn't keeps the ls and pwd as well, which gives 3.
        qint64 commands; // of the two before it and the one after it
    };
    const Row rows[] = {
        {"a typed prompt", prompt("again"), 1},
        {"the next prompt sent from here", nextFromUs, 1},
        {"a user entry of tool results only", toolResultsOnly, 3},
        {"another meta entry", otherMeta, 3},
        {"a compaction summary", summary, 3},
        {"an entry not written by a human", notHuman, 3},
        {"a sub-agent's prompt", sidePrompt, 3},
        {"a line that is no JSON", "{\"type\":\"user\",", 3},
    };
    for (const Row& row : rows) {
        // The unreadable row sits in the middle of the turn, so it also shows that a broken line
        // is skipped and reading goes on after it.
        const TurnWork w = turnWork(turn({prompt("start"), use("1", "Bash", bash("ls")), result("1", ""),
                                          use("2", "Bash", bash("pwd")), result("2", ""), row.opener,
                                          use("3", "Bash", bash("date")), result("3", "")}));
        EXPECT_EQ(w.commands, row.commands) << row.what;
    }
}

TEST(SessionTranscript, TestRunsTellHowTheyCameOut) {
    struct Row {
        const char* what;
        const char* command;
        const char* output;
        bool error;
        bool background;
        // Empty means that a test command ran but its outcome can't be told, which is not the same
        // as false.
        std::optional<bool> tests;
        std::optional<qint64> passed, failed;
    };
    // The verdict needs a result that speaks for the test command itself. Behind a pipe or a
    // following command the shell normally reports the status of the last one, and a background
    // call returns before the tests end. The counts come from the output, so the run piped into
    // tee still gives 2 passed and 0 failed while its verdict stays empty.
    const Row rows[] = {
        {"a failing run", "pytest -q", "FAILED t.py::test_a\n= 1 failed, 3 passed in 0.2s =", true, false, false, 3, 1},
        {"a passing run", "npm test", "Tests: 4 passed, 4 total", false, false, true, 4, 0},
        {"piped into tee", "pytest | tee out.txt", "= 2 passed in 1s =", false, false, std::nullopt, 2, 0},
        {"followed by another command", "pytest; echo done", "", false, false, std::nullopt, {}, {}},
        {"in the background", "pytest", "", false, true, std::nullopt, {}, {}},
    };
    for (const Row& row : rows) {
        QJsonObject input = bash(row.command);
        if (row.background)
            input.insert("run_in_background", true);
        const TurnWork w = turnWork(turn({prompt("test"), use("1", "Bash", input),
                                          result("1", QString::fromUtf8(row.output), row.error)}));
        // True in each row, also where the outcome is unknown: that tests were run follows from
        // the command alone.
        EXPECT_TRUE(w.ranTests) << row.what;
        EXPECT_EQ(w.tests, row.tests) << row.what;
        EXPECT_EQ(w.testsPassed, row.passed) << row.what;
        EXPECT_EQ(w.testsFailed, row.failed) << row.what;
    }

    // The second run of the turn is the one kept.
    const TurnWork twice = turnWork(turn({prompt("t"), use("1", "Bash", bash("cargo test")),
                                          result("1", "test x::a ... FAILED\ntest result: FAILED. 1 passed; 1 failed", true),
                                          use("2", "Bash", bash("cargo test")), result("2", "test result: ok. 2 passed; 0 failed")}));
    // Verdict, counts and failing names are replaced together, so nothing of the first run mixes
    // with the second. The count of failed commands covers the whole turn and keeps the first run.
    EXPECT_EQ(twice.tests, true);
    EXPECT_EQ(twice.testsPassed, 2);
    EXPECT_EQ(twice.testsFailed, 0);
    EXPECT_FALSE(twice.failingTests);
    EXPECT_EQ(twice.failed, 1);

    // One command line that commits, pushes and opens a pull request.
    const TurnWork shipped = turnWork(turn(
        {prompt("ship"), use("1", "Bash", bash("git add . && git commit -m x && git push && gh pr create --fill")),
         result("1", "remote: https://github.com/ann/shop/pull/new/fix-dates\nhttps://github.com/ann/shop/pull/42\n")}));
    // Four steps joined with && are still one call of the tool, so they count once, while the push
    // and the pull request are each picked out of that same line.
    EXPECT_EQ(shipped.commands, 1);
    EXPECT_FALSE(shipped.ranTests);
    // Checked with ASSERT because the next lines dereference it. Repository and branch come from
    // the "pull/new/fix-dates" link in the output, as the command names neither.
    ASSERT_TRUE(shipped.pushedBranch);
    EXPECT_EQ(shipped.pushedBranch->repo, u"ann/shop");
    EXPECT_EQ(shipped.pushedBranch->branch, u"fix-dates");
    EXPECT_TRUE(shipped.openedPullRequest);
    // The output holds two links with "pull" in them; the one ending in a number is the pull
    // request, and the "pull/new" one before it must not be taken for it.
    EXPECT_EQ(shipped.pullRequest, Url(QStringLiteral("https://github.com/ann/shop/pull/42")));
}

TEST(SessionTranscript, KnowsATestCommand) {
    // What stands in front of the test command must not hide it: a variable assignment, a cd
    // joined with &&, a runner such as uv, pnpm or bundle, or a full path to the program.
    for (const char* command : {"npm test", "npm run test:unit", "uv run pytest -q", "python3 -m pytest",
                                "FOO=1 cargo test", "cd app && go test ./...", "./gradlew test", "bundle exec rspec",
                                "pnpm exec vitest run", "/usr/local/bin/jest --ci", "make tests:e2e-ci"})
        EXPECT_TRUE(agents::isTestCommand(QString::fromUtf8(command))) << command;
    // The word "test" or a runner's name is not enough. Here it is a package to install, an
    // argument to echo or part of a file name; the empty command checks that there need not be a
    // first word.
    for (const char* command : {"npm install", "yarn add test", "make", "npx tsc", "swift build", "npm i test",
                                "echo pytest", "cat tests.txt", ""})
        EXPECT_FALSE(agents::isTestCommand(QString::fromUtf8(command))) << command;
}

// A home with its agent folder, and transcripts to read in it.
struct Home {
    QTemporaryDir dir;
    QString claude() const { return dir.filePath(QStringLiteral(".claude")); }
    QString project(const char* name) const { return claude() + QStringLiteral("/projects/shop/") + name; }
    // Looks the folder up anew on each call. There is no value while .claude doesn't exist, so a
    // test has to create something in it before asking.
    std::optional<QString> folder() const { return agents::claudeFolder(dir.path()); }
};

// One line of `size` bytes (its line feed included) that edits `file`.
QByteArray editLine(const char* id, const char* file) {
    // Gives two lines, the call and its successful result under the same id, each closed with the
    // line feed that line() leaves out.
    return use(id, "Edit", edit(file)) + '\n' + result(id, "ok") + '\n';
}

TEST(SessionTranscript, ReadsOnlyTheTailOfTheFile) {
    Home home;
    // The first line is an edit without its result, then results of calls
    // made in it: the tail that keeps it keeps its file.
    const QByteArray first = use("1", "Edit", edit("/r/first.ts")) + '\n';
    // Starts with the result of the call in the first line. When that line is cut off, this result
    // has no call to belong to and must add nothing.
    const QByteArray rest = result("1", "ok") + '\n' + editLine("2", "/r/second.ts");
    const QByteArray bytes = first + rest;
    const QString path = home.project("s.jsonl");
    test::put(path, bytes);
    const std::optional<TurnWork> whole = readTurnWork(path, bytes.size(), home.folder());
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->files, (TextList{"first.ts", "second.ts"})) << "exactly at the limit the first line is kept";
    // The tail now begins at the second byte of the file, inside the first line. What is left of
    // that line is not whole JSON, so first.ts goes with it, while second.ts has both its lines in
    // the tail.
    const std::optional<TurnWork> cut = readTurnWork(path, bytes.size() - 1, home.folder());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->files, (TextList{"second.ts"})) << "one byte over, the first line is left out";

    // Reads alone are no work to show.
    const QString reads = home.project("reads.jsonl");
    // A Read call takes its path under the same key as an edit, so edit() serves for its input;
    // only the tool's name keeps a.ts from counting as changed.
    test::put(reads, prompt("look") + '\n' + use("1", "Read", edit("/r/a.ts")) + '\n' + result("1", "text") + '\n');
    EXPECT_FALSE(readTurnWork(reads, agents::kTranscriptTailBytes, home.folder()));
}

TEST(SessionTranscript, NothingOutsideTheAgentFolderIsRead) {
    Home home;
    const QByteArray work = editLine("1", "/r/a.ts");
    const QString good = home.project("s.jsonl");
    test::put(good, work);
    // Proves that this content can be read from the right place. The refused files below hold the
    // same bytes, so what turns them away is their path or name.
    ASSERT_TRUE(readTurnWork(good, agents::kTranscriptTailBytes, home.folder()));

    struct Row {
        const char* what;
        QString path;
    };
    const QString outside = home.dir.filePath(QStringLiteral("elsewhere/s.jsonl"));
    test::put(outside, work);
    const QString linkOut = home.project("out.jsonl");
    // The link itself lies in the agent folder and has the right extension; only its target is
    // outside, so a check of the given path alone would let it through.
    ASSERT_TRUE(QFile::link(outside, linkOut));
    test::put(home.project("s.json"), work);
    test::put(home.project("s.jsonl.bak"), work);
    const QString linkIn = home.dir.filePath(QStringLiteral("in.jsonl"));
    ASSERT_TRUE(QFile::link(good, linkIn));
    // As plain text this path begins with the agent folder, but it leads to the existing file
    // outside. It has to be resolved before it is compared.
    const QString sneaky = home.claude() + QStringLiteral("/../elsewhere/s.jsonl");
    // ".claude-other" begins with the same letters as ".claude", so the comparison has to end at a
    // folder boundary.
    const QString folderLike = home.dir.filePath(QStringLiteral(".claude-other/s.jsonl"));
    test::put(folderLike, work);
    const Row refused[] = {
        {"a file outside", outside},
        {"a link out of the folder", linkOut},
        {"the extension json", home.project("s.json")},
        {"jsonl followed by another extension", home.project("s.jsonl.bak")},
        {"a path that climbs out", sneaky},
        {"a folder whose name only starts like it", folderLike},
        {"a file that is not there", home.project("gone.jsonl")},
    };
    for (const Row& row : refused)
        EXPECT_FALSE(readTurnWork(row.path, agents::kTranscriptTailBytes, home.folder())) << row.what;
    // The reverse of the link out: this link lies outside the agent folder, but its target is the
    // good file inside it.
    EXPECT_TRUE(readTurnWork(linkIn, agents::kTranscriptTailBytes, home.folder()))
        << "a link into the folder is judged where it leads";

    // No agent folder: nothing at all, not even the file that would be in it.
    QTemporaryDir bare;
    const QString lonely = bare.filePath(QStringLiteral("s.jsonl"));
    test::put(lonely, work);
    EXPECT_FALSE(agents::claudeFolder(bare.path()));
    // Without an agent folder there is nothing to compare a path with, and that has to mean
    // refusal rather than no limit.
    EXPECT_FALSE(readTurnWork(lonely, agents::kTranscriptTailBytes, agents::claudeFolder(bare.path())));
}

TEST(SessionTranscript, APipeIsNotWaitedOn) {
    Home home;
    // mkfifo creates no parent folders, and folder() has no value until .claude exists. The pipe
    // then has an accepted place and extension, which leaves its kind as the reason to refuse it.
    QDir().mkpath(home.claude());
    const QString fifo = home.claude() + QStringLiteral("/pipe.jsonl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    // No process has the pipe open for writing, so an ordinary open for reading would block here.
    EXPECT_FALSE(readTurnWork(fifo, agents::kTranscriptTailBytes, home.folder()));
    EXPECT_LT(timer.elapsed(), 100);
}

TEST(SessionTranscript, TheFixtureTurnFailedItsTests) {
    Home home;
    // The macro has to be a string literal, because it is joined with the rest of the path at
    // compile time.
    QFile fixture(QStringLiteral(BRENVIX_TESTS_DIR "/agents/fixtures/failing-turn.jsonl"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    // The fixture is copied into a temporary agent folder, since a transcript is read only from
    // within one.
    const QString path = home.project("s.jsonl");
    test::put(path, fixture.readAll());
    const std::optional<TurnWork> w = readTurnWork(path, agents::kTranscriptTailBytes, home.folder());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->files, (TextList{"parse.ts"}));
    EXPECT_EQ(w->commands, 1);
    EXPECT_EQ(w->failed, 1);
    // Compares equal only to a known failure: an unknown outcome is an empty optional, which
    // differs from false.
    EXPECT_EQ(w->tests, false);
    EXPECT_EQ(w->testsPassed, 11);
    EXPECT_EQ(w->testsFailed, 1);
    EXPECT_EQ(w->failingTests, (TextList{"parses ISO weeks"}));
}

} // namespace
} // namespace brx::sessiontranscript
