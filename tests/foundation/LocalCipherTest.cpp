/*
 * Pins how the local data key is made, stored and cached, and how data is sealed and opened with
 * it. LocalCipher::key() loads 32 bytes from base64 text in the secret store, or makes and stores
 * them when the item is missing, and the result stays cached for the process. Sealed data is the
 * header BVE1, a 12-byte nonce, the ciphertext and a 16-byte tag; data without that header opens
 * to itself. Opening fails either as keyUnavailable or as damaged. Because the cache outlives a
 * single test, the fixture clears it before and after each one.
 */
#include "foundation/LocalCipher.h"

#include "tests/support/FakeSecretStore.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace brx {
namespace {

using LocalCipher::Problem;

// Has to equal the item name LocalCipher itself uses, since tests plant and inspect the key text
// under it.
const QString kKeyItem = QStringLiteral("local_data_key");

// The hex must decode to at most 32 bytes, because the copy runs for the decoded length into a
// fixed array; shorter input leaves zeros at the end.
LocalCipher::Key keyFromHex(const char* hex) {
    const QByteArray raw = QByteArray::fromHex(hex);
    LocalCipher::Key k{};
    std::copy(raw.begin(), raw.end(), k.begin());
    return k;
}

// The problem of a failed result; none when it succeeded.
template <class T> std::optional<Problem> problemOf(const std::expected<T, LocalCipher::Error>& r) {
    // Success maps to nullopt, so comparing with a Problem fails cleanly instead of reading
    // error() from a result that holds a value.
    return r ? std::nullopt : r.error().problem;
}

class LocalCipherTest : public ::testing::Test {
protected:
    // A key cached by an earlier test would otherwise answer the first call, and this test's store
    // would not be read.
    void SetUp() override {
        LocalCipher::resetKeyCacheForTesting();
        store.install();
    }
    void TearDown() override { LocalCipher::resetKeyCacheForTesting(); }
    test::FakeSecretStore store;
};

TEST_F(LocalCipherTest, FirstUseMakesAndStoresAKey) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key) << key.error().description().toStdString();
    const QByteArray text = store.items().at(kKeyItem);
    // 32 bytes make eleven base64 groups of four characters, 44 in all; the last group carries
    // only two bytes and so ends in one '='.
    EXPECT_EQ(text.size(), 44);
    EXPECT_TRUE(text.endsWith('='));
    EXPECT_EQ(QByteArray::fromBase64(text), QByteArray(reinterpret_cast<const char*>(key->data()), 32));

    // Later calls use the cache, even when the item changes underneath.
    store.put(kKeyItem, QByteArray(32, 'A').toBase64());
    EXPECT_EQ(LocalCipher::key(), key);
    // The fake's put is not counted, so this one write is the storing of the new key.
    EXPECT_EQ(store.writeCount(), 1);
    // A fresh process reads the stored key back.
    store.put(kKeyItem, text);
    LocalCipher::resetKeyCacheForTesting();
    EXPECT_EQ(LocalCipher::key(), key);
}

TEST_F(LocalCipherTest, ThreadsAtFirstUseShareOneKey) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread keeps a valid reference to its own slot and
    // needs no lock.
    std::vector<std::optional<LocalCipher::Key>> keys(8);
    for (auto& k : keys)
        threads.emplace_back([&k] {
            if (auto r = LocalCipher::key())
                k = *r;
        });
    for (auto& t : threads)
        t.join();
    // Two writes would mean that two keys were made, and data sealed under the replaced one could
    // not be opened later.
    EXPECT_EQ(store.writeCount(), 1);
    for (const auto& k : keys)
        EXPECT_EQ(k, keys.front());
    // The loop above would also pass if every slot were empty.
    EXPECT_TRUE(keys.front());
}

