/*
 * Checks the user's profile note, from the rules for its text up to its state in the app model.
 * The first tests call the static AboutYouFile functions on strings and on files in a temporary
 * folder. The model tests call the people:: functions and then compare the text held in ListState,
 * the disk text the model last knew, the text set aside, the flags and the bytes on disk. Tests
 * that edit load first, because an edit is judged against what the model last saw in the file. The
 * state table near the end replays whole sequences of loads, edits, file changes and permission
 * changes and compares the final state.
 */
#include "ai/AboutYou.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AboutYouFile.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "model/records/SendReport.h"

#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace brx;

namespace {

using brx::test::q;

// Gives an absent text a printable form, so that a failed comparison shows both sides as plain
// strings and none can be told from an empty text.
std::string show(const std::optional<QString>& t) {
    return t ? t->toStdString() : std::string("<none>");
}

// The template with `text` written two lines under "## My role".
QString templateWithRole(const QString& text) {
    QStringList lines = aboutYouTemplate().split(QLatin1Char('\n'));
    // The line is replaced, not inserted, so the template keeps its line count. The index is tied
    // to the template's layout: if a line is added above the role section, this number has to move
    // with it.
    lines[6] = text; // line 7
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(AboutYouTemplate, HasItsShapeAndCleansToNothing) {
    const QString& t = aboutYouTemplate();
    // QString counts UTF-16 units, so this pins the exact length of the wording. A change to the
    // template's text has to change this number too.
    EXPECT_EQ(t.size(), 406);
    const QStringList lines = t.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], q("# About me"));
    EXPECT_EQ(lines[16], q("## How I like to come across"));
    EXPECT_TRUE(lines[17].isEmpty());

    // An untouched template must count as no text at all. Otherwise its bare headings would pass
    // for something the user wrote.
    EXPECT_EQ(AboutYouFile::cleaned(t), std::nullopt);
    EXPECT_FALSE(AboutYouFile::isFilledIn(t));
    // The same template with Windows line ends must still be recognised as untouched, so the check
    // can't be a plain comparison with the template's bytes.
    QString crlf = t;
    crlf.replace(q("\n"), q("\r\n"));
    EXPECT_FALSE(AboutYouFile::isFilledIn(crlf));
    EXPECT_FALSE(AboutYouFile::isFilledIn(q("  \n\t ")));
    EXPECT_TRUE(AboutYouFile::isFilledIn(templateWithRole(q("Engineer"))));

    // Two headings lead to the written line, level 1 and then level 2, and both survive with it.
    // The blank lines between them and the headings that have nothing under them disappear.
    const QString filled = templateWithRole(q("I lead the platform team."));
    EXPECT_EQ(show(AboutYouFile::cleaned(filled)), "# About me\n## My role\nI lead the platform team.");
}

