#include "foundation/LocalCipher.h"

#include "foundation/Keychain.h"
#include "foundation/LargeBuffer.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaObject>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace brx::LocalCipher {

QString Error::description() const {
    if (!problem)
        return QStringLiteral("encryption failed: ") + detail;
    switch (*problem) {
    case Problem::keyUnavailable:
        return QStringLiteral("the local data key is unavailable");
    case Problem::damaged:
        return QStringLiteral("the sealed data is damaged");
    }
    return {};
}

bool isSealed(QByteArrayView data) {
    return data.startsWith(header);
}

namespace {

Q_LOGGING_CATEGORY(lcCipher, "brenvix.secrets")

constexpr qsizetype kKeyTextSize = 44; // padded Base64 of 32 bytes

std::unexpected<Error> fail(Problem p) {
    return std::unexpected(Error{p, {}});
}

// The library's own failure, with the text of its last error.
std::unexpected<Error> libraryFailure(const char* step) {
    QString detail = QString::fromLatin1(step);
    if (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        detail += QStringLiteral(" (") + QString::fromLatin1(text) + QLatin1Char(')');
    }
    ERR_clear_error();
    return std::unexpected(Error{std::nullopt, detail});
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Ctx = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// EVP's update calls take int lengths: feed long data in chunks.
constexpr qsizetype kChunk = qsizetype(1) << 30;

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The 32 bytes of a key text: standard Base64 with "=" padding, nothing
// ignored (no white space, no line breaks, no other alphabet).
std::optional<Key> decodeKeyText(const QString& text) {
    if (text.size() != kKeyTextSize)
        return std::nullopt;
    const QByteArray ascii = text.toLatin1();
    for (qsizetype i = 0; i < kKeyTextSize - 1; ++i)
        if (!isBase64Char(ascii[i]))
            return std::nullopt;
    if (ascii[kKeyTextSize - 1] != '=')
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    std::optional<Key> key;
    if (decoded && decoded.decoded.size() == qsizetype(Key{}.size())) {
        key.emplace();
        std::copy(decoded.decoded.cbegin(), decoded.decoded.cend(), key->begin());
    }
    if (!decoded.decoded.isEmpty())
        OPENSSL_cleanse(decoded.decoded.data(), size_t(decoded.decoded.size()));
    return key;
}

// The key as stored: 44 characters of padded Base64.
QString encodeKeyText(const Key& key) {
    QByteArray raw(reinterpret_cast<const char*>(key.data()), qsizetype(key.size()));
    QString text = QString::fromLatin1(raw.toBase64());
    OPENSSL_cleanse(raw.data(), size_t(raw.size()));
    return text;
}

// A load that gave no key; `timedOut` when the keyring did not answer within
// the bus's time limit (its prompt may still be open).
struct NoKey {
    bool timedOut = false;
};

std::expected<Key, NoKey> loadKey() {
    const Keychain::ReadResult stored = Keychain::read(Keychain::localDataKey);
    switch (stored.outcome) {
    case Keychain::ReadResult::Outcome::unreadable:
        return std::unexpected(NoKey{stored.timedOut});
    case Keychain::ReadResult::Outcome::found:
        // A text that is no key is left in place: it may be a key this build
        // cannot read, and replacing it would lose every sealed file.
        if (auto k = decodeKeyText(stored.text))
            return *k;
        return std::unexpected(NoKey{});
    case Keychain::ReadResult::Outcome::missing:
        break;
    }
    Key fresh;
    if (RAND_bytes(fresh.data(), int(fresh.size())) != 1) {
        ERR_clear_error();
        return std::unexpected(NoKey{});
    }
    const QString text = encodeKeyText(fresh);
    Keychain::write(text, Keychain::localDataKey);
    // Only a key that reads back as written is used: sealing with a key the
    // store did not keep would make files nobody can open again.
    const Keychain::ReadResult back = Keychain::read(Keychain::localDataKey);
    if (!back.isFound() || back.text != text) {
        OPENSSL_cleanse(fresh.data(), fresh.size());
        return std::unexpected(NoKey{back.timedOut});
    }
    return fresh;
}

std::mutex g_keyMutex;
std::condition_variable g_keyLoaded;
std::optional<Key> g_key;
// The last load gave no key: the key is unavailable until asked again.
bool g_keyRefused = false;
// The key is being loaded.
bool g_keyLoading = false;
// When the main thread stops waiting for the key: set by its first wait, so
// that it waits once in a run.
std::optional<std::chrono::steady_clock::time_point> g_mainGivesUpAt;

// Under the lock: keeps what a load came to; whether to ask again (the
// keyring ran out of the bus's time limit).
bool keep(std::expected<Key, NoKey> loaded) {
    g_keyLoading = false;
    if (loaded) {
        g_key = *loaded;
        OPENSSL_cleanse(loaded->data(), loaded->size());
        g_keyRefused = false;
        return false;
    }
    g_keyRefused = true;
    return loaded.error().timedOut;
}

// Without the lock, once a load has ended: its watchers hear of it, and a
// read that ran out of time is asked again from the event loop.
void loadEnded(bool again) {
    emit keyEvents().loadEnded();
    if (!again)
        return;
    qCInfo(lcCipher) << "Brenvix: the keyring didn't answer in time for the local data key; asking again";
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { askAgain(); }, Qt::QueuedConnection);
}

// Under the lock, with no key and no load under way.
void loadOnWorker() {
    g_keyLoading = true;
    runOnSecretWorker([] {
        std::expected<Key, NoKey> loaded = loadKey();
        bool again = false;
        {
            const std::lock_guard lock(g_keyMutex);
            again = keep(std::move(loaded));
        }
        g_keyLoaded.notify_all();
        loadEnded(again);
    });
}

// Under `lock`, with no key and no load under way: loads it on this thread.
void loadHere(std::unique_lock<std::mutex>& lock) {
    g_keyLoading = true;
    const bool again = keep(loadKey());
    lock.unlock();
    g_keyLoaded.notify_all();
    loadEnded(again);
    lock.lock();
}

// Under `lock`: brings the key as far as this thread may wait for it.
void settleKey(std::unique_lock<std::mutex>& lock) {
    if (g_key || (g_keyRefused && !g_keyLoading))
        return;
    if (onMainThread() && secretCallsMayWait()) {
        // The keyring may be asking for its password (or for a new
        // keyring's): the key is loaded on the worker, and what needs it
        // meanwhile goes without.
        if (!g_keyLoading)
            loadOnWorker();
        if (!g_mainGivesUpAt)
            g_mainGivesUpAt = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(qint64(LibsecretStore::mainThreadWaitSeconds * 1000));
        g_keyLoaded.wait_until(lock, *g_mainGivesUpAt, [] { return !g_keyLoading; });
    } else if (g_keyLoading) {
        g_keyLoaded.wait(lock, [] { return !g_keyLoading; });
    } else {
        loadHere(lock);
    }
}

} // namespace