TEST_F(LocalCipherTest, StoredTextThatIsNoKeyIsUnavailableAndLeftAlone) {
    const QByteArray good = QByteArray(32, '\x5a').toBase64();
    struct Case {
        const char* name;
        QByteArray stored;
    };
    // Length alone does not sort these out: 33 bytes also encode to 44 characters, and the space
    // and inner padding rows keep 44 too (20 + 1 + 23 and 40 + 1 + 3). The alphabet, the place of
    // the padding and the decoded size all have to be checked.
    const Case cases[] = {
        {"16 bytes", QByteArray(16, 'k').toBase64()},
        {"33 bytes", QByteArray(33, 'k').toBase64()},
        {"no padding", good.chopped(1)},
        {"line break", good + "\n"},
        {"space inside", good.left(20) + " " + good.mid(20, 23)},
        {"url alphabet", QByteArray(good).replace(0, 1, "-")},
        {"padding inside", good.left(40) + "=" + good.mid(41)},
        {"empty", QByteArray()},
        {"not utf-8", QByteArray("\xff") + good.mid(1)},
    };
    for (const Case& c : cases) {
        // Without this a row could be answered from the load of the row before it.
        LocalCipher::resetKeyCacheForTesting();
        store.put(kKeyItem, c.stored);
        const auto key = LocalCipher::key();
        ASSERT_FALSE(key) << c.name;
        EXPECT_EQ(key.error(), Problem::keyUnavailable) << c.name;
        // Bad text must not be replaced by a fresh key, since that would give up whatever the
        // stored text could still tell about the old one.
        EXPECT_EQ(store.items().at(kKeyItem), c.stored) << c.name;
    }
    EXPECT_EQ(store.writeCount(), 0);
    // The same text, well formed, is a key.
    LocalCipher::resetKeyCacheForTesting();
    store.put(kKeyItem, good);
    LocalCipher::Key expected;
    expected.fill(0x5a);
    EXPECT_EQ(LocalCipher::key(), expected);
}

// A keyring that could not give the key (locked, its prompt dismissed) is
// not asked again at every file read or save, but the key is had as soon as
// it is asked again once the keyring may answer; a read that ran out of the
// bus's time limit is asked again by itself. Each load that ends is told.
TEST_F(LocalCipherTest, AKeyTheKeyringCouldNotGiveIsHadOnceAskedAgain) {
    const QByteArray text = QByteArray(32, 'k').toBase64();
    store.put(kKeyItem, text);
    QSignalSpy ended(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded);
    for (const bool timedOut : {false, true}) {
        SCOPED_TRACE(timedOut ? "the read ran out of time" : "the keyring is locked");
        LocalCipher::resetKeyCacheForTesting();
        // The spy lives through both rounds, so the counts below start again from zero.
        ended.clear();
        store.setUnavailable(true, timedOut);
        EXPECT_EQ(problemOf(LocalCipher::key()), Problem::keyUnavailable);
        EXPECT_EQ(LocalCipher::keyState(), LocalCipher::KeyState::unavailable);
        // 44 bytes, above the 32-byte minimum, with the right header: open has to go for the key,
        // and its absence is reported rather than damage.
        const auto sealed = QByteArray("BVE1") + QByteArray(40, '\0');
        ASSERT_FALSE(LocalCipher::open(sealed));
        EXPECT_EQ(LocalCipher::open(sealed).error().description(),
                  QStringLiteral("the local data key is unavailable"));
        // The key() call, the state query and both opens together cost one load, because the
        // failure is cached as well.
        EXPECT_EQ(ended.count(), 1);

        // Unlocked: nothing asks by itself but a read that ran out of time.
        store.setUnavailable(false);
        // The store answers again, yet this call still returns the cached failure.
        EXPECT_EQ(problemOf(LocalCipher::key()), Problem::keyUnavailable);
        // The repeat after a timeout runs from the event loop, so events must be processed for it
        // to happen. In the locked round this changes nothing, and askAgain() does the load.
        QCoreApplication::processEvents();
        if (!timedOut) {
            EXPECT_EQ(LocalCipher::keyState(), LocalCipher::KeyState::unavailable);
            LocalCipher::askAgain();
        }
        EXPECT_EQ(LocalCipher::keyState(), LocalCipher::KeyState::had);
        EXPECT_EQ(ended.count(), 2);
        EXPECT_EQ(LocalCipher::key(), keyFromHex(QByteArray(32, 'k').toHex().constData()));
        EXPECT_EQ(store.writeCount(), 0) << "the key there is never replaced";
        EXPECT_EQ(store.items().at(kKeyItem), text);
    }
}

