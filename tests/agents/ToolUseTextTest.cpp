#include "agents/ToolUseText.h"

#include "foundation/CredentialMask.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

namespace brx {
namespace {

JSONValue toolJson(const char* text) {
    auto parsed = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(JSONValue());
}

QString lines(qsizetype count, const char* stem) {
    QStringList out;
    for (qsizetype i = 0; i < count; ++i)
        out.append(QString::fromLatin1(stem) + QString::number(i));
    return out.join(u'\n');
}

TEST(ToolUseText, CommandGists) {
    struct Row {
        const char* command;
        std::optional<QString> gist;
    };
    const Row rows[] = {
        {"cd app && npm test", QStringLiteral("npm test")},
        {"cd app && npm test && npm run lint", QStringLiteral("npm test and more")},
        {"curl -u bob:hunter2 example.com/path", QStringLiteral("curl and more")},
        {"git push origin main", QStringLiteral("git push origin main")},
        {"git push origin main --force", QStringLiteral("git push origin main and more")},
        {"mysql -phunter2 shop", QStringLiteral("mysql and more")},
        {"npm run build abcdefghijklmnopqrstuvwxyz1234", QStringLiteral("npm run build and more")},
        {"cd /tmp", std::nullopt},
        {"cd", std::nullopt},
        {"", std::nullopt},
        {"ls | grep x", QStringLiteral("ls and more")},
        {"git checkout 3f9a2b1c", QStringLiteral("git checkout and more")},
        {"FOO=1 make", std::nullopt},
        {"make FOO=1", QStringLiteral("make and more")},
        {"echo 'hi there'", QStringLiteral("echo and more")},
        {"curl https://api.example.com/v1/items", QStringLiteral("curl api.example.com")},
        {"curl https://api.example.com/v1 -o out", QStringLiteral("curl api.example.com and more")},
        {"a b c d https://x.org/", QStringLiteral("a b c d x.org")},
        {"curl -H token example.com", QStringLiteral("curl and more")},
        {"  \tnpm\t test ", QStringLiteral("npm\t test")},
        // At most 40 characters: the 41st and on give " and more".
        {"abcdefghi abcdefghi abcdefghi abcdefghi", QStringLiteral("abcdefghi abcdefghi abcdefghi abcdefghi")},
        {"abcdefghij abcdefghij abcdefghij abcdefghij", QStringLiteral("abcdefghij abcdefghij abcdefghij abcdefg and more")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::commandGist(QString::fromUtf8(row.command)), row.gist) << row.command;
}

TEST(ToolUseText, Titles) {
    struct Row {
        const char* tool;
        const char* input; // JSON, or none
        const char* title;
    };
    const Row rows[] = {
        {"Bash", R"({"command":"cd app && npm test"})", "Wants to run npm test"},
        {"Bash", R"({"command":"cd /tmp"})", "Wants to run a command"},
        {"Bash", nullptr, "Wants to run a command"},
        {"Edit", R"({"file_path":"/repo/src/main.cpp"})", "Wants to edit main.cpp"},
        {"Write", R"({"content":"x"})", "Wants to edit a file"},
        {"WebFetch", R"({"url":"https://x.org"})", "Wants to fetch a web page"},
        {"ExitPlanMode", R"({"plan":"p"})", "Wants to start on its plan"},
        {"Read", R"({"file_path":"/a/b"})", "Wants to use Read"},
        {"a tool", nullptr, "Wants to use a tool"},
    };
    for (const Row& row : rows) {
        const std::optional<JSONValue> input = row.input ? std::optional(toolJson(row.input)) : std::nullopt;
        EXPECT_EQ(ClaudeHooks::title(QString::fromUtf8(row.tool), input), QString::fromUtf8(row.title)) << row.tool;
    }
}

TEST(ToolUseText, Details) {
    struct Row {
        const char* tool;
        const char* input;
        std::optional<QString> detail;
    };
    const QString thousand = QStringLiteral("{\"note\":\"") + QString(988, u'x') + QStringLiteral("\"}");
    const QByteArray thousandBytes = thousand.toUtf8();
    const Row rows[] = {
        {"Edit", R"({"file_path":"/r/a.txt","old_string":"one\ntwo\nthree","new_string":"one\n2\nthree"})",
         QStringLiteral("/r/a.txt\n− two\n+ 2")},
        {"Edit", R"({"file_path":"/r/a.txt","old_string":"a\n  \nb","new_string":"a\n\t\nb"})", QStringLiteral("/r/a.txt")},
        {"MultiEdit", R"({"file_path":"f","edits":[{"old_string":"a","new_string":"b"},3,{"new_string":"c"}]})",
         QStringLiteral("f\n− a\n+ b\n+ c")},
        {"Read", R"({"file_path":"/r/README.md","limit":10})", QStringLiteral("/r/README.md")},
        {"Bash", R"({"command":"ls","file_path":"x"})", QStringLiteral("ls")},
        {"Grep", R"({"pattern":"TODO"})", QStringLiteral("TODO")},
        {"WebFetch", R"({"url":"https://x.org/a/b","prompt":"p"})", QStringLiteral("https://x.org/a/b")},
        {"Task", R"({"b":"c/d","a":1})", QStringLiteral(R"({"a":1,"b":"c/d"})")},
        {"Task", thousandBytes.constData(), thousand.left(300) + QChar(0x2026)},
        {"ExitPlanMode", R"({"plan":"  # Plan: move the parser\n\n1. Go  "})", QStringLiteral("# Plan: move the parser\n\n1. Go")},
        {"ExitPlanMode", R"({"plan":""})", QStringLiteral(R"({"plan":""})")},
        {"Edit", R"({"old_string":"a"})", QStringLiteral(R"({"old_string":"a"})")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::detail(QString::fromUtf8(row.tool), toolJson(row.input)), row.detail) << row.input;
    EXPECT_EQ(ClaudeHooks::detail(QStringLiteral("Bash"), std::nullopt), std::nullopt);
    EXPECT_EQ(ClaudeHooks::detail(QStringLiteral("ExitPlanMode"), std::nullopt), std::nullopt);
    // A long plan is cut at 4,000 characters.
    const JSONValue plan = JSONValue::object({{QStringLiteral("plan"), JSONValue::string(QString(4001, u'p'))}});
    EXPECT_EQ(ClaudeHooks::detail(QStringLiteral("ExitPlanMode"), plan), QString(4000, u'p') + QChar(0x2026));
}

TEST(ToolUseText, EditSummaries) {
    // A write of 20 lines shows 12 and counts the rest.
    QStringList expected{QStringLiteral("/r/new.txt")};
    for (int i = 0; i < 12; ++i)
        expected.append(QStringLiteral("+ line") + QString::number(i));
    expected.append(QStringLiteral("8 more lines"));
    EXPECT_EQ(ClaudeHooks::editSummary(QStringLiteral("/r/new.txt"), {{QString(), lines(20, "line")}}, 12),
              expected.join(u'\n'));

    // Removed lines come before inserted ones; long lines are cut at 160.
    const QString longLine = QString(170, u'w');
    EXPECT_EQ(ClaudeHooks::editSummary(QStringLiteral("p"),
                                       {{QStringLiteral("keep\nold1\nkeep2\nold2"),
                                         QStringLiteral("keep\nnew1\nkeep2\n") + longLine}},
                                       12),
              QStringLiteral("p\n− old1\n− old2\n+ new1\n+ ") + QString(158, u'w') + QChar(0x2026));
}

TEST(ToolUseText, LargeEditsAreToldWithoutComparingEveryLine) {
    const QString before = lines(20000, "old ");
    const QString after = lines(20000, "new ");
    QElapsedTimer timer;
    timer.start();
    const QString whole = ClaudeHooks::editSummary(QStringLiteral("big.txt"), {{before, after}}, 12);
    // One changed line in the middle of 20,000 is still found exactly.
    QString oneChanged = before;
    oneChanged.replace(QStringLiteral("old 10000\n"), QStringLiteral("changed\n"));
    const QString one = ClaudeHooks::editSummary(QStringLiteral("big.txt"), {{before, oneChanged}}, 12);
    EXPECT_LT(timer.elapsed(), 100);
    EXPECT_EQ(whole, QStringLiteral("big.txt\nChanged 20000 lines"));
    EXPECT_EQ(one, QStringLiteral("big.txt\n− old 10000\n+ changed"));
    // Up to the limit a side is compared line by line.
    const QString limit = ClaudeHooks::editSummary(
        QStringLiteral("f"), {{lines(ClaudeHooks::kLongestComparedEdit, "a"), lines(ClaudeHooks::kLongestComparedEdit, "b")}}, 1);
    EXPECT_EQ(limit, QStringLiteral("f\n− a0\n3999 more lines"));
}

TEST(ToolUseText, Headlines) {
    struct Row {
        const char* tool;
        std::optional<QString> detail;
        std::optional<QString> headline;
    };
    const Row rows[] = {
        {"ExitPlanMode", QStringLiteral("\n# Plan: move the parser\n\nsteps"), QStringLiteral("Plan: move the parser")},
        {"ExitPlanMode", QStringLiteral("---\n**\n- first step -"), QStringLiteral("first step")},
        {"ExitPlanMode", QStringLiteral("# \n***"), std::nullopt},
        {"Edit", QStringLiteral("/r/a.txt\n− a\n+ b"), QStringLiteral("/r/a.txt")},
        {"Write", QString(150, u'x'), QString(140, u'x') + QChar(0x2026)},
        {"Bash", QStringLiteral("ls -la\nmake"), QStringLiteral("ls -la\nmake")},
        {"Bash", QStringLiteral("curl -H \"Authorization: Bearer abc123\" https://x.org"),
         QStringLiteral("curl -H ••• https://x.org")},
        {"Bash", QString(400, u'a'), QString(300, u'a') + QChar(0x2026)},
        {"Bash", std::nullopt, std::nullopt},
        // Markup is left to the notifier, which escapes it for servers that read it.
        {"Bash", QStringLiteral("echo '<b>' && true"), QStringLiteral("echo '<b>' && true")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::headline(QString::fromUtf8(row.tool), row.detail), row.headline)
            << row.detail.value_or(QString()).toStdString();
    // A megabyte-long command: masked where shown, cut to 300.
    const QString huge = QStringLiteral("mysql -psecret ") + QString(1 << 20, u'z');
    EXPECT_EQ(ClaudeHooks::headline(QStringLiteral("Bash"), huge),
              QStringLiteral("mysql -p••• ") + QString(288, u'z') + QChar(0x2026));
}

TEST(ToolUseText, LastParagraphs) {
    struct Row {
        QString text;
        qsizetype limit;
        QString tail;
    };
    const Row rows[] = {
        {QStringLiteral("  short  "), 10, QStringLiteral("short")},
        // "ccc" and "dd" joined take 7 characters; "bbbb" would make 13.
        {QStringLiteral("aa\n\nbbbb\n\nccc\n\ndd"), 7, QStringLiteral("ccc\n\ndd")},
        {QStringLiteral("aa\n\nbbbb\n\nccc\n\ndd"), 6, QStringLiteral("dd")},
        // Not even the last paragraph fits.
        {QStringLiteral("aa\n\nbbbb cccc"), 5, QChar(0x2026) + QStringLiteral("cccc")},
        {QStringLiteral("one long line without breaks"), 6, QChar(0x2026) + QStringLiteral("breaks")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::lastParagraphs(row.text, row.limit), row.tail) << row.text.toStdString();
}

TEST(ToolUseText, LastQuestion) {
    const QString long150 = QStringLiteral("Should I ") + QString(139, u'x') + u'?';
    struct Row {
        std::optional<QString> text;
        std::optional<QString> question;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("All tests pass."), std::nullopt},
        {QStringLiteral("Done. Should I update the docs? "), QStringLiteral("Should I update the docs?")},
        // A line break ends a sentence: the list before the question stays out.
        {QStringLiteral("I changed:\n- a.txt\n- b.txt\nShould  I update the docs?"),
         QStringLiteral("Should I update the docs?")},
        // The last question wins; bold marks and links are read as words.
        {QStringLiteral("Is it A? Fixed.\n\nShall I open **the** [pull request](https://x.test/1)?"),
         QStringLiteral("Shall I open the pull request?")},
        // A closing quote stays with its question.
        {QStringLiteral("Keep __both__ files?\" he asked."), QStringLiteral("Keep both files?\"")},
        // A "?" inside a word or a link's target asks nothing.
        {QStringLiteral("Open https://x.test/?q=1 now."), std::nullopt},
        {QStringLiteral("Which one? See https://x.test/?q=1 now."), QStringLiteral("Which one?")},
        {long150, QStringLiteral("Should I ") + QString(131, u'x') + QChar(0x2026)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::lastQuestion(row.text), row.question) << row.text.value_or("<none>").toStdString();
}

TEST(CredentialMask, HidesTheValuesOfCredentials) {
    struct Row {
        const char* text;
        const char* masked;
    };
    const Row rows[] = {
        {"curl -u bob:hunter2 https://x.org", "curl -u ••• https://x.org"},
        {"curl --user=bob:hunter2 x", "curl --user=••• x"},
        {"curl -H 'X-Api-Key: k1' x", "curl -H ••• x"},
        {"curl --header \"Authorization: Bearer t0k\" x", "curl --header ••• x"},
        {"gh --token ghp_123 api", "gh --token ••• api"},
        {"tool --password p --pass q --auth a --api-key b --apikey c --key d --secret e -a f -h g",
         "tool --password ••• --pass ••• --auth ••• --api-key ••• --apikey ••• --key ••• --secret ••• -a ••• -h •••"},
        {"mysql -p hunter2 db", "mysql -p ••• db"},
        {"mysql -phunter2 db", "mysql -p••• db"},
        {"Authorization: bearer abc.def", "Authorization: bearer •••"},
        {"BEARER xyz", "BEARER •••"},
        {"export API_KEY=abc123 && run", "export API_KEY=••• && run"},
        {"GITHUB_TOKEN='t t' AWS_SECRET_ACCESS_KEY=s slack_bot_token=x cmd",
         "GITHUB_TOKEN=••• AWS_SECRET_ACCESS_KEY=••• slack_bot_token=••• cmd"},
        {"CLIENT_SECRET=\"unclosed quote and more", "CLIENT_SECRET=•••"},
        {"DB_PASSWORD=hunter2 psql", "DB_PASSWORD=••• psql"},
        {"git clone https://bob:s3cret@github.com/o/r", "git clone https://•••@github.com/o/r"},
        {"psql postgres://app:pw@db/x", "psql postgres://•••@db/x"},
        // What is no credential stays.
        {"npm test -- --watch", "npm test -- --watch"},
        {"KEY=1 MONKEY=2 https://github.com/o/r", "KEY=1 MONKEY=2 https://github.com/o/r"},
        {"see -help", "see -help"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(maskedCredentials(QString::fromUtf8(row.text)), QString::fromUtf8(row.masked)) << row.text;
}

} // namespace
} // namespace brx
