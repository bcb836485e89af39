// Reading a quick-add line: its rows, its command, the simple look's choices
// and the marked name and date stretches (UTF-16 offsets into the line).

#include "capture/QuickAddLine.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::quick_add_line_test {
namespace {

using capture::PaletteItem;
using test::q;
using test::str;
namespace palette = capture::palette;

// Lines are read against a fixed world: English, New York time, a Wednesday at ten in the morning,
// and two known people. Day words and names then give the same reading on any machine.
struct QuickAddLine : ::testing::Test {
    // Locale and zone stand above the world and the model, so they are in force while those are
    // built and are put back only after those are gone.
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    QuickAddLine() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        know("gmail:dana", "Dana Scully", "dana@acme.example");
        know("gmail:tulka", "Tulka Moss", "tulka@moss.example");
    }
    // People become known through a loop that has them as counterpart; there is no separate
    // address book to fill. The id only has to differ between them.
    void know(const char* id, const char* name, const char* email) {
        Loop loop = test::loop(q(id));
        loop.counterpart = q(name);
        loop.counterpartEmail = q(email);
        addLoop(model, loop);
    }
    // Gives nothing when the command is of another kind, so a caller's ASSERT_TRUE also checks
    // that the line was read as something to remember.
    std::optional<capture::Owed> owed(const char* line) {
        const std::optional<PaletteItem::Command> command = capture::quickAddCommand(model, q(line));
        if (!command || !std::holds_alternative<palette::Remember>(*command))
            return std::nullopt;
        return std::get<palette::Remember>(*command).owed;
    }
    // The marked stretches as the text they cover, in order.
    std::vector<std::string> marked(const char* line) {
        // The ranges count UTF-16 units, so they are cut from the QString and not from the UTF-8
        // input, where a letter such as U+0130 takes two bytes. The end is exclusive, hence end
        // minus start as the length.
        const QString text = q(line);
        std::vector<std::string> out;
        for (const TextRange& r : capture::quickAddMarks(model, text))
            out.push_back(str(text.sliced(r.start, r.end - r.start)));
        return out;
    }
};

