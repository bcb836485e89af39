/*
 * Turns a test command's terminal text into a pass and fail count and a list of failing test
 * names. testSummary is the way in: testOutputLines takes out colours and trims, then testCounts
 * and failingTestNames read the same prepared lines independently of each other. Both rest on one
 * table of regular expressions, many anchored with "^", which is why the stripping and trimming
 * come first. At the end testSummary reconciles the two results, since the output may hold counts
 * without names, names without counts, or numbers that differ.
 */
#include "agents/TestOutput.h"

#include "foundation/IcuRegex.h"
#include "foundation/Text.h"

#include <algorithm>
#include <limits>

namespace brx {

namespace {

// A count pattern never starts inside a run of digits ("(?<!\d)"): the first
// match is the same, and a long run of digits is tried once, not once per
// digit.
const IcuRegex& pattern(int which) {
    // Compiled once, on the first call, and shared from then on; the language lets one thread
    // initialise a local static while others wait. The index is a Pattern value, so a new
    // expression needs the same place in both lists.
    static const IcuRegex patterns[] = {
        IcuRegex(QStringLiteral("^Tests\\s{2,}")),                                        // 0
        IcuRegex(QStringLiteral("(?<!\\d)(\\d+) failed")),                                // 1
        IcuRegex(QStringLiteral("(?<!\\d)(\\d+) passed")),                                // 2
        IcuRegex(QStringLiteral("\\bin [\\d.]+s\\b")),                                    // 3
        IcuRegex(QStringLiteral("(?<!\\d)(\\d+) errors?")),                               // 4
        IcuRegex(QStringLiteral("Executed (\\d+) tests?, with (\\d+) failures?")),        // 5
        IcuRegex(QStringLiteral("Test run with (\\d+) tests? (?:in \\d+ suites? )?passed")), // 6
        IcuRegex(QStringLiteral("^(\\d+) examples?, (\\d+) failures?")),                  // 7
        IcuRegex(QStringLiteral("^test result: \\w+\\. (\\d+) passed; (\\d+) failed")),   // 8
        IcuRegex(QStringLiteral("Test run with (\\d+) tests? (?:in \\d+ suites? )?failed")), // 9
        IcuRegex(QStringLiteral("^FAILED \\S*::(\\S+)")),                                 // 10
        IcuRegex(QStringLiteral("^\u25CF (.+)$")),                                        // 11
        IcuRegex(QStringLiteral("^(?:FAIL|\u00D7)\\s+(.+ > .+)$")),                       // 12
        IcuRegex(QStringLiteral("Test Case '-\\[\\S+ (\\w+)\\]' failed")),                // 13
        IcuRegex(QStringLiteral("Test Case '\\S+\\.(\\w+)' failed")),                     // 14
        IcuRegex(QStringLiteral("^\u2718 Test \"?([^\"]+?)\"?(?:\\(\\))? (?:failed|recorded an issue)")), // 15
        IcuRegex(QStringLiteral("^test (\\S+) \\.\\.\\. FAILED$")),                       // 16
        IcuRegex(QStringLiteral("^rspec \\./\\S+ # (.+)$")),                              // 17
        IcuRegex(QStringLiteral("^--- FAIL: (\\S+)")),                                    // 18
    };
    return patterns[which];
}
// The values index the table in pattern() by position, from jestTests at 0 to goName at 18. A name
// moved here without its expression makes the names after it pick the wrong one.
enum Pattern {
    jestTests = 0, failedCount, passedCount, pytestTime, errorCount, xctestExecuted, swiftPassed, rspecExamples,
    cargoResult, swiftFailed, pytestName, jestName, vitestName, xctestAppleName, xctestName, swiftName, cargoName,
    rspecName, goName,
};

// A whole run of ASCII digits as a number; none when empty, not all such
// digits, or too large.
std::optional<qint64> decimal(QStringView digits) {
    // An empty view also stands for a capture group that took no part in the match, which must not
    // read as a count of 0.
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar c : digits) {
        // ICU's "\d" also matches the digits of other scripts, for which the subtraction of '0'
        // below would give nonsense.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "42" is read as 0, 4, 42. A number beyond qint64 yields none instead of a wrapped value.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c.unicode() - u'0', &value))
            return std::nullopt;
    }
    return value;
}

qint64 plus(qint64 a, qint64 b) {
    qint64 sum = 0;
    // The counts come from decimal and are never negative, so a sum can only overflow upward; it
    // then stays at the largest value.
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<qint64>::max() : sum;
}

QStringView captured(QStringView line, const std::optional<TextRange>& range) {
    return range ? line.mid(range->start, range->end - range->start) : QStringView();
}

// Capture group `group` (from 1) of the first match, as a count.
std::optional<qint64> count(Pattern which, QStringView line, int group = 1) {
    const std::optional<IcuRegex::Match> match = pattern(which).firstMatch(line);
    // The groups are held without the whole match, so capture group 1 is groups[0].
    if (!match || int(match->groups.size()) < group)
        return std::nullopt;
    return decimal(captured(line, match->groups[group - 1]));
}
// Both counts of a two-count pattern, or none.
std::optional<std::pair<qint64, qint64>> counts(Pattern which, QStringView line) {
    const std::optional<IcuRegex::Match> match = pattern(which).firstMatch(line);
    if (!match || match->groups.size() < 2)
        return std::nullopt;
    const std::optional<qint64> a = decimal(captured(line, match->groups[0]));
    const std::optional<qint64> b = decimal(captured(line, match->groups[1]));
    if (!a || !b)
        return std::nullopt;
    return std::pair{*a, *b};
}
// Capture group 1 of the first match, or none.
std::optional<QString> capture(Pattern which, QStringView line) {
    const std::optional<IcuRegex::Match> match = pattern(which).firstMatch(line);
    if (!match || match->groups.empty() || !match->groups[0])
        return std::nullopt;
    return captured(line, match->groups[0]).toString();
}

// The last non-empty piece of `text` split at `separator`; the whole text when
// there is none.
QString lastPiece(const QString& text, const QString& separator) {
    // "tests::math::adds" split at ":" has empty pieces inside each "::"; skipping them leaves
    // "adds" as the last one.
    const QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    return pieces.isEmpty() ? text : pieces.back();
}

qint64 atLeastZero(qint64 v) { return v < 1 ? 0 : v; }

// The colour escapes (ESC "[", digits and semicolons, "m") taken out.
QString withoutColours(QStringView output) {
    QString out;
    out.reserve(output.size());
    qsizetype i = 0;
    while (i < output.size()) {
        // A coloured "FAILED" starts with the escape and not with its F, so the anchored patterns
        // would miss it. Other escapes, and one cut off before its "m", are copied through as they
        // stand.
        if (output[i] == u'\x1B' && i + 1 < output.size() && output[i + 1] == u'[') {
            qsizetype j = i + 2;
            while (j < output.size() && ((output[j] >= u'0' && output[j] <= u'9') || output[j] == u';'))
                ++j;
            if (j < output.size() && output[j] == u'm') {
                i = j + 1;
                continue;
            }
        }
        out.append(output[i]);
        ++i;
    }
    return out;
}

// The failing test a line names, by the first runner's pattern that takes it.
std::optional<QString> failingName(const QString& line) {
    // The greedy "\S*" runs to the last "::", so "FAILED tests/test_a.py::TestB::test_c" gives
    // "test_c".
    if (std::optional<QString> name = capture(pytestName, line))
        return name;
    // A header "Math › adds › two" gives " two"; failingTestNames trims the space left by the
    // split. The two headers excluded below fall through to the later patterns.
    if (std::optional<QString> header = capture(jestName, line)) {
        // Jest's headers of a suite that failed to run and of console output.
        if (!header->startsWith(QStringLiteral("Test suite failed")) && *header != QStringLiteral("Console"))
            return lastPiece(*header, QStringLiteral("\u203A"));
    }
    if (std::optional<QString> path = capture(vitestName, line))
        return lastPiece(*path, QStringLiteral(" > "));
    if (std::optional<QString> name = capture(xctestAppleName, line))
        return name;
    if (std::optional<QString> name = capture(xctestName, line))
        return name;
    // The closing line of a Swift Testing run starts with the same mark.
    if (!line.contains(QStringLiteral("Test run with")))
        if (std::optional<QString> name = capture(swiftName, line))
            return name;
    if (std::optional<QString> path = capture(cargoName, line))
        return lastPiece(*path, QStringLiteral(":"));
    if (std::optional<QString> name = capture(rspecName, line))
        return name;
    // Go indents the line of a subtest, as in "    --- FAIL: TestAdd/zero (0.00s)". The trimming
    // in testOutputLines brings it to the start, and the name ends at the space before the time.
    return capture(goName, line);
}

} // namespace

