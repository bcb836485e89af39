/*
 * Checks how a correction made to freshly dictated text becomes a learned word. The first tests
 * cover the text rules: finding the typed text in a field, comparing two readings of it, and
 * telling a fix from an ordinary edit. The later ones run `DictationFixes` against a fake clock, a
 * scripted field and a plain panel, so time moves just when a test advances it. A run goes from
 * `watch`, through tries that find the text, to polls that must see a change at rest before it is
 * offered. Keeping it, undoing it or losing the text ends the offer.
 */
#include "speech/DictationFixes.h"
#include "foundation/APIError.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "speech/DictationPanel.h"
#include "state/Preferences.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ModelEnv.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {
namespace {

using ChangeKind = FieldChange::Kind;

// Ranges are half-open and count from 0: the two occurrences are at 0..7 and 9..16 of a text of 20
// units. A caret at 7 sits right at the end of the first and picks it. At 3 no occurrence has
// ended yet, and 99 lies outside the text, so both fall back to the last one.
TEST(DictationFixRules, TheTypedTextIsFoundBeforeTheCaretElseAtItsLastOccurrence) {
    struct Row {
        const char* text;
        std::optional<qsizetype> caret;
        std::optional<FieldRange> found;
    } rows[] = {
        {"go home, go home now", 7, FieldRange{0, 7}},      // the occurrence the caret ends
        {"go home, go home now", std::nullopt, FieldRange{9, 16}}, // no caret: the last
        {"go home, go home now", 3, FieldRange{9, 16}},     // a caret not after it
        {"go home, go home now", 99, FieldRange{9, 16}},    // a caret past the end
        {"gone", 4, std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(locateTyped(QStringLiteral("go home"), QString::fromUtf8(row.text), row.caret), row.found)
            << row.text;
    // An empty text would match at every position, so it counts as not found.
    EXPECT_EQ(locateTyped(QString(), QStringLiteral("anything"), 0), std::nullopt);
}

TEST(DictationFixRules, AChangeMovesLosesOrEditsTheDictatedText) {
    // The dictated text is "said wrold today" at 2..18 of "I said wrold today.".
    const QString before = QStringLiteral("I said wrold today.");
    // Half-open, in the old text. Three units typed before it shift it to 5..21, and one removed
    // there shifts it to 1..17. A change inside moves just the end: "the world" is four units
    // longer than "wrold", so 18 becomes 22. Edits are reported as whole words, although "wrold"
    // and "world" differ in two letters.
    const FieldRange dictated{2, 18};
    struct Row {
        const char* after;
        FieldRange range;
        FieldChange expected;
    } rows[] = {
        {"I said wrold today.", dictated, FieldChange::of(ChangeKind::same, dictated)},
        {"So I said wrold today.", dictated, FieldChange::of(ChangeKind::moved, {5, 21})},      // typed before it
        {"I said wrold today. Yes.", dictated, FieldChange::of(ChangeKind::moved, dictated)},   // typed after it
        {"Isaid wrold today.", dictated, FieldChange::of(ChangeKind::moved, {1, 17})},         // a space before it went
        {"Xaid wrold today.", dictated, FieldChange::of(ChangeKind::lost, dictated)},           // across its start
        {"I said wrold toda", dictated, FieldChange::of(ChangeKind::lost, dictated)},           // across its end
        {"I said world today.", dictated, {ChangeKind::edit, dictated, "wrold", "world", false}},
        {"I said the world today.", dictated, {ChangeKind::edit, {2, 22}, "wrold", "the world", false}},
        {"I said world today.", {5, 5}, FieldChange::of(ChangeKind::lost, {5, 5})},             // an empty range
        {"I said wrold today.", {2, 40}, FieldChange::of(ChangeKind::same, {2, 40})},
    };
    for (const Row& row : rows)
        EXPECT_EQ(compareField(before, QString::fromUtf8(row.after), row.range), row.expected) << row.after;
    // The range ends at 40 in a text of 19 units. An unchanged text still gives `same`, as in the
    // last row, but once the text differs such a range is lost.
    EXPECT_EQ(compareField(before, QStringLiteral("I said wrold"), {2, 40}).kind, ChangeKind::lost);
}

// A sentence starts at the beginning of the text or after a full stop, a question mark or a line
// break, with or without white space between. A comma or an emoji before the word doesn't start
// one.
TEST(DictationFixRules, AnEditKnowsWhetherItStartsASentenceAndCountsUtf16Units) {
    struct Row {
        const char* before;
        const char* after;
        bool startsSentence;
    } rows[] = {
        {"wrold here", "world here", true},
        {"Done. \twrold here", "Done. \tworld here", true},
        {"Done?wrold here", "Done?world here", true},
        {"Done\nwrold here", "Done\nworld here", true},
        {"Done, wrold here", "Done, world here", false},
        {"\xF0\x9F\x99\x82 wrold here", "\xF0\x9F\x99\x82 world here", false},
    };
    for (const Row& row : rows) {
        const QString before = QString::fromUtf8(row.before);
        // The range covers the whole old text, so each change falls inside it and is reported as
        // an edit.
        const FieldChange change =
            compareField(before, QString::fromUtf8(row.after), {0, qsizetype(before.size())});
        EXPECT_EQ(change.kind, ChangeKind::edit) << row.before;
        EXPECT_EQ(change.heard, "wrold") << row.before;
        EXPECT_EQ(change.startsSentence, row.startsSentence) << row.before;
    }
    // An emoji is two units: the range after it starts at 3.
    const QString smile = QString::fromUtf8("\xF0\x9F\x99\x82 ");
    EXPECT_EQ(compareField(smile + "wrold", QStringLiteral("a") + smile + "wrold", {3, 8}),
              FieldChange::of(ChangeKind::moved, {4, 9}));
}

// Vowels fall together to "a", "ph" sounds as "f" and doubled letters count once, so "philip" and
// "phillip" share a key. "wrold" and "world" don't: their keys "rald" and "warld" are two edits
// apart, while the words themselves are one swap apart. That is why both sounds and letters are
// compared.
TEST(DictationFixRules, SoundKeysAndDistances) {
    struct Row {
        const char* letters;
        const char* sound;
    } rows[] = {{"philip", "falap"},   {"phillip", "falap"}, {"tomorrow", "tamara"}, {"tommorow", "tamara"},
                {"wrold", "rald"},     {"world", "warld"},   {"knight", "nat"},      {"hello", "hala"},
                {"quixote", "kaksata"}};
    for (const Row& row : rows) EXPECT_EQ(soundKey(QString::fromUtf8(row.letters)), row.sound) << row.letters;
    EXPECT_EQ(editDistance(QStringLiteral("rald"), QStringLiteral("warld")), 2);
    EXPECT_EQ(editDistance(QStringLiteral("falap"), QStringLiteral("falp")), 1);
    // Two replacements, k to s and e to i, and an added g.
    EXPECT_EQ(editDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    EXPECT_EQ(editDistance(QString(), QStringLiteral("abc")), 3);
    // Two neighbouring letters swapped are one edit; letters that are only
    // near each other are not.
    EXPECT_EQ(editDistance(QStringLiteral("wrold"), QStringLiteral("world")), 1);
    EXPECT_EQ(editDistance(QStringLiteral("ab"), QStringLiteral("ba")), 1);
    EXPECT_EQ(editDistance(QStringLiteral("abc"), QStringLiteral("cba")), 2);
    // Swapping to "ac" and then putting "b" between would take two edits. The result of 3 shows
    // that a swapped pair can't be edited again.
    EXPECT_EQ(editDistance(QStringLiteral("ca"), QStringLiteral("abc")), 3);
    // Lower case, with accents removed from their letters, and with digits, spaces and punctuation
    // left out.
    EXPECT_EQ(letterKey(QString::fromUtf8("Zoë's 2nd-Café")), QString::fromUtf8("zoesndcafe"));
}

TEST(DictationFixRules, OnlyFixesOfMisheardWordsAreLearned) {
    // Lookup is by exact case: "Philip" is a word here and "philip" is not, which the rows about
    // the name's capital depend on.
    const QSet<QString> dictionary = {"world", "the", "their", "there", "Philip", "to", "meet", "word"};
    const auto real = [&](const QString& w) { return dictionary.contains(w); };
    struct Row {
        const char* heard;
        const char* write;
        bool startsSentence;
        bool fix;
    } rows[] = {
        {"recieve", "receive", false, true},    // equal sound keys
        {"wrold", "world", false, true},        // two letters swapped: one edit of five
        {"teh", "the", false, false},           // three letters: only capitals could pass
        {"there", "their", false, false},       // two dictionary words
        {"philip", "Philip", false, true},      // a name's capital, mid-sentence
        {"philip", "Philip", true, false},      // ... but not at a sentence start
        {"phi lip", "Philip", false, false},    // a capital that joins words
        {"tommorow", "tomorrow", false, true},  // equal sound keys
        {"wrold", "world to meet you there", false, false}, // too many words
        {"zxqv", "world", false, false},        // nothing alike
        {"wrold", "wrold", false, false},
        {"...", "world", false, false},         // no letters
    };
    for (const Row& row : rows)
        EXPECT_EQ(isFix(QString::fromUtf8(row.heard), QString::fromUtf8(row.write), row.startsSentence, real), row.fix)
            << row.heard << " -> " << row.write;
    // 41 characters are never learned, 40 may be.
    const QString forty = QStringLiteral("Wroldwide") + QString(31, u'x');
    // "Wroldwide" has 9 letters and 31 are added, which makes exactly 40. The two texts differ in
    // the capital alone, so nothing but the length separates this check from the next.
    EXPECT_TRUE(isFix(QStringLiteral("wroldwide") + QString(31, u'x'), forty, false, real));
    EXPECT_FALSE(isFix(QStringLiteral("wroldwide") + QString(32, u'x'), forty + "x", false, real));
    // Characters as a reader counts them: an accent typed as a combining
    // mark is part of its letter.
    QString accented = QStringLiteral("Z");
    for (int i = 0; i < 39; ++i)
        accented += QStringLiteral("e\u0301");
    // One Z and 39 accented letters are 40 characters to a reader but 79 units in the string, so a
    // limit counted in units would refuse this.
    EXPECT_TRUE(isFix(QStringLiteral("z") + QString(39, u'e'), accented, false, real));
    EXPECT_FALSE(isFix(QStringLiteral("z") + QString(40, u'e'), accented + QStringLiteral("e\u0301"), false, real));
}

// Case counts, so the name is a word with its capital and not without it. Punctuation around a
// word is ignored, a curly apostrophe is accepted, and a text without letters passes as real, so
// it isn't taken for a misspelling.
TEST(DictationFixRules, TheEnglishDictionaryTellsRealWords) {
    struct Row {
        const char* word;
        bool real;
    } rows[] = {{"world", true},  {"wrold", false}, {"teh", false},    {"Philip", true}, {"philip", false},
                {"don\xE2\x80\x99t", true}, {"(world),", true}, {"...", true}, {"tommorow", false}};
    for (const Row& row : rows) EXPECT_EQ(isRealEnglishWord(QString::fromUtf8(row.word)), row.real) << row.word;
}

// A field of another application that the test types into.
struct FakeField final : FocusedFieldReader {
    std::optional<QString> text;
    std::optional<qsizetype> caret;
    // Identifies the field being read. A test changes it to act as if the focus had moved to
    // another field with its own text.
    quint64 element = 7;
    bool readable = true;
    // Counted before the check for `readable`, so failed attempts are included.
    int reads = 0;
    // Ignores the process id and awaits nothing, so a reading finishes within the call that starts
    // it and no event loop is needed.
    QCoro::Task<std::optional<FieldRead>> readFocused(qint64) override {
        ++reads;
        if (!readable) co_return std::nullopt;
        co_return FieldRead{element, text, caret};
    }
};

// The clock and the panel are declared before `fixes`, which is built from them. Usage events are
// caught by replacing the application-wide wiring for as long as the rig lives.
struct FixRig {
    test::FakeClock clock;
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    PlainDictationPanel panel;
    DictationFixes fixes{clock, panel};
    // Points into the reader that `fixes` owns, so it is valid for as long as `fixes` keeps that
    // reader.
    FakeField* field = nullptr;
    // The process id of the application in front. Another number stands for a switch of
    // application, and an empty value for none in front.
    std::optional<qint64> front = 42;
    QStringList log;
    std::vector<std::pair<QString, UsageProperties>> usage;
    // Captured by the initialiser, so before the constructor body installs its own wiring.
    AppWiring saved = appWiring();

    FixRig() {
        auto reader = std::make_unique<FakeField>();
        // The raw pointer has to be taken before the reader is moved into `fixes`, as `reader` is
        // null afterwards.
        field = reader.get();
        fixes.reader = std::move(reader);
        fixes.frontmostPid = [this] { return front; };
        fixes.log = [this](const QString& l) { log << l; };
        // Every word counts as real except these three spellings in lower case, which keeps the
        // tests independent of the English dictionary.
        fixes.isRealWord = [](const QString& w) { return w != "tommorow" && w != "tomorow" && w != "philip"; };
        AppWiring wiring = saved;
        wiring.trackUsage = [this](AppModel&, const QString& name, UsageProperties p) { usage.emplace_back(name, p); };
        setAppWiring(wiring);
    }
    // The installed callback captures this rig, so it must be gone before the rig is. Restoring
    // also keeps later tests from recording into it.
    ~FixRig() { setAppWiring(saved); }

    // Types `typed` into a field that then reads `text`, and lets the
    // follower find it.
    void dictate(const QString& text, const QString& typed) {
        // The text and the caret are in place before `watch`, with the caret at the very end. One
        // try's time then passes, enough for the first reading.
        field->text = text;
        field->caret = text.size();
        fixes.watch(typed, model);
        clock.advance(DictationFixes::kTrySeconds);
    }
    // The user's text, left to rest for two polls.
    void type(const QString& text) {
        // One poll sees the new text and the next finds it unchanged, and that is what counts as
        // rest. A single poll would not be enough for an offer.
        field->text = text;
        clock.advance(2 * DictationFixes::kPollSeconds);
    }
    std::vector<DictationWord> words() const { return coreState(model).prefs().dictationWords; }
    // Starts from the current preferences, so other settings survive. Both lists are replaced, and
    // without a second argument the undone list is emptied.
    void setWords(std::vector<DictationWord> words, std::vector<DictationWord> undone = {}) {
        Preferences prefs = coreState(model).prefs();
        prefs.dictationWords = std::move(words);
        prefs.dictationFixesUndone = std::move(undone);
        coreState(model).setPrefs(prefs);
    }
};

DictationWord fixPair(const char* heard, const char* write) {
    return DictationWord{QString::fromUtf8(heard), QString::fromUtf8(write), std::nullopt};
}

// Compares order, `heard` and `write`. Other fields are left out, so a learned entry can be
// matched with one made by `fixPair`.
bool sameWords(const std::vector<DictationWord>& words, const std::vector<DictationWord>& expected) {
    if (words.size() != expected.size()) return false;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i].heard != expected[i].heard || words[i].write != expected[i].write) return false;
    return true;
}

TEST(DictationFixes, ACorrectionIsLearnedOfferedAndThenKeptOrUndone) {
    for (const bool keep : {true, false}) {
        FixRig r;
        // The first entry has the same heard word in other capitals and a wrong spelling to write.
        // Learning the new fix pushes it out, and the new one goes to the end of the list.
        r.setWords({fixPair("TOMMOROW", "tomorow"), fixPair("other", "Other")});
        // The field holds "Hi. " in front of the dictated text, so the text has to be located at 4
        // and can't be assumed to start the field.
        r.dictate(QStringLiteral("Hi. see you tommorow then"), QStringLiteral("see you tommorow then"));
        EXPECT_TRUE(r.fixes.isFollowing());
        r.type(QStringLiteral("Hi. see you tomorrow then"));

        // Asserted, because the next lines dereference the offer.
        ASSERT_TRUE(r.fixes.offered());
        EXPECT_EQ(r.fixes.offered()->heard, "tommorow");
        EXPECT_EQ(r.fixes.offered()->write, "tomorrow");
        EXPECT_TRUE(r.fixes.offered()->learned);
        EXPECT_TRUE(sameWords(r.words(), {fixPair("other", "Other"), fixPair("tommorow", "tomorrow")}));
        EXPECT_TRUE(r.panel.isUp());
        EXPECT_EQ(r.panel.card(), PlainDictationPanel::Card::fix);
        EXPECT_EQ(r.fixes.cardID(), r.panel.cardID());
        EXPECT_EQ(r.log, QStringList{"added a fix"});

        keep ? r.fixes.keep() : r.fixes.undo();
        EXPECT_FALSE(r.fixes.offered());
        EXPECT_FALSE(r.panel.isUp());
        // One usage event for each offer that the user decided, with `kept` telling which way.
        ASSERT_EQ(r.usage.size(), 1u);
        EXPECT_EQ(r.usage[0].first, "dictation_fix");
        EXPECT_EQ(r.usage[0].second.at("kept"), UsageValue(keep));
        if (keep) {
            // The pushed-out entry is gone for good.
            EXPECT_TRUE(sameWords(r.words(), {fixPair("other", "Other"), fixPair("tommorow", "tomorrow")}));
            EXPECT_TRUE(coreState(r.model).prefs().dictationFixesUndone.empty());
        } else {
            // Undoing removes the new entry and brings back the one it pushed out. That one
            // returns at the end, after "other", and not to its earlier first place.
            EXPECT_TRUE(sameWords(r.words(), {fixPair("other", "Other"), fixPair("TOMMOROW", "tomorow")}));
            // The undone fix is remembered, and the test below shows that a remembered one isn't
            // offered again.
            ASSERT_EQ(coreState(r.model).prefs().dictationFixesUndone.size(), 1u);
            EXPECT_FALSE(coreState(r.model).prefs().dictationFixesUndone[0].learned);
        }
        r.fixes.keep(); // nothing offered: nothing more happens
        EXPECT_EQ(r.usage.size(), 1u);
    }
}

// Each row starts from the same dictation and then breaks one condition for an offer. The first
// two rows store the heard word in other capitals, so an earlier decision is recognised regardless
// of case. The word list must come out as it went in.
TEST(DictationFixes, WhatIsNotAFreshFixAtRestIsNotOffered) {
    struct Row {
        const char* name;
        std::vector<DictationWord> words;
        std::vector<DictationWord> undone;
        std::function<void(FixRig&)> act;
    } rows[] = {
        {"learned before", {fixPair("Tommorow", "tomorrow")}, {}, [](FixRig& r) { r.type("see you tomorrow then"); }},
        {"undone before", {}, {fixPair("TOMMOROW", "tomorrow")}, [](FixRig& r) { r.type("see you tomorrow then"); }},
        {"an ordinary edit", {}, {}, [](FixRig& r) { r.type("see you hello then"); }},
        {"typing before it", {}, {}, [](FixRig& r) { r.type("So see you tommorow then"); }},
        {"text that never rests",
         {},
         {},
         [](FixRig& r) {
             // Each text is shown for a single poll and differs from the one before, so no two
             // readings in a row are equal.
             for (const char* t : {"see you tomorrow then", "see you tomorrow then!", "see you tomorrow then!!"}) {
                 r.field->text = QString::fromUtf8(t);
                 r.clock.advance(DictationFixes::kPollSeconds);
             }
         }},
        {"another field", {}, {}, [](FixRig& r) {
             r.field->element = 8;
             r.type("see you tomorrow then");
         }},
        {"another application", {}, {}, [](FixRig& r) {
             r.front = 43;
             r.type("see you tomorrow then");
         }},
        {"after the minute", {}, {}, [](FixRig& r) {
             // Lets the time for following run out first, so the correction that comes after is no
             // longer read.
             r.clock.advance(DictationFixes::kFollowSeconds + 1);
             r.type("see you tomorrow then");
         }},
    };
    for (const Row& row : rows) {
        FixRig r;
        r.setWords(row.words, row.undone);
        r.dictate(QStringLiteral("see you tommorow then"), QStringLiteral("see you tommorow then"));
        row.act(r);
        EXPECT_FALSE(r.fixes.offered()) << row.name;
        EXPECT_FALSE(r.panel.isUp()) << row.name;
        EXPECT_TRUE(sameWords(r.words(), row.words)) << row.name;
    }
}

TEST(DictationFixes, CorrectingAgainReplacesTheOfferAndLosingTheTextWithdrawsIt) {
    FixRig r;
    // ". Bye" was not dictated. It follows the text, so that a later change can run across the end
    // of the followed range.
    r.dictate(QStringLiteral("see you tommorow then. Bye"), QStringLiteral("see you tommorow then"));
    r.type(QStringLiteral("see you tomorrow then. Bye"));
    ASSERT_TRUE(r.fixes.offered());
    const int card = r.panel.cardID();
    r.type(QStringLiteral("see you Tomorrow then. Bye"));
    ASSERT_TRUE(r.fixes.offered());
    EXPECT_EQ(r.fixes.offered()->write, "Tomorrow");
    EXPECT_EQ(r.panel.cardID(), card); // the same card, no second one
    // There is one entry, and it goes from the misheard word straight to the latest spelling. The
    // second correction is measured against what was dictated, not against the first correction.
    EXPECT_TRUE(sameWords(r.words(), {fixPair("tommorow", "Tomorrow")}));
    // One log line for each of the two spellings learned.
    EXPECT_EQ(r.log.size(), 2);

    r.type(QStringLiteral("see you tommorow then. Bye")); // restored exactly: the offer stays
    EXPECT_TRUE(r.fixes.offered());
    // Replaces "then. Bye" with "X", so the change reaches from inside the dictated text to beyond
    // its end and the range can't be kept.
    r.type(QStringLiteral("see you tommorow X")); // a change across its end
    EXPECT_FALSE(r.fixes.offered());
    // Withdrawing takes back the learned word as well, closes the card and ends the following. No
    // usage event is sent, because the user neither kept nor undid it.
    EXPECT_TRUE(r.words().empty());
    EXPECT_FALSE(r.panel.isUp());
    EXPECT_FALSE(r.fixes.isFollowing());
    EXPECT_TRUE(r.usage.empty());
}

TEST(DictationFixes, AFixWaitsWhileThePanelShowsAnotherCard) {
    FixRig r;
    r.dictate(QStringLiteral("see you tommorow then"), QStringLiteral("see you tommorow then"));
    // The pill takes the panel before the correction is made, so the fix is at rest but has no
    // place to be shown.
    r.panel.showDictationPill(QStringLiteral("Voice typing"));
    r.type(QStringLiteral("see you tomorrow then"));
    EXPECT_FALSE(r.fixes.offered());
    EXPECT_EQ(r.panel.card(), PlainDictationPanel::Card::pill);
    r.panel.dismissCard(r.panel.cardID());
    // The fix was held back and not dropped: the text is already at rest, so a single poll after
    // the pill is gone brings the offer.
    r.clock.advance(DictationFixes::kPollSeconds);
    ASSERT_TRUE(r.fixes.offered());
    EXPECT_EQ(r.panel.card(), PlainDictationPanel::Card::fix);
}

TEST(DictationFixes, NoFieldIsFollowedWithoutLearningAReaderOrAReadableField) {
    {
        FixRig r;
        Preferences prefs = coreState(r.model).prefs();
        // With learning switched off the field isn't read even once, and nothing is logged.
        prefs.dictationLearnsFixes = false;
        coreState(r.model).setPrefs(prefs);
        r.dictate(QStringLiteral("see you tommorow"), QStringLiteral("see you tommorow"));
        r.clock.advance(5);
        EXPECT_EQ(r.field->reads, 0);
        EXPECT_TRUE(r.log.isEmpty());
    }
    {
        FixRig r;
        r.field->readable = false;
        r.dictate(QStringLiteral("see you tommorow"), QStringLiteral("see you tommorow"));
        // `dictate` has already let one try pass, so this leaves time for more than `kTries`. The
        // count of readings shows that the tries stop at the limit, and then the one log line is
        // written.
        r.clock.advance(DictationFixes::kTries * DictationFixes::kTrySeconds);
        EXPECT_EQ(r.field->reads, DictationFixes::kTries);
        EXPECT_EQ(r.log, QStringList{"not followed: the field can't be read"});
        EXPECT_FALSE(r.fixes.isFollowing());
    }
    {
        FixRig r; // longer than a field is read
        // The filler alone reaches the limit, and " tommorow" goes 9 units past it. The field is
        // then treated like one that can't be read, although the dictated word is in it.
        r.dictate(QString(DictationFixes::kMaxFieldUnits, u'a') + " tommorow", QStringLiteral("tommorow"));
        r.clock.advance(2);
        EXPECT_EQ(r.log, QStringList{"not followed: the field can't be read"});
    }
    {
        FixRig r; // a new dictation ends the following of the last one
        r.dictate(QStringLiteral("see you tommorow then"), QStringLiteral("see you tommorow then"));
        // With no application in front the new dictation can't be followed, yet calling `watch`
        // still ends the earlier following. Bringing the application back and correcting the old
        // text doesn't revive it.
        r.front.reset();
        r.fixes.watch(QStringLiteral("other"), r.model);
        EXPECT_FALSE(r.fixes.isFollowing());
        r.front = 42;
        r.type(QStringLiteral("see you tomorrow then"));
        EXPECT_FALSE(r.fixes.offered());
    }
}

} // namespace
} // namespace brx::speech
