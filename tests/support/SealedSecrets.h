#pragma once

// An in-memory secret store that holds the key sealing the state file, put
// in place before a model is made (a base to list first) and gone after it.

#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "tests/support/FakeSecretStore.h"

#include <QByteArray>
#include <QString>

namespace brx::test {

struct SealedSecrets {
    SealedSecrets() {
        store.put(QString(Keychain::localDataKey), QByteArray(32, 'k').toBase64());
        store.install();
        LocalCipher::resetKeyCacheForTesting();
    }
    FakeSecretStore store;
};

} // namespace brx::test
