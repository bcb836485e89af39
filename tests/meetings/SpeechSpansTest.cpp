#include "meetings/SpeechSpans.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace brx::speechSpansTest {
namespace {

using meetings::SpeechSpan;
using meetings::speechSpans;

constexpr qint64 F = meetings::kSpeechFrame;

// A stretch of frames, each a constant level (a square wave of that RMS).
struct Stretch {
    std::vector<float> samples;
    Stretch& frames(qint64 count, float level) {
        for (qint64 i = 0; i < count * F; ++i)
            samples.push_back(i % 2 ? level : -level);
        return *this;
    }
};

TEST(SpeechSpans, FindsLoudRunsWithTheirMarginsAndJoinsShortPauses) {
    struct Case {
        const char* why;
        Stretch stretch;
        qint64 maxFrames;
        std::vector<SpeechSpan> spans;
    };
    const float quiet = 0.0005f, loud = 0.2f;
    const Case cases[] = {
        {"319 samples", Stretch{std::vector<float>(319, 0.5f)}, 500, {}},
        {"one frame, too short", Stretch{}.frames(1, loud), 500, {}},
        {"exact zeros", Stretch{}.frames(200, 0.0f), 500, {}},
        {"a burst of 10 frames is dropped", Stretch{}.frames(50, quiet).frames(10, loud).frames(50, quiet), 500, {}},
        {"a burst of 15 frames has margins", Stretch{}.frames(50, quiet).frames(15, loud).frames(50, quiet), 500,
         {{45 * F, 70 * F}}},
        {"bursts 20 frames apart are one span",
         Stretch{}.frames(50, quiet).frames(15, loud).frames(20, quiet).frames(15, loud).frames(50, quiet), 500,
         {{45 * F, 105 * F}}},
        {"bursts 25 frames apart are two spans",
         Stretch{}.frames(50, quiet).frames(15, loud).frames(25, quiet).frames(15, loud).frames(50, quiet), 500,
         {{45 * F, 70 * F}, {85 * F, 110 * F}}},
        {"speech to the end is clipped there", Stretch{}.frames(50, quiet).frames(30, loud).frames(3, quiet), 500,
         {{45 * F, 83 * F}}},
        {"speech from the start is clipped there", Stretch{}.frames(20, loud).frames(40, quiet).frames(40, quiet), 500,
         {{0, 25 * F}}},
        // Floor 0.01 → threshold 0.02 at most: 0.019 is not speech.
        {"a loud floor stops the threshold at 0.02",
         Stretch{}.frames(50, 0.01f).frames(30, 0.019f).frames(30, 0.021f).frames(50, 0.01f), 500,
         {{75 * F, 115 * F}}},
        // Floor 0.0001 → threshold 0.003 at least: 0.0029 is not speech.
        {"a quiet room keeps the threshold at 0.003",
         Stretch{}.frames(50, 0.0001f).frames(30, 0.0029f).frames(30, 0.0031f).frames(50, 0.0001f), 500,
         {{75 * F, 115 * F}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speechSpans(c.stretch.samples, c.maxFrames), c.spans) << c.why;
    // The end-of-speech test comes first: quiet reaching the limit ends the
    // span as usual.
    // The 25th quiet frame is also the limit; cut there, the span would reach
    // to the quietest of the fading frames, the last.
    Stretch atLimit = Stretch{}.frames(50, quiet).frames(20, loud);
    for (int k = 0; k < 25; ++k)
        atLimit.frames(1, 0.0025f - 0.00008f * float(k));
    atLimit.frames(20, 0.0001f);
    EXPECT_EQ(speechSpans(atLimit.samples, 44), (std::vector<SpeechSpan>{{45 * F, 75 * F}}));
}

TEST(SpeechSpans, LongSpeechIsCutAtItsQuietestMomentsNearTheLimit) {
    // Thirty seconds of speech whose level swells and fades every 1.3 s.
    const qint64 frames = 1500;
    std::vector<float> samples;
    std::vector<float> level(frames);
    for (qint64 i = 0; i < frames; ++i) {
        level[std::size_t(i)] = float(0.1 + 0.08 * std::sin(2 * std::numbers::pi * double(i) / 65.0 + 0.3 * double(i % 7)));
        for (qint64 k = 0; k < F; ++k)
            samples.push_back(k % 2 ? level[std::size_t(i)] : -level[std::size_t(i)]);
    }
    const std::vector<SpeechSpan> spans = speechSpans(samples, meetings::kLiveSpanFrames);
    ASSERT_GE(spans.size(), 3u);
    EXPECT_EQ(spans.front().start, 0);
    EXPECT_EQ(spans.back().end, frames * F);
    for (std::size_t i = 0; i + 1 < spans.size(); ++i) {
        EXPECT_EQ(spans[i + 1].start, spans[i].end) << i;
        // The span opened at `first` was cut when it reached the limit, at
        // the quietest frame of the window before it; the margin follows.
        const qint64 first = i == 0 ? 0 : spans[i].start / F - 5;
        const qint64 cut = spans[i].end / F - 5;
        const qint64 limit = first + meetings::kLiveSpanFrames;
        const qint64 from = std::max(limit - 150, first + 1);
        ASSERT_GE(cut, from) << i;
        ASSERT_LE(cut, limit) << i;
        for (qint64 k = from; k <= limit; ++k)
            EXPECT_GE(level[std::size_t(k)], level[std::size_t(cut)]) << "span " << i << " frame " << k;
        const qint64 length = (spans[i].end - spans[i].start) / F;
        EXPECT_GE(length, 350) << i;
        EXPECT_LE(length, 510) << i;
    }
}

} // namespace
} // namespace brx::speechSpansTest
