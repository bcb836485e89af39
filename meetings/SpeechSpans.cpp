/*
 * Finds speech by loudness in two passes: the first measures each frame's level, from which a
 * threshold is derived, and the second walks the frames with one open span at a time. Positions
 * are frame numbers until `keep` turns them into samples.
 */
#include "meetings/SpeechSpans.h"

#include <algorithm>
#include <cmath>

namespace brx::meetings {

namespace {

// Counted in 20 ms frames, so 25 is 500 ms and the cut window of 150 is 3 s.
constexpr qint64 kEndQuiet = 25;
constexpr qint64 kShortest = 15;
constexpr qint64 kMargin = 5;
constexpr qint64 kCutWindow = 150;

} // namespace

std::vector<SpeechSpan> speechSpans(std::span<const float> samples, qint64 maxFrames) {
    const qint64 n = qint64(samples.size()) / kSpeechFrame;
    std::vector<SpeechSpan> spans;
    if (n == 0) return spans;

    std::vector<float> levels(static_cast<std::size_t>(n));
    for (qint64 i = 0; i < n; ++i) {
        double sum = 0;
        for (qint64 k = 0; k < kSpeechFrame; ++k) {
            const double s = samples[std::size_t(i * kSpeechFrame + k)];
            sum += s * s;
        }
        levels[std::size_t(i)] = float(std::sqrt(sum / double(kSpeechFrame)));
    }
    std::vector<float> sorted = levels;
    std::ranges::sort(sorted);
    const double floor = sorted[std::size_t(n / 10)];
    // A floor of 0.005 gives 0.015, 0.01 is capped at 0.02, and 0.0005 is raised to 0.003.
    double threshold = std::min(3.0 * floor, 0.02);
    if (3.0 * floor <= 0.003) threshold = 0.003;

    const auto keep = [&](qint64 a, qint64 b) {
        a = std::max<qint64>(a, 0);
        b = std::min(b, n);
        qint64 start = a * kSpeechFrame;
        // After a cut, the margins of the two neighbours overlap; starting at the previous end
        // keeps samples from being transcribed twice.
        if (!spans.empty()) start = std::max(start, spans.back().end);
        spans.push_back(SpeechSpan{start, b * kSpeechFrame});
    };
    bool open = false;
    qint64 first = 0, last = 0;
    for (qint64 j = 0; j < n; ++j) {
        if (levels[std::size_t(j)] >= threshold) {
            if (!open) {
                open = true;
                first = j;
            }
            last = j;
        } else if (!open) {
            continue;
        }
        // With the last loud frame at 100, the span closes at frame 125.
        if (j - last >= kEndQuiet) {
            if (last + 1 - first >= kShortest) keep(first - kMargin, last + 1 + kMargin);
            open = false;
        } else if (j - first >= maxFrames) {
            // At least one past `first`, so each cut moves the span forward.
            qint64 cut = std::max(j - kCutWindow, first + 1);
            for (qint64 k = cut + 1; k <= j; ++k)
                if (levels[std::size_t(k)] < levels[std::size_t(cut)]) cut = k;
            if (cut - first >= kShortest) keep(first - kMargin, cut + kMargin);
            first = cut;
        }
    }
    // Speech that runs to the end of the samples never meets the quiet that would close it.
    if (open && last + 1 - first >= kShortest) keep(first - kMargin, last + 1 + kMargin);
    return spans;
}

} // namespace brx::meetings
