/*
 * Runs the transcription of a saved sound file from end to end with a scripted engine in place of
 * a real one. Each case writes a file of raw float samples, lets the code under test find the
 * spans of speech, and answers each span from the case's list. The progress reported, the turns
 * returned and the kind of error are then compared with the row.
 */
#include "meetings/SavedTrack.h"

#include "tests/support/Files.h"
#include "tests/support/Text.h"

#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>

namespace brx::savedTrackTest {
namespace {

using meetings::SpeechFailure;
using test::q;

QByteArray bytesOf(const std::vector<float>& samples) {
    // Four bytes a sample, in the machine's own byte order; the buffer can start uninitialised
    // because the copy fills all of it.
    QByteArray out(qsizetype(samples.size() * 4), Qt::Uninitialized);
    std::memcpy(out.data(), samples.data(), std::size_t(out.size()));
    return out;
}
// `pattern`: for each second, speech (s) or quiet (q).
std::vector<float> track(const char* pattern) {
    std::vector<float> out;
    // One letter gives 16000 samples, a second of sound. The 220 Hz tone completes 220 whole
    // periods in that time, so neighbouring "s" seconds join without a jump that could look like a
    // pause.
    for (const char* c = pattern; *c; ++c)
        for (int i = 0; i < 16000; ++i)
            out.push_back(*c == 's' ? float(0.3 * std::sin(2 * std::numbers::pi * 220.0 * i / 16000.0)) : 0.0f);
    return out;
}

// The engine's answers in the order of the spans: a text, "!" for a failure,
// "x" for the engine shutting down.
struct Case {
    const char* name;
    QByteArray file;
    std::vector<const char*> answers;
    std::vector<double> progress;
    int turns;
    // In seconds from the start of the file, a margin of 0.1 s before the sound itself: speech
    // that begins at 1 s gives 0.9.
    double firstStart; // of the first turn, when there is one
    enum { none, failure, shutDown } error;
};

TEST(SavedTrack, SpansAreTranscribedInTurnWithTheirProgressAndFailures) {
    // Progress counts spans answered, failed ones included: two spans give 0.5 and 1.0. With five
    // spans and a shutdown at the third, only 1/5 and 2/5 are reported, and the two texts already
    // heard are not returned.
    const Case cases[] = {
        {"seven bytes hold one sample and no span", QByteArray(7, '\0'), {}, {}, 0, 0, Case::none},
        {"40 s of speech is cut into two spans", bytesOf(track("qsssssssssssssssssssssssssssssssssssssssssq")),
         {"first part", "second part"}, {0.5, 1.0}, 2, 0.9, Case::none},
        {"speech at 30 s starts its turn there", bytesOf(track("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqssq")),
         {"hello"}, {1.0}, 1, 29.9, Case::none},
        {"an empty text is a success beside failures", bytesOf(track("qssqqssqq")), {"", "!"}, {0.5, 1.0}, 0, 0,
         Case::none},
        {"every span failing gives the last failure", bytesOf(track("qssqqssqq")), {"!", "!"}, {0.5, 1.0}, 0, 0,
         Case::failure},
        {"a shut-down engine stops at once", bytesOf(track("qsqqsqqsqqsqqsqq")), {"a", "b", "x", "d", "e"},
         {0.2, 0.4}, 0, 0, Case::shutDown},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(q("them.pcm"));
        test::put(path, c.file);
        std::size_t asked = 0;
        const meetings::SpeechTranscriber engine = [&](std::span<const float>) -> std::expected<QString, SpeechFailure> {
            // A span beyond the list gets a text instead of a read past the end, and the count of
            // calls below then shows the mismatch.
            const char* answer = asked < c.answers.size() ? c.answers[asked] : "extra";
            ++asked;
            if (std::strcmp(answer, "!") == 0) return std::unexpected(SpeechFailure{false, q("failed")});
            if (std::strcmp(answer, "x") == 0) return std::unexpected(SpeechFailure{true, q("shut down")});
            return q(answer);
        };
        std::vector<double> progress;
        const auto got = meetings::transcribeSavedTrack(path, MeetingSpeaker::them, engine, {},
                                                        [&](double p) { progress.push_back(p); });
        // Compared before the error branch, so that runs ending in an error have their progress
        // checked too.
        EXPECT_EQ(progress, c.progress) << c.name;
        if (c.error != Case::none) {
            ASSERT_FALSE(got.has_value()) << c.name;
            EXPECT_EQ(got.error().shutDown, c.error == Case::shutDown) << c.name;
            // The count of calls is not compared for these: after a shutdown the answers "d" and
            // "e" are meant to stay unused.
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(int(got->size()), c.turns) << c.name;
        EXPECT_EQ(asked, c.answers.size()) << c.name;
        if (!got->empty()) {
            EXPECT_NEAR(got->front().start, c.firstStart, 0.05) << c.name;
            EXPECT_EQ(got->front().speaker, MeetingSpeaker::them) << c.name;
        }
    }
    // A file that cannot be read fails before any transcription.
    const auto missing = meetings::transcribeSavedTrack(q("/nonexistent/you.pcm"), MeetingSpeaker::you,
                                                        [](std::span<const float>) { return QString(); }, {}, {});
    // An unreadable file is an ordinary failure, told apart from an engine shutting down by the
    // flag.
    ASSERT_FALSE(missing.has_value());
    EXPECT_FALSE(missing.error().shutDown);
}

} // namespace
} // namespace brx::savedTrackTest
