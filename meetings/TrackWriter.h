#pragma once

// One raw audio track of a recording ("you.pcm" or "them.pcm"): 32-bit
// little-endian floats, one channel, 16,000 samples a second, no header;
// sample i at byte 4 × i. The capture threads hand chunks in without waiting;
// a writer thread of the track's own writes them in the order they came.
//
// `written` counts the samples the file should hold, the recording's
// timeline, whether or not each chunk reached the disk. The queue holds at
// most kQueueLimit samples (30 s): a chunk that would pass it is dropped
// (still counted in `written`), so a stalled disk cannot grow memory. A
// failed or dropped write sets `notSaving` and calls `onFailure` once.

#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace brx::meetings {

class PCMTrack {
public:
    static constexpr qint64 kSampleRate = 16000;
    static constexpr qint64 kQueueLimit = 30 * kSampleRate;

    // Creates the file at `path` empty with permissions 0600 (a file there is
    // emptied) and starts its writer; the error names what failed.
    static std::expected<std::shared_ptr<PCMTrack>, QString> create(const QString& path);
    // Closes the track when still open.
    ~PCMTrack();
    PCMTrack(const PCMTrack&) = delete;
    PCMTrack& operator=(const PCMTrack&) = delete;

    // Told once, on the writer thread, about the first chunk not saved. Set
    // before audio flows.
    void setOnFailure(std::function<void()> onFailure);
    // Queues a copy of the chunk; returns at once. Nothing after close.
    void append(std::span<const float> samples);
    // Queues silence that brings the track to `samples`, when it holds fewer
    // by then.
    void pad(qint64 samples);
    // Writes everything queued, then closes the file; waits for both.
    void close();

    const QString& path() const { return path_; }
    // The samples counted so far by the writer.
    qint64 written() const { return written_.load(); }
    // A chunk was not saved (a failed write, or dropped over the bound).
    bool notSaving() const { return notSaving_.load(); }

private:
    struct Job {
        enum Kind { write, skip, pad } kind = write;
        std::vector<float> samples;
        qint64 count = 0; // skip: samples dropped; pad: the length to reach
    };
    PCMTrack(QString path, int fd);
    void run();
    void writeChunk(const float* samples, qint64 count);
    void fail();

    const QString path_;
    int fd_ = -1;
    std::atomic<qint64> written_ = 0;
    std::atomic<bool> notSaving_ = false;
    std::atomic<bool> reported_ = false;
    std::function<void()> onFailure_;

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    qint64 queued_ = 0; // samples in queued write jobs
    bool closing_ = false;
    std::thread writer_;
};

} // namespace brx::meetings
