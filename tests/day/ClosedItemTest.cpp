// A closed card's line: every row of the wording table, the guards before
// it, and the closings that make no line.

#include "model/records/ClosedItem.h"
#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx::closed_item {
namespace {

using K = Loop::Kind;
using S = Loop::Source;

// Every card and every expected item share this one time, so the comparison in the table test also
// shows that the closing time is carried over from the card.
const Timestamp kClosedAt{800000000};

// Builds a card that meets every guard: it is done and has both a closing time and a resolution. A
// row then changes only what picks its wording, namely kind, source, resolution, counterpart or
// id. The default counterpart is a full name because most lines shorten it: "Ana Ruiz" gives
// "Replied to Ana", while a hand-off keeps "Ana Ruiz" whole.
Loop closedCard(K kind, S source, const char* resolution, const QString& who = QStringLiteral("Ana Ruiz"),
                const QString& id = QStringLiteral("card")) {
    Loop l = test::loop(id, kind, source);
    l.status = Loop::Status::done;
    l.closedAt = kClosedAt;
    l.resolution = QString::fromUtf8(resolution);
    l.counterpart = who;
    l.title = QStringLiteral("The title");
    return l;
}

// Works on its own copy, so the card passed in stays as it was. The flag changes the wording: a
// promise closed with "Marked done" reads "Kept your promise to Ana", whereas a flagged one closed
// with "Done" reads "Kept a promise to yourself".
Loop forMe(Loop l) {
    // The promise has to hold a value before the flag can be set through it. This also replaces
    // any promise the card already had with a default one.
    l.promise = PromiseRef{};
    l.promise->forMe = true;
    return l;
}

// One case of the table. The name also becomes part of the test's name, so two rows must still
// differ once everything but letters and digits has turned into underscores. The last field is
// compared only when a line is expected.
struct Row {
    const char* name;
    Loop loop;
    const char* line; // none: no item
    bool onItsOwn = false;
};

class ClosedItemRows : public ::testing::TestWithParam<Row> {};

TEST_P(ClosedItemRows, WordsTheClosing) {
    const Row& row = GetParam();
    const std::optional<ClosedItem> item = day::closedItem(row.loop, false);
    if (!row.line) {
        // The message is built only when the expectation fails, which is when there is an item, so
        // the line is never read from an empty optional.
        EXPECT_FALSE(item) << item->line.toStdString();
        // A row without a line ends here; going on would demand an item that must not exist.
        return;
    }
    // Stops the test on a missing item, because the next step reads through the optional.
    ASSERT_TRUE(item);
    // Compares the whole item, so a wrong id, title or time fails a row just as wrong words do.
    // The values are given by position and must follow the order of the item's fields. The outer
    // parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(*item, (ClosedItem{row.loop.id, QString::fromUtf8(row.line), QStringLiteral("The title"), row.onItsOwn,
                                 kClosedAt}));
}

// With this id a GitHub review becomes a changes card and is worded differently: "Marked done"
// gives "Done with Ana's review" instead of "Reviewed Ana's pull request". A withdrawn request
// reads the same with either id.
const QString kChanges = QStringLiteral("github-changes:7");

