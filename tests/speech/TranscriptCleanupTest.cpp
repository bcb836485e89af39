/*
 * Checks how dictated text becomes written text: fillers are dropped, spoken breaks turn into line
 * feeds, learned words replace what was heard, and one call runs these steps in a row. The steps
 * are tested one at a time on small tables of input and expected output, and then together,
 * because each step works on what the one before it left. The last test stands apart: it sorts
 * application ids into kinds of place and holds the result against the vocabulary of usage events.
 */
#include "speech/TranscriptCleanup.h"

#include "model/records/UsageEvent.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brx::speech {
namespace {

struct TextCase {
    const char* name;
    const char* in;
    const char* out;
};

// googletest finds this by argument lookup and prints the case's name for a parameter. Without it
// the struct would be shown as raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class DropFillers : public ::testing::TestWithParam<TextCase> {};

TEST_P(DropFillers, GivesTheCleanSentence) {
    EXPECT_EQ(dropFillers(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// A filler takes a neighbouring comma and space with it, so that the rest still reads as a
// sentence: "we went there, um, yesterday" loses both commas, while in "Is it uh? Yes" the
// question mark stays and closes up to "it". The next word gets a capital when the filler opened
// the sentence. A filler has to be a whole word, so "erm's" and "uh-huh" stay.
INSTANTIATE_TEST_SUITE_P(
    Sentences, DropFillers,
    ::testing::Values(TextCase{"at the start, with its comma", "Um, so we go.", "So we go."},
                      TextCase{"inside a sentence", "I think um we should", "I think we should"},
                      TextCase{"between two commas", "we went there, um, yesterday", "we went there yesterday"},
                      TextCase{"before the full stop", "That's it um.", "That's it."},
                      TextCase{"before a question mark, text going on", "Is it uh? Yes", "Is it? Yes"},
                      TextCase{"after a sentence end", "Hello. Uh, how are you", "Hello. How are you"},
                      TextCase{"long runs", "Ummm uhh ERM fine", "Fine"},
                      TextCase{"not uh-huh, erm's or hummus", "uh-huh, erm's hummus", "uh-huh, erm's hummus"},
                      TextCase{"only fillers", "Um, uh. Erm", ""},
                      TextCase{"a capital that is not ASCII", "um élan", "Élan"}));

class SpokenBreaks : public ::testing::TestWithParam<TextCase> {};

TEST_P(SpokenBreaks, BecomeLineFeeds) {
    EXPECT_EQ(applySpokenBreaks(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// A break phrase counts after a stop or at the start of the text, and a stop or the end of the
// text must follow it. "Done. New line please" fails the second condition and stays as it is. The
// space before the phrase and the stop after it go too, and the next word gets a capital unless it
// has one inside, as "iPhone" does.
INSTANTIATE_TEST_SUITE_P(
    Sentences, SpokenBreaks,
    ::testing::Values(TextCase{"after a sentence", "Thanks. New line. See you", "Thanks.\nSee you"},
                      TextCase{"paragraph alone", "New paragraph.", "\n\n"},
                      TextCase{"capital for the next word", "first point. new line. second point.",
                               "first point.\nSecond point."},
                      TextCase{"at the end", "Done. new line", "Done.\n"},
                      TextCase{"inside a sentence it stays", "the new line manager", "the new line manager"},
                      TextCase{"a word with a capital keeps its case", "Buy. New line. iPhone cases",
                               "Buy.\niPhone cases"},
                      // The first break takes the space the second would follow a stop with.
                      TextCase{"two in a row", "A. New line. New paragraph. b", "A.\nNew paragraph. b"},
                      TextCase{"without a stop or the end after it", "Done. New line please", "Done. New line please"},
                      TextCase{"empty", "", ""}));

DictationWord word(const char* heard, const char* write) {
    return DictationWord{QString::fromUtf8(heard), QString::fromUtf8(write), std::nullopt};
}

TEST(ApplyWords, ReplacesWholePhrasesLongestFirstIgnoringCase) {
    // "base" stands before "data base" here, so the longest-first order has to come from
    // applyWords and not from the list. The last two entries differ in case alone, and the earlier
    // one wins: "CUBE control" becomes "kubectl".
    const std::vector<DictationWord> words = {word("base", "Base"), word("data base", "database"),
                                              word("  ", "nothing"), word("cube control", "kubectl"),
                                              word("Cube Control", "second")};
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"the longer phrase wins", "the data base grew", "the database grew"},
        {"the shorter alone", "base camp", "Base camp"},
        {"not inside a longer word", "baseline bases", "baseline bases"},
        {"case ignored, write as stored; first of equals", "run CUBE control now", "run kubectl now"},
        {"next to punctuation", "(data base), base.", "(database), Base."},
        {"glued to a digit", "base2 2base", "base2 2base"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyWords(words, QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.name;
    EXPECT_EQ(applyWords({}, QStringLiteral("data base")), QStringLiteral("data base"));
    // A blank phrase must match nothing, not even the space between these two letters.
    EXPECT_EQ(applyWords({word(" \n", "x")}, QStringLiteral("a b")), QStringLiteral("a b"));
}

TEST(ApplyWords, TakesEveryCharacterOfAHeardPhraseLiterally) {
    // Heard phrases come from text typed in other applications: quoting
    // marks, groups and repeats in them must neither break the pattern (which
    // would switch the rule off) nor widen what it matches.
    const std::vector<DictationWord> words = {word(R"(a\E(b|c)+)", "X"), word("c++", "C++"), word("node.js", "Node"),
                                              word("e", "E")};
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"(say a\E(b|c)+ now)", "say X now"},
        {"say ab abc ac now", "say ab abc ac now"},
        {"write c++ or ccc", "write C++ or ccc"},
        {"nodexjs node.js", "nodexjs Node"},
        {"e", "E"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applyWords(words, QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(CleanUpTranscript, RunsTheRulesInOrder) {
    // The learned word sees the text after the fillers went and the breaks
    // came: "um" cannot split a phrase, and the capital after a break is
    // matched regardless of case.
    const std::vector<DictationWord> words = {word("jason file", "JSON file")};
    // Without fillers the text is "Open the. New line. jason file". The break makes it "Open
    // the.", a line feed and "Jason file", and the learned word then matches "Jason file" despite
    // its new capital.
    EXPECT_EQ(cleanUpTranscript(QStringLiteral("Um, open the. New line. jason file"), words),
              QStringLiteral("Open the.\nJSON file"));
    // QString compares null and empty text as equal, so either result passes.
    EXPECT_EQ(cleanUpTranscript(QStringLiteral("uh um"), words), QString());
}

TEST(PlaceKind, NamesTheKindOfApplication) {
    struct Case {
        std::optional<QString> app;
        const char* place;
    };
    const Case cases[] = {
        {std::nullopt, "other"},
        {QStringLiteral("org.mozilla.Thunderbird"), "email"},
        {QStringLiteral("com.apple.mail"), "email"},
        {QStringLiteral("Slack"), "chat"},
        {QStringLiteral("com.jetbrains.pycharm"), "agent"},
        {QStringLiteral("jetbrains-idea"), "agent"},
        {QStringLiteral("xterm"), "agent"},
        {QStringLiteral("Code"), "agent"},
        {QStringLiteral("firefox"), "other"},
        // The desktop ids GNOME and KDE windows carry, before their class.
        {QStringLiteral("org.gnome.Terminal"), "agent"},
        {QStringLiteral("org.gnome.Console"), "agent"},
        {QStringLiteral("org.kde.konsole"), "agent"},
        {QStringLiteral("org.gnome.Evolution"), "email"},
        {QStringLiteral("org.kde.kmail2"), "email"},
        {QStringLiteral("com.slack.Slack"), "chat"},
        {QStringLiteral("org.gnome.Calendar"), "other"},
    };
    const std::vector<QString>& places = UsageEvent::vocabularyOf(QStringLiteral("place"));
    for (const Case& c : cases) {
        EXPECT_EQ(placeKind(c.app), QString::fromUtf8(c.place)) << c.app.value_or(QStringLiteral("<none>")).toStdString();
        // A kind that placeKind returns must also be in the vocabulary, so one renamed in
        // placeKind alone fails here even when the table above is changed along with it.
        EXPECT_NE(std::find(places.begin(), places.end(), placeKind(c.app)), places.end());
    }
}

} // namespace
} // namespace brx::speech
