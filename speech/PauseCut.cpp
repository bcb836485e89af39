/*
 * Shortens long silences in a recording before the speech library gets it, then checks the times
 * of the returned words against where loud sound lay. SpeechStreamFeed gathers chunks into batches
 * for PauseCap, which cuts them into frames and has SpeechFrames judge each. The order is add()
 * for the chunks, finish() once, then words(). Loud positions count samples handed on, not
 * recorded, so the times given to words() must be on that shortened scale.
 */
#include "speech/PauseCut.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brx::speech {

// The floor drops at once to a softer frame, though not below -90 dB, but climbs only 0.06 dB a
// frame, or 3 dB a second, so brief speech hardly lifts it. The first frame sets the floor itself
// and is therefore quiet at any volume.
SpeechFrames::Verdict SpeechFrames::judge(std::span<const float> frame) {
    double power = std::numeric_limits<double>::quiet_NaN();
    if (!frame.empty()) {
        double mean = 0;
        for (float s : frame)
            mean += s;
        mean /= double(frame.size());
        double squares = 0;
        for (float s : frame)
            squares += (s - mean) * (s - mean);
        power = squares / double(frame.size());
    }
    // An empty frame, or one holding a NaN or infinity, counts as 0 dB; the 1e-18 keeps pure
    // silence from reaching log10(0).
    const double level = std::isfinite(power) ? 10 * std::log10(std::max(power, 1e-18)) : 0;
    if (floor && level >= *floor)
        *floor += 0.06;
    else
        floor = std::max(level, -90.0);
    // With the floor at -60 dB, up to -56 is quiet and above -48 is loud. A frame in between ends
    // a pause but is not recorded in speechEnds.
    return {level <= std::max(-70.0, *floor + 4), level > std::max(-55.0, *floor + 12)};
}

std::vector<float> PauseCap::pass(std::span<const float> samples) {
    std::vector<float> out;
    out.reserve(samples.size() + tail.size());
    std::size_t at = 0;
    while (at < samples.size()) {
        const std::size_t take = std::min<std::size_t>(kFrameSamples - frame.size(), samples.size() - at);
        frame.insert(frame.end(), samples.begin() + long(at), samples.begin() + long(at + take));
        at += take;
        if (frame.size() < std::size_t(kFrameSamples))
            break;
        const SpeechFrames::Verdict verdict = speech.judge(frame);
        if (verdict.quiet) {
            pause += kFrameSamples;
            // A pause of 4 s is 200 frames: 125 pass, 75 enter the tail and 60 of those fall off
            // its front, so 19,200 samples are dropped and 4,800 wait for the next sound.
            if (pause > kPauseKeptSamples) {
                tail.insert(tail.end(), frame.begin(), frame.end());
                if (tail.size() > std::size_t(kTailKeptSamples)) {
                    const std::size_t surplus = tail.size() - kTailKeptSamples;
                    tail.erase(tail.begin(), tail.begin() + long(surplus));
                    dropped += (long long)surplus;
                }
            } else {
                out.insert(out.end(), frame.begin(), frame.end());
            }
        } else {
            heard = true;
            out.insert(out.end(), tail.begin(), tail.end());
            tail.clear();
            pause = 0;
            out.insert(out.end(), frame.begin(), frame.end());
            if (verdict.loud)
                speechEnds.push_back(sent + (long long)out.size());
        }
        frame.clear();
    }
    sent += (long long)out.size();
    return out;
}

std::expected<std::vector<float>, QString> PauseCap::finish() {
    std::vector<float> remainder;
    if (pause > kPauseKeptSamples)
        dropped += (long long)frame.size();
    else
        remainder = frame;
    frame.clear();
    dropped += (long long)tail.size();
    tail.clear();
    sent += (long long)remainder.size();
    // A quiet recording short enough to lose nothing still passes.
    if (heard || dropped == 0)
        return remainder;
    return std::unexpected(QStringLiteral("the stream heard only quiet and %1 ms was cut as a pause").arg(dropped / 16));
}

std::optional<QString> PauseCap::missedSpeech(std::optional<long long> startMs,
                                              std::optional<long long> endMs) const {
    if (startMs) {
        const long long before = std::max(0LL, *startMs * 16 - kWordSlackSamples);
        const auto count = std::count_if(speechEnds.begin(), speechEnds.end(), [&](long long e) { return e < before; });
        // 14 loud frames (4,480 samples) may lie outside the words; 15 (4,800) may not.
        if (count * kFrameSamples > kSpeechOutsideMost)
            return QStringLiteral("the words start at %1 ms but %2 ms of speech comes before")
                .arg(*startMs)
                .arg(count * 20);
    }
    if (endMs) {
        const long long after = *endMs * 16 + kWordSlackSamples;
        const auto count = std::count_if(speechEnds.begin(), speechEnds.end(), [&](long long e) { return e > after; });
        if (count * kFrameSamples > kSpeechOutsideMost)
            return QStringLiteral("the words end at %1 ms but %2 ms of speech follows").arg(*endMs).arg(count * 20);
    }
    return std::nullopt;
}

std::vector<float> SpeechStreamFeed::add(std::span<const float> chunk) {
    pending.insert(pending.end(), chunk.begin(), chunk.end());
    if (pending.size() < std::size_t(kFeedBatchSamples))
        return {};
    taken += (long long)pending.size();
    std::vector<float> out = cap.pass(pending);
    pending.clear();
    return out;
}

std::expected<std::vector<float>, QString> SpeechStreamFeed::finish(std::span<const float> recording) {
    // The recording contains the pending samples too, so they are read from there, starting at
    // `taken`. After three chunks of 1,000, `taken` is 3,000, and a recording of 3,500 gives its
    // last 500 here.
    pending.clear();
    std::vector<float> out;
    const long long length = (long long)recording.size();
    if (taken < length)
        out = cap.pass(recording.subspan(std::size_t(taken)));
    taken = std::max(taken, length);
    std::expected<std::vector<float>, QString> rest = cap.finish();
    if (!rest)
        return std::unexpected(rest.error());
    out.insert(out.end(), rest->begin(), rest->end());
    return out;
}

std::expected<QString, QString> SpeechStreamFeed::words(const QString& text, std::optional<long long> startMs,
                                                        std::optional<long long> endMs) const {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::unexpected(QStringLiteral("the stream returned no words"));
    if (std::optional<QString> missed = cap.missedSpeech(startMs, endMs))
        return std::unexpected(*missed);
    return trimmed;
}

} // namespace brx::speech
