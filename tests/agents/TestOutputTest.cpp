// Reading what a test command printed: the runners' summary and failure
// lines, and what a long crafted line costs.
#include "agents/TestOutput.h"
#include "model/TurnSummary.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx::testoutput {
namespace {

using agents::TestSummary;

// Turns a summary into one line of text, so that rows can be compared as strings and a failed one
// can be read. TestSummary{2, 1, {"test_y"}} becomes "passed 2, failed 1, names [test_y]".
std::string shown(const std::optional<TestSummary>& s) {
    if (!s)
        return "none";
    // An unknown number of passes is written as "absent" and so differs from a known 0, a
    // distinction several rows depend on.
    std::string out = "passed " + (s->passed ? std::to_string(*s->passed) : std::string("absent")) + ", failed " +
                      std::to_string(s->failed) + ", names";
    // Names are added in the order found, so two summaries with the same names in another order do
    // not compare equal.
    for (const QString& n : s->names)
        out += " [" + n.toStdString() + "]";
    return out;
}

TEST(TestOutput, ReadsEachRunnersLines) {
    struct Row {
        const char* what;
        const char* output;
        std::optional<TestSummary> expected;
    };
    // Runners that print a total have the failures taken off it: XCTest's 12 tests with 2 failures
    // give 10 passed. Cargo's result lines are summed, 3 and 5 making 8, while for XCTest the last
    // line replaces the earlier one. Where failure lines stand alone, passed is absent and failed
    // is the number of distinct names. Where a count is known, it limits the names: one failure
    // with three named keeps the first.
    const Row rows[] = {
        {"pytest's closing line counts errors as failures",
         "===== 2 failed, 10 passed, 1 error in 3.21s =====", TestSummary{10, 3, {}}},
        {"pytest's failure line names the test after the last ::",
         "FAILED tests/test_a.py::TestX::test_y - AssertionError\n== 1 failed, 2 passed in 0.1s ==",
         TestSummary{2, 1, {"test_y"}}},
        {"colour escapes do not hide a failure",
         "\x1B[31mFAILED\x1B[0m tests/test_a.py::test_z\n\x1B[1m= 1 failed in 0.50s =\x1B[0m",
         TestSummary{0, 1, {"test_z"}}},
        {"equals signs without a run time are no summary", "===== 5 passed =====", std::nullopt},
        {"Jest's totals", "Tests:       1 failed, 5 passed, 6 total", TestSummary{5, 1, {}}},
        {"Jest's failures without passes", "Tests: 3 failed, 3 total", TestSummary{0, 3, {}}},
        {"Jest's header names the innermost test", "\u25CF Suite \u203A nested \u203A does a thing",
         TestSummary{std::nullopt, 1, {"does a thing"}}},
        {"Jest's suite and console headers name nobody",
         "\u25CF Test suite failed to run\n\u25CF Console", std::nullopt},
        {"Jest's suites line is no summary", "Test Suites: 1 failed, 2 total", std::nullopt},
        {"Vitest's totals", "Tests  1 failed | 4 passed (5)", TestSummary{4, 1, {}}},
        {"Vitest's failure names the last step", "FAIL src/a.test.ts > math > adds",
         TestSummary{std::nullopt, 1, {"adds"}}},
        {"XCTest", "Executed 12 tests, with 2 failures (0 unexpected) in 0.5 seconds", TestSummary{10, 2, {}}},
        {"XCTest: the last line decides",
         "Executed 3 tests, with 1 failure (0 unexpected) in 0.1 seconds\n"
         "Executed 12 tests, with 2 failures (0 unexpected) in 0.5 seconds",
         TestSummary{10, 2, {}}},
        {"XCTest: no tests run is no summary", "Executed 0 tests, with 0 failures", std::nullopt},
        {"XCTest's failures on Apple platforms and elsewhere",
         "Test Case '-[AppTests.ParserTests testDates]' failed (0.01 seconds).\n"
         "Test Case 'ParserTests.testEmpty' failed (0.002 seconds).",
         TestSummary{std::nullopt, 2, {"testDates", "testEmpty"}}},
        {"Swift Testing, all passed", "\u2714 Test run with 8 tests in 2 suites passed after 0.004 seconds.",
         TestSummary{8, 0, {}}},
        {"Swift Testing, two failed of eight",
         "\u2718 Test parsesDates() recorded an issue at DateTests.swift:12:5: Expectation failed\n"
         "\u2718 Test \"Handles empty input\" failed after 0.002 seconds with 1 issue.\n"
         "\u2718 Test run with 8 tests failed after 0.010 seconds with 2 issues.",
         TestSummary{6, 2, {"parsesDates", "Handles empty input"}}},
        {"cargo's result lines add up",
         "test tests::parses_dates ... FAILED\n"
         "test result: FAILED. 3 passed; 1 failed; 0 ignored\n"
         "test result: ok. 5 passed; 0 failed; 0 ignored",
         TestSummary{8, 1, {"parses_dates"}}},
        {"go test without a count line", "--- FAIL: TestParse (0.00s)", TestSummary{std::nullopt, 1, {"TestParse"}}},
        {"RSpec", "10 examples, 2 failures\nrspec ./spec/a_spec.rb:12 # Widget renders",
         TestSummary{8, 2, {"Widget renders"}}},
        {"a name printed twice is named once", "--- FAIL: TestA\n--- FAIL: TestA",
         TestSummary{std::nullopt, 1, {"TestA"}}},
        {"one failure counted, three named: the first name",
         "--- FAIL: TestA\n--- FAIL: TestB\n--- FAIL: TestC\n= 1 failed, 4 passed in 1s =",
         TestSummary{4, 1, {"TestA"}}},
        {"a sentence alone is no summary", "5 tests passed", std::nullopt},
        {"lines split at every line break and trimmed",
         "\t10 examples, 1 failure \r\n\u2028rspec ./spec/b_spec.rb:3 # Sums\f", TestSummary{9, 1, {"Sums"}}},
        {"digits that are not ASCII do not count", "Tests: \u0663 failed, \u0665 passed", std::nullopt},
        {"a count too large for 64 bits does not count", "Tests: 99999999999999999999 passed", std::nullopt},
    };
    // Both sides go through shown, so a result of none and a summary with zeros stay distinct.
    for (const Row& row : rows)
        EXPECT_EQ(shown(agents::testSummary(QString::fromUtf8(row.output))), shown(row.expected)) << row.what;
}

// Pins the wording for a known and an unknown number of passes.
TEST(TestOutput, SaysHowManyOfHowManyFailed) {
    struct Row {
        std::optional<qint64> passed;
        qint64 failed;
        const char* text;
    };
    // A total appears when the passes are known and something failed: 37 passed and 3 failed make
    // "3 of 40". The noun agrees with that total, so 0 passed and 1 failed read "1 of 1 test".
    // With the passes absent there is no total to give, and the failures stand alone.
    const Row rows[] = {
        {std::nullopt, 0, "0 tests passed"}, {1, 0, "1 test passed"},        {std::nullopt, 1, "1 test failed"},
        {std::nullopt, 4, "4 tests failed"}, {0, 1, "1 of 1 test failed"},   {37, 3, "3 of 40 tests failed"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(testsPhrase(row.passed, row.failed), QString::fromUtf8(row.text));
}

// A runner's line is short; a crafted one costs no more than reading it past.
TEST(TestOutput, LongLinesAreNotReadAndCostLittle) {
    // Digits are the costly input: a pattern that looks for a number followed by a word could
    // start again at every digit, and its time would grow with the square of the length.
    const QString digits(80000, u'7');
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(shown(agents::testSummary(QStringLiteral("Tests: ") + digits)), "none");
    // Elapsed time is in milliseconds. The bound is wide for a single pass over the text and
    // narrow enough to catch repeated scanning.
    EXPECT_LT(timer.elapsed(), 50);

    // The longest line read, full of digits that never say passed or failed.
    const QString atLimit = QStringLiteral("Tests: ") + QString(agents::kLongestTestOutputLine - 7, u'7');
    // The label "Tests: " is 7 characters, which is why 7 is taken off the digits above. If the
    // two stop matching, the boundary checks below no longer test the boundary, so the test ends
    // here.
    ASSERT_EQ(atLimit.size(), agents::kLongestTestOutputLine);
    // Starts from zero again, so the first measurement does not count towards the second.
    timer.restart();
    // The second line opens with an equals sign as pytest's closing line does, so a long run of
    // digits is tried against that form as well.
    EXPECT_EQ(shown(agents::testSummary(atLimit + QStringLiteral("\n= ") + QString(4000, u'1') + u'\n')), "none");
    EXPECT_LT(timer.elapsed(), 50);
    // " 1 passed" is 9 characters, so cutting 9 off first brings the line back to exactly the
    // limit. The count at its very end must still be found after the long run of digits.
    EXPECT_EQ(shown(agents::testSummary(atLimit.left(agents::kLongestTestOutputLine - 9) + QStringLiteral(" 1 passed"))),
              shown(TestSummary{1, 0, {}}))
        << "a line at the limit is read";
    // Cutting off 8 and adding 9 makes the line one character too long. It is skipped whole, not
    // shortened and then read.
    EXPECT_EQ(shown(agents::testSummary(atLimit.left(agents::kLongestTestOutputLine - 8) + QStringLiteral(" 1 passed"))),
              "none")
        << "one character over, it is not";
}

} // namespace
} // namespace brx::testoutput
