#pragma once

// An in-memory secret store for tests. It can be made unavailable (every call
// fails, as with no Secret Service) or made to fail only its writes.

#include "platform/SecretStore.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <mutex>

namespace brx::test {

class FakeSecretStore final : public SecretStore {
public:
    FakeSecretStore() = default;
    ~FakeSecretStore() override; // takes itself out when installed
    FakeSecretStore(const FakeSecretStore&) = delete;
    FakeSecretStore& operator=(const FakeSecretStore&) = delete;

    // Makes this the process's secret store until it is destroyed.
    void install();

    SecretRead read(const QString& account) override;
    bool write(const QString& account, QByteArrayView value, QString* error = nullptr) override;
    bool remove(const QString& account, QString* error = nullptr) override;
    bool removeAll(QString* error = nullptr) override;

    // Every call fails as when no Secret Service answers; with `timedOut`, as
    // when it did not answer within the bus's time limit.
    void setUnavailable(bool on, bool timedOut = false);
    // Writes fail (the old item stays); reads and removals still work.
    void setWritesFail(bool on);

    // What is stored, bypassing the switches.
    std::map<QString, QByteArray> items() const;
    void put(const QString& account, QByteArray value);
    int writeCount() const;

private:
    mutable std::mutex mutex_;
    std::map<QString, QByteArray> items_;
    bool unavailable_ = false;
    bool timedOut_ = false;
    bool writesFail_ = false;
    bool installed_ = false;
    int writes_ = 0;
};

} // namespace brx::test
