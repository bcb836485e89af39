#pragma once

// One speaker's live transcript source while a meeting is recorded: the
// capture thread appends its 16 kHz samples, the live loop takes the finished
// speech pieces out (speechSpans, at most 10 s each), only once the speaker
// has paused for half a second, and has them transcribed.
//
// At most kMostPending samples (60 s) wait: when the loop falls that far
// behind, the track keeps only the newest half second and says it
// overflowed, so that the write-up transcribes the saved track instead.

#include "model/records/MeetingRecord.h"

#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace brx::meetings {

class LiveTrack {
public:
    static constexpr qint64 kRate = 16000;
    static constexpr qint64 kSettling = kRate / 2;
    static constexpr qint64 kMostPending = 60 * kRate;

    struct Piece {
        qint64 start = 0; // on the recording's timeline, in samples
        std::vector<float> samples;
    };

    // Any thread; a copy under the lock.
    void append(std::span<const float> samples);
    // The finished pieces; with `final`, everything left. The live loop's
    // thread only.
    std::vector<Piece> takePieces(bool final);

    // What waits (for tests), and where it starts on the timeline.
    qint64 pendingSamples() const;
    qint64 offset() const;
    // Audio was dropped because too much waited.
    bool overflowed() const;

private:
    mutable std::mutex lock_;
    std::vector<float> samples_;
    qint64 offset_ = 0;
    bool overflowed_ = false;
};

// The speech engine's whole-buffer transcription, as the live loop reaches
// it: the text, or none when it failed. Blocking; the loop's thread.
using TranscribeSamples = std::function<std::optional<QString>(std::span<const float> samples)>;
// Whether dictation holds the engine now.
using DictationBusy = std::function<bool()>;

struct LiveTurns {
    MeetingTurns turns;
    bool failed = false;
};

// The samples handed to the engine for a piece: the piece, then silence to
// max(n + 6400, 24000) samples.
std::vector<float> paddedForSpeech(std::span<const float> samples);
// Waits while `busy` says dictation holds the engine, looking again every
// 0.1 s.
void waitWhileDictating(const DictationBusy& busy);
// Each piece transcribed in turn (after waitWhileDictating): a turn of
// `speaker` for each non-empty text; a failed piece gives none and sets
// `failed`.
LiveTurns transcribeLivePieces(const std::vector<LiveTrack::Piece>& pieces, MeetingSpeaker speaker,
                               const TranscribeSamples& transcribe, const DictationBusy& busy);

} // namespace brx::meetings
