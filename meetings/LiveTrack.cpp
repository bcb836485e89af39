/*
 * Buffers one speaker's sound between the thread that appends it and the loop that takes finished
 * speech out, then turns the pieces into timed turns. One lock guards the waiting samples, the
 * timeline position of the first one and the overflow flag. That position grows by every count
 * removed from the front, which keeps each piece's start right on the recording's timeline. Speech
 * is searched for and transcribed on copies, outside the lock.
 */
#include "meetings/LiveTrack.h"

#include "foundation/Text.h"
#include "meetings/SpeechSpans.h"

#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <thread>

namespace brx::meetings {

namespace {

Q_LOGGING_CATEGORY(lcLive, "brenvix.meetings")

} // namespace

void LiveTrack::append(std::span<const float> samples) {
    std::lock_guard held(lock_);
    samples_.insert(samples_.end(), samples.begin(), samples.end());
    if (qint64(samples_.size()) > kMostPending) {
        // With 961,600 samples waiting, 953,600 are dropped, 8,000 stay and `offset_` moves on by
        // 953,600.
        const qint64 drop = qint64(samples_.size()) - kSettling;
        samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(drop));
        offset_ += drop;
        overflowed_ = true;
    }
}

std::vector<LiveTrack::Piece> LiveTrack::takePieces(bool final) {
    std::vector<float> snapshot;
    qint64 from = 0;
    {
        std::lock_guard held(lock_);
        snapshot = samples_;
        from = offset_;
    }
    const qint64 count = qint64(snapshot.size());
    std::vector<SpeechSpan> spans = speechSpans(snapshot, kLiveSpanFrames);
    qint64 cut = count;
    if (!final) {
        // The count serves as the length of a prefix, so the spans must come in time order. With
        // 48,000 samples and spans ending at 20,000 and 44,000, the limit is 40,000: the first is
        // taken, the second waits.
        const auto taken = std::ranges::count_if(spans, [&](const SpeechSpan& s) { return s.end < count - kSettling; });
        if (taken > 0) {
            spans.resize(std::size_t(taken));
            cut = spans.back().end;
        } else if (!spans.empty()) {
            return {}; // someone is still speaking
        } else {
            cut = count >= kSettling ? count - kSettling : 0;
        }
    }
    if (cut <= 0) return {};
    {
        std::lock_guard held(lock_);
        // The samples appended since the snapshot stay; a drop over the bound
        // meanwhile moved the front, and what it dropped is not removed twice.
        const qint64 already = offset_ - from;
        // With a cut of 958,000 and 953,600 dropped meanwhile, 4,400 are removed; a drop beyond
        // the cut gives zero.
        const qint64 remove = std::clamp<qint64>(cut - already, 0, qint64(samples_.size()));
        samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(remove));
        offset_ += remove;
    }
    std::vector<Piece> pieces;
    pieces.reserve(spans.size());
    for (const SpeechSpan& span : spans)
        pieces.push_back(Piece{from + span.start, std::vector<float>(snapshot.begin() + std::ptrdiff_t(span.start),
                                                                     snapshot.begin() + std::ptrdiff_t(span.end))});
    return pieces;
}

qint64 LiveTrack::pendingSamples() const {
    std::lock_guard held(lock_);
    return qint64(samples_.size());
}

qint64 LiveTrack::offset() const {
    std::lock_guard held(lock_);
    return offset_;
}

bool LiveTrack::overflowed() const {
    std::lock_guard held(lock_);
    return overflowed_;
}

std::vector<float> paddedForSpeech(std::span<const float> samples) {
    const std::size_t n = samples.size();
    // 10,000 samples become 24,000 and 32,000 become 38,400.
    std::vector<float> padded(std::max<std::size_t>(n + 6400, 24000), 0.0f);
    std::ranges::copy(samples, padded.begin());
    return padded;
}

void waitWhileDictating(const DictationBusy& busy) {
    while (busy && busy())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

LiveTurns transcribeLivePieces(const std::vector<LiveTrack::Piece>& pieces, MeetingSpeaker speaker,
                               const TranscribeSamples& transcribe, const DictationBusy& busy) {
    LiveTurns out;
    for (const LiveTrack::Piece& piece : pieces) {
        waitWhileDictating(busy);
        // Started after the wait, so the logged time leaves out dictation.
        const auto began = std::chrono::steady_clock::now();
        const std::optional<QString> text = transcribe(paddedForSpeech(piece.samples));
        // No text is a failure, while an empty one only gives no turn; later pieces are still
        // tried after either.
        if (!text) {
            out.failed = true;
            continue;
        }
        const QString trimmed = trimmedText(*text);
        const qint64 n = qint64(piece.samples.size());
        qCInfo(lcLive, "live %s piece: %lld tenths of a second in %lld ms", speaker == MeetingSpeaker::you ? "you" : "them",
               qlonglong(n / 1600),
               qlonglong(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count()));
        // Times use the length before padding: 24,000 samples from 40,000 run from 2.5 to 4.0
        // seconds.
        if (!trimmed.isEmpty())
            out.turns.push_back(MeetingTurn{speaker, double(piece.start) / 16000.0, double(piece.start + n) / 16000.0, trimmed});
    }
    return out;
}

} // namespace brx::meetings