std::vector<QString> agents::testOutputLines(QStringView output) {
    const QString plain = withoutColours(output);
    std::vector<QString> lines;
    for (QStringView line : nonEmptyLines(plain))
        if (line.size() <= kLongestTestOutputLine)
            lines.push_back(trimSpacesAndTabs(line).toString());
    return lines;
}

std::optional<agents::TestCounts> agents::testCounts(const std::vector<QString>& lines) {
    TestCounts state;
    bool found = false;
    bool firstCargo = true;
    qint64 sumPassed = 0;
    qint64 sumFailed = 0;
    for (const QString& line : lines) {
        // Jest and Vitest: the line is theirs whether or not it counts.
        if (line.startsWith(QStringLiteral("Tests:")) || pattern(jestTests).search(line)) {
            // "Tests: 1 failed, 4 passed, 5 total" gives 4 passed and 1 failed. A line with
            // neither count, such as one of skipped tests, leaves the earlier result standing.
            const qint64 f = count(failedCount, line).value_or(0);
            if (const std::optional<qint64> p = count(passedCount, line)) {
                state = {*p, f};
                found = true;
            } else if (f >= 1) {
                state = {0, f};
                found = true;
            }
            continue;
        }
        if (line.startsWith(u'=') && pattern(pytestTime).search(line) &&
            (line.contains(QStringLiteral("passed")) || line.contains(QStringLiteral("failed")))) {
            // Errors count as failures: "== 1 failed, 3 passed, 2 errors in 0.12s ==" gives 3
            // passed and 3 failed.
            state = {count(passedCount, line).value_or(0),
                     plus(count(failedCount, line).value_or(0), count(errorCount, line).value_or(0))};
            found = true;
            continue;
        }
        // A run of 0 tests is passed over, so an empty XCTest run does not wipe out counts read
        // before it.
        if (const auto executed = counts(xctestExecuted, line); executed && executed->first > 0) {
            // XCTest counts failures, and one test may have several: "Executed 2 tests, with 3
            // failures" gives 0 passed and 3 failed, where the bare subtraction would give -1.
            state = {atLeastZero(executed->first - executed->second), executed->second};
            found = true;
            continue;
        }
        if (const std::optional<qint64> passed = count(swiftPassed, line)) {
            state = {*passed, 0};
            found = true;
            continue;
        }
        if (const auto examples = counts(rspecExamples, line)) {
            state = {atLeastZero(examples->first - examples->second), examples->second};
            found = true;
            continue;
        }
        if (const auto result = counts(cargoResult, line)) {
            // One result line per test program: they add up.
            sumPassed = firstCargo ? result->first : plus(sumPassed, result->first);
            sumFailed = firstCargo ? result->second : plus(sumFailed, result->second);
            firstCargo = false;
            // "3 passed; 1 failed" and then "5 passed; 0 failed" give 8 and 1. The sums are kept
            // apart from state, so another runner's line in between does not enter them.
            state = {sumPassed, sumFailed};
            found = true;
        }
    }
    if (!found)
        return std::nullopt;
    return state;
}

