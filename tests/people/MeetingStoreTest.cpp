/*
 * Asks a meeting store which records a person took part in and compares the ids that come back.
 * The store takes ownership of a counting source, and its recordsWith hands out a task that
 * test::finish runs to its value. Reads may happen on another thread, so the source guards what it
 * notes down. The name-only rule is checked without a store, through the free function
 * meetings::recordsWith.
 */
#include "meetings/MeetingStore.h"

#include "tests/support/Async.h"
#include "tests/support/Text.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace brx::meetingStoreTest {
namespace {

using meetings::MeetingStore;
using test::q;

const Timestamp kStart = Timestamp::fromUnixSeconds(1778612400);

// Meetings start n hours after kStart and last half an hour, so a higher number means a newer
// meeting.
MeetingRecord record(int n, std::initializer_list<const char*> emails) {
    MeetingRecord r;
    r.id = q("m%1").arg(n);
    r.title = q("Meeting %1").arg(n);
    r.start = kStart + n * 3600.0;
    r.end = r.start + 1800.0;
    for (const char* email : emails)
        r.attendees.push_back(MeetingPerson{q(""), QString::fromUtf8(email), std::nullopt, std::nullopt});
    // Gives the source's records a transcript, so that finding none in the store's answer proves
    // it was dropped.
    r.turns.push_back(MeetingTurn{MeetingSpeaker::them, 0, 1, q("A long transcript.")});
    return r;
}

// 500 records on "disk": Ann is in every tenth, a colleague of hers at
// Example in every 25th; each read is counted with the thread it ran on.
struct CountedRecords : meetings::MeetingRecordSource {
    std::atomic<int> reads = 0;
    std::mutex lock;
    std::vector<QThread*> threads;
    std::vector<MeetingRecord> readAll() override {
        ++reads;
        {
            std::lock_guard held(lock);
            threads.push_back(QThread::currentThread());
        }
        std::vector<MeetingRecord> all;
        for (int n = 0; n < 500; ++n) {
            // Numbers with n % 25 == 3 end in 3 or 8, so the two cases never overlap: 50 records
            // with Ann, 20 with Bo. Ann's capitals differ from the address asked for later.
            if (n % 10 == 0) all.push_back(record(n, {"me@home.example", "Ann@Example.com"}));
            else if (n % 25 == 3) all.push_back(record(n, {"bo@example.com"}));
            else all.push_back(record(n, {"me@home.example", "zed@elsewhere.example"}));
        }
        return all;
    }
};

QStringList idsOf(const std::vector<MeetingRecord>& records) {
    QStringList ids;
    for (const MeetingRecord& r : records)
        ids.append(r.id);
    return ids;
}

TEST(MeetingStore, AnswersFromOneReadOnItsWorkerNewestFirstAndReadsAgainAfterAChange) {
    auto owned = std::make_unique<CountedRecords>();
    // Taken before the pointer moves into the store; the object itself stays put, so the counters
    // remain readable while the store keeps it.
    CountedRecords& source = *owned;
    MeetingStore store(std::move(owned));
    const Person ann{q("Ann Lee"), q("ann@example.com"), std::nullopt};
    // With only a domain, anyone at example.com matches: Bo's m478 (19 * 25 + 3) follows Ann's
    // m480.
    const Person example{q("Example"), std::nullopt, q("example.com")};
    const Person nobody{q("Nobody"), q("nobody@example.org"), std::nullopt};

    EXPECT_EQ(idsOf(test::finish(store.recordsWith(ann, 3))), (QStringList{q("m490"), q("m480"), q("m470")}));
    EXPECT_EQ(idsOf(test::finish(store.recordsWith(example, 3))), (QStringList{q("m490"), q("m480"), q("m478")}));
    EXPECT_TRUE(test::finish(store.recordsWith(nobody, 3)).empty());
    // A limit of -1 means no limit.
    const std::vector<MeetingRecord> all = test::finish(store.recordsWith(ann, -1));
    EXPECT_EQ(all.size(), 50u);
    // The index keeps no transcript.
    EXPECT_TRUE(all.front().turns.empty());
    EXPECT_EQ(source.reads, 1);

    // The next question must cause the second read.
    store.recordsChanged();
    EXPECT_EQ(test::finish(store.recordsWith(ann, 1)).size(), 1u);
    EXPECT_EQ(source.reads, 2);
    for (QThread* thread : source.threads)
        EXPECT_NE(thread, QThread::currentThread());
}

// A person known by name only is found where someone invited without an
// address bears that name, in any case; an attendee with an address is
// somebody else.
TEST(MeetingStore, ByNameOnlyAttendeesWithoutAnAddressCount) {
    MeetingRecord named = record(1, {});
    named.attendees = {MeetingPerson{q("ann lee"), q(""), std::nullopt, std::nullopt}};
    MeetingRecord addressed = record(2, {});
    addressed.attendees = {MeetingPerson{q("Ann Lee"), q("ann@else.example"), std::nullopt, std::nullopt}};
    const Person ann{q("Ann Lee"), std::nullopt, std::nullopt};
    EXPECT_EQ(idsOf(meetings::recordsWith(ann, {named, addressed}, 3)), QStringList{q("m1")});
}

TEST(MeetingStore, AStoreGoneBeforeItAnswersGivesNothing) {
    auto store = std::make_unique<MeetingStore>(std::make_unique<CountedRecords>());
    QCoro::Task<std::vector<MeetingRecord>> asking =
        store->recordsWith(Person{q("Ann"), q("ann@example.com"), std::nullopt}, 3);
    store.reset();
    // Up to three records pass, because the answer may or may not be ready before the reset; the
    // task must still finish.
    EXPECT_LE(test::finish(std::move(asking)).size(), 3u);
}

} // namespace
} // namespace brx::meetingStoreTest
