// The lines of a finished turn's work on its card.
#include "card/TurnWorkRow.h"

#include <gtest/gtest.h>

namespace brx::turnworkrow {
namespace {

using list::TurnWorkLine;

// Flattens the lines into one string, with "!" before a failed one, so a single comparison covers
// order, label, text and failure flag. No lines give an empty string, which is what the "nothing"
// row expects.
std::string shown(const std::vector<TurnWorkLine>& lines) {
    std::string out;
    for (const TurnWorkLine& l : lines)
        out += (l.failure ? "!" : "") + l.label.toStdString() + ": " + l.text.toStdString() + "\n";
    return out;
}

// Sets the counts and flags to a turn that did nothing; what is not set here keeps its default. A
// row then sets just the fields its case is about.
TurnWork none() {
    TurnWork w;
    w.commands = 0;
    w.failed = 0;
    w.ranTests = false;
    w.openedPullRequest = false;
    return w;
}

TEST(TurnWorkRow, SaysWhatTheTurnDid) {
    struct Row {
        const char* what;
        std::function<void(TurnWork&)> turn;
        const char* lines;
    };
    // Rows that set only ranTests and commands leave the tests' outcome unset, which must read
    // differently from both a pass and a failure.
    const Row rows[] = {
        {"nothing", [](TurnWork&) {}, ""},
        {"files, the first four named",
         [](TurnWork& w) { w.files = {"a.ts", "b.ts", "c.ts", "d.ts", "e.ts", "f.ts"}; },
         "Changed: a.ts, b.ts, c.ts, d.ts and 2 more\n"},
        {"one command", [](TurnWork& w) { w.commands = 1; }, "Ran: 1 command\n"},
        {"commands that failed", [](TurnWork& w) { w.commands = 3; w.failed = 2; }, "Ran: 3 commands, 2 failed\n"},
        {"failing tests with counts and names",
         [](TurnWork& w) {
             // The total is the sum of both counts, 37 + 3 = 40. Of the four failing names three
             // are shown and the last is counted, hence "and 1 more".
             w.commands = 1; w.failed = 1; w.ranTests = true; w.tests = false; w.testsPassed = 37; w.testsFailed = 3;
             w.failingTests = TextList{"a", "b", "c", "d"};
         },
         "Ran: 1 command, 1 failed\n!Tests: 3 of 40 tests failed\n!Failing: a, b, c and 1 more\n"},
        {"tests that passed without counts",
         [](TurnWork& w) { w.commands = 1; w.ranTests = true; w.tests = true; }, "Ran: 1 command\nTests: Passed\n"},
        {"tests whose outcome cannot be told",
         [](TurnWork& w) { w.commands = 1; w.ranTests = true; }, "Ran: 1 command\nTests: Ran, without a result to read\n"},
        {"a long failing name is cut",
         [](TurnWork& w) { w.ranTests = true; w.tests = false; w.failingTests = TextList{QString(70, u'x')}; },
         "!Tests: Failed\n!Failing: xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\u2026\n"},
        {"a pushed branch",
         [](TurnWork& w) { w.pushedBranch = PushedBranch{"ann/shop", "fix-dates", std::nullopt}; },
         "Pushed: fix-dates to ann/shop\n"},
        {"a pull request wins over its branch",
         [](TurnWork& w) {
             // Both are set, yet only the pull request line may appear. Its text comes from the
             // address: "ann/shop" and the number 42.
             w.openedPullRequest = true;
             w.pullRequest = Url(QStringLiteral("https://github.com/ann/shop/pull/42"));
             w.pushedBranch = PushedBranch{"ann/shop", "fix-dates", std::nullopt};
         },
         "Pull request: ann/shop #42\n"},
        {"a pull request opened without its address",
         [](TurnWork& w) { w.openedPullRequest = true; }, "Pull request: Opened\n"},
    };
    for (const Row& row : rows) {
        // A fresh value for each row, so fields set by one case cannot leak into the next.
        TurnWork w = none();
        row.turn(w);
        EXPECT_EQ(shown(list::turnWorkLines(w)), row.lines) << row.what;
    }
}

} // namespace
} // namespace brx::turnworkrow
