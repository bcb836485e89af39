#pragma once

// What a test command printed, read for how its tests came out: the tests that
// passed and failed and the names of the failing ones, from the summary and
// failure lines of the common runners (pytest, go test, cargo test, Jest,
// Vitest, RSpec, XCTest and Swift Testing). Pure functions of the text, safe on
// any thread. The sentence for a pair of counts is testsPhrase
// (model/TurnSummary.h).

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx::agents {

struct TestSummary {
    // Absent when the output named its failures only.
    std::optional<qint64> passed;
    qint64 failed = 0;
    // The failing tests, each once, in the order printed; may be fewer than
    // `failed`.
    std::vector<QString> names;
    friend bool operator==(const TestSummary&, const TestSummary&) = default;
};

struct TestCounts {
    qint64 passed = 0;
    qint64 failed = 0;
    friend bool operator==(const TestCounts&, const TestCounts&) = default;
};

// Lines longer than this are not read: runner lines are short, and patterns
// over a long crafted line would cost far more than the line is worth.
inline constexpr qsizetype kLongestTestOutputLine = 4096;

// The output's colour escapes removed, split into its lines (empty ones and
// those over kLongestTestOutputLine left out), each trimmed of spaces and tabs.
std::vector<QString> testOutputLines(QStringView output);

// The summary of a command's whole output; none when it says nothing about
// tests.
std::optional<TestSummary> testSummary(QStringView output);
// The counts of the runners' summary lines (the last one decides; cargo's add
// up), over prepared lines.
std::optional<TestCounts> testCounts(const std::vector<QString>& lines);
// The names of the failing tests, over prepared lines.
std::vector<QString> failingTestNames(const std::vector<QString>& lines);

} // namespace brx::agents
