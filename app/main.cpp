// The Brenvix program.
#include "BuildConfig.h"
#include "foundation/AppFolder.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "platform/OpenFilesLimit.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "shell/Onboarding.h"
#include "shell/Tray.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>

namespace {

// Tells the model when the main window shows and goes: its task-bar presence
// follows, and the first close explains that the app stays in the tray.
class MainWindowWatch : public QObject {
  public:
    explicit MainWindowWatch(brx::AppModel& model) : model_(model) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            model_.list().setMainWindowIsOpen(true);
            brx::shell::updateActivationPolicy(model_);
            break;
        case QEvent::Hide:
            // A minimised window hides spontaneously and is still open.
            if (!event->spontaneous())
                brx::shell::mainWindowClosed(model_);
            break;
        case QEvent::Close:
            if (!model_.list().quitting)
                brx::shell::explainWindowCloseSoon(model_);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    brx::AppModel& model_;
};

} // namespace

int main(int argc, char** argv) {
    // Every socket, pipe and file counts against the limit; at a desktop's
    // usual 1,024 a burst of connections could leave none to save with.
    brx::raiseOpenFilesLimit();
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
    MainWindowWatch watch(model);
    window.installEventFilter(&watch);
    window.show();

    // The tray icon with the pill, its menu and its drop-down panel.
    const auto showWindow = [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    };
    brx::shell::Tray tray(model, {.open = showWindow, .settings = showWindow, .quit = &QApplication::quit});
    return app.exec();
}