TEST_F(LocalCipherTest, NewKeyThatIsNotKeptIsUnavailable) {
    // A key that could not be stored must not be handed out: data sealed with it would be
    // unreadable once the process ends.
    store.setWritesFail(true);
    EXPECT_EQ(problemOf(LocalCipher::key()), Problem::keyUnavailable);
    EXPECT_TRUE(store.items().empty());
}

TEST_F(LocalCipherTest, PlainDataOpensToItselfWithoutTheKey) {
    store.setUnavailable(true);
    // The header must match in full and in case: three of its bytes, or the lower-case form, count
    // as plain data.
    for (const QByteArray& plain : {QByteArray(), QByteArray("{\"loops\":[]}"), QByteArray("BVE"),
                                    QByteArray("bve1 lower case"), QByteArray("[1]")}) {
        EXPECT_EQ(LocalCipher::open(plain), plain);
        EXPECT_EQ(LocalCipher::openWithKey(plain, LocalCipher::Key{}), plain);
    }
    // The key was never asked for, so nothing was cached.
    store.setUnavailable(false);
    EXPECT_TRUE(LocalCipher::key());
}

TEST_F(LocalCipherTest, SealedLayoutRoundTrips) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key);
    // Sizes on both sides of the 16-byte AES block, where an error in handling a partial block
    // would show.
    for (const qsizetype n : {0, 1, 15, 16, 17, 4096}) {
        QByteArray plain(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i)
            plain[i] = char(i * 7);
        const auto a = LocalCipher::seal(plain, *key);
        const auto b = LocalCipher::seal(plain, *key);
        ASSERT_TRUE(a && b);
        // The overhead is fixed at 4 header bytes, 12 nonce bytes and 16 tag bytes; GCM adds no
        // padding, so 17 bytes seal to 49.
        EXPECT_EQ(a->size(), n + 32);
        EXPECT_TRUE(a->startsWith("BVE1"));
        // Same key and same text, so only the nonce can set the two apart. GCM loses its
        // protection when a nonce repeats under one key.
        EXPECT_NE(a->mid(4, 12), b->mid(4, 12)) << "nonce reused";
        EXPECT_EQ(LocalCipher::open(*a), plain);
        EXPECT_EQ(LocalCipher::openWithKey(*b, *key), plain);
    }
}

// Opening a file's bytes in their own buffer answers as opening a copy does,
// for plain, sealed, cut and changed data, and keeps the plain bytes in
// that buffer.
TEST_F(LocalCipherTest, OpeningInPlaceAnswersAsOpening) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key);
    QByteArray large(70000, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 13);
    const QByteArray sealed = *LocalCipher::seal(large, *key);
    QByteArray changed = sealed;
    changed[40] = char(changed[40] ^ 0x01);
    // Besides whole data, these cover a cut tag, 31 bytes (one short of the smallest sealed form)
    // and one flipped bit in the ciphertext, which starts at byte 16.
    const QByteArray cases[] = {QByteArray(), QByteArray("{\"loops\":[]}"), QByteArray("BVE"),
                                *LocalCipher::seal(QByteArray(), *key), *LocalCipher::seal("{\"a\":1}", *key),
                                sealed, sealed.chopped(1), sealed.left(31), changed};
    for (const QByteArray& data : cases) {
        const auto expected = LocalCipher::open(data);
        // Copies the bytes, so this array alone owns its buffer. An ordinary QByteArray copy would
        // share it with data, and writing would detach into a new one, spoiling the pointer check
        // below.
        QByteArray own(data.constData(), data.size());
        const char* buffer = own.constData();
        const auto opened = LocalCipher::openInPlace(std::move(own));
        ASSERT_EQ(bool(opened), bool(expected)) << data.size();
        if (!expected) {
            EXPECT_EQ(problemOf(opened), problemOf(expected)) << data.size();
            continue;
        }
        EXPECT_EQ(*opened, *expected) << data.size();
        if (LocalCipher::isSealed(data) && !opened->isEmpty()) {
            // The plain bytes stay where the ciphertext stood, after 4 header and 12 nonce bytes.
            // Empty results are left out because they need not point into the buffer.
            EXPECT_EQ(opened->constData(), buffer + 16) << "opened into a second buffer";
        }
    }
    // Without the key, sealed data stays unopened and plain data opens.
    LocalCipher::resetKeyCacheForTesting();
    store.setUnavailable(true);
    EXPECT_EQ(problemOf(LocalCipher::openInPlace(sealed)), Problem::keyUnavailable);
    EXPECT_EQ(LocalCipher::openInPlace(QByteArray("[1]")), QByteArray("[1]"));
}

