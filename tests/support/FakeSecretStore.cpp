/*
 * Keeps secrets in a map, with switches that make calls fail on demand. install hands the store to
 * the whole process and the destructor withdraws it. Access to the items and switches goes through
 * one mutex, so a test can flip a switch or look at the items while other threads use the store.
 */
#include "tests/support/FakeSecretStore.h"

namespace brx::test {

namespace {
const QString kUnavailable = QStringLiteral("Cannot autolaunch D-Bus without X11 $DISPLAY");
}

FakeSecretStore::~FakeSecretStore() {
    // A store that was never installed must not remove another one that is.
    if (installed_)
        setSecretStoreForTesting(nullptr);
}

void FakeSecretStore::install() {
    installed_ = true;
    setSecretStoreForTesting(this);
}

SecretRead FakeSecretStore::read(const QString& account) {
    std::lock_guard lock(mutex_);
    if (unavailable_)
        return SecretRead::unavailable(timedOut_ ? QStringLiteral("Timeout was reached") : kUnavailable, timedOut_);
    const auto it = items_.find(account);
    // An empty stored value still counts as found; only an absent account is missing.
    return it == items_.end() ? SecretRead::missing() : SecretRead::found(it->second);
}

bool FakeSecretStore::write(const QString& account, QByteArrayView value, QString* error) {
    std::lock_guard lock(mutex_);
    if (unavailable_ || writesFail_) {
        if (error)
            *error = unavailable_ ? kUnavailable : QStringLiteral("write refused");
        return false;
    }
    items_[account] = value.toByteArray();
    ++writes_;
    return true;
}

bool FakeSecretStore::remove(const QString& account, QString* error) {
    std::lock_guard lock(mutex_);
    if (unavailable_) {
        if (error)
            *error = kUnavailable;
        return false;
    }
    // Removing an account that is not stored succeeds too.
    items_.erase(account);
    return true;
}

bool FakeSecretStore::removeAll(QString* error) {
    std::lock_guard lock(mutex_);
    if (unavailable_) {
        if (error)
            *error = kUnavailable;
        return false;
    }
    items_.clear();
    return true;
}

void FakeSecretStore::setUnavailable(bool on, bool timedOut) {
    std::lock_guard lock(mutex_);
    unavailable_ = on;
    // Switching the failure off clears the time-out with it, whatever was passed for timedOut.
    timedOut_ = on && timedOut;
}

void FakeSecretStore::setWritesFail(bool on) {
    std::lock_guard lock(mutex_);
    writesFail_ = on;
}

std::map<QString, QByteArray> FakeSecretStore::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

void FakeSecretStore::put(const QString& account, QByteArray value) {
    std::lock_guard lock(mutex_);
    // Leaves the write count alone, so items seeded by a test do not show up in it.
    items_[account] = std::move(value);
}

int FakeSecretStore::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

} // namespace brx::test
