#pragma once

// A model on a fake clock whose outside services (Google, Slack, the model
// APIs and the system's own service) are one fake server on 127.0.0.1; its
// secrets in `secrets` when given, its data in `folder` when given, its user
// defaults in `defaults` when given.

#include "foundation/HttpClient.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"

#include <QString>
#include <functional>
#include <memory>

namespace brx::test {

struct ServedModel {
    explicit ServedModel(SecretStore* secrets = nullptr, QString folder = {}, UserDefaults* defaults = nullptr);

    // Gives (true) or takes back (false) the consent to share data with the
    // AI services.
    void agree(bool agreed);

    ModelWorld world;
    FakeHttpServer server;
    HttpClient http{world.clock};
    ModelHolder model;
};

// The in-memory secret store of a served model, made before the model and
// gone after it. It stands for the keyring everywhere while it lives, so a
// test never reaches the desktop's own (whose worker a test's end would
// otherwise leave mid-call).
struct WithSecretStore {
    WithSecretStore() { store.install(); }
    FakeSecretStore store;
};

// A served model whose secrets are in the in-memory `store`; `keyringAtStart`,
// when given, sets the store up before the model is made (the items a
// restart finds, a keyring that cannot answer yet).
struct ServedModelWithSecrets : WithSecretStore, ServedModel {
    explicit ServedModelWithSecrets(QString folder = {},
                                    const std::function<void(FakeSecretStore&)>& keyringAtStart = {})
        : ServedModel(setUp(store, keyringAtStart), std::move(folder)) {}

  private:
    static SecretStore* setUp(FakeSecretStore& store, const std::function<void(FakeSecretStore&)>& keyringAtStart) {
        if (keyringAtStart)
            keyringAtStart(store);
        return &store;
    }
};

} // namespace brx::test
