// The links that open a coding agent with a prompt: what each carries, how
// its values are encoded, and how Cursor's and Grok Bot's are kept short.
#include "agents/AgentLinks.h"

#include "tests/support/Text.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

TEST(AgentLinks, CarryTheirItemsEncodedAgainstTheUnreservedCharacters) {
    const struct {
        const char* what;
        // The links are made while the table is built, so the calls have run before the loop
        // checks its first row.
        std::optional<Url> link;
        const char* expected; // nullptr: no link
    } cases[] = {
        {"a folder with a space", agents::claudeCodeLink(q("hi"), q("/Users/dana/My App"), std::nullopt),
         "claude-cli://open?cwd=%2FUsers%2Fdana%2FMy%20App&q=hi"},
        {"a line feed and the delimiters", agents::claudeCodeLink(q("a\nb&c=d+e?f#g"), std::nullopt, std::nullopt),
         "claude-cli://open?q=a%0Ab%26c%3Dd%2Be%3Ff%23g"},
        {"folder and repository: the folder only, first",
         agents::claudeCodeLink(q("x"), q("/srv/app"), q("owner/name")), "claude-cli://open?cwd=%2Fsrv%2Fapp&q=x"},
        {"a repository without a folder", agents::claudeCodeLink(q("x"), std::nullopt, q("owner/name")),
         "claude-cli://open?repo=owner%2Fname&q=x"},
        {"a folder holding a quote", agents::claudeCodeLink(q("x"), q("/home/o'neil/it's"), std::nullopt),
         "claude-cli://open?cwd=%2Fhome%2Fo%27neil%2Fit%27s&q=x"},
        {"unreserved characters and UTF-8", agents::claudeCodeLink(q("aZ09-._~ é"), std::nullopt, std::nullopt),
         "claude-cli://open?q=aZ09-._~%20%C3%A9"},
        {"a prompt that is no text", agents::claudeCodeLink(QString(QChar(0xD800)), std::nullopt, std::nullopt),
         nullptr},
        {"a folder that is no text is left out",
         agents::claudeCodeLink(q("x"), QString(QChar(0xDC00)), q("o/n")), "claude-cli://open?repo=o%2Fn&q=x"},
        {"Codex with a folder", agents::codexLink(q("do it"), q("/srv/app")),
         "codex://new?prompt=do%20it&path=%2Fsrv%2Fapp"},
        {"Codex with a folder not absolute", agents::codexLink(q("do it"), q("~/app")), "codex://new?prompt=do%20it"},
        {"Cursor", agents::cursorLink(q("fix it")), "cursor://anysphere.cursor-deeplink/prompt?text=fix%20it"},
        {"Grok Bot on one line", agents::grokBotLink(q("one\n\n  two\u200B\tthree\r\nfour")),
         "grokbot://app/v1/prompt?text=one%20two%20three%20four"},
        {"Grok Bot of nothing but format characters", agents::grokBotLink(q("\u200B\n\u2060\n")), nullptr},
    };
    for (const auto& c : cases) {
        // A row without an expected text demands that no link exists. The `continue` keeps the
        // lines below from reading through an empty optional.
        if (!c.expected) {
            EXPECT_FALSE(c.link) << c.what;
            continue;
        }
        ASSERT_TRUE(c.link) << c.what;
        EXPECT_EQ(test::str(c.link->text), c.expected) << c.what;
        // The strict parse accepts no stray character or broken percent sequence, where Qt's
        // tolerant mode would mend some of them and hide a mistake in the encoding.
        EXPECT_TRUE(QUrl(c.link->text, QUrl::StrictMode).isValid()) << c.what;
    }
}

// Lines of the given lengths joined by line feeds.
QString linesOf(std::initializer_list<qsizetype> lengths, QChar fill = u'a') {
    // Joining adds one line feed fewer than there are lines: lengths 200, 1000 and 297 give 1,497
    // + 2 = 1,499 units.
    QStringList lines;
    for (const qsizetype n : lengths)
        lines << QString(n, fill);
    return lines.join(u'\n');
}

TEST(AgentLinks, ACursorLinkOverItsLimitLosesTheExcessFromItsLongestLaterLine) {
    const QString start = QStringLiteral("cursor://anysphere.cursor-deeplink/prompt?text=");
    // 8,001 characters: the start, a first line, "%0A" and a second line.
    const qsizetype second = 8001 - start.size() - 300 - 3 - 3 - 100;
    const QString prompt = linesOf({300, second, 100}, u'b');
    // Guards the sum above: if the start or the encoding changed, the prompt might no longer be
    // over the limit and the rest would prove nothing.
    ASSERT_EQ(start.size() + agents::encodedLength(prompt), 8001);
    const std::optional<Url> link = agents::cursorLink(prompt);
    ASSERT_TRUE(link);
    EXPECT_LE(link->text.size(), agents::kCursorLinkLimit);
    // The part after the start is pure ASCII while percent-encoded, so `toLatin1` loses nothing.
    // Decoding must come before the split, since the line feeds are "%0A" until then.
    const QStringList lines =
        QUrl::fromPercentEncoding(link->text.mid(start.size()).toLatin1()).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString(300, u'b')) << "the first line is never shortened";
    // The ellipsis takes nine characters when encoded, as "%E2%80%A6", so the cut has to remove
    // more letters than the excess alone.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\u2026")));
    // The last line may be shortened too, but it has 100 letters against thousands in the second,
    // so it stays whole.
    EXPECT_EQ(lines[2], QString(100, u'b'));

    // A single line cannot be shortened: no link (the start copies it).
    EXPECT_FALSE(agents::cursorLink(QString(8100, u'c')));
}

TEST(AgentLinks, AGrokBotPromptOfFifteenHundredUnitsIsCutToFitOnOneLine) {
    const QString prompt = linesOf({200, 1000, 297}); // 1,499 units and two line feeds: 1,500 + 1 after joining
    ASSERT_EQ(prompt.size(), 1499);
    // The added x belongs to the last line, making it 298 long and the prompt 1,500 units.
    const std::optional<Url> link = agents::grokBotLink(prompt + u'x');
    ASSERT_TRUE(link);
    // `section` from field 1 on gives what follows the first equals sign, which is the encoded
    // prompt.
    const QString oneLine = QUrl::fromPercentEncoding(link->text.section(u'=', 1).toLatin1());
    // Two bounds hold together: the decoded line has at most 1,000 units, and the whole encoded
    // link at most 2,048 characters.
    EXPECT_LE(oneLine.size(), 1000);
    EXPECT_TRUE(oneLine.startsWith(QString(200, u'a') + u' ')) << "the first line stays whole";
    EXPECT_LE(link->text.size(), 2048);
    // One line alone cannot be cut: no link.
    EXPECT_FALSE(agents::grokBotLink(QString(1500, u'a')));
}

TEST(AgentLinks, OneLineFormDropsBreaksControlsAndInvisibles) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a\u2028b\u2029c\u0085d\ve\ff", "a b c d e f"},
        {"  a\u0007b  \n\n", "a b"},
        {"a\u200Db\uFE0F", "ab"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agents::oneLineForm(q(c.text)), q(c.expected)) << c.text;
}

} // namespace
} // namespace brx
