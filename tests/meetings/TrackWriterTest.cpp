#include "meetings/TrackWriter.h"

#include "tests/meetings/TrackSamples.h"
#include "tests/support/Files.h"
#include "tests/support/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brx::trackWriterTest {
namespace {

using meetings::PCMTrack;
using test::q;

TEST(PCMTrack, WritesLittleEndianFloatsInOrderAndPadsToTheTimeline) {
    QTemporaryDir dir;
    const QString path = dir.filePath(q("you.pcm"));
    test::put(path, QByteArray("left over from before"));
    ::chmod(QFile::encodeName(path).constData(), 0644);
    auto track = PCMTrack::create(path);
    ASSERT_TRUE(track.has_value()) << track.error().toStdString();
    EXPECT_EQ(test::contents(path), QByteArray());
    EXPECT_EQ(test::fileMode(path), 0600u);

    const std::vector<float> chunk(1600, 0.25f);
    (*track)->append(chunk);
    (*track)->append({});
    (*track)->pad(1000); // below what is written: nothing
    const float tail[] = {-1.0f, 0.5f};
    (*track)->append(tail);
    (*track)->pad(1700);
    (*track)->close();
    (*track)->append(chunk); // after close: nothing

    const std::vector<float> back = test::trackSamples(test::contents(path));
    ASSERT_EQ(back.size(), 1700u);
    EXPECT_EQ((*track)->written(), 1700);
    EXPECT_EQ(back[0], 0.25f);
    EXPECT_EQ(back[1599], 0.25f);
    EXPECT_EQ(back[1600], -1.0f);
    EXPECT_EQ(back[1601], 0.5f);
    EXPECT_EQ(back[1602], 0.0f);
    EXPECT_EQ(back[1699], 0.0f);
    EXPECT_FALSE((*track)->notSaving());
    // The bytes themselves: 0.25f is 0x3e800000, lowest byte first.
    EXPECT_EQ(test::contents(path).left(4), QByteArray::fromHex("0000803e"));
}

TEST(PCMTrack, ChunksFromTwoThreadsKeepEachThreadsOrder) {
    QTemporaryDir dir;
    auto track = PCMTrack::create(dir.filePath(q("them.pcm")));
    ASSERT_TRUE(track.has_value());
    auto feed = [&](float base) {
        for (int i = 0; i < 200; ++i) {
            const std::vector<float> chunk(160, base + float(i));
            (*track)->append(chunk);
        }
    };
    std::thread a(feed, 0.0f), b(feed, 1000.0f);
    a.join();
    b.join();
    (*track)->close();
    const std::vector<float> back = test::trackSamples(test::contents(dir.filePath(q("them.pcm"))));
    ASSERT_EQ(back.size(), 2u * 200 * 160);
    float lastA = -1, lastB = 999;
    for (std::size_t i = 0; i < back.size(); i += 160) {
        for (std::size_t k = 1; k < 160; ++k)
            ASSERT_EQ(back[i + k], back[i]) << "a chunk was split at " << i;
        float& last = back[i] < 1000 ? lastA : lastB;
        EXPECT_EQ(back[i], last + 1);
        last = back[i];
    }
}

TEST(PCMTrack, CannotBeMadeInAMissingFolder) {
    QTemporaryDir dir;
    auto track = PCMTrack::create(dir.filePath(q("gone/you.pcm")));
    ASSERT_FALSE(track.has_value());
    EXPECT_TRUE(track.error().contains(q("gone/you.pcm")));
}

// Writes past a file-size limit fail (EFBIG): the failure is told once, the
// lost samples still count, and later chunks are still tried.
TEST(PCMTrack, AFailedWriteIsToldOnceAndStillCounted) {
    QTemporaryDir dir;
    const QString path = dir.filePath(q("you.pcm"));
    auto track = PCMTrack::create(path);
    ASSERT_TRUE(track.has_value());
    std::atomic<int> told = 0;
    (*track)->setOnFailure([&] { ++told; });

    const auto before = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 6400;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::vector<float> chunk(1600, 0.5f);
    (*track)->append(chunk); // fits exactly
    (*track)->append(chunk); // fails
    (*track)->append(chunk); // fails again
    (*track)->pad(5000);     // counts the lost samples as written: 200 more
    (*track)->close();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, before);

    EXPECT_EQ(told, 1);
    EXPECT_TRUE((*track)->notSaving());
    EXPECT_EQ((*track)->written(), 5000);
    EXPECT_EQ(test::contents(path).size(), 6400);
}

// A writer stuck on a full pipe stands for a stalled disk: the queue stops at
// 30 s of audio, the rest is counted but not kept, and the user is told.
TEST(PCMTrack, AStalledWriterHoldsAtMostThirtySecondsQueued) {
    QTemporaryDir dir;
    const QString path = dir.filePath(q("them.pcm"));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto track = PCMTrack::create(path);
    ASSERT_TRUE(track.has_value());
    std::atomic<int> told = 0;
    (*track)->setOnFailure([&] { ++told; });

    const std::vector<float> second(16000, 0.1f);
    for (int s = 0; s < 45; ++s)
        (*track)->append(second);

    // Drain the pipe while the track closes.
    std::atomic<bool> closed = false;
    std::thread closer([&] {
        (*track)->close();
        closed = true;
    });
    qint64 got = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n > 0) got += n;
        else if (n == 0 && closed) break;
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    closer.join();
    ::close(reader);

    EXPECT_EQ((*track)->written(), 45 * 16000);
    EXPECT_TRUE((*track)->notSaving());
    EXPECT_EQ(told, 1);
    // What the pipe held before it stalled, and at most 30 s queued behind it.
    EXPECT_LT(got, qint64(4) * (PCMTrack::kQueueLimit + 16000 + 65536 / 4));
    EXPECT_GE(got, qint64(4) * 30 * 16000);
    EXPECT_EQ(got % (4 * 16000), 0);
}

} // namespace
} // namespace brx::trackWriterTest
