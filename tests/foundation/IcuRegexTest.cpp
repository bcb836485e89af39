#include "foundation/IcuRegex.h"

#include "foundation/Text.h"

#include <QElapsedTimer>
#include <QStringList>
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace brx {
namespace {

using test::LogCapture;

struct SearchCase {
    const char16_t* pattern;
    int options;
    const char16_t* text;
    bool found;
};

// The ICU dialect: Unicode word characters, boundaries and digits, inline flags.
TEST(IcuRegex, SearchFollowsTheIcuDialect) {
    const SearchCase cases[] = {
        {u"\\bcaf\\b", IcuRegex::None, u"un caf\u00e9 noir", false},   // é is a word character
        {u"\\bcaf\\b", IcuRegex::None, u"un cafe\u0301 noir", false},  // so is a combining mark
        {u"\\bcaf\\b", IcuRegex::None, u"un caf noir", true},
        {u"\\bcaf\u00e9\\b", IcuRegex::None, u"un caf\u00e9 noir", true},
        {u"^\\w+$", IcuRegex::None, u"\u65e5\u672c\u8a9e", true},
        {u"^\\d+$", IcuRegex::None, u"\u0663\u0664", true}, // Arabic-Indic digits
        {u"(?i)noreply", IcuRegex::None, u"From NoReply", true},
        {u"noreply", IcuRegex::None, u"From NoReply", false},
        {u"noreply", IcuRegex::CaseInsensitive, u"From NOREPLY", true},
        {u"stra\u00dfe", IcuRegex::CaseInsensitive, u"STRASSE", true}, // full case folding
        {u"x", IcuRegex::None, u"", false},
        {u"^$", IcuRegex::None, u"", true},
    };
    for (const auto& c : cases) {
        const IcuRegex rx(QString::fromUtf16(c.pattern), c.options);
        ASSERT_TRUE(rx.isValid());
        EXPECT_EQ(rx.search(QString::fromUtf16(c.text)), c.found)
            << QString::fromUtf16(c.pattern).toStdString() << " in " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(IcuRegex, FirstMatchGivesUtf16RangesAndCaptures) {
    const IcuRegex rx(QStringLiteral("([+-])(\\d{2})(\\d{2})(?:\\s*\\(([^)]*)\\))?\\s*$"));
    // An emoji before the match takes two UTF-16 units: positions are QString positions.
    const QString text = QStringLiteral("Tue, 1 Oct \U0001F600 -0800 (PST)");
    const auto m = rx.firstMatch(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(text.mid(m->range.start, m->range.end - m->range.start), QStringLiteral("-0800 (PST)"));
    ASSERT_EQ(m->groups.size(), 4u);
    ASSERT_TRUE(m->groups[0] && m->groups[1] && m->groups[2] && m->groups[3]);
    EXPECT_EQ(*m->groups[1], (TextRange{text.indexOf(u'0'), text.indexOf(u'0') + 2}));
    EXPECT_EQ(text.mid(m->groups[3]->start, m->groups[3]->end - m->groups[3]->start), QStringLiteral("PST"));

    // A group that takes no part in the match is absent, not an empty range.
    const auto bare = rx.firstMatch(u"Tue, 1 Oct +0530");
    ASSERT_TRUE(bare);
    ASSERT_EQ(bare->groups.size(), 4u);
    EXPECT_FALSE(bare->groups[3]);

    EXPECT_FALSE(rx.firstMatch(u"Tue, 1 Oct GMT"));
}

TEST(IcuRegex, MatchesLeavesOutEmptyMatches) {
    const IcuRegex rx(QStringLiteral("a*"));
    const QString text = QStringLiteral("baab\U0001F600aaa");
    const std::vector<TextRange> expected{{1, 3}, {6, 9}};
    EXPECT_EQ(rx.matches(text), expected);

    const IcuRegex words(QStringLiteral("\\w+"));
    const std::vector<TextRange> w{{0, 4}, {5, 9}};
    EXPECT_EQ(words.matches(u"caf\u00e9 na\u00eff"), w);
    EXPECT_TRUE(words.matches(u"").empty());

    // Every match with its groups, a group that took no part absent.
    const IcuRegex pairs(QStringLiteral("(\\d)(x)?"));
    const auto all = pairs.allMatches(u"1x \U0001F600 2");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].range, (TextRange{0, 2}));
    EXPECT_EQ(all[0].groups[1], (TextRange{1, 2}));
    EXPECT_EQ(all[1].range, (TextRange{6, 7}));
    EXPECT_EQ(all[1].groups[0], (TextRange{6, 7}));
    EXPECT_FALSE(all[1].groups[1]);
}

TEST(IcuRegex, MatchesWholeNeedsTheWholeText) {
    const IcuRegex rx(QStringLiteral("[a-z]+@[a-z]+"));
    EXPECT_TRUE(rx.matchesWhole(u"jane@acme"));
    EXPECT_FALSE(rx.matchesWhole(u"jane@acme.com"));
    EXPECT_FALSE(rx.matchesWhole(u" jane@acme"));
    EXPECT_TRUE(rx.search(u" jane@acme"));
}

TEST(IcuRegex, InvalidPatternNeverMatches) {
    LogCapture log;
    const IcuRegex rx(QStringLiteral("(unclosed"));
    EXPECT_FALSE(rx.isValid());
    EXPECT_FALSE(rx.search(u"(unclosed"));
    EXPECT_FALSE(rx.firstMatch(u"(unclosed"));
    EXPECT_TRUE(rx.matches(u"(unclosed").empty());
    EXPECT_FALSE(rx.matchesWhole(u"(unclosed"));
    // Logged once, when it is compiled.
    const QStringList lines = log.take();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("does not compile"))) << lines[0].toStdString();

    IcuRegex moved(QStringLiteral("x"));
    IcuRegex target = std::move(moved);
    EXPECT_TRUE(target.search(u"x"));
    // A moved-from expression is still safe to ask.
    EXPECT_FALSE(moved.isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(moved.search(u"x"));
}

// A catastrophic pattern over a crafted text stops at the time limit and
// counts as no match, for every kind of call, and says so in the log.
TEST(IcuRegex, RunawayBacktrackingCountsAsNoMatch) {
    const IcuRegex rx(QStringLiteral("(a+)+b"));
    const QString text(40, u'a');
    const QString logged = QStringLiteral("Brenvix: regular expression ran out of time, counted as no match: (a+)+b");
    LogCapture log;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(rx.search(text));
    EXPECT_FALSE(rx.firstMatch(text));
    EXPECT_TRUE(rx.matches(text).empty());
    EXPECT_TRUE(rx.allMatches(text).empty());
    EXPECT_FALSE(rx.matchesWhole(text + u'b' + text));
    EXPECT_LT(timer.elapsed(), 8000);
    // One line per call, naming the pattern and never the text.
    EXPECT_EQ(log.take(), QStringList(5, logged));

    // The same pattern on a short text still works.
    EXPECT_TRUE(rx.search(u"aaab"));
}

// Long ordinary text is scanned to the end within the limit.
TEST(IcuRegex, LongOrdinaryTextIsNotCutShort) {
    QString body;
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("Hello, line of a long mail body, mailto:jane@acme.com ok\n");
    const IcuRegex rx(QStringLiteral("(?i)mailto:([^>,?\\s]+)"));
    EXPECT_EQ(rx.matches(body).size(), 5000u);
}

TEST(IcuRegex, ConcurrentUseOfOneExpression) {
    static const IcuRegex rx(QStringLiteral("\\b(\\w+)@(\\w+)\\b"));
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&failures, t] {
            const QString text = QStringLiteral("to user%1@host%1 now").arg(t);
            for (int i = 0; i < 500; ++i) {
                const auto m = rx.firstMatch(text);
                if (!m || m->range.start != 3 || rx.matches(text).size() != 1)
                    ++failures;
            }
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures, 0);
}

// The quick word test before a case-blind pattern finds a word exactly
// where the pattern does.
TEST(IcuRegex, CaseBlindWordTestAgreesWithTheCaseBlindPattern) {
    const char* words[] = {"week", "asap", "told", "i'll", "let us", "day"};
    const char16_t* texts[] = {u"every WEEK",      u"a wee\u212A off", u"send it a\u017Fap", u"I ToLd her",
                               u"\u0130'll go",    u"LET US know",     u"let  us",          u"Fri-DAY",
                               u"t o l d",          u"",                u"wee",              u"\u00C0sap"};
    for (const char* word : words) {
        const IcuRegex pattern(QString::fromLatin1(word), IcuRegex::CaseInsensitive);
        for (const char16_t* text : texts)
            EXPECT_EQ(containsCaseBlind(QStringView(text), QLatin1StringView(word)), pattern.search(QStringView(text)))
                << word << " in " << QString::fromUtf16(text).toStdString();
    }
}

// The digit test before a pattern that needs \d finds a digit exactly where
// \d does: every code point alone, and in texts with unpaired surrogates.
TEST(IcuRegex, DigitTestAgreesWithThePattern) {
    const IcuRegex digit(QStringLiteral("\\d"));
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QString text = QString::fromUcs4(&c, 1);
        ASSERT_EQ(IcuRegex::holdsDigit(text), digit.search(text)) << std::hex << uint(c);
    }
    const char16_t* texts[] = {u"", u"no digits here", u"x\u00B2 \u2166", u"at \u0663pm", u"\xD835\xDFD1",
                               u"\xD835", u"\xDFD1 ", u"\xD835\xD835\xDFD1", u"\xDFD1\xD835 7"};
    for (const char16_t* text : texts)
        EXPECT_EQ(IcuRegex::holdsDigit(QStringView(text)), digit.search(QStringView(text)))
            << QString::fromUtf16(text).toStdString();
}

} // namespace
} // namespace brx