TEST(AboutYouFile, Cleans) {
    struct Case {
        const char* name;
        const char* text;
        const char* cleaned; // nullptr: none
    };
    // A heading waits until content follows it, and a later heading of the same or a shallower
    // level replaces it. In "sibling replaces only its level", A (level 1) and B (level 2) are
    // waiting, C (level 2) takes B's place, and x then brings out A and C. Inside a fence, lines
    // that look like headings are content and blank lines are kept. Comments go even inside
    // fences, and one that spans a line break takes the break with it, so "a<!-- x\ny -->b"
    // becomes "ab".
    const Case cases[] = {
        {"whitespace only", "  \n\t\r\n \n", nullptr},
        {"deeper headings with content keep the chain", "# A\n## B\n### C\ntext", "# A\n## B\n### C\ntext"},
        {"same level replaces a pending heading", "## A\n\n\n## B\nx", "## B\nx"},
        {"a shallower heading replaces deeper ones", "# T\n## A\n\n# B\nx", "# B\nx"},
        {"sibling replaces only its level", "# A\n## B\n\n## C\nx", "# A\n## C\nx"},
        {"blank lines under a pending heading vanish", "# T\n\n\ntext", "# T\ntext"},
        {"headings after a paragraph get a blank line", "intro\n## H\nx\n## Empty\n", "intro\n\n## H\nx"},
        {"runs of blank lines become one", "\n\none\n\n\n\ntwo\n\n", "one\n\ntwo"},
        {"heading inside a fence is content", "## H\n```\n# not a heading\n```\n## Empty",
         "## H\n```\n# not a heading\n```"},
        {"blank lines inside a fence are kept", "```\na\n\n\nb\n```", "```\na\n\n\nb\n```"},
        {"tildes don't close a backtick fence", "```\n~~~\n\n## Code\n```\n\n## Empty",
         "```\n~~~\n\n## Code\n```"},
        {"a longer run closes", "```\ncode\n````\n## Empty\n", "```\ncode\n````"},
        {"a shorter run doesn't close", "```\n``\n## Inside\n", "```\n``\n## Inside"},
        {"a run with text after it doesn't close", "````\n```` x\n## Inside", "````\n```` x\n## Inside"},
        {"a fence under a pending heading brings it", "# Code\n~~~ sh\nls\n~~~", "# Code\n~~~ sh\nls\n~~~"},
        {"an unclosed comment removes the rest", "Keep\n<!-- never closed\n## Later\ntext", "Keep"},
        {"a comment across lines joins what is around it", "a<!-- x\ny -->b", "ab"},
        {"shortest comment only", "a<!-- 1 -->b<!-- 2 -->c", "abc"},
        {"comments inside fences go too", "```\n<!-- c -->code\n```", "```\ncode\n```"},
        {"a lone carriage return ends a line", "# T\rtext\r\n\r\n\r\nmore", "# T\ntext\n\nmore"},
        {"not headings", "#word\n####### seven\n    # indented", "#word\n####### seven\n    # indented"},
        {"lines are kept unchanged", "# T\n  indented  \n", "# T\n  indented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = AboutYouFile::cleaned(q(c.text));
        // The literal has to be the one show() returns for an absent text, or the rows that expect
        // nothing would fail.
        EXPECT_EQ(show(got), c.cleaned ? std::string(c.cleaned) : std::string("<none>"));
    }
}

TEST(AboutYouFile, HeadingAndFenceLines) {
    // The level is the number of leading # signs, from 1 to 6, and a space, a tab or the end of
    // the line must follow them. Up to three spaces of indent are allowed: "   # a" is level 1,
    // while four spaces make it no heading.
    const std::pair<const char*, std::optional<int>> headings[] = {
        {"# a", 1},
        {"###### a", 6},
        {"####### a", std::nullopt},
        {"#a", std::nullopt},
        {"   # a", 1},
        {"    # a", std::nullopt},
        {"#", 1},
        {"##\tx", 2},
        {"", std::nullopt},
        {" x # a", std::nullopt},
    };
    for (const auto& [line, level] : headings)
        EXPECT_EQ(AboutYouFile::headingLevel(q(line)), level) << line;

    // A candidate line, the run that opened the fence, and whether the line ends that fence.
    struct Fence {
        const char* line;
        const char* open;
        bool closes;
    };
    // A closing line repeats the opening character at least as many times, with up to three spaces
    // before it and nothing but spaces or tabs after it. Four backticks close a fence opened with
    // three, but three don't close one opened with four.
    const Fence fences[] = {
        {"```", "```", true},    {"````", "```", true},    {"``", "```", false},    {"~~~", "```", false},
        {"``` x", "```", false}, {"```  \t", "```", true}, {"   ```", "```", true}, {"    ```", "```", false},
        {"```", "````", false},  {"~~~~", "~~~", true},
    };
    for (const Fence& f : fences)
        EXPECT_EQ(AboutYouFile::closesFence(q(f.line), q(f.open)), f.closes) << f.line << " / " << f.open;
}

TEST(AboutYouFile, ReadsUnicodeFilesAndRefusesOthers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(q("about-you.md"));
    // The characters é, ☕ and 𝄞 take two, three and four bytes in UTF-8, and the last is a
    // surrogate pair in UTF-16. The \r\n shows that reading leaves line ends as they are.
    const QString text = q("# Café ☕ 𝄞\r\nline\n");

    {
        // A missing file is an ordinary state with its own kind, so it must not be logged as a
        // failure.
        test::LogCapture log;
        EXPECT_EQ(AboutYouFile::read(path).kind, AboutYouRead::Kind::missing);
        EXPECT_TRUE(log.empty());
    }

    const auto encoded = [&](QStringConverter::Encoding e) {
        QStringEncoder enc(e, QStringConverter::Flag::WriteBom);
        // encode() returns a lazy object that refers to the encoder and the text, so it is turned
        // into bytes here, before enc goes out of scope.
        return QByteArray(enc.encode(text));
    };
    // The first row has no byte order mark and must be taken as UTF-8. The others start with the
    // mark of their encoding, which decides how the rest is decoded.
    const std::pair<const char*, QByteArray> readable[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with mark", encoded(QStringConverter::Utf8)},
        {"utf-16le", encoded(QStringConverter::Utf16LE)},
        {"utf-16be", encoded(QStringConverter::Utf16BE)},
        {"utf-32le", encoded(QStringConverter::Utf32LE)},
        {"utf-32be", encoded(QStringConverter::Utf32BE)},
    };
    for (const auto& [name, bytes] : readable) {
        SCOPED_TRACE(name);
        test::put(path, bytes);
        const AboutYouRead r = AboutYouFile::read(path);
        EXPECT_EQ(r.kind, AboutYouRead::Kind::text);
        // The expected text has no mark at its start, so equality also proves that the mark was
        // left out of the result.
        EXPECT_EQ(r.text, text);
    }

    QByteArray oddUtf16 = encoded(QStringConverter::Utf16LE);
    // UTF-16 text has an even number of bytes, so dropping one leaves half a code unit at the end.
    oddUtf16.chop(1);
    // In "latin-1", E9 announces a three-byte UTF-8 sequence, but a line feed follows. In "lone
    // surrogate", FF FE marks little-endian UTF-16, 00 D8 is the high surrogate U+D800, and 41 00
    // is the letter A where a low surrogate is needed. That row passes its length of 6 because the
    // bytes contain zeros, which would end a C string early.
    const std::pair<const char*, QByteArray> unreadable[] = {
        {"latin-1", QByteArray("caf\xe9\n")},
        {"a sequence cut off at the end", QByteArray("caf\xc3")},
        // UTF-16 without a mark reads as (broken) UTF-8: "é" is E9 00.
        {"utf-16 without a mark", QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
        {"cut utf-16", oddUtf16},
        {"lone surrogate in utf-16", QByteArray("\xFF\xFE\x00\xD8\x41\x00", 6)},
    };
    for (const auto& [name, bytes] : unreadable) {
        SCOPED_TRACE(name);
        test::put(path, bytes);
        // The capture starts after the file is written, so the single line counted below comes
        // from the read.
        test::LogCapture log;
        EXPECT_EQ(AboutYouFile::read(path).kind, AboutYouRead::Kind::unreadable);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.all().contains(q("Brenvix: couldn't read about-you.md: ")));
    }

    // A folder, a FIFO or an endless device where the file should be cannot
    // be read either, and none of them holds the read up.
    const QString folderPath = dir.filePath(q("folder.md"));
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const QString fifoPath = dir.filePath(q("fifo.md"));
    // Nothing opens the writing end, so an ordinary blocking open for reading would wait here
    // forever and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifoPath).constData(), 0600), 0);
    const QString zeroPath = dir.filePath(q("zero.md"));
    // Reading /dev/zero to its end would never finish. The link makes an ordinary looking path
    // lead to it, so the check has to look at what the path resolves to.
    ASSERT_TRUE(QFile::link(q("/dev/zero"), zeroPath));
    for (const QString& odd : {folderPath, fifoPath, zeroPath}) {
        SCOPED_TRACE(odd.toStdString());
        test::LogCapture log;
        EXPECT_EQ(AboutYouFile::read(odd).kind, AboutYouRead::Kind::unreadable);
    }
}

TEST(AboutYouFile, WritesUtf8MakingFoldersAndReportsFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Neither a nor b exists yet, so the write has to make both folders before the file.
    const QString path = dir.filePath(q("a/b/about-you.md"));
    const QString text = q("# Me\nCafé ☕\n");
    ASSERT_TRUE(AboutYouFile::write(text, path));
    EXPECT_EQ(test::contents(path), text.toUtf8());
    EXPECT_EQ(test::fileMode(path), 0600u); // plain text: for the user's eyes only

    // A plain file stands where a folder is needed, so the write fails whoever runs the test.
    // Taking away permissions would not stop root.
    test::put(dir.filePath(q("blocker")), "x");
    test::LogCapture log;
    EXPECT_FALSE(AboutYouFile::write(text, dir.filePath(q("blocker/about-you.md"))));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.all().contains(q("Brenvix: couldn't save about-you.md: ")));
    // The failed write must not remove or replace the file that was in its way.
    EXPECT_EQ(test::contents(dir.filePath(q("blocker"))), QByteArray("x"));
}

