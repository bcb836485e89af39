#pragma once

// A start whose local data key comes late: a first run saves its list (and
// whatever `beforeRestart` adds) sealed in a folder of its own, then the
// program starts again on that folder while the keyring cannot give the key
// (locked, or running out of the bus's time limit). `open()` is the keyring
// answering: the key is asked for again, as the keyring's watcher asks, and
// the model reads its files.

#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "model/LocalData.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "tests/support/Async.h"
#include "tests/support/ServedModel.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace brx::test {

struct LateKeyStart {
    // `timedOut`: the keyring's reads run out of the bus's time limit (asked
    // again by themselves) rather than being refused (asked again when the
    // keyring appears or is unlocked).
    explicit LateKeyStart(const std::function<void(AppModel&)>& beforeRestart, bool timedOut = false) {
        LocalCipher::resetKeyCacheForTesting();
        {
            ServedModelWithSecrets first(folder.path());
            beforeRestart(*first.model);
            scheduleSave(*first.model);
            saveNow(*first.model);
            key = first.store.items().at(QString(Keychain::localDataKey));
        }
        LocalCipher::resetKeyCacheForTesting();
        run = std::make_unique<ServedModelWithSecrets>(folder.path(), [&](FakeSecretStore& keyring) {
            keyring.put(QString(Keychain::localDataKey), key);
            keyring.setUnavailable(true, timedOut);
        });
    }
    ~LateKeyStart() {
        run.reset();
        LocalCipher::resetKeyCacheForTesting();
    }

    AppModel& model() { return *run->model; }
    FakeSecretStore& keyring() { return run->store; }
    FakeHttpServer& server() { return run->server; }
    QString path(const char* file) const { return folder.path() + QLatin1Char('/') + QLatin1String(file); }

    // The keyring answers from now on, and the model reads its files.
    bool open() {
        keyring().setUnavailable(false);
        LocalCipher::askAgain();
        return spinUntil([this] { return dataOpen(model()); });
    }

    QTemporaryDir folder;
    QByteArray key;
    std::unique_ptr<ServedModelWithSecrets> run;
};

} // namespace brx::test