std::vector<QString> agents::failingTestNames(const std::vector<QString>& lines) {
    std::vector<QString> names;
    for (const QString& line : lines) {
        const std::optional<QString> name = failingName(line);
        if (!name)
            continue;
        // Names are compared after trimming, so a test named while running and again in the
        // closing summary is listed once.
        const QString trimmed = trimSpacesAndTabs(*name).toString();
        if (!trimmed.isEmpty() && std::find(names.begin(), names.end(), trimmed) == names.end())
            names.push_back(trimmed);
    }
    return names;
}

std::optional<agents::TestSummary> agents::testSummary(QStringView output) {
    const std::vector<QString> lines = testOutputLines(output);
    const std::optional<TestCounts> found = testCounts(lines);
    std::vector<QString> names = failingTestNames(lines);
    // Taken before the returns below move names away or shorten it.
    const qint64 named = qint64(names.size());

    // Swift Testing's closing line of a failed run gives the total.
    if (!names.empty()) {
        // "Test run with 12 tests in 3 suites failed" with 2 names gives 10 passed and 2 failed.
        // This goes before the counts in found, because testCounts has no case for that line.
        std::optional<qint64> total;
        for (const QString& line : lines)
            if (const std::optional<qint64> t = count(swiftFailed, line))
                total = t;
        if (total)
            return TestSummary{atLeastZero(*total - named), named, std::move(names)};
    }
    if (!found) {
        if (names.empty())
            return std::nullopt;
        // The passed count stays absent, not 0: the output told nothing about passing tests.
        return TestSummary{std::nullopt, named, std::move(names)};
    }
    if (found->failed > 0) {
        // The printed count wins over the names: with 2 failed and 3 names, the first 2 names are
        // kept.
        if (named > found->failed)
            names.resize(std::size_t(found->failed));
        return TestSummary{found->passed, found->failed, std::move(names)};
    }
    // No failure was counted from here on, so names found are dropped, and 0 passed as well means
    // there is nothing to report.
    if (found->passed <= 0)
        return std::nullopt;
    return TestSummary{found->passed, found->failed, {}};
}

} // namespace brx
