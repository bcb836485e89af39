#pragma once

// A secret store whose writes and removals are held, as a keyring's are while
// its unlock prompt is open: each change handed to it waits until the test
// answers it, oldest first, and lands only then. The calls that would make
// the caller wait (write, remove, removeAll) are counted and fail.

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

    // Goes on once every change out now is answered.
    QCoro::Task<> changesLanded() override {
        const std::deque<std::shared_ptr<Change>> out = pending_;
        for (const std::shared_ptr<Change>& change : out)
            co_await change->answered.finished();
    }

    // The changes handed over and not answered yet.
    std::size_t out() const { return pending_.size(); }
    // Answers the oldest change still out: with `take` it lands in `items`,
    // else the keyring refuses it. Its caller goes on once the event loop
    // turns (answerAndSettle turns it).
    void answer(bool take) {
        const std::shared_ptr<Change> change = pending_.front();
        pending_.pop_front();
        change->taken = take;
        if (take) {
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

  private:
    struct Change {
        QString account;
        std::optional<QByteArray> value; // none: a removal
        bool everything = false;         // a removal of every item
        TaskHandle answered;
        bool taken = false;
    };

    QCoro::Task<SecretChange> held(QString account, std::optional<QByteArray> value, bool everything = false) {
        auto change = std::make_shared<Change>(Change{std::move(account), std::move(value), everything, {}, false});
        pending_.push_back(change);
        co_await change->answered.finished();
        if (!change->taken)
            co_return std::unexpected(QStringLiteral("the unlock prompt was dismissed"));
        co_return SecretChange{};
    }

    std::deque<std::shared_ptr<Change>> pending_;
};

} // namespace brx::test
