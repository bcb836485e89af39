// The pause cutter on synthetic frames: how long silences are shortened,
// when a whole recording counts as only a pause, how loud speech outside the
// words is found, and how the feed batches what it hands on.

#include "speech/PauseCut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace brx::speech::pause_cut_test {

// Loud: a 200 Hz tone at half scale. Quiet: digital silence.
std::vector<float> tone(int ms) {
    std::vector<float> out(std::size_t(ms) * 16);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = float(0.5 * std::sin(2 * std::numbers::pi * 200 * double(i) / 16000));
    return out;
}
std::vector<float> silence(int ms) { return std::vector<float>(std::size_t(ms) * 16, 0.0f); }
std::vector<float> join(std::initializer_list<std::vector<float>> parts) {
    std::vector<float> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(SpeechFrames, QuietAndLoudFollowTheNoiseFloor) {
    SpeechFrames frames;
    const std::vector<float> loud = tone(20);
    const std::vector<float> quiet = silence(20);
    // The first frame sets the floor; silence is quiet under any floor.
    EXPECT_TRUE(frames.judge(quiet).quiet);
    EXPECT_FALSE(frames.judge(quiet).loud);
    const SpeechFrames::Verdict speech = frames.judge(loud);
    EXPECT_FALSE(speech.quiet);
    EXPECT_TRUE(speech.loud);
    // A steady tone lifts the floor only slowly (0.06 dB a frame): still loud.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(frames.judge(loud).loud);
    // A constant offset has no power: quiet.
    EXPECT_TRUE(frames.judge(std::vector<float>(320, 0.3f)).quiet);
    // The floor follows what the recording starts with: a tone from the
    // first frame on sets it, and is never heard above it.
    SpeechFrames fromTone;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(fromTone.judge(loud).quiet);
}

struct CutRow {
    const char* name;
    std::vector<float> recording;
    long long dropped;
    bool heard;
    std::optional<QString> failure;
    long long handedOn; // samples passed to the library, remainder included
};

TEST(PauseCap, LongPausesAreCutAndOnlyQuietFails) {
    const CutRow rows[] = {
        {"three seconds between two words: 2.5 s pass, then the last 300 ms",
         join({silence(100), tone(200), silence(3000), tone(200)}), 3200, true, std::nullopt,
         16 * (100 + 200 + 2500 + 300 + 200)},
        {"only quiet, longer than 2.5 s: all beyond 2.5 s is cut, the held tail too", silence(4000),
         16 * 1500, false, QStringLiteral("the stream heard only quiet and 1500 ms was cut as a pause"), 16 * 2500},
        {"only quiet, with a partial frame at the end that is cut as well", silence(3010), 16 * 510, false,
         QStringLiteral("the stream heard only quiet and 510 ms was cut as a pause"), 16 * 2500},
        {"two seconds of silence only: nothing cut, no pause failure", silence(2000), 0, false, std::nullopt,
         16 * 2000},
        {"a word, then a pause to the end: the tail is cut", join({silence(100), tone(100), silence(3000)}),
         16 * 500, true, std::nullopt, 16 * (100 + 100 + 2500)},
    };
    for (const CutRow& row : rows) {
        PauseCap cap;
        std::vector<float> out = cap.pass(row.recording);
        std::expected<std::vector<float>, QString> rest = cap.finish();
        EXPECT_EQ(cap.dropped, row.dropped) << row.name;
        EXPECT_EQ(cap.heard, row.heard) << row.name;
        if (row.failure) {
            EXPECT_FALSE(rest) << row.name;
            if (!rest) {
                EXPECT_EQ(rest.error(), *row.failure) << row.name;
            }
        } else {
            ASSERT_TRUE(rest) << row.name;
            out.insert(out.end(), rest->begin(), rest->end());
        }
        EXPECT_EQ((long long)out.size(), row.handedOn) << row.name;
        EXPECT_EQ(cap.sent, row.handedOn) << row.name;
    }
}

TEST(PauseCap, TheHeldTailGoesOutJustBeforeTheSpeechThatEndsThePause) {
    PauseCap cap;
    // Fed in uneven pieces, as the microphone hands them over.
    const std::vector<float> recording = join({silence(3000), tone(20)});
    std::vector<float> out;
    for (std::size_t at = 0; at < recording.size(); at += 1000) {
        const std::vector<float> piece =
            cap.pass(std::span(recording).subspan(at, std::min<std::size_t>(1000, recording.size() - at)));
        out.insert(out.end(), piece.begin(), piece.end());
    }
    ASSERT_EQ(out.size(), std::size_t(16 * (2500 + 300 + 20)));
    // The word's frame is the last 320 samples handed on; the loud frame's
    // end is recorded as a handed-on position.
    ASSERT_EQ(cap.speechEnds.size(), 1u);
    EXPECT_EQ(cap.speechEnds[0], (long long)out.size());
    EXPECT_NE(out.back(), 0.0f);
}

TEST(PauseCap, LoudSpeechOutsideTheWordsIsFound) {
    struct Row {
        const char* name;
        std::vector<float> recording;
        std::optional<long long> start;
        std::optional<long long> end;
        std::optional<QString> missed;
    };
    // 15 frames (300 ms) of speech ending before 600 ms, words from 1000 ms.
    const std::vector<float> early = join({silence(20), tone(300), silence(1680)});
    const std::vector<float> earlyShort = join({silence(20), tone(280), silence(1700)});
    // Words end at 200 ms; speech from 700 ms to 1000 ms.
    const std::vector<float> late = join({silence(700), tone(300)});
    const Row rows[] = {
        {"300 ms before the words' start", early, 1000, std::nullopt,
         QStringLiteral("the words start at 1000 ms but 300 ms of speech comes before")},
        {"280 ms before: within the allowance", earlyShort, 1000, std::nullopt, std::nullopt},
        {"no start: only the end is tested", early, std::nullopt, std::nullopt, std::nullopt},
        {"300 ms after the words' end", late, 0, 200, QStringLiteral("the words end at 200 ms but 300 ms of speech follows")},
        {"the end covers the speech", late, 0, 1000, std::nullopt},
    };
    for (const Row& row : rows) {
        PauseCap cap;
        cap.pass(row.recording);
        EXPECT_EQ(cap.missedSpeech(row.start, row.end), row.missed) << row.name;
    }
}

TEST(SpeechStreamFeed, BatchesOf2560AndTheRestAtTheEnd) {
    SpeechStreamFeed feed;
    const std::vector<float> speech = tone(200); // 3200 samples
    // 2559 samples send nothing; one more hands on all 2560.
    EXPECT_TRUE(feed.add(std::span(speech).first(2559)).empty());
    EXPECT_EQ(feed.taken, 0);
    EXPECT_EQ(feed.add(std::span(speech).subspan(2559, 1)).size(), 2560u);
    EXPECT_EQ(feed.taken, 2560);
    // 600 more wait; the end takes them from the whole recording.
    EXPECT_TRUE(feed.add(std::span(speech).subspan(2560)).empty());
    const std::expected<std::vector<float>, QString> rest = feed.finish(speech);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->size(), 640u);
    EXPECT_EQ(feed.taken, 3200);
    EXPECT_TRUE(feed.pending.empty());
}

TEST(SpeechStreamFeed, WordsAreTrimmedAndJudged) {
    SpeechStreamFeed feed;
    feed.cap.pass(join({silence(20), tone(300), silence(1680)}));
    const struct {
        const char* name;
        QString text;
        std::optional<long long> start;
        std::expected<QString, QString> judged;
    } rows[] = {
        {"spaces and line breaks only", QStringLiteral(" \n\t \n"), 0,
         std::unexpected(QStringLiteral("the stream returned no words"))},
        {"trimmed words", QStringLiteral("  open the door \n"), 0, QStringLiteral("open the door")},
        {"words that start after the speech",
         QStringLiteral("door"), 1000,
         std::unexpected(QStringLiteral("the words start at 1000 ms but 300 ms of speech comes before"))},
    };
    for (const auto& row : rows)
        EXPECT_EQ(feed.words(row.text, row.start, std::nullopt), row.judged) << row.name;
}

} // namespace brx::speech::pause_cut_test
