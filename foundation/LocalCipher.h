#pragma once

// Sealing of the files the app keeps on disk, with AES-256-GCM under one key
// per user kept in the secret item "local_data_key".
//
// Sealed data: "BVE1", a 12-byte random nonce, the ciphertext (as long as the
// plain data), the 16-byte tag; 32 bytes longer than the plain data. No
// associated data is authenticated. Data that does not begin with "BVE1" is
// plain and opens to itself, so files written before sealing still load.
//
// The key is loaded (or made, when the item is missing) once per process and
// then kept for the run. A keyring that could not give it (locked, the
// password prompt dismissed, not on the bus yet, or no answer within the
// bus's time limit) is a state of that read, not of the run: the key is
// asked for again when the keyring may answer (askAgain), and a read that ran
// out of time is asked again by itself. A key item that cannot be read or
// does not hold a key is never replaced.

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <array>
#include <expected>
#include <optional>

namespace brx::LocalCipher {

inline constexpr QByteArrayView header{"BVE1", 4};
inline constexpr qsizetype nonceSize = 12;
inline constexpr qsizetype tagSize = 16;

using Key = std::array<unsigned char, 32>;

enum class Problem {
    keyUnavailable, // the key could not be had
    damaged,        // sealed data that does not open, or a seal that gave no sealed form
};

struct Error {
    // Absent when the encryption library itself failed while sealing; `detail`
    // then says how.
    std::optional<Problem> problem;
    QString detail;

    // A sentence for log lines, e.g. "the local data key is unavailable".
    QString description() const;
    bool is(Problem p) const { return problem == p; }
    friend bool operator==(const Error& e, Problem p) { return e.is(p); }
    friend bool operator==(const Error&, const Error&) = default;
};

// The key, from the cache or from the secret store: read "local_data_key";
// when it is missing, make 32 random bytes, store them as padded Base64 (44
// characters) and read them back. An unreadable item, a text that is not
// Base64 of exactly 32 bytes, or a new key that does not read back as written
// gives keyUnavailable, and so does every later call until the key is asked
// for again (askAgain): a keyring whose prompt was dismissed is not asked at
// every save. Takes the key-cache lock itself; safe from any thread. On the
// main thread (with the desktop's secret store) the key is loaded on the
// store's worker: the first call of the run waits for it as briefly as the
// store's own calls there (LibsecretStore::mainThreadWaitSeconds), later ones
// not at all, and a key not there yet gives keyUnavailable meanwhile.
std::expected<Key, Error> key();

// Where the key stands.
enum class KeyState {
    had,         // the key is loaded
    asking,      // the keyring is being asked for it (its prompt may be open)
    unavailable, // its last answer gave no key: until asked again
};
// The key's state now. On the main thread the first call of the run (or of
// key()) waits for the load under way as key() does; later ones not at all.
KeyState keyState();

// Starts loading the key on the secret store's worker (the program's start),
// so that the first file read or written finds it.
void loadKeyAhead();

// Asks the keyring for the key again, unless it is had or being asked: the
// keyring appeared on the bus, one of its collections was unlocked, or the
// last read ran out of the bus's time limit (that one is asked again by
// itself, once the read has ended). With the desktop's store the read runs on
// its worker; with a test's store at once.
void askAgain();

// Tells when a load of the key ends, had or not. Emitted on the thread that
// loaded it, which is the secret store's worker with the desktop's store: a
// handler that runs there (a direct connection, or a receiver living on
// another thread than the one connecting) must not call key() or keyState(),
// which may wait for a load that needs that same worker. Connect a receiver
// on the main thread or a worker of its own (a queued or automatic
// connection).
class KeyEvents : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
  signals:
    void loadEnded();
};
KeyEvents& keyEvents();

// "BVE1" + nonce + ciphertext + tag of `plain` under `key`, with a fresh nonce.
std::expected<QByteArray, Error> seal(QByteArrayView plain, const Key& key);

// The plain bytes of `data`: plain data comes back unchanged without touching
// the key; sealed data takes the key (keyUnavailable) and opens (damaged).
std::expected<QByteArray, Error> open(QByteArrayView data);

// As open, with a key the caller already holds (many files in one pass).
std::expected<QByteArray, Error> openWithKey(QByteArrayView data, const Key& key);

// As open, opening `data` in its own buffer (a file's bytes just read): the
// plain bytes come back in that buffer, without a second one of its size.
std::expected<QByteArray, Error> openInPlace(QByteArray data);

// True when `data` begins with the header.
bool isSealed(QByteArrayView data);

// Empties the key cache so that the next key() loads again. For tests.
void resetKeyCacheForTesting();

} // namespace brx::LocalCipher
