// The Brenvix program.
#include "BuildConfig.h"
#include "foundation/AppFolder.h"
#include "model/AppModel.h"
#include "model/ListState.h"
#include "platform/OpenFilesLimit.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "shell/LaterStarts.h"
#include "shell/Onboarding.h"
#include "shell/Quit.h"
#include "shell/ShowMainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QShortcut>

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
    // One instance per user: a later start hands its link over and ends.
    const std::unique_ptr<brx::SingleInstance> instance = brx::shell::claimInstance(app.arguments());
    if (!instance) return 0;

    // The one model of the run, on the running system's folders, keychain,
    // user defaults and clock.
    brx::UserDefaults defaults = brx::UserDefaults::standard();
    brx::AppModel::Env env;
    env.folder = brx::appSupportFolder();
    env.secrets = &brx::secretStore();
    env.defaults = &defaults;
    env.start = true;
    brx::AppModel model(env);
    // Every way of quitting runs the one ordered quit.
    brx::shell::Quit quit(model);
    quit.install();
    brx::shell::serveLaterStarts(model, *instance, app.arguments(), {});

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brenvix"));
    window.resize(900, 640);
    MainWindowWatch watch(model);
    window.installEventFilter(&watch);
    brx::setMainWindowShower([&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    QObject::connect(new QShortcut(QKeySequence::Quit, &window), &QShortcut::activated, &QApplication::quit);
    window.show();
    return app.exec();
}