KeyEvents& keyEvents() {
    static KeyEvents* events = new KeyEvents;
    return *events;
}

void loadKeyAhead() {
    if (!secretCallsMayWait())
        return;
    const std::lock_guard lock(g_keyMutex);
    if (!g_key && !g_keyLoading && !g_keyRefused)
        loadOnWorker();
}

std::expected<Key, Error> key() {
    std::unique_lock lock(g_keyMutex);
    settleKey(lock);
    if (g_key)
        return *g_key;
    return fail(Problem::keyUnavailable);
}

KeyState keyState() {
    std::unique_lock lock(g_keyMutex);
    settleKey(lock);
    if (g_key)
        return KeyState::had;
    return g_keyLoading ? KeyState::asking : KeyState::unavailable;
}

void askAgain() {
    std::unique_lock lock(g_keyMutex);
    if (g_key || g_keyLoading)
        return;
    g_keyRefused = false;
    if (secretCallsMayWait())
        loadOnWorker();
    else
        loadHere(lock);
}

void resetKeyCacheForTesting() {
    std::unique_lock lock(g_keyMutex);
    g_keyLoaded.wait(lock, [] { return !g_keyLoading; });
    if (g_key)
        OPENSSL_cleanse(g_key->data(), g_key->size());
    g_key.reset();
    g_keyRefused = false;
    g_mainGivesUpAt.reset();
}

