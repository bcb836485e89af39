// The Brenvix program.
#include "BuildConfig.h"
#include "capture/QuickAddPanel.h"
#include "context/ChatFiles.h"
#include "foundation/AppFolder.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Observation.h"
#include "model/AppModel.h"
#include "model/AppModelEnv.h"
#include "model/ModelParts.h"
#include "platform/AfterStart.h"
#include "platform/DesktopBus.h"
#include "platform/FreedMemory.h"
#include "platform/GraphicsAhead.h"
#include "platform/OpenFilesLimit.h"
#include "platform/QuitSignals.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/UserDefaults.h"
#include "shell/LaterStarts.h"
#include "shell/Quit.h"
#include "shell/ShellServices.h"
#include "shell/SkyScheme.h"
#include "shell/StartSteps.h"
#include "shell/Tray.h"
#include "shell/WindowRegistry.h"
#include "ui/Appearance.h"
#include "ui/FontsAhead.h"
#include "ui/LocalOnlyNetwork.h"
#include "ui/ToolTipDismissal.h"
#include "windows/OnboardingHome.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimeZone>
#include <QtGlobal>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

int main(int argc, char** argv) {
    brx::shell::startStep("main");
    // Mesa's software rasterizer compiles the vertex program of every kind
    // of draw with LLVM, 20–27 ms apiece on a computer's first start, and
    // again as the first frame switches between them; its interpreter draws
    // the few vertices of these windows as fast. Set before any thread
    // starts, and only where the user has not chosen.
    if (!qEnvironmentVariableIsSet("DRAW_USE_LLVM"))
        qputenv("DRAW_USE_LLVM", "0");
    // The views' script engine compiles a binding to machine code once it
    // has run three times: as the first window is made, each of its list's
    // rows runs the same bindings, so most are compiled for a few runs each.
    // Compiled after a hundred, they are compiled once something runs them
    // often, a list scrolled or a scene animated, not for the first frame.
    if (!qEnvironmentVariableIsSet("QV4_JIT_CALL_THRESHOLD"))
        qputenv("QV4_JIT_CALL_THRESHOLD", "100");
    // The session bus and the services Qt itself calls there while the
    // first window is made, asked on a thread of their own: the main thread
    // goes on without what does not answer in time.
    brx::desktopBus::probeAhead();
    brx::keepFreedMemoryForReuse();
    // The secrets the model reads as it is made, the Google accounts'
    // sign-ins (their names follow the addresses in the settings, read
    // later), and the local cipher's key the saved state opens with: read in
    // one search of the keyring while the application and the views' engine
    // are made.
    {
        std::vector<QString> startupItems{QString(brx::Keychain::hookToken), QString(brx::Keychain::localDataKey),
                                          QString(brx::Keychain::granolaTokens), QString(brx::Keychain::googleTokens)};
        for (QLatin1StringView name : brx::Keychain::startupSecretNames)
            startupItems.emplace_back(name);
        brx::readSecretsAhead(startupItems, {QString(brx::Keychain::googleTokensItemPrefix)});
    }
    // The local cipher's key is taken from that search on the keyring's
    // worker (and made there on a first start, which may ask for a new
    // keyring): the main thread never waits for the keyring's prompt.
    brx::LocalCipher::loadKeyAhead();
    // Every socket, pipe and file counts against the limit; at a desktop's
    // usual 1,024 a burst of connections could leave none to save with.
    brx::raiseOpenFilesLimit();
    brx::shell::startStep("secrets asked for ahead");
    // A QApplication, not a QGuiApplication: the tray icon is a widget.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvix"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVIX_VERSION));
    // The installed fonts are read while the rest starts.
    const std::jthread fontsAhead = brx::lookUpFontsAhead();
    // One copy per user, decided before anything of the user's is opened:
    // the copy holds the lock for its life, a later start hands its link
    // over and ends.
    const std::unique_ptr<brx::SingleInstance> instance = brx::shell::claimInstance(app.arguments());
    if (!instance) return 0;
    brx::shell::startStep("application made, instance claimed");

    // The chats' turn files of an earlier run.
    brx::removeLeftoverTurnFiles();

    // The views' engine: the app's QML module, and no network.
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    brx::shell::restrictToLocalFiles(engine);
    // The quick-add panel's views come from it too.
    brx::capture::QuickAddPanel::setEngine(&engine);
    brx::shell::startStep("views' engine made");

    brx::UserDefaults defaults = brx::UserDefaults::standard();
    // The views of the first window load on the engine's own thread while
    // the model is made. The display's OpenGL driver loads on a thread of
    // its own from the moment the views' modules have loaded their
    // libraries: loading a library holds back every other, and so does
    // starting a thread. So the desktop's look, which the first window reads
    // and whose watches start the settings' and the bus's threads, is read
    // before.
    // Where the X server offers no way to a graphics processor, the windows
    // draw with Qt Quick's software renderer and no driver is loaded.
    std::optional<brx::GraphicsAhead> graphicsAhead;
    bool processorOnly = false;
    brx::shell::WindowRegistry::loadLaunchViewsAhead(engine, defaults, [&] {
        // Before the first call on the session bus, which the desktop's look
        // makes, and before Qt's accessibility bridge reads its bus.
        brx::desktopBus::settle();
        brx::Appearance::shared();
        // What the model's start makes for this thread once for the run:
        // each registers its clean-up, which waits for a library loading.
        brx::readyObservation();
        QTimeZone::systemTimeZone();
        if (QGuiApplication::platformName() == QLatin1String("xcb") &&
            QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL &&
            !brx::softwareRendererChosenByUser()) {
            const auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
            void* display = x11 ? static_cast<void*>(x11->display()) : nullptr;
            processorOnly = !brx::rendererChosenByUser() && brx::displayDrawsWithProcessor(display);
            if (!processorOnly)
                graphicsAhead.emplace(display);
        }
    });
    brx::shell::startStep("first views loading ahead");

    // The one model of the run, on the running system's folders, keychain,
    // user defaults and clock.
    brx::AppModelEnv env;
    env.folder = brx::appSupportFolder();
    env.secrets = &brx::secretStore();
    env.defaults = &defaults;
    env.start = true;
    // The widget's file is written once the program has shown its window,
    // not at each step of its start.
    brx::shell::holdWidgetFileWhileStarting();
    // Work the first window does not need waits for its first frame.
    brx::holdWhileStarting();
    brx::AppModel model(env);
    brx::shell::startStep("model made");
    // Every way of quitting runs the one ordered quit.
    brx::shell::Quit quit(model);
    quit.install();
    // A quit signal ends the process within two seconds, even while the main
    // thread is held.
    brx::QuitSignals::instance().endProcessAfterSignal(std::chrono::milliseconds(1800));
    // In the glass look the windows take the sky's colour scheme, from the
    // first frame on.
    const brx::shell::SkyScheme skyScheme(model);

    // A press or a key closes the tooltip under the pointer, in every window.
    brx::closeToolTipsOnInput();
    // The first run's page tells whether the icon shows as the tray does.
    brx::windows::setTrayIconHiddenCheck(&brx::shell::Tray::menuBarIconHidden);
    brx::shell::WindowRegistry windows(engine, model);
    brx::shell::startStep("window registry made");
    // The first window's drawing takes what the driver said of itself,
    // once the window's state is made beside the loading.
    std::optional<brx::TakeDriverAnswer> driverAnswer;
    std::optional<brx::DrawWithoutDepthBuffers> withoutDepth;
    std::optional<brx::DrawTextInGrey> textInGrey;
    std::optional<brx::DrawScenesInSoftware> softwareScenes;
    QQuickWindow* first = windows.openAtLaunch(defaults, [&] {
        if (graphicsAhead)
            graphicsAhead->wait();
        driverAnswer.emplace(graphicsAhead ? &*graphicsAhead : nullptr);
        const brx::GraphicsDriver* driver = graphicsAhead && graphicsAhead->read() ? &graphicsAhead->driver() : nullptr;
        withoutDepth.emplace(driver);
        textInGrey.emplace(driver, graphicsAhead ? std::string_view(graphicsAhead->subpixelOrder()) : std::string_view());
        softwareScenes.emplace(processorOnly || (driver && brx::drawsWithProcessor(*driver)));
    });
    driverAnswer.reset();
    withoutDepth.reset();
    textInGrey.reset();
    softwareScenes.reset();
    brx::shell::startStep("first window made and shown");
    // Without a graphics processor the scenes stand still.
    brx::Appearance::shared().followDrawingOf(first);
    brx::shell::endStartAtFirstFrame(first);
    brx::shell::writeWidgetFileOnceShown(model, first);
    const auto openWindow = [&windows](const QString& id) { windows.open(id); };
    // Later starts hand their links and reopens to this instance.
    brx::shell::serveLaterStarts(model, *instance, app.arguments(), openWindow);

    // The tray icon with the pill, its menu and its drop-down panel; none
    // when the tray's watcher holds its calls.
    std::optional<brx::shell::Tray> tray;
    if (!brx::desktopBus::trayWatcherHeld())
        tray.emplace(model,
                     brx::shell::TrayActions{.open = [&] { openWindow(QStringLiteral("main")); },
                                             .settings = [&] { openWindow(QStringLiteral("settings")); },
                                             .quit = &QApplication::quit},
                     &engine);
    // Closing the main window leaves the program in the tray; without a tray
    // there would be no way back, so closing the last window quits.
    QApplication::setQuitOnLastWindowClosed(brx::shell::Tray::menuBarIconHidden());
    // Started: what was read ahead and not asked for is read afresh when
    // it is.
    brx::dropSecretsReadAhead();
    brx::shell::startStep("tray made, started");
    return app.exec();
}
