#pragma once

// A secret store whose writes and removals are held, as a keyring's are while
// its unlock prompt is open: each change handed to it waits until the test
// answers it, oldest first, and lands only then. With `holdReads` its reads
// on the worker (readLater, readTogetherLater) wait in the same line and
// answer with what is stored when they are answered, as the keyring's one
// worker takes its calls in order. The calls that would make the caller wait
// (write, remove, removeAll) are counted and fail.

#include "foundation/TaskHandle.h"
#include "platform/SecretStore.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::test {

class HeldSecretStore final : public SecretStore {
  public:
    SecretRead read(const QString& account) override {
        const auto it = items.find(account);
        return it == items.end() ? SecretRead::missing() : SecretRead::found(it->second);
    }
    bool write(const QString&, QByteArrayView, QString* = nullptr) override { return ++waited, false; }
    bool remove(const QString&, QString* = nullptr) override { return ++waited, false; }
    bool removeAll(QString* = nullptr) override { return ++waited, false; }

    QCoro::Task<SecretChange> writeLater(QString account, QByteArray value) override {
        return held(std::move(account), std::move(value));
    }
    QCoro::Task<SecretChange> removeLater(QString account) override { return held(std::move(account), std::nullopt); }
    QCoro::Task<SecretChange> removeAllLater() override { return held(QString(), std::nullopt, true); }
    QCoro::Task<SecretRead> readLater(QString account) override {
        if (!holdReads)
            co_return read(account);
        std::vector<QString> one;
        one.push_back(std::move(account));
        QCoro::Task<std::map<QString, SecretRead>> asking = heldRead(std::move(one));
        const std::map<QString, SecretRead> answered = co_await std::move(asking);
        const SecretRead first = answered.begin()->second;
        co_return first;
    }
    QCoro::Task<std::map<QString, SecretRead>> readTogetherLater(std::vector<QString> accounts) override {
        if (!holdReads)
            return SecretStore::readTogetherLater(std::move(accounts));
        return heldRead(std::move(accounts));
    }

    // Goes on once every change out now is answered.
    QCoro::Task<> changesLanded() override {
        const std::deque<std::shared_ptr<Change>> out = pending_;
        for (const std::shared_ptr<Change>& change : out)
            co_await change->answered.finished();
    }

    // The calls handed over and not answered yet.
    std::size_t out() const { return pending_.size(); }
    // Answers the oldest call still out: a change with `take` lands in
    // `items`, else the keyring refuses it; a read answers with what `items`
    // holds now (unavailable without `take`). Its caller goes on once the
    // event loop turns (answerAndSettle turns it).
    void answer(bool take) {
        const std::shared_ptr<Change> change = pending_.front();
        pending_.pop_front();
        change->taken = take;
        if (change->reads) {
            for (const QString& account : *change->reads)
                change->readAnswers[account] =
                    take ? read(account) : SecretRead::unavailable(QStringLiteral("the unlock prompt was dismissed"));
        } else if (take) {
            if (change->everything)
                items.clear();
            else if (change->value)
                items[change->account] = *change->value;
            else
                items.erase(change->account);
        }
        change->answered.markFinished();
    }
    void answerAndSettle(bool take) {
        answer(take);
        QCoreApplication::processEvents();
    }
    // Takes every change out, such as those a new model hands over itself
    // (its hook token).
    void takeAllOut() {
        QCoreApplication::processEvents();
        while (!pending_.empty())
            answerAndSettle(true);
    }

    std::map<QString, QByteArray> items;
    int waited = 0;
    bool holdReads = false;

  private:
    struct Change {
        QString account;
        std::optional<QByteArray> value; // none: a removal
        bool everything = false;         // a removal of every item
        TaskHandle answered;
        bool taken = false;
        std::optional<std::vector<QString>> reads; // a read of these items
        std::map<QString, SecretRead> readAnswers;
    };

    QCoro::Task<std::map<QString, SecretRead>> heldRead(std::vector<QString> accounts) {
        auto call = std::make_shared<Change>();
        call->reads = std::move(accounts);
        pending_.push_back(call);
        co_await call->answered.finished();
        co_return call->readAnswers;
    }

    QCoro::Task<SecretChange> held(QString account, std::optional<QByteArray> value, bool everything = false) {
        auto change = std::make_shared<Change>(Change{std::move(account), std::move(value), everything, {}, false, {}, {}});
        pending_.push_back(change);
        co_await change->answered.finished();
        if (!change->taken)
            co_return std::unexpected(QStringLiteral("the unlock prompt was dismissed"));
        co_return SecretChange{};
    }

    std::deque<std::shared_ptr<Change>> pending_;
};

} // namespace brx::test