std::expected<QByteArray, Error> seal(QByteArrayView plain, const Key& key) {
    QByteArray out(header.size() + nonceSize + plain.size() + tagSize, Qt::Uninitialized);
    auto* base = reinterpret_cast<unsigned char*>(out.data());
    std::copy(header.begin(), header.end(), out.begin());
    unsigned char* nonce = base + header.size();
    unsigned char* cipher = nonce + nonceSize;
    unsigned char* tag = cipher + plain.size();

    if (RAND_bytes(nonce, int(nonceSize)) != 1)
        return libraryFailure("no random nonce");
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceSize), nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) != 1)
        return libraryFailure("AES-GCM set-up failed");
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    qsizetype done = 0;
    while (done < plain.size()) {
        const int n = int(std::min(kChunk, plain.size() - done));
        int written = 0;
        if (EVP_EncryptUpdate(ctx.get(), cipher + done, &written, in + done, n) != 1 || written != n)
            return libraryFailure("AES-GCM encryption failed");
        done += n;
    }
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + done, &finalLength) != 1 || finalLength != 0 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, int(tagSize), tag) != 1)
        return libraryFailure("AES-GCM encryption failed");
    return out;
}

namespace {

// Opens the sealed `box` (nonce + ciphertext + tag) under `key` into `out`,
// which has room for the ciphertext and may be the ciphertext itself. What
// was written into `out` before a failure is wiped.
std::expected<void, Error> openBox(QByteArrayView box, const Key& key, unsigned char* out) {
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.data());
    const auto* cipher = nonce + nonceSize;
    const qsizetype length = box.size() - nonceSize - tagSize;
    // The tag is copied first: nothing of the box is read after `out` is
    // written, so opening in place needs no second buffer.
    std::array<unsigned char, tagSize> tag;
    std::copy_n(cipher + length, tagSize, tag.begin());
    // Whatever was decrypted before the tag failed is wiped, not handed on.
    const auto damaged = [&] {
        ERR_clear_error();
        if (length > 0)
            OPENSSL_cleanse(out, size_t(length));
        return fail(Problem::damaged);
    };
    Ctx ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, int(nonceSize), nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) != 1)
        return damaged();
    qsizetype done = 0;
    while (done < length) {
        const int n = int(std::min(kChunk, length - done));
        int written = 0;
        if (EVP_DecryptUpdate(ctx.get(), out + done, &written, cipher + done, n) != 1 || written != n)
            return damaged();
        done += n;
    }
    // The tag is checked by the final step; it must be set before it.
    int finalLength = 0;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, int(tagSize), tag.data()) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out + done, &finalLength) <= 0 || finalLength != 0)
        return damaged();
    return {};
}

} // namespace

std::expected<QByteArray, Error> openWithKey(QByteArrayView data, const Key& key) {
    if (!isSealed(data))
        return data.toByteArray();
    const QByteArrayView box = data.sliced(header.size());
    if (box.size() < nonceSize + tagSize)
        return fail(Problem::damaged);
    const qsizetype length = box.size() - nonceSize - tagSize;
    QByteArray plain(length, Qt::Uninitialized);
    preferHugePages(plain.data(), size_t(length));
    if (auto opened = openBox(box, key, reinterpret_cast<unsigned char*>(plain.data())); !opened)
        return std::unexpected(opened.error());
    return plain;
}

std::expected<QByteArray, Error> openInPlace(QByteArray data) {
    if (!isSealed(data))
        return data;
    const auto k = key();
    if (!k)
        return std::unexpected(k.error());
    if (data.size() - header.size() < nonceSize + tagSize)
        return fail(Problem::damaged);
    const qsizetype offset = header.size() + nonceSize;
    const qsizetype length = data.size() - offset - tagSize;
    // The ciphertext is opened where it lies (the library decrypts in place
    // when its output is its input); the header and nonce before it are
    // then dropped from the front without moving the bytes.
    unsigned char* cipher = reinterpret_cast<unsigned char*>(data.data()) + offset;
    if (auto opened = openBox(QByteArrayView(data).sliced(header.size()), *k, cipher); !opened)
        return std::unexpected(opened.error());
    data.truncate(offset + length);
    data.remove(0, offset);
    return data;
}

std::expected<QByteArray, Error> open(QByteArrayView data) {
    if (!isSealed(data))
        return data.toByteArray();
    const auto k = key();
    if (!k)
        return std::unexpected(k.error());
    return openWithKey(data, *k);
}

} // namespace brx::LocalCipher
