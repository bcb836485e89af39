#include "tests/support/ModelEnv.h"

namespace brx::test {

ModelWorld::ModelWorld(QString f) {
    if (!f.isEmpty())
        folder = std::move(f);
}

AppModel::Env ModelWorld::env() {
    AppModel::Env e;
    e.folder = folder;
    e.clock = &clock;
    return e;
}

AppModel::Env modelEnv(const QString& folder) {
    static FakeClock shared;
    AppModel::Env e;
    if (!folder.isEmpty())
        e.folder = folder;
    e.clock = &shared;
    return e;
}

} // namespace brx::test
