#pragma once

// Transcribing a recording again from one of its saved tracks ("you.pcm" or
// "them.pcm"): the file is mapped, cut into speech spans of at most 25 s and
// each span handed to the speech engine in turn, after dictation let go of
// it. Spans that fail are passed over as long as one succeeds; the engine
// shutting down ends the work at once. Blocking: a worker thread.

#include "meetings/LiveTrack.h"
#include "model/records/MeetingRecord.h"

#include <QString>
#include <expected>
#include <functional>
#include <span>

namespace brx::meetings {

// Why the speech engine gave no text: it was shut down (the program is
// quitting), or it failed, as `why` says.
struct SpeechFailure {
    bool shutDown = false;
    QString why;
};
// The engine's whole-buffer transcription. Blocking; any thread.
using SpeechTranscriber = std::function<std::expected<QString, SpeechFailure>(std::span<const float> samples)>;
// The live loop's view of the same: a failure is no text.
TranscribeSamples liveTranscriber(SpeechTranscriber transcribe);

// The turns of `speaker` in the track at `path`, times in seconds from its
// start. `progress` is told (i + 1) / n after each of the n spans (on this
// thread). Fails with the read error, the last span's failure when no span
// succeeded, or at once with a shut-down engine.
std::expected<MeetingTurns, SpeechFailure> transcribeSavedTrack(const QString& path, MeetingSpeaker speaker,
                                                                const SpeechTranscriber& transcribe,
                                                                const DictationBusy& busy,
                                                                const std::function<void(double)>& progress);

// Whether the track at `path` holds any speech span (a file that does not
// read holds none).
bool savedTrackHoldsSpeech(const QString& path);

} // namespace brx::meetings
