// Recorded meetings reach the index through a cache of their files: a
// refresh after one record was saved unseals only that one, and a pass
// over unchanged files does nothing.
#include "context/ContextMeetingRecords.h"
#include "context/ContextPass.h"
#include "foundation/LocalCipher.h"
#include "meetings/MeetingFiles.h"
#include "tests/context/IndexedModel.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ScopedHome.h"

#include <QFile>
#include <QTemporaryDir>

namespace brx {
namespace {

using test::finish;

const QString kA = QStringLiteral("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
const QString kB = QStringLiteral("0b8e4a4e-93a6-4a57-8f5f-0c4a5b7f2d22");
const QString kC = QStringLiteral("c3d1f6a0-7a1e-4bb8-9e63-5f4e2a1b0c33");

MeetingRecord recorded(const QString& id, QString title) {
    MeetingRecord r;
    r.id = id;
    r.title = std::move(title);
    r.start = Timestamp::fromUnixSeconds(1.7e9);
    r.end = r.start + 1800.0;
    return r;
}

class MeetingRecordCacheTest : public test::IndexedModel {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        home_.emplace(dir_.path());
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        IndexedModel::SetUp();
        files_ = std::make_shared<meetings::MeetingFiles>(dir_.path() + QStringLiteral("/meetings"));
        cache_.emplace(files_);
        index_->running = true;
        index_->meetingRecords = [this]() -> QCoro::Task<std::vector<StampedMeetingRecord>> {
            co_return cache_->read();
        };
    }
    void TearDown() override {
        LocalCipher::resetKeyCacheForTesting();
        home_.reset();
    }
    void pass() { finish(context::refreshContextIndex(*model_)); }
    std::optional<QString> titleOf(const QString& key) {
        std::optional<ContextHit> hit = finish(store_->hit(key));
        if (!hit) return std::nullopt;
        return hit->title;
    }

    QTemporaryDir dir_;
    std::optional<test::ScopedHome> home_;
    test::FakeSecretStore secrets_;
    std::shared_ptr<meetings::MeetingFiles> files_;
    std::optional<context::MeetingRecordCache> cache_;
};

TEST_F(MeetingRecordCacheTest, OnlyAChangedFileIsReadAgain) {
    for (const QString& id : {kA, kB, kC})
        ASSERT_TRUE(files_->save(recorded(id, QStringLiteral("Planning ") + id.left(2))));
    pass();
    EXPECT_EQ(cache_->filesRead(), 3);
    EXPECT_EQ(index_->passesMade, 1);
    EXPECT_EQ(titleOf(QStringLiteral("meeting:") + kB), QStringLiteral("Planning 0b"));

    // Unchanged files: nothing is unsealed and the pass is skipped.
    pass();
    EXPECT_EQ(cache_->filesRead(), 3);
    EXPECT_EQ(index_->passesMade, 1);

    // A save of one record reads that one only, and the pass sees it.
    ASSERT_TRUE(files_->save(recorded(kB, QStringLiteral("Retro"))));
    pass();
    EXPECT_EQ(cache_->filesRead(), 4);
    EXPECT_EQ(index_->passesMade, 2);
    EXPECT_EQ(titleOf(QStringLiteral("meeting:") + kB), QStringLiteral("Retro"));

    // A removed record reads nothing and leaves the list.
    files_->deleteRecord(kC);
    const std::vector<StampedMeetingRecord> left = cache_->read();
    EXPECT_EQ(cache_->filesRead(), 4);
    ASSERT_EQ(left.size(), 2u);
    for (const StampedMeetingRecord& r : left)
        EXPECT_NE(r.record.id, kC);
}

TEST_F(MeetingRecordCacheTest, AFileThatDoesNotReadIsNotListedAndNotKept) {
    ASSERT_TRUE(files_->save(recorded(kA, QStringLiteral("Planning"))));
    // Not a record id: never read as a record.
    QFile stray(files_->folder() + QStringLiteral("/notes.json"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("{}");
    stray.close();
    // Its key withheld, the record stays on disk unread and is tried again.
    secrets_.setUnavailable(true);
    LocalCipher::resetKeyCacheForTesting();
    EXPECT_TRUE(cache_->read().empty());
    secrets_.setUnavailable(false);
    LocalCipher::resetKeyCacheForTesting();
    const std::vector<StampedMeetingRecord> read = cache_->read();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].record.title, QStringLiteral("Planning"));
}

} // namespace
} // namespace brx
