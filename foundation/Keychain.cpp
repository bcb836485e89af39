/*
 * Maps named text items onto the platform's secret store, with a blocking and a coroutine form of
 * reading and writing. Both reads pass through resultOf(), which turns the store's answer into
 * text or a reason for having none. Both writes treat an empty value as a removal.
 */
#include "foundation/Keychain.h"

#include "platform/SecretStore.h"

#include <QStringDecoder>

namespace brx::Keychain {

QString googleTokensItem(const QString& address) {
    return QString(googleTokensItemPrefix) + address;
}

QString connectorItem(const QString& connectorID) {
    return QStringLiteral("connector.") + connectorID;
}

QString customConnectorItem(const QString& connectorID) {
    return QStringLiteral("connector.custom.") + connectorID;
}

namespace {

ReadResult resultOf(SecretRead r) {
    switch (r.outcome) {
    case SecretRead::Outcome::missing:
        return {ReadResult::Outcome::missing, {}, {}};
    case SecretRead::Outcome::unavailable:
        // The store's own error and its timedOut flag are passed on, so a caller can tell a slow
        // store from other failures.
        return {ReadResult::Outcome::unreadable, {}, r.error, r.timedOut};
    case SecretRead::Outcome::found:
        break;
    }
    // The bytes as they are: a byte order mark stays part of the text, and a
    // sequence cut off at the end is an error (not state kept for more input).
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decode(r.value);
    if (decode.hasError())
        return {ReadResult::Outcome::unreadable, {}, QStringLiteral("the item's data is not UTF-8 text")};
    return {ReadResult::Outcome::found, std::move(text), {}};
}

} // namespace

ReadResult read(const QString& name) { return resultOf(secretStore().read(name)); }

QCoro::Task<ReadResult> readLater(QString name) { co_return resultOf(co_await secretStore().readLater(name)); }

bool write(const std::optional<QString>& value, const QString& name) {
    // An empty text is never stored through here: writing "" removes the item, just as nullopt
    // does.
    if (!value || value->isEmpty())
        return secretStore().remove(name);
    return secretStore().write(name, value->toUtf8());
}

// Takes its arguments by value because a coroutine may outlive the caller's strings; its own
// copies last across the co_await.
QCoro::Task<bool> writeLater(std::optional<QString> value, QString name) {
    SecretStore& store = secretStore();
    QCoro::Task<SecretChange> changing = !value || value->isEmpty() ? store.removeLater(std::move(name))
                                                                    : store.writeLater(std::move(name), value->toUtf8());
    const SecretChange changed = co_await std::move(changing);
    // Only success or failure is passed on; the details of a failed change are dropped here.
    co_return changed.has_value();
}

bool deleteAll() {
    return secretStore().removeAll();
}

} // namespace brx::Keychain
