#pragma once

// Where someone speaks in a stretch of 16 kHz mono samples. Every 20 ms frame
// (320 samples; a trailing partial frame is not judged) is measured by its
// RMS level; the threshold is three times the stretch's own noise floor (its
// 10th-percentile frame level), kept between 0.003 and 0.02. Loud frames join
// into a span that ends after 500 ms of quiet; spans under 300 ms are
// dropped; each gets 100 ms of margin on both sides, clipped to the stretch
// and never reaching back into the span before. A span open for `maxFrames`
// frames is cut at its quietest frame among the last 151 (the earliest at a
// tie) and goes on from there. Pure; any thread.

#include <QtGlobal>
#include <span>
#include <vector>

namespace brx::meetings {

struct SpeechSpan {
    qint64 start = 0; // first sample
    qint64 end = 0;   // one past the last sample
    friend bool operator==(const SpeechSpan&, const SpeechSpan&) = default;
};

inline constexpr qint64 kSpeechFrame = 320;
// The longest span of the live transcript's pieces (10 s) and of a saved
// track's (25 s), in frames.
inline constexpr qint64 kLiveSpanFrames = 500;
inline constexpr qint64 kSavedSpanFrames = 1250;

std::vector<SpeechSpan> speechSpans(std::span<const float> samples, qint64 maxFrames);

} // namespace brx::meetings
