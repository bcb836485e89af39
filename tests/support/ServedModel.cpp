/*
 * Builds a model whose endpoints all lie under the fake server's base URL, and switches its data
 * sharing consent through its preferences.
 */
#include "tests/support/ServedModel.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include <memory>
#include <optional>

#include "foundation/Endpoints.h"
#include "model/CoreState.h"

namespace brx::test {

ServedModel::ServedModel(SecretStore* secrets, QString folder, UserDefaults* defaults) : world(std::move(folder)) {
    AppModelEnv env = world.env();
    env.endpoints = Endpoints::under(server.baseUrl());
    env.http = &http;
    env.secrets = secrets;
    env.defaults = defaults;
    model = makeModel(env);
    coreState(*model).exactNow = world.clock.now();
}

void ServedModel::agree(bool agreed) {
    coreState(*model).mutatePrefs([&](Preferences& p) {
        // Consent is held as a time, not a flag: Timestamp{1} stands for given, nullopt for not
        // given.
        p.dataSharingAgreedAt = agreed ? std::optional<Timestamp>(Timestamp{1}) : std::nullopt;
    });
}

} // namespace brx::test
