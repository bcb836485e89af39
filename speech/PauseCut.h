#pragma once

// Between the microphone and a speech stream: long silences are shortened
// before they reach the speech library, and where loud speech lay is kept so
// that the words the library gives back can be checked against it. All
// samples are 32-bit floats, one channel, 16 000 a second (16 make a
// millisecond). Plain values, used on the stream's own thread.

#include <QString>
#include <expected>
#include <optional>
#include <span>
#include <vector>

namespace brx::speech {

inline constexpr int kFrameSamples = 320;       // 20 ms
inline constexpr int kFeedBatchSamples = 2560;  // 160 ms
inline constexpr int kPauseKeptSamples = 40000; // 2.5 s of a pause passes in full
inline constexpr int kTailKeptSamples = 4800;   // then only its last 300 ms
inline constexpr int kTrailingSilenceSamples = 6400; // 400 ms added before finishing
inline constexpr int kWordSlackSamples = 6400;  // 400 ms either side of the words
inline constexpr int kSpeechOutsideMost = 4799; // loud samples allowed outside the words

// The level judge of 20 ms frames, over an adaptive noise floor.
struct SpeechFrames {
    struct Verdict {
        bool quiet = false;
        bool loud = false;
    };
    // The floor in dB; none until the first frame.
    std::optional<double> floor;

    Verdict judge(std::span<const float> frame);
};

struct PauseCap {
    SpeechFrames speech;
    std::vector<float> frame;       // the frame being filled
    long long sent = 0;             // samples handed on so far
    std::vector<long long> speechEnds; // per loud frame: handed-on position just after it
    long long pause = 0;            // samples of the current run of quiet frames
    std::vector<float> tail;        // the latest quiet samples held back in a long pause
    long long dropped = 0;          // samples cut away
    bool heard = false;             // a frame that was not quiet was seen

    // Samples in, the samples to hand on out.
    std::vector<float> pass(std::span<const float> samples);
    // The end of the recording: the partial frame, or why the whole
    // recording was only a pause.
    std::expected<std::vector<float>, QString> finish();
    // Why words from `startMs` to `endMs` (either may be missing) leave
    // loud speech out; none when they do not.
    std::optional<QString> missedSpeech(std::optional<long long> startMs, std::optional<long long> endMs) const;
};

struct SpeechStreamFeed {
    PauseCap cap;
    long long taken = 0;        // samples of the recording handed to `cap`
    std::vector<float> pending; // received, not handed on yet

    // A new chunk; gives what goes on to the library (empty until a whole
    // batch has come together).
    std::vector<float> add(std::span<const float> chunk);
    // The end, given the whole recording from its first sample.
    std::expected<std::vector<float>, QString> finish(std::span<const float> recording);
    // The library's text judged: trimmed words, or why they are doubtful.
    std::expected<QString, QString> words(const QString& text, std::optional<long long> startMs,
                                          std::optional<long long> endMs) const;
};

} // namespace brx::speech