TEST_F(QuickAddLine, LinesWithoutALetterReadAsNothing) {
    // Digits and punctuation don't make a line: "10:30" has a time in it but no letter. All four
    // readers must agree on that, or a view could mark or offer something that can't be added.
    for (const char* line : {"", "   ", "10:30", "!!", "?!"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(capture::quickAddRows(model, q(line)).empty());
        EXPECT_FALSE(capture::quickAddCommand(model, q(line)));
        EXPECT_TRUE(capture::quickAddChoices(model, q(line)).empty());
        EXPECT_TRUE(capture::quickAddMarks(model, q(line)).empty());
    }
}

TEST_F(QuickAddLine, WhatTheLineOwes) {
    const struct {
        const char* line;
        // Null where the exact wording isn't pinned down; the loop then checks only that "next
        // week" stayed in the text.
        const char* what;
        std::optional<const char*> due;
        std::optional<const char*> person;
    } cases[] = {
        // Nothing for Owed's reading: the line itself, first letter up.
        {"  ??? what now", "??? what now", {}, {}},
        // A period phrase becomes the due words.
        {"Send the deck by end of the month", "Send the deck", "end of the month", {}},
        // Only the phrase: nothing with a letter would be left.
        {"END OF THE WEEK", "END OF THE WEEK", {}, {}},
        // Due words already read are never split again.
        {"send Tulka the notes tomorrow about next week", nullptr, "tomorrow", "Tulka Moss"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<capture::Owed> o = owed(c.line);
        ASSERT_TRUE(o);
        if (c.what)
            EXPECT_EQ(str(o->what), c.what);
        else
            EXPECT_TRUE(o->what.contains(u"next week"));
        // Both sides become optional std::string, so the words are compared. Comparing the const
        // char* values would compare addresses.
        EXPECT_EQ(o->due ? std::optional<std::string>(str(*o->due)) : std::nullopt,
                  c.due ? std::optional<std::string>(*c.due) : std::nullopt);
        // The line says just "Tulka", but the person carries the full name from the known loop,
        // "Tulka Moss".
        EXPECT_EQ(o->person ? std::optional<std::string>(str(o->person->name)) : std::nullopt,
                  c.person ? std::optional<std::string>(*c.person) : std::nullopt);
    }
}

TEST_F(QuickAddLine, AReminderRowIsTheCommandAndLeadsTheChoicesWhenThereAreOthers) {
    const QString line = q("when Dana replies, remind me to send the contract");
    const std::optional<PaletteItem::Command> command = capture::quickAddCommand(model, line);
    ASSERT_TRUE(command && std::holds_alternative<palette::Remind>(*command));
    // "When Dana replies" is tied to her writing and not to a time, which is why only her name is
    // marked below and no date.
    EXPECT_EQ(std::get<palette::Remind>(*command).reminder.moment, ReminderRef::Moment::theyWrite);
    // The reminder ends the rows: one reading, no choices.
    EXPECT_TRUE(capture::quickAddChoices(model, line).empty());
    EXPECT_EQ(marked("when Dana replies, remind me to send the contract"), std::vector<std::string>{"Dana"});
}

TEST_F(QuickAddLine, TheCommandPassesOverAWaitThatLeadsTheRows) {
    const QString line = q("if Dana hasn't replied by Friday");
    const std::vector<PaletteItem> rows = capture::quickAddRows(model, line);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(std::holds_alternative<palette::WaitFor>(rows.front().command));
    // The command isn't simply the first row: the wait leads the list, but entering the line adds
    // something to remember. Code that shows the rows can't assume the front one is what gets run.
    EXPECT_TRUE(std::holds_alternative<palette::Remember>(*capture::quickAddCommand(model, line)));
}

TEST_F(QuickAddLine, ChoicesArePlainReadingThenTheOthers) {
    // A line with two real readings: a block of time to plan, or plain text for the list.
    const QString line = q("block 2 hours tomorrow for writing");
    const std::vector<PaletteItem> rows = capture::quickAddRows(model, line);
    ASSERT_FALSE(rows.empty());
    ASSERT_TRUE(std::holds_alternative<palette::Plan>(rows.front().command));
    const std::vector<PaletteItem> choices = capture::quickAddChoices(model, line);
    // The plain reading is put in front even though the plan leads the rows. The simple look
    // therefore starts from adding to the list and offers the plan second.
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<palette::Remember>(choices[0].command));
    EXPECT_EQ(choices[0].symbol, q("plus.circle"));
    EXPECT_EQ(choices[0].key, q("list"));
    EXPECT_TRUE(choices[0].subtitle->startsWith(u"Add to the list"));
    // The other reading is handed over as it stands, equal in every compared field to the row it
    // came from.
    EXPECT_EQ(choices[1], rows.front());
    // Only owed readings: nothing to choose between.
    EXPECT_TRUE(capture::quickAddChoices(model, q("send Tulka the deck by Friday")).empty());
}

TEST_F(QuickAddLine, MarksNamesAndDatesInLineOrder) {
    // The marks follow their place in the line and not their kind, so a date can come before a
    // name. "Tulka Moss" is marked as one stretch, not just its first word.
    const struct {
        const char* line;
        std::vector<std::string> marks;
    } cases[] = {
        {"send Tulka the deck by Friday", {"Tulka", "Friday"}},
        {"Friday: send Tulka Moss the deck", {"Friday", "Tulka Moss"}},
        {"call the bank tomorrow", {"tomorrow"}},
        // Offsets of the line itself, after a letter that grows when
        // lower-cased.
        {"\u0130stanbul trip with Tulka friday", {"Tulka", "friday"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(marked(c.line), c.marks);
    }
}

TEST_F(QuickAddLine, LongLinesAreAddedAsTheyStand) {
    // The start of the line has a name and a day that a short line would have read, so finding
    // neither below is due to the length. The 600 letters added push it over the limit.
    const QString line = q("send Tulka the deck by Friday ") + QString(600, u'x');
    EXPECT_TRUE(capture::quickAddRows(model, line).empty());
    const std::optional<PaletteItem::Command> command = capture::quickAddCommand(model, line);
    ASSERT_TRUE(command);
    const capture::Owed& o = std::get<palette::Remember>(*command).owed;
    // Just trimmed and given a capital, so "send" becomes "Send"; "by Friday" stays in the text
    // because it wasn't split off as due words.
    EXPECT_EQ(o.what, upperFirst(line.trimmed()));
    EXPECT_FALSE(o.person);
    EXPECT_FALSE(o.due);
}

TEST(QuickAddText, WholeWordsAndPeriodPhrases) {
    // Ranges are start and exclusive end. In "Tulkan and Tulka" the hit at 0 is refused because a
    // letter follows, and the search goes on to 11. An apostrophe does end a word. U+0130
    // lower-cases to two units, so an offset taken from lower-cased text would give 10 to 15 where
    // the line itself has 9 to 14.
    const struct {
        const char* needle;
        const char* text;
        std::optional<TextRange> range;
    } words[] = {
        {"Tulka", "ask Tulka, then", TextRange{4, 9}},
        {"Tulka", "ask TULKA.", TextRange{4, 9}},
        {"Tulka", "Tulkan and Tulka", TextRange{11, 16}},
        {"Tulka", "Tulkan", std::nullopt},
        {"Tulka", "Tulka's", TextRange{0, 5}},
        {"tulka", "\u0130stanbul Tulka", TextRange{9, 14}},
        {"", "anything", std::nullopt},
    };
    for (const auto& c : words) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(capture::wholeWordRange(q(c.needle), q(c.text)), c.range);
    }
    // In "pay by end of next month, please" the phrase starts at 7, after "by", and its 17
    // characters end at 24, before the comma. "Weekend" and "weeks" don't count as "week", because
    // the phrase has to end with the word.
    const struct {
        const char* text;
        std::optional<TextRange> range;
    } periods[] = {
        {"END OF THE WEEK", TextRange{0, 15}},
        {"pay by end of next month, please", TextRange{7, 24}},
        {"done next week", TextRange{5, 14}},
        {"this weekend", std::nullopt},
        {"the end of weeks", std::nullopt},
    };
    for (const auto& c : periods) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(capture::periodPhraseRange(q(c.text)), c.range);
    }
}

} // namespace
} // namespace brx::quick_add_line_test
