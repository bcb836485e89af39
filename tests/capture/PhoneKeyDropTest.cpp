// Switching phone capture off while the service can't be reached: the old key
// is dropped at a later run, the pending drop survives a restart, and a new
// key ends it without a late delete.

#include "capture/PhoneCaptures.h"

#include "foundation/LocalCipher.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::phone_key_drop_test {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kKey = QStringLiteral("/brenvix/api/capture/key");

// Counts by method as well as path, because making a key is a POST to the same path and would
// otherwise be counted too.
int deletes(const FakeHttpServer& server) {
    int n = 0;
    for (const FakeHttpServer::Request& r : server.requests())
        n += r.method == "DELETE" && r.path == kKey;
    return n;
}

TEST(PhoneKeyDrop, AFailedDeleteIsTriedAgainUntilItGoesThroughAndOutlivesARestart) {
    // The sealed file's key, for both runs.
    test::FakeSecretStore keys;
    // Both models below use this store, so the second can open what the first one sealed. The
    // cached key is forgotten right after, so that it is looked up here.
    keys.install();
    LocalCipher::resetKeyCacheForTesting();
    const auto forget = qScopeGuard([] { LocalCipher::resetKeyCacheForTesting(); });
    QTemporaryDir folder;
    {
        // The inner block ends the first run: this model and its server are gone before the second
        // is built, and only the folder and the key store live on.
        test::ServedModelWithSecrets w(folder.path());
        coreState(*w.model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.phoneCaptureOn = true;
        });
        test::storeServiceSession(w);
        w.server.on("DELETE", kKey, Reply::json(502, "{}"));
        test::finish(capture::stopPhoneCapture(*w.model));
        EXPECT_FALSE(coreState(*w.model).prefs().phoneCaptureOn);
        EXPECT_TRUE(capture::PhoneKeyState::of(*w.model).dropPending());
        // Capture is off by now, but a poll still has one job to do: it tries the pending delete
        // again.
        test::finish(capture::takePhoneCaptures(*w.model));
        // One from stopPhoneCapture and one from the poll, both answered with 502, so the drop
        // stays pending.
        EXPECT_EQ(deletes(w.server), 2);
        EXPECT_TRUE(capture::PhoneKeyState::of(*w.model).dropPending());
        // Off, nothing is taken from the service meanwhile.
        EXPECT_EQ(w.server.count(QStringLiteral("/brenvix/api/capture")), 0);
    }
    test::ServedModelWithSecrets again(folder.path());
    // The capture switch is left alone this time; the pending drop alone has to make the run call
    // the service.
    coreState(*again.model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    test::storeServiceSession(again);
    // Read before any poll, so it comes from what the first run left in the folder.
    EXPECT_TRUE(capture::PhoneKeyState::of(*again.model).dropPending());
    again.server.on("DELETE", kKey, Reply::json(200, "{}"));
    test::finish(capture::takePhoneCaptures(*again.model));
    EXPECT_EQ(deletes(again.server), 1);
    EXPECT_FALSE(capture::PhoneKeyState::of(*again.model).dropPending());
    test::finish(capture::takePhoneCaptures(*again.model));
    // Still one: the delete that went through ended the drop, and a further poll sends no other.
    EXPECT_EQ(deletes(again.server), 1);
}

TEST(PhoneKeyDrop, ANewKeyEndsThePendingDrop) {
    test::ServedModelWithSecrets w;
    coreState(*w.model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.phoneCaptureOn = true;
    });
    test::storeServiceSession(w);
    w.server.on("DELETE", kKey, Reply::json(502, "{}"));
    test::finish(capture::stopPhoneCapture(*w.model));
    ASSERT_TRUE(capture::PhoneKeyState::of(*w.model).dropPending());
    // Making a key uses the path that the delete goes to, and that path names no particular key. A
    // delete sent after this could hit the new key, so success has to cancel the drop.
    w.server.on("POST", kKey, Reply::json(200, R"({"key":"K-2"})"));
    test::finish(capture::makeCaptureKey(*w.model));
    EXPECT_FALSE(capture::PhoneKeyState::of(*w.model).dropPending());
    w.server.on("GET", QStringLiteral("/brenvix/api/capture"), Reply::json(200, R"({"captures":[]})"));
    test::finish(capture::takePhoneCaptures(*w.model));
    // Only the failed delete from switching off. The poll after the new key went by without
    // repeating it.
    EXPECT_EQ(deletes(w.server), 1);
}

} // namespace brx::phone_key_drop_test
