// Taking an always-allow rule back out of a project's local settings file:
// what is removed, what stays exactly as it was, and the files refused.
#include "agents/RuleTakeBack.h"

#include "tests/support/Text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {
namespace {

using test::q;

// GoogleTest builds a new fixture object for each test, so each one starts with its own empty
// temporary folder, which is deleted when the object goes.
class RuleTakeBack : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString project() const { return dir.path() + QStringLiteral("/shop"); }
    QString file() const { return project() + QStringLiteral("/.claude/settings.local.json"); }

    // Creates the parent folders first, because QFile does not, and replaces whatever the file
    // held. The ASSERT returns from this helper alone: after a failed open the test is marked as
    // failed, but its body goes on.
    void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker keeps a file that can't be opened apart from one that is empty, so a file that
    // vanished can't pass for one left as it was.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

TEST_F(RuleTakeBack, TheRuleLeavesAndEverythingElseStaysAsWritten) {
    struct Case {
        const char* name;
        const char* before;
        bool removed;
        const char* after; // the same as before when nothing is removed
    };
    // The first case holds two exact copies, a variant in lower case and the number 7: both copies
    // go and the other two stay. It also pins the spelling of 1.50 and the place of "n" after
    // "permissions"; a rewrite through QJsonDocument would print 1.5 and sort "n" to the front.
    // The last four cases are valid JSON with no such rule in a list, which counts as "nothing
    // removed" and not as an error.
    const Case cases[] = {
        {"both copies go, another case stays, the deny list keeps its place",
         "{\n  \"permissions\": {\n    \"allow\": [\n      \"Bash(npm test:*)\",\n      \"bash(npm test:*)\",\n"
         "      \"Bash(npm test:*)\",\n      7\n    ],\n    \"deny\": [\n      \"Read(.env)\"\n    ]\n  },\n"
         "  \"n\": 1.50\n}\n",
         true,
         "{\n  \"permissions\": {\n    \"allow\": [\n      \"bash(npm test:*)\",\n      7\n    ],\n    \"deny\": [\n"
         "      \"Read(.env)\"\n    ]\n  },\n  \"n\": 1.50\n}\n"},
        {"tabs stay tabs, no final line feed stays so, the last rule leaves an empty list",
         "{\n\t\"permissions\": {\n\t\t\"allow\": [\"Bash(npm test:*)\"],\n\t\t\"ask\": []\n\t}\n}", true,
         "{\n\t\"permissions\": {\n\t\t\"allow\": [],\n\t\t\"ask\": []\n\t}\n}"},
        {"no such rule", "{\"permissions\": {\"allow\": [\"Read\"]}}", false, nullptr},
        {"no permissions", "{\"model\": \"opus\"}", false, nullptr},
        {"allow is not a list", "{\"permissions\": {\"allow\": \"Bash(npm test:*)\"}}", false, nullptr},
        {"the top is not an object", "[\"Bash(npm test:*)\"]", false, nullptr},
    };
    for (const Case& c : cases) {
        write(file(), c.before);
        const QFileInfo was(file());
        const auto result = agents::removeAllowRule(q("Bash(npm test:*)"), project());
        // There are two layers here: an error means the file was refused, while a value says
        // whether a rule was removed. The ASSERT has to come before the dereference on the next
        // line.
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.removed) << c.name;
        EXPECT_EQ(read(file()), QByteArray(c.after ? c.after : c.before)) << c.name;
        if (!c.removed) {
            EXPECT_EQ(QFileInfo(file()).lastModified(), was.lastModified()) << c.name;
        }
    }
    // No file at all: nothing to take back.
    QFile::remove(file());
    // Holds only for a result that carries the value false; an error would not compare equal, so a
    // missing file must not be reported as a refusal.
    EXPECT_EQ(agents::removeAllowRule(q("Read"), project()), false);
}

TEST_F(RuleTakeBack, AFileThatCannotBeTrustedIsRefusedAndLeftAlone) {
    const QByteArray good = "{\"permissions\": {\"allow\": [\"Read\"]}}\n";
    const QString elsewhere = dir.path() + QStringLiteral("/other.json");
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // Each entry builds its obstacle at the same path, so the lambdas must run one by one inside
    // the loop and not while the table is built. The 1025 opening brackets are matched by 1025
    // closing ones, which leaves the depth as the only reason to call that text invalid.
    const Case cases[] = {
        {"a syntax error", [&] { write(file(), "{\"permissions\": {\"allow\": [\"Read\",]}}"); }, "isn't valid JSON"},
        {"nesting past the limit", [&] { write(file(), QByteArray(1025, '[') + QByteArray(1025, ']')); },
         "isn't valid JSON"},
        {"a link to another file",
         [&] {
             write(elsewhere, good);
             QDir().mkpath(QFileInfo(file()).path());
             ASSERT_TRUE(QFile::link(elsewhere, file()));
         },
         "a link"},
        {"a FIFO",
         [&] {
             QDir().mkpath(QFileInfo(file()).path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
         },
         "not a regular file"},
        {"a folder", [&] { QDir().mkpath(file()); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        // QFile::remove takes away a plain file, a FIFO or the link itself, not the link's target,
        // but it fails on a folder. The recursive removal then handles that case, so the next
        // entry finds the path free.
        QFile::remove(file());
        QDir(file()).removeRecursively();
        c.make();
        // Only a real file is read here. Opening the FIFO would make the test itself wait for a
        // writer, and isFile() follows links, hence the extra check for one.
        const QByteArray before = QFileInfo(file()).isFile() && !QFileInfo(file()).isSymLink() ? read(file()) : "";
        QElapsedTimer timer;
        timer.start();
        const auto result = agents::removeAllowRule(q("Read"), project());
        // Nobody writes to the FIFO, so a plain blocking open would wait on it; the refusal has to
        // come from looking at the kind of file.
        EXPECT_LT(timer.elapsed(), 1000) << c.name;
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_TRUE(result.error().description.contains(q(c.says))) << c.name << ": " << test::str(result.error().description);
        // Empty for the link, the FIFO and the folder, which have no content of their own to
        // compare.
        if (!before.isEmpty()) {
            EXPECT_EQ(read(file()), before) << c.name;
        }
    }
    // The link's target was never written through.
    EXPECT_EQ(read(elsewhere), good);
}

TEST_F(RuleTakeBack, AnotherUsersFileIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const QByteArray good = "{\"permissions\": {\"allow\": [\"Read\"]}}\n";
    write(file(), good);
    // The content is valid and holds the rule, so the owner is the only reason left to refuse. The
    // number just has to differ from the user running the test, which is root at this point.
    ASSERT_EQ(::chown(QFile::encodeName(file()).constData(), 4242, 4242), 0);
    const auto result = agents::removeAllowRule(q("Read"), project());
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().description.contains(q("another user")));
    EXPECT_EQ(read(file()), good);
}

} // namespace
} // namespace brx
