#include "tests/support/ServedModel.h"

#include "foundation/Endpoints.h"

namespace brx::test {

ServedModel::ServedModel(SecretStore* secrets, QString folder) : world(std::move(folder)) {
    AppModel::Env env = world.env();
    env.endpoints = Endpoints::under(server.baseUrl());
    env.http = &http;
    env.secrets = secrets;
    model = std::make_unique<AppModel>(env);
    model->exactNow = world.clock.now();
}

void ServedModel::agree(bool agreed) {
    model->mutatePrefs([&](Preferences& p) {
        p.dataSharingAgreedAt = agreed ? std::optional<Timestamp>(Timestamp{1}) : std::nullopt;
    });
}

} // namespace brx::test