TEST(AboutYouFact, EncodesItsText) {
    // Pins the key name and the compact form of the JSON, then reads the same shape back.
    EXPECT_EQ(encodeJson(AboutYouFact{q("# Me")}), QByteArray(R"({"text":"# Me"})"));
    EXPECT_EQ(decodeJson<AboutYouFact>(QByteArray(R"({"text":"x"})")), AboutYouFact{q("x")});
}

// ---- The profile in the app model

class AboutYouModel : public ::testing::Test {
  protected:
    // The members are already built when SetUp runs, so a folder that could not be made is
    // reported here, before the test body starts.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString filePath() const { return dir.filePath(q("about-you.md")); }
    QByteArray onDisk() const { return test::contents(filePath()); }

    // The order of these members matters. The world takes the folder's path, the model takes the
    // world's environment, and model refers into modelOwned. They are destroyed in reverse, so the
    // folder outlives everything that uses it.
    QTemporaryDir dir;
    test::ModelWorld world{dir.path()};
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // Declared last, so the capture begins once the model is built and ends before the model is
    // destroyed.
    test::LogCapture log;
};

TEST_F(AboutYouModel, MissingFileShowsTheTemplateWithoutWritingIt) {
    EXPECT_EQ(people::aboutYouPath(model), filePath());
    people::loadAboutYou(model);
    EXPECT_EQ(listState(model).aboutYou(), aboutYouTemplate());
    // The shown text is the template, yet the disk text stays none. That difference tells "no
    // file" from a file that happens to hold the template.
    EXPECT_EQ(listState(model).aboutYouOnDisk, std::nullopt);
    EXPECT_TRUE(listState(model).aboutYouLoaded);
    EXPECT_FALSE(QFile::exists(filePath()));

    // The first edit creates the file.
    people::editAboutYou(model, q("# Me\nhello"));
    EXPECT_EQ(onDisk(), QByteArray("# Me\nhello"));
    EXPECT_EQ(listState(model).aboutYouOnDisk, q("# Me\nhello"));
    EXPECT_FALSE(listState(model).aboutYouSaveFailed());
}

TEST_F(AboutYouModel, EditsSaveUntilTheFileChangesUnderThem) {
    // The file appears after the fixture built its model, so the model knows nothing of it until
    // the load below.
    test::put(filePath(), "one");
    people::loadAboutYou(model);
    EXPECT_EQ(listState(model).aboutYou(), q("one"));
    EXPECT_EQ(listState(model).aboutYouOnDisk, q("one"));

    people::editAboutYou(model, q("two"));
    EXPECT_EQ(onDisk(), QByteArray("two"));

    // Another editor saves over it; the next keystroke keeps the file's
    // version and sets the typed text aside.
    test::put(filePath(), "theirs");
    // The model last knew "two" on disk, but the file now holds "theirs". Writing "twos" would
    // destroy the other editor's text, so the edit must not reach the file.
    people::editAboutYou(model, q("twos"));
    EXPECT_EQ(listState(model).aboutYou(), q("theirs"));
    EXPECT_EQ(listState(model).aboutYouSetAside(), q("twos"));
    EXPECT_EQ(onDisk(), QByteArray("theirs"));

    // While a version is set aside, edits are ignored.
    people::editAboutYou(model, q("ignored"));
    EXPECT_EQ(listState(model).aboutYou(), q("theirs"));
    // There is room for one set-aside text. Had this edit been accepted, it could have pushed out
    // "twos" before the user chose between the versions.
    EXPECT_EQ(listState(model).aboutYouSetAside(), q("twos"));

    // Keeping what was typed puts it back over the file.
    people::keepAboutYouSetAside(model);
    EXPECT_EQ(listState(model).aboutYou(), q("twos"));
    EXPECT_EQ(listState(model).aboutYouSetAside(), std::nullopt);
    EXPECT_EQ(onDisk(), QByteArray("twos"));
    // The known disk text has to follow the model's own write. If it stayed at "theirs", the next
    // edit would look like a change made elsewhere.
    EXPECT_EQ(listState(model).aboutYouOnDisk, q("twos"));

    // A change on disk is picked up by the next load, nothing set aside.
    test::put(filePath(), "later");
    // Nothing typed was waiting to be saved, so the new file text simply replaces the old one.
    people::loadAboutYou(model);
    EXPECT_EQ(listState(model).aboutYou(), q("later"));
    EXPECT_EQ(listState(model).aboutYouSetAside(), std::nullopt);
}

TEST_F(AboutYouModel, UnreadableFileIsNeverWrittenOver) {
    // E9 followed by a space is not valid UTF-8, and there is no byte order mark, so the file
    // can't be decoded.
    const QByteArray latin1("caf\xe9 notes");
    test::put(filePath(), latin1);
    // A model built over the file reads it at construction and keeps it.
    OwnedModel freshOwned(world.env());
    AppModel& fresh = *freshOwned;
    EXPECT_TRUE(listState(fresh).aboutYouUnreadable());
    EXPECT_FALSE(listState(fresh).aboutYouLoaded);
    EXPECT_EQ(onDisk(), latin1);
    // The fixture's model was built before this file existed, so unlike the fresh one it needs a
    // load to notice it.
    people::loadAboutYou(model);
    EXPECT_TRUE(listState(model).aboutYouUnreadable());

    people::editAboutYou(model, q("typed"));
    EXPECT_EQ(listState(model).aboutYou(), q("typed"));
    // The typed text lives in memory alone. The flag records that it still has to be written or
    // set aside.
    EXPECT_TRUE(listState(model).aboutYouUnsaved);
    EXPECT_TRUE(listState(model).aboutYouUnreadable());
    EXPECT_EQ(onDisk(), latin1);
    // A load normally retries unsaved text, but while the file can't be read that retry must not
    // happen, as it would wipe out content nobody has seen.
    people::loadAboutYou(model);
    EXPECT_EQ(onDisk(), latin1);

    // Saved again as UTF-8 by the user: the file's version wins and what was
    // typed meanwhile is set aside.
    test::put(filePath(), "café notes");
    people::loadAboutYou(model);
    EXPECT_FALSE(listState(model).aboutYouUnreadable());
    EXPECT_EQ(listState(model).aboutYou(), q("café notes"));
    EXPECT_EQ(listState(model).aboutYouSetAside(), q("typed"));
    // The typed text now waits as the set-aside version, so it no longer counts as an unsaved edit
    // that a later load would write.
    EXPECT_FALSE(listState(model).aboutYouUnsaved);
}

TEST_F(AboutYouModel, TextTypedOverAnUnreadableFileMakesTheFileOnceItIsGone) {
    // The byte FF never occurs in UTF-8, and FF FF is no byte order mark.
    test::put(filePath(), QByteArray("\xff\xff\xff"));
    people::loadAboutYou(model);
    people::editAboutYou(model, q("typed"));
    // With the file gone there is nothing left to protect, so the next load may write the waiting
    // text without any further edit.
    ASSERT_TRUE(QFile::remove(filePath()));
    people::loadAboutYou(model);
    EXPECT_FALSE(listState(model).aboutYouUnreadable());
    EXPECT_EQ(listState(model).aboutYou(), q("typed"));
    EXPECT_EQ(onDisk(), QByteArray("typed"));
    EXPECT_FALSE(listState(model).aboutYouUnsaved);
}

TEST_F(AboutYouModel, FailedSaveKeepsTheTextAndIsRetried) {
    const QString blocker = dir.filePath(q("blocker"));
    test::put(blocker, "x");
    // The note's path now runs through a plain file, so the folder it needs can't be made and the
    // save fails.
    listState(model).aboutYouURL = Url(blocker + q("/about-you.md"));
    people::loadAboutYou(model);
    people::editAboutYou(model, q("mine"));
    EXPECT_EQ(listState(model).aboutYou(), q("mine"));
    EXPECT_TRUE(listState(model).aboutYouSaveFailed());
    EXPECT_TRUE(listState(model).aboutYouUnsaved);

    // Once the plain file is gone, the retry can create a folder of that name and put the note
    // inside it.
    ASSERT_TRUE(QFile::remove(blocker));
    people::loadAboutYou(model);
    EXPECT_FALSE(listState(model).aboutYouSaveFailed());
    EXPECT_FALSE(listState(model).aboutYouUnsaved);
    EXPECT_EQ(test::contents(blocker + q("/about-you.md")), QByteArray("mine"));
    EXPECT_EQ(listState(model).aboutYou(), q("mine"));
}

TEST_F(AboutYouModel, OpeningWritesAMissingFileFirst) {
    QStringList opened;
    // Stands in for the desktop: it records the path it was handed and reports success.
    const auto opener = [&](const QString& p) {
        opened << p;
        return true;
    };
    people::openAboutYouFile(model, opener);
    EXPECT_EQ(opened, QStringList{filePath()});
    // With no file there would be nothing to open, so the shown template is written first and
    // becomes the known disk text.
    EXPECT_EQ(onDisk(), aboutYouTemplate().toUtf8());
    EXPECT_EQ(listState(model).aboutYouOnDisk, aboutYouTemplate());

    test::put(filePath(), "kept");
    // The model's text now differs from the file. Opening writes only when the file is missing, so
    // "kept" must survive.
    listState(model).setAboutYou(q("other"));
    people::openAboutYouFile(model, opener);
    EXPECT_EQ(onDisk(), QByteArray("kept"));
    EXPECT_EQ(opened.size(), 2);

    // By default the desktop opens it as a local file.
    const LinkHandler desktop = linkHandler();
    QList<QUrl> handed;
    linkHandler() = [&](const QUrl& url) {
        handed << url;
        return true;
    };
    people::openAboutYouFile(model);
    linkHandler() = desktop;
    EXPECT_EQ(handed, QList<QUrl>{QUrl::fromLocalFile(filePath())});
}

TEST(SharedAboutYou, OnlyWithDataSharingAgreedAtVersionEight) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    listState(model).setAboutYou(templateWithRole(q("Engineer")));
    const std::optional<QString> cleaned = q("# About me\n## My role\nEngineer");
    struct Case {
        bool agreed;
        std::optional<qint64> version;
        bool shared;
    };
    // Sharing needs both an agreement time and a version of at least 8. The first row has the
    // version without the agreement, the second the agreement without a version, and 7, 8 and 9
    // test the boundary.
    const Case cases[] = {
        {false, 8, false}, {true, std::nullopt, false}, {true, 7, false}, {true, 8, true}, {true, 9, true},
    };
    for (const Case& c : cases) {
        coreState(model).mutatePrefs([&](Preferences& p) {
            // Whether a time is present is what the rows vary; the value 100 is arbitrary.
            p.dataSharingAgreedAt = c.agreed ? std::optional<Timestamp>(Timestamp{100}) : std::nullopt;
            p.dataSharingVersion = c.version;
        });
        EXPECT_EQ(people::sharedAboutYou(model), c.shared ? cleaned : std::nullopt)
            << c.agreed << " " << c.version.value_or(-1);
    }
    // The last row left sharing agreed at version 9, so none here can come only from the untouched
    // template.
    listState(model).setAboutYou(aboutYouTemplate());
    EXPECT_EQ(people::sharedAboutYou(model), std::nullopt);
}

// ---- The note's states on a temporary folder

namespace {

// While it lives, the calling thread has no power to override file
// permissions (root's CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are lowered),
// so a file or folder without permission is refused as it would be for a
// user.
class WithoutPermissionOverride {
  public:
    WithoutPermissionOverride() {
        // This version of the capability interface splits the sets over two 32-bit words, which is
        // why saved_ has two elements.
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        // If the current sets can't be read, active_ stays false and the destructor changes
        // nothing.
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities have numbers below 32, so their bits lie in the first word. The
        // effective set alone is lowered; the permitted set stays, and that is what lets the
        // destructor raise them again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        active_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutPermissionOverride() {
        if (active_) syscall(SYS_capset, &header_, saved_);
    }
    // A copy would restore the saved sets a second time, perhaps while the first object is still
    // meant to hold them down.
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  private:
    // Zeroed, so the pid is 0, which means the calling thread.
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

} // namespace

TEST(AboutYouStates, EachEventOnTheFileLeadsToItsState) {
    struct State {
        std::optional<QString> aboutYou; // none: the template
        std::optional<QByteArray> file;  // none: no file
        std::optional<QString> setAside;
        // The table rows fill these three flags by position: unreadable, save failed, unsaved.
        bool unreadable;
        bool saveFailed; // and unsaved
        bool unsaved;
    };
    using Step = std::function<void(AppModel&, const QString& path)>;
    const Step load = [](AppModel& m, const QString&) { people::loadAboutYou(m); };
    // The step keeps just the pointer, so the text passed in must outlive the table. The string
    // literals used below do.
    const auto edit = [](const char* text) -> Step {
        return [text](AppModel& m, const QString&) { people::editAboutYou(m, q(text)); };
    };
    const auto file = [](QByteArray bytes) -> Step {
        return [bytes](AppModel&, const QString& p) { test::put(p, bytes); };
    };
    // A failed ASSERT inside a lambda leaves that lambda, not the test, so the remaining steps
    // still run after it.
    const Step remove = [](AppModel&, const QString& p) { ASSERT_TRUE(QFile::remove(p)); };
    // Changes the note itself or, when folder is true, the folder that holds it.
    const auto mode = [](QFile::Permissions perms, bool folder) -> Step {
        return [perms, folder](AppModel&, const QString& p) {
            ASSERT_TRUE(QFile::setPermissions(folder ? QFileInfo(p).absolutePath() : p, perms));
        };
    };
    const QFile::Permissions none{};
    // The folder can be entered and listed, but nothing in it can be created or replaced. The rows
    // that use this expect the save to fail although the file itself stays writable.
    const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner;
    const QFile::Permissions openFolder = readOnlyFolder | QFile::WriteOwner;
    const QFile::Permissions plainFile = QFile::ReadOwner | QFile::WriteOwner;
    const QByteArray latin1("caf\xe9");

    // The outcome depends on whether typed text is waiting, whether the file can be read, and
    // whether it still holds what was last known. In the last row "mine" waits after a failed save
    // and the disk goes from "x" to "theirs", so "theirs" is shown and "mine" set aside. In the
    // row before it the disk still holds "x", so the load writes "mine". With nothing waiting, a
    // deleted file brings the template back and no file is made.
    const struct {
        const char* name;
        std::vector<Step> steps;
        State state;
    } cases[] = {
        {"first start, no file", {load}, {std::nullopt, std::nullopt, std::nullopt, false, false, false}},
        {"the first edit makes the file", {load, edit("a")}, {q("a"), "a", std::nullopt, false, false, false}},
        {"deleted while in step", {file("x"), load, remove, load},
         {std::nullopt, std::nullopt, std::nullopt, false, false, false}},
        {"deleted while text waits to be saved", {file(latin1), load, edit("typed"), remove, load},
         {q("typed"), "typed", std::nullopt, false, false, false}},
        {"edited elsewhere while in step", {file("x"), load, edit("y"), file("theirs"), load},
         {q("theirs"), "theirs", std::nullopt, false, false, false}},
        {"edited elsewhere under the editor", {file("x"), load, file("theirs"), edit("mine")},
         {q("theirs"), "theirs", q("mine"), false, false, false}},
        {"unreadable bytes", {file(latin1), load, edit("typed"), load},
         {q("typed"), latin1, std::nullopt, true, false, true}},
        {"unreadable bytes fixed elsewhere", {file(latin1), load, edit("typed"), file("fixed"), load},
         {q("fixed"), "fixed", q("typed"), false, false, false}},
        {"no permission to read", {file("x"), load, mode(none, false), edit("typed"), load},
         {q("typed"), "x", std::nullopt, true, false, true}},
        // The file did not change meanwhile: what was typed is written.
        {"read again once permitted", {file("x"), load, mode(none, false), edit("typed"), mode(plainFile, false), load},
         {q("typed"), "typed", std::nullopt, false, false, false}},
        {"no permission to write the folder", {file("x"), load, mode(readOnlyFolder, true), edit("mine")},
         {q("mine"), "x", std::nullopt, false, true, true}},
        {"a failed save is retried by the next load", {file("x"), load, mode(readOnlyFolder, true), edit("mine"),
                                                        mode(openFolder, true), load},
         {q("mine"), "mine", std::nullopt, false, false, false}},
        {"edited elsewhere after a failed save", {file("x"), load, mode(readOnlyFolder, true), edit("mine"),
                                                  mode(openFolder, true), file("theirs"), load},
         {q("theirs"), "theirs", q("mine"), false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The note gets a folder of its own, so the permission steps never touch the temporary
        // folder around it.
        const QString folder = dir.filePath(q("Brenvix"));
        const QString path = folder + q("/about-you.md");
        ASSERT_TRUE(QDir().mkpath(folder));
        test::ModelWorld world(folder);
        OwnedModel modelOwned(world.env());
        AppModel& model = *modelOwned;
        {
            test::LogCapture log;
            // Built after the model and gone before the checks, so just the steps run with the
            // lowered rights.
            WithoutPermissionOverride asAUser;
            for (const Step& step : c.steps)
                step(model, path);
        }
        // Some rows end with the folder read-only or the file unreadable. Both are opened again so
        // that the checks can read the file and the temporary folder can be removed. The file may
        // not exist, so the results are not checked.
        QFile::setPermissions(folder, openFolder);
        QFile::setPermissions(path, plainFile);
        EXPECT_EQ(listState(model).aboutYou(), c.state.aboutYou.value_or(aboutYouTemplate()));
        // Asks for existence first, so that a missing file is not mistaken for an empty one.
        EXPECT_EQ(QFileInfo::exists(path) ? std::optional<QByteArray>(test::contents(path)) : std::nullopt,
                  c.state.file);
        EXPECT_EQ(listState(model).aboutYouSetAside(), c.state.setAside);
        EXPECT_EQ(listState(model).aboutYouUnreadable(), c.state.unreadable);
        EXPECT_EQ(listState(model).aboutYouSaveFailed(), c.state.saveFailed);
        EXPECT_EQ(listState(model).aboutYouUnsaved, c.state.unsaved);
    }
}
