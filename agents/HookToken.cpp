#include "agents/HookToken.h"

#include "foundation/UuidText.h"
#include "model/AgentsState.h"
#include "model/ModelParts.h"
#include "model/records/Interaction.h"
#include "platform/AfterStart.h"
#include "platform/SecretStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QUuid>
#include <array>
#include <cstring>
#include <openssl/crypto.h>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcHooks, "brenvix.hooks")
const QString kHookTokenItem = QStringLiteral("hook_token");

// Stores this run's new token. The keyring may hold the write for as long as
// its prompt is open (a first start asks for a new keyring's password): the
// hook server serves with the token meanwhile. A write that fails (the
// prompt dismissed, the keyring locked) leaves the token this run's only, and
// the hook status says so.
QCoro::Task<> storeHookToken(ModelPointer model, SecretStore* store, QString token) {
    QCoro::Task<SecretChange> writing = store->writeLater(kHookTokenItem, token.toUtf8());
    const SecretChange stored = co_await std::move(writing);
    if (stored)
        co_return;
    qCWarning(lcHooks).noquote() << "Brenvix: couldn't store the hook token:" << stored.error();
    if (!model || agentsState(*model).hookToken != token) co_return;
    agentsState(*model).hookTokenForThisRunOnly = true;
    if (agentsState(*model).hookServer) agentsState(*model).setHookStatus(agents::hookStatusForThisRunOnly());
}
} // namespace

QString agents::hookStatusForThisRunOnly() {
    return QStringLiteral("Ready for this run only: the keyring is locked. Set up the agents' hooks again after "
                          "unlocking it.");
}

QString agents::newHookToken() {
    // The kernel's secure source, through the system generator (OpenSSL's
    // would first seed a generator of its own, a slow step of the start).
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->generate(words.begin(), words.end());
    std::array<unsigned char, 16> bytes{};
    std::memcpy(bytes.data(), words.data(), bytes.size());
    bytes[6] = (bytes[6] & 0x0F) | 0x40; // version 4: random
    bytes[8] = (bytes[8] & 0x3F) | 0x80; // the RFC 4122 variant
    return uuidText(QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

bool agents::hookTokenMatches(QStringView expected, QStringView given) {
    if (expected.isEmpty() || given.size() != expected.size()) return false;
    return CRYPTO_memcmp(expected.data(), given.data(), std::size_t(expected.size()) * sizeof(QChar)) == 0;
}

bool agents::hookTokenIsForThisRunOnly(const AppModel& model) {
    return agentsState(model).hookTokenForThisRunOnly;
}

void agents::loadHookToken(AppModel& model) {
    SecretStore* store = envOf(model).secrets;
    const SecretRead read = store ? store->read(kHookTokenItem) : SecretRead::missing();
    agentsState(model).hookTokenForThisRunOnly = false;
    if (read.outcome == SecretRead::Outcome::found && !read.value.isEmpty()) {
        agentsState(model).hookToken = QString::fromUtf8(read.value);
        return;
    }
    agentsState(model).hookToken = newHookToken();
    if (!store)
        return;
    if (read.outcome == SecretRead::Outcome::unavailable) {
        // A locked or absent keyring is not a missing token: writing a new
        // one would lock out every hook already installed. This run uses a
        // token of its own and the stored one stays.
        qCWarning(lcHooks) << "Brenvix: the keyring is unavailable; hooks use a token for this run only";
        agentsState(model).hookTokenForThisRunOnly = true;
        return;
    }
    // The keyring's write is slow (its session's key exchange): it waits
    // for the first window, which does not need it, and is awaited off the
    // main thread. The token is this run's meanwhile.
    afterStart(modelObject(model),
               [&model, store] { storeHookToken(&model, store, agentsState(model).hookToken); });
}

} // namespace brx
