// The Brenvix program.
#include "BuildConfig.h"
#include "foundation/AppFolder.h"
#include "model/AppModel.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvix"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVIX_VERSION));

    // The one model of the run, on the running system's folders, keychain,
    // user defaults and clock.
    brx::UserDefaults defaults = brx::UserDefaults::standard();
    brx::AppModel::Env env;
    env.folder = brx::appSupportFolder();
    env.secrets = &brx::secretStore();
    env.defaults = &defaults;
    env.start = true;
    brx::AppModel model(env);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brenvix"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