// The table's rows in order, then the Part's closings that make no line.
INSTANTIATE_TEST_SUITE_P(
    Table, ClosedItemRows,
    ::testing::Values(
        Row{"reply sent", closedCard(K::reply, S::gmail, "Sent"), "Replied to Ana"},
        Row{"reply sent to", closedCard(K::reply, S::gmail, "Sent to Lee Park", QStringLiteral("Lee Park")),
            "Replied to Lee"},
        Row{"replied in Gmail", closedCard(K::reply, S::gmail, "Replied in Gmail"), "Replied to Ana in Gmail", true},
        Row{"replied in Slack", closedCard(K::reply, S::slack, "Replied in Slack"), "Replied to Ana in Slack", true},
        Row{"answered by email", closedCard(K::reply, S::gmail, "Answered by email"), "Answered Ana by email", true},
        Row{"answered on Slack", closedCard(K::reply, S::slack, "Answered on Slack"), "Answered Ana on Slack", true},
        Row{"settled in a meeting", closedCard(K::reply, S::gmail, "Settled in Weekly sync"),
            "Settled with Ana in Weekly sync", true},
        Row{"Slack reply marked done", closedCard(K::reply, S::slack, "Marked done"), "Handled Ana's message"},
        Row{"mail reply marked done", closedCard(K::reply, S::gmail, "Marked done"), "Handled Ana's email"},
        Row{"follow-up replied", closedCard(K::followUp, S::gmail, "Ana replied"), "Ana replied", true},
        Row{"follow-up followed through", closedCard(K::followUp, S::gmail, "Ana followed through"),
            "Ana followed through", true},
        Row{"review request withdrawn", closedCard(K::review, S::github, "No longer requested"),
            "Ana's review request closed", true},
        Row{"withdrawn, changes card", closedCard(K::review, S::github, "No longer requested", "Ana Ruiz", kChanges),
            "Ana's review request closed", true},
        Row{"changes pushed", closedCard(K::review, S::github, "Pushed changes, or asked again", "Ana Ruiz", kChanges),
            "Answered Ana's review", true},
        Row{"changes marked done", closedCard(K::review, S::github, "Marked done", "Ana Ruiz", kChanges),
            "Done with Ana's review"},
        Row{"pull request marked done", closedCard(K::review, S::github, "Marked done"), "Reviewed Ana's pull request"},
        Row{"done in Linear", closedCard(K::review, S::linear, "Done in Linear"), "Done in Linear", true},
        Row{"Linear marked done", closedCard(K::review, S::linear, "Marked done"), "Done with Ana's mention"},
        Row{"accepted", closedCard(K::review, S::calendar, "Accepted"), "Accepted Ana's invitation"},
        Row{"answered maybe", closedCard(K::review, S::calendar, "Answered maybe"), "Answered maybe to Ana's invitation"},
        Row{"declined", closedCard(K::review, S::calendar, "Declined"), "Declined Ana's invitation"},
        Row{"own promise done", forMe(closedCard(K::promise, S::gmail, "Done")), "Kept a promise to yourself"},
        Row{"own promise confirmed", forMe(closedCard(K::promise, S::gmail, "Confirmed by email")),
            "Kept a promise to yourself", true},
        Row{"promise marked done", closedCard(K::promise, S::gmail, "Marked done"), "Kept your promise to Ana"},
        Row{"promise emailed", closedCard(K::promise, S::gmail, "Emailed the deck"), "Kept your promise to Ana", true},
        Row{"hand-off steps done", closedCard(K::handoff, S::codex, "3 steps done"),
            "Finished what Ana Ruiz handed you"},
        Row{"recap sent", closedCard(K::recap, S::calendar, "Sent to #team", QStringLiteral("Weekly sync")),
            "Sent a recap of Weekly sync"},
        Row{"reminder done", closedCard(K::reminder, S::gmail, "Marked done"), "Raised it with Ana"},
        Row{"reminder raised", closedCard(K::reminder, S::gmail, "Raised in 1:1"), "Raised it with Ana", true},
        Row{"no counterpart", closedCard(K::reply, S::gmail, "Sent", QString()), "Replied to "},
        // No line.
        Row{"follow-up marked done", closedCard(K::followUp, S::gmail, "Marked done"), nullptr},
        Row{"letter case differs", closedCard(K::reply, S::gmail, "marked done"), nullptr},
        Row{"changes card, other closing", closedCard(K::review, S::github, "Accepted", "Ana Ruiz", kChanges), nullptr},
        Row{"review from mail", closedCard(K::review, S::gmail, "Marked done"), nullptr},
        Row{"own promise kept by mail", forMe(closedCard(K::promise, S::gmail, "Kept it")), nullptr},
        Row{"approval", closedCard(K::approval, S::gmail, "Marked done"), nullptr},
        Row{"agent's question", closedCard(K::question, S::claudeCode, "Done"), nullptr},
        Row{"cursor hand-off", closedCard(K::handoff, S::cursor, "Done"), "Finished what Ana Ruiz handed you"}),
    [](const ::testing::TestParamInfo<Row>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "agent's
        // question" is registered as "agent_s_question".
        std::string name;
        // The cast in the loop matters because isalnum is undefined for negative values, which a
        // plain char can hold.
        for (const char c : std::string(info.param.name))
            name += std::isalnum(uchar(c)) ? c : '_';
        return name;
    });

// Starts from a card that does get a line and breaks one condition per copy, so a missing item can
// be blamed on that condition alone.
TEST(ClosedItemGuards, OnlyDoneCardsWithATimeAndResolutionAndSamplesOnlyWhenAsked) {
    const Loop done = closedCard(K::reply, S::gmail, "Sent");
    Loop open = done;
    open.status = Loop::Status::open;
    Loop sending = done;
    sending.status = Loop::Status::sending;
    Loop noTime = done;
    noTime.closedAt.reset();
    Loop noResolution = done;
    noResolution.resolution.reset();
    // Samples are let in here, so the sample guard cannot be what turns these four cards away.
    for (const Loop& l : {open, sending, noTime, noResolution})
        EXPECT_FALSE(day::closedItem(l, true));
    Loop sample = done;
    // The same sample is tried both ways: refused when samples are left out, and worded like an
    // ordinary card when they are let in.
    sample.isDemo = true;
    EXPECT_FALSE(day::closedItem(sample, false));
    ASSERT_TRUE(day::closedItem(sample, true));
    EXPECT_EQ(day::closedItem(sample, true)->line, QStringLiteral("Replied to Ana"));
}

} // namespace
} // namespace brx::closed_item
