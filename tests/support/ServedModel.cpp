#include "tests/support/ServedModel.h"

#include "foundation/Endpoints.h"
#include "model/CoreState.h"

namespace brx::test {

ServedModel::ServedModel(SecretStore* secrets, QString folder, UserDefaults* defaults) : world(std::move(folder)) {
    AppModel::Env env = world.env();
    env.endpoints = Endpoints::under(server.baseUrl());
    env.http = &http;
    env.secrets = secrets;
    env.defaults = defaults;
    model = std::make_unique<AppModel>(env);
    model->core().exactNow = world.clock.now();
}

void ServedModel::agree(bool agreed) {
    model->core().mutatePrefs([&](Preferences& p) {
        p.dataSharingAgreedAt = agreed ? std::optional<Timestamp>(Timestamp{1}) : std::nullopt;
    });
}

} // namespace brx::test