// NIST's AES-256-GCM case without associated data, in the sealed layout: the
// form is the standard one, readable by any AES-GCM implementation.
TEST_F(LocalCipherTest, OpensAKnownAnswer) {
    const auto key = keyFromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const QByteArray plain = QByteArray::fromHex(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
        "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255");
    const QByteArray sealed = "BVE1" + QByteArray::fromHex("cafebabefacedbaddecaf888") +
                              QByteArray::fromHex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                                                  "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad") +
                              QByteArray::fromHex("b094dac5d93471bdec1a502270e3cc6c");
    EXPECT_EQ(LocalCipher::openWithKey(sealed, key), plain);
    auto wrongKey = key;
    // One flipped key bit makes the tag check fail, so a wrong key is reported just like changed
    // data.
    wrongKey[31] ^= 1;
    EXPECT_EQ(problemOf(LocalCipher::openWithKey(sealed, wrongKey)), Problem::damaged);
}

TEST_F(LocalCipherTest, EveryChangedByteAfterTheHeaderIsDamaged) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key);
    const QByteArray plain("{\"a\":1}");
    const QByteArray sealed = *LocalCipher::seal(plain, *key);
    // Starts after the header. With 7 plain bytes the loop covers the nonce (4 to 15), the
    // ciphertext (16 to 22) and the tag (23 to 38), so a change in any of them must be noticed.
    for (qsizetype i = 4; i < sealed.size(); ++i) {
        QByteArray bad = sealed;
        bad[i] = char(bad[i] ^ 0x01);
        const auto r = LocalCipher::open(bad);
        ASSERT_FALSE(r) << "byte " << i;
        EXPECT_EQ(r.error(), Problem::damaged) << "byte " << i;
    }
    // A changed header is no longer sealed: the bytes come back as they are.
    QByteArray header = sealed;
    header[3] = '2';
    EXPECT_EQ(LocalCipher::open(header), header);
}

TEST_F(LocalCipherTest, ShortOrCutSealedDataIsDamaged) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key);
    const QByteArray sealed = *LocalCipher::seal("some plain text", *key);
    // 4 + 27 bytes is one short of the minimum, while 4 + 28 just reaches it as an empty text
    // whose tag does not fit. An added byte shifts where the tag is read, so longer data fails as
    // well.
    for (const QByteArray& bad : {QByteArray("BVE1"), QByteArray("BVE1") + QByteArray(27, 'x'),
                                  QByteArray("BVE1") + QByteArray(28, '\0'), sealed.chopped(1), sealed.left(32),
                                  sealed + "x"}) {
        const auto r = LocalCipher::open(bad);
        ASSERT_FALSE(r) << bad.size();
        EXPECT_EQ(r.error(), Problem::damaged);
        EXPECT_EQ(r.error().description(), QStringLiteral("the sealed data is damaged"));
    }
}

} // namespace
} // namespace brx
