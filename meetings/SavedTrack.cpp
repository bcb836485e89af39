/*
 * Turns a saved track of raw float samples into timed turns of one speaker. The file is mapped,
 * split by speechSpans, and each span is padded and given to the blocking transcriber, with a
 * pause for dictation before each. A single failed span costs only its own text, while a shut-down
 * engine ends the whole call.
 */
#include "meetings/SavedTrack.h"

#include "foundation/Text.h"
#include "meetings/SpeechSpans.h"

#include <QFile>
#include <bit>
#include <optional>
#include <vector>

namespace brx::meetings {

namespace {

// The track's samples, mapped; the file stays open while the view lives.
class MappedTrack {
public:
    explicit MappedTrack(const QString& path) : file_(path) {}
    // The read error, when the file cannot be opened or mapped.
    std::optional<QString> open() {
        if (!file_.open(QIODevice::ReadOnly))
            return QStringLiteral("couldn't read %1: %2").arg(file_.fileName(), file_.errorString());
        const qint64 size = file_.size();
        // Returns without an error and leaves the view empty, so an empty file counts as a track
        // without speech; mapping zero bytes would fail.
        if (size < qint64(sizeof(float)))
            return std::nullopt; // no whole sample
        const uchar* bytes = file_.map(0, size);
        if (!bytes)
            return QStringLiteral("couldn't map %1: %2").arg(file_.fileName(), file_.errorString());
        // Little-endian floats on a little-endian machine; a mapping is
        // page-aligned, so the view is aligned for float.
        static_assert(std::endian::native == std::endian::little);
        // The division drops a trailing partial sample: 10 bytes give 2 floats.
        samples_ = std::span<const float>(reinterpret_cast<const float*>(bytes), std::size_t(size / 4));
        return std::nullopt;
    }
    // Valid only while this object lives, since destroying the QFile unmaps the memory.
    std::span<const float> samples() const { return samples_; }

private:
    QFile file_;
    std::span<const float> samples_;
};

} // namespace

TranscribeSamples liveTranscriber(SpeechTranscriber transcribe) {
    return [transcribe = std::move(transcribe)](std::span<const float> samples) -> std::optional<QString> {
        const std::expected<QString, SpeechFailure> text = transcribe(samples);
        // The reason is dropped here, so the live loop cannot tell a shutdown from a failed piece.
        if (!text)
            return std::nullopt;
        return *text;
    };
}

std::expected<MeetingTurns, SpeechFailure> transcribeSavedTrack(const QString& path, MeetingSpeaker speaker,
                                                                const SpeechTranscriber& transcribe,
                                                                const DictationBusy& busy,
                                                                const std::function<void(double)>& progress) {
    MappedTrack track(path);
    if (const std::optional<QString> problem = track.open())
        return std::unexpected(SpeechFailure{false, *problem});
    const std::span<const float> samples = track.samples();
    const std::vector<SpeechSpan> spans = speechSpans(samples, kSavedSpanFrames);
    MeetingTurns turns;
    std::optional<SpeechFailure> lastFailure;
    bool anySucceeded = false;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const SpeechSpan& span = spans[i];
        // Asked before each span rather than once, so dictation that starts midway waits for one
        // span at most.
        waitWhileDictating(busy);
        const std::vector<float> padded = paddedForSpeech(
            samples.subspan(std::size_t(span.start), std::size_t(span.end - span.start)));
        const std::expected<QString, SpeechFailure> text = transcribe(padded);
        if (text) {
            anySucceeded = true;
            const QString trimmed = trimmedText(*text);
            // Times come from the span and not from the padded copy: a start at sample 32000 is
            // 2.0 s. Blank text makes no turn but still counts as a success.
            if (!trimmed.isEmpty())
                turns.push_back(MeetingTurn{speaker, double(span.start) / 16000.0, double(span.end) / 16000.0, trimmed});
        } else if (text.error().shutDown) {
            // Turns gathered so far are discarded with this return.
            return std::unexpected(text.error());
        } else {
            lastFailure = text.error();
        }
        // Told after a failed span too, so it reaches 1.0 unless the engine shuts down.
        if (progress)
            progress(double(i + 1) / double(spans.size()));
    }
    // A track with no spans has no failure either and gives an empty list, not an error.
    if (lastFailure && !anySucceeded)
        return std::unexpected(*lastFailure);
    return turns;
}

bool savedTrackHoldsSpeech(const QString& path) {
    MappedTrack track(path);
    // open() gives a problem text on failure, so a value here means the track could not be read.
    if (track.open())
        return false;
    return !speechSpans(track.samples(), kSavedSpanFrames).empty();
}

} // namespace brx::meetings
