/*
 * Follows live call audio from raw samples to timed speaker turns, using made-up sound and lambdas
 * as the speech engine. A track collects samples, gives out the stretches of speech that have
 * settled and moves its offset past what it gave out or dropped. The pieces are then padded,
 * transcribed one by one and turned into turns. Offsets and piece starts count samples from the
 * start of the track at 16,000 a second, so dropped silence doesn't shift any times.
 */
#include "meetings/LiveTrack.h"

#include "tests/support/Text.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

namespace brx::liveTrackTest {
namespace {

using meetings::LiveTrack;
using test::q;

// Samples in one frame: 20 ms, so 50 frames are a second.
constexpr qint64 F = 320;

// The sign alternates, so the loudness equals `level` while the average stays zero.
std::vector<float> frames(qint64 count, float level) {
    std::vector<float> out(std::size_t(count * F));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = i % 2 ? level : -level;
    return out;
}

void add(LiveTrack& track, qint64 count, float level) { track.append(frames(count, level)); }

TEST(LiveTrack, TakesSpeechOnlyOnceItHasSettled) {
    LiveTrack track;
    // Three seconds of silence: dropped but the newest half second.
    add(track, 150, 0.0f);
    EXPECT_TRUE(track.takePieces(false).empty());
    EXPECT_EQ(track.pendingSamples(), 8000);
    EXPECT_EQ(track.offset(), 40000);

    // Speech (frames 25..74 of what waits), then 40 quiet frames: its span
    // ends at frame 80, 0.3 s before the newest sample — not yet.
    add(track, 50, 0.2f);
    add(track, 40 - 15, 0.0005f);
    EXPECT_TRUE(track.takePieces(false).empty());
    EXPECT_EQ(track.offset(), 40000);
    add(track, 15, 0.0005f); // now 0.6 s after its end
    std::vector<LiveTrack::Piece> pieces = track.takePieces(false);
    ASSERT_EQ(pieces.size(), 1u);
    // The piece reaches five frames beyond the speech on both sides: frames 20 to 79 around 25 to
    // 74.
    EXPECT_EQ(pieces[0].start, 40000 + 20 * F);
    EXPECT_EQ(qint64(pieces[0].samples.size()), 60 * F);
    EXPECT_EQ(track.offset(), 40000 + 80 * F);

    // The last word still open at the end comes with the final take.
    add(track, 30, 0.2f);
    EXPECT_TRUE(track.takePieces(false).empty());
    // The final take doesn't wait for quiet after the speech, and leaves nothing pending.
    pieces = track.takePieces(true);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(track.pendingSamples(), 0);
}

TEST(LiveTrack, TooMuchWaitingKeepsTheNewestHalfSecondAndSaysSo) {
    LiveTrack track;
    // Exactly 60 seconds, 960,000 samples, still fit. One more frame overflows, and the offset
    // becomes 960,320 - 8,000 = 952,320.
    for (int s = 0; s < 60; ++s)
        add(track, 50, 0.2f);
    EXPECT_FALSE(track.overflowed());
    add(track, 1, 0.2f);
    EXPECT_TRUE(track.overflowed());
    EXPECT_EQ(track.pendingSamples(), 8000);
    EXPECT_EQ(track.offset(), 60 * 16000 + F - 8000);
}

TEST(LiveTrack, PiecesAreTranscribedPaddedIntoTurnsOnTheTimeline) {
    struct Case {
        qint64 samples;
        std::size_t padded;
    };
    // Padding adds 6,400 samples, with 24,000 as the least: 80,000 becomes 86,400, while 16,000
    // would give only 22,400 and is raised to 24,000.
    for (const Case& c : {Case{16000, 24000}, Case{80000, 86400}, Case{0, 24000}})
        EXPECT_EQ(meetings::paddedForSpeech(std::vector<float>(std::size_t(c.samples), 1.0f)).size(), c.padded) << c.samples;

    const std::vector<LiveTrack::Piece> pieces{{208000, std::vector<float>(16000, 0.1f)},
                                               {240000, std::vector<float>(8000, 0.1f)},
                                               {260000, std::vector<float>(8000, 0.1f)},
                                               {280000, std::vector<float>(8000, 0.1f)}};
    int call = 0;
    std::vector<std::size_t> lengths;
    // The second piece fails and the third is blank; neither gives a turn, but the rest are still
    // transcribed. The last starts at 280,000 / 16,000 = 17.5 s.
    const auto engine = [&](std::span<const float> samples) -> std::optional<QString> {
        lengths.push_back(samples.size());
        switch (call++) {
        case 0: return q("  Shall we start?\n");
        case 1: return std::nullopt;
        case 2: return q(" \n");
        default: return q("yes");
        }
    };
    const meetings::LiveTurns out = meetings::transcribeLivePieces(pieces, MeetingSpeaker::them, engine, {});
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.turns, (MeetingTurns{MeetingTurn{MeetingSpeaker::them, 13.0, 14.0, q("Shall we start?")},
                                       MeetingTurn{MeetingSpeaker::them, 17.5, 18.0, q("yes")}}));
    EXPECT_EQ(lengths, (std::vector<std::size_t>{24000, 24000, 24000, 24000}));
}

TEST(LiveTrack, NothingReachesTheEngineWhileDictationHoldsIt) {
    std::atomic<int> looks = 0;
    // Busy on the first three looks and free on the fourth, so the engine may be asked only after
    // three waits, together at least 290 ms.
    const auto busy = [&] { return ++looks < 4; };
    const auto began = std::chrono::steady_clock::now();
    bool asked = false;
    const meetings::LiveTurns out = meetings::transcribeLivePieces(
        {{0, std::vector<float>(100, 0.1f)}}, MeetingSpeaker::you,
        [&](std::span<const float>) -> std::optional<QString> {
            asked = true;
            EXPECT_EQ(looks, 4);
            return q("hi");
        },
        busy);
    EXPECT_TRUE(asked);
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(290));
    EXPECT_EQ(out.turns.size(), 1u);
}

} // namespace
} // namespace brx::liveTrackTest
