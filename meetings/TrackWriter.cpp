/*
 * Writes one raw audio track through a queue, so that the threads handing in sound don't wait for
 * the disk. append and pad add jobs under lock_ and wake the writer thread, whose loop in run ends
 * once close has been called and the queue is empty. Samples reach the descriptor only on that
 * thread, and both dropped chunks and failed writes end in fail.
 */
#include "meetings/TrackWriter.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx::meetings {

std::expected<std::shared_ptr<PCMTrack>, QString> PCMTrack::create(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so O_TRUNC
    // does not empty the link's target.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::unexpected(QStringLiteral("couldn't create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // A file made before keeps its mode through O_CREAT: owner only again.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0777) != 0600 && ::fchmod(fd, 0600) != 0) {
        // Saved first, because close may change errno before the message is built.
        const int error = errno;
        ::close(fd);
        return std::unexpected(QStringLiteral("couldn't make %1 private: %2").arg(path, QString::fromLocal8Bit(std::strerror(error))));
    }
    std::shared_ptr<PCMTrack> track(new PCMTrack(path, fd));
    return track;
}

PCMTrack::PCMTrack(QString path, int fd) : path_(std::move(path)), fd_(fd) {
    // Started in the body, when all members are built, since run uses the lock and the queue
    // straight away.
    writer_ = std::thread([this] { run(); });
}

PCMTrack::~PCMTrack() { close(); }

void PCMTrack::setOnFailure(std::function<void()> onFailure) {
    std::lock_guard held(lock_);
    onFailure_ = std::move(onFailure);
}

void PCMTrack::append(std::span<const float> samples) {
    if (samples.empty()) return;
    const qint64 count = qint64(samples.size());
    std::unique_lock held(lock_);
    if (closing_) return;
    // The limit is 480,000 samples: with 478,400 queued a chunk of 1,600 still fits exactly, with
    // 478,401 it is dropped whole.
    if (queued_ + count > kQueueLimit) {
        // Over the bound the chunk is only counted; a skip job keeps the
        // count in its place on the timeline.
        if (!jobs_.empty() && jobs_.back().kind == Job::skip) jobs_.back().count += count;
        else jobs_.push_back(Job{Job::skip, {}, count});
    } else {
        jobs_.push_back(Job{Job::write, std::vector<float>(samples.begin(), samples.end()), 0});
        queued_ += count;
    }
    held.unlock();
    wake_.notify_one();
}

void PCMTrack::pad(qint64 samples) {
    std::unique_lock held(lock_);
    if (closing_) return;
    // Holds only the length to reach, so it adds nothing to queued_.
    jobs_.push_back(Job{Job::pad, {}, samples});
    held.unlock();
    wake_.notify_one();
}

void PCMTrack::close() {
    {
        std::lock_guard held(lock_);
        if (closing_) return;
        closing_ = true;
    }
    wake_.notify_one();
    // The writer still drains the queue into fd_, so the descriptor may be closed only after the
    // join.
    if (writer_.joinable()) writer_.join();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void PCMTrack::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock held(lock_);
            wake_.wait(held, [this] { return closing_ || !jobs_.empty(); });
            if (jobs_.empty()) return; // closing, and everything written
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        switch (job.kind) {
        case Job::write:
            writeChunk(job.samples.data(), qint64(job.samples.size()));
            {
                std::lock_guard held(lock_);
                // Subtracted after the write, so the chunk being written still counts towards the
                // limit.
                queued_ -= qint64(job.samples.size());
            }
            break;
        case Job::skip:
            fail();
            written_ += job.count;
            break;
        case Job::pad: {
            // Silence in pieces of a second, so a long gap takes little memory.
            const std::vector<float> silence(std::size_t(kSampleRate), 0.0f);
            // The gap is measured when the job's turn comes, after earlier chunks are counted:
            // from 40,000 to 60,000 it writes 16,000, then 4,000. writeChunk raises written_ even
            // on failure, so the loop ends.
            while (written_.load() < job.count)
                writeChunk(silence.data(), std::min<qint64>(kSampleRate, job.count - written_.load()));
            break;
        }
        }
    }
}

void PCMTrack::writeChunk(const float* samples, qint64 count) {
    if (count <= 0) return;
    const char* bytes = reinterpret_cast<const char*>(samples);
    std::vector<float> swapped;
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        swapped.resize(std::size_t(count));
        qToLittleEndian<float>(samples, count, swapped.data());
        bytes = reinterpret_cast<const char*>(swapped.data());
    }
    std::size_t left = std::size_t(count) * sizeof(float);
    bool ok = true;
    while (left > 0) {
        // write may take only part of the bytes, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t n = ::write(fd_, bytes, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        bytes += n;
        left -= std::size_t(n);
    }
    if (!ok) fail();
    written_ += count;
}

void PCMTrack::fail() {
    notSaving_ = true;
    if (reported_.exchange(true)) return;
    std::function<void()> told;
    {
        std::lock_guard held(lock_);
        // Copied under the lock but called without it, so the callback may itself call append or
        // pad, which take lock_.
        told = onFailure_;
    }
    if (told) told();
}

} // namespace brx::meetings
