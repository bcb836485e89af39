#pragma once

// A model whose context index writes to an in-memory store on the fake
// clock, for the tests of indexing.

#include "context/ContextIndexState.h"
#include "context/ContextIndexing.h"
#include "context/ContextStore.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::test {

inline ContextItem item(QString key, QString title = QStringLiteral("a title")) {
    ContextItem i;
    i.key = std::move(key);
    i.source = ContextItem::Source::card;
    i.ref = QStringLiteral("{}");
    i.at = Timestamp::fromUnixSeconds(1.7e9);
    i.title = std::move(title);
    return i;
}

inline EmailMessage message(int n) {
    EmailMessage m;
    m.threadId = QStringLiteral("t%1").arg(n);
    m.subject = QStringLiteral("Mail %1").arg(n);
    m.from = {QStringLiteral("Ann"), QStringLiteral("ann@example.com")};
    m.date = Timestamp::fromUnixSeconds(1.7e9 + n);
    return m;
}

// A model whose index writes to an in-memory store on the fake clock, with
// the gate on and demo mode off.
class IndexedModel : public ::testing::Test {
  protected:
    void SetUp() override {
        model_ = makeModel(world_.env());
        store_ = std::make_shared<ContextStore>(storePath(), ContextStore::kSaveDelay, world_.clock);
        index_ = std::make_shared<ContextIndexState>(store_);
        index_->gateOverride = true;
        agentsState(*model_).contextIndex = index_;
        coreState(*model_).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        index_->gateWasOn.reset();
    }

    // Where the store is saved; none: kept in memory only.
    virtual std::optional<QString> storePath() const { return std::nullopt; }

    // Runs the event loop until the write has run or was dropped.
    static void wait(const TaskHandle& handle) {
        finish([](TaskHandle h) -> QCoro::Task<bool> {
            co_await h.finished();
            co_return true;
        }(handle));
    }
    // The withdrawal under way and every write queued so far have run.
    void settle() {
        if (index_->withdrawal) wait(*index_->withdrawal);
        if (index_->writes) wait(*index_->writes);
        finish(store_->epoch());
    }
    TaskHandle record(bool unconditional, QString name) {
        return context::enqueueContextWrite(*model_, unconditional,
                                            [this, name](std::shared_ptr<ContextStore>) -> QCoro::Task<> {
                                                ran_.push_back(name);
                                                co_return;
                                            });
    }
    qint64 count(const char* sql) {
        return finish(store_->read<qint64>(-1, [sql](ContextDatabase& db) { return db.scalar(sql).value_or(-1); }));
    }
    bool holds(const QString& key) { return finish(store_->hit(key)).has_value(); }

    test::ModelWorld world_;
    ModelHolder model_;
    std::shared_ptr<ContextStore> store_;
    std::shared_ptr<ContextIndexState> index_;
    std::vector<QString> ran_;
};

} // namespace brx::test
