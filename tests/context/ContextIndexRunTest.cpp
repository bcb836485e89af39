// The index of a model whose Google account reads a fake Gmail: the mail the
// sync reads becomes searchable within 3 s, the setting going off erases the
// index and clears the chats, and on again starts a pass.
#include "context/ClearChats.h"
#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextStore.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "shell/GoogleSync.h"
#include "tests/support/Async.h"
#include "tests/support/MailboxModel.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using test::finish;

void runWrites(ContextIndexState& index) {
    if (index.withdrawal) finish([](TaskHandle h) -> QCoro::Task<bool> {
        co_await h.finished();
        co_return true;
    }(*index.withdrawal));
    if (index.writes) finish([](TaskHandle h) -> QCoro::Task<bool> {
        co_await h.finished();
        co_return true;
    }(*index.writes));
}

TEST(ContextIndexRun, FollowsTheInboxReadAndTheSetting) {
    test::MailboxModel m;
    coreState(*m.model).mutatePrefs([](Preferences& p) {
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    auto store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, m.world.clock);
    auto index = std::make_shared<ContextIndexState>(store);
    agentsState(*m.model).contextIndex = index;
    index->meetingRecords = []() -> QCoro::Task<std::vector<StampedMeetingRecord>> { co_return {}; };
    index->pause = [](double) -> QCoro::Task<> { co_return; };

    finish(context::tickContextIndex(*m.model));
    ASSERT_TRUE(index->running);
    runWrites(*index);
    EXPECT_EQ(index->passesMade, 1);

    test::FakeMail mail;
    mail.id = QStringLiteral("m1");
    mail.threadId = QStringLiteral("t1");
    mail.from = QStringLiteral("Ann Lee <ann@lee.example>");
    mail.to = m.owner;
    mail.subject = QStringLiteral("The quarterly numbers");
    mail.body = QStringLiteral("Could you send them by Friday?");
    mail.unixSeconds = test::MailboxModel::hoursAgo(0.1);
    m.mailbox.add(mail);
    finish(google::syncGoogleAccount(*m.model, sourcesState(*m.model).googleAccounts().front().auth));
    const QString key = QStringLiteral("gmail:") + m.owner + QStringLiteral(":t1");
    m.world.clock.advance(3);
    runWrites(*index);
    context::ContextSearch query;
    query.text = QStringLiteral("quarterly");
    const std::vector<ContextHit> hits = finish(store->search(query));
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().key, key);

    const int cleared = context::chatsClearedCount();
    coreState(*m.model).mutatePrefs([](Preferences& p) {
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
        p.contextSearch = false;
    });
    QCoreApplication::processEvents();
    runWrites(*index);
    // Cleared as the gate is seen going off and again by the withdrawal.
    EXPECT_EQ(context::chatsClearedCount(), cleared + 2);
    EXPECT_FALSE(index->running);
    EXPECT_FALSE(finish(store->hit(key)));

    coreState(*m.model).mutatePrefs([](Preferences& p) {
        // Search runs under an agreement to share data.
        p.dataSharingAgreedAt = Timestamp{0};
        p.dataSharingVersion = 9;
        p.contextSearch = true;
    });
    finish(context::tickContextIndex(*m.model));
    runWrites(*index);
    EXPECT_TRUE(index->running);
    EXPECT_EQ(index->passesMade, 2);
}

} // namespace
} // namespace brx
