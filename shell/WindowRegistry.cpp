#include "shell/WindowRegistry.h"
#include "shell/StartSteps.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "panel/PanelListSections.h"
#include "panel/PanelView.h"
#include "platform/AfterStart.h"
#include "platform/PluginsAhead.h"
#include "platform/UserDefaults.h"
#include "platform/X11FloatingPanel.h"
#include "service/AgentPrompts.h"
#include "service/BrenvixAccountDetails.h"
#include "shell/MainLayout.h"
#include "shell/MainWindowState.h"
#include "shell/MenuBar.h"
#include "shell/NeedsYouList.h"
#include "shell/WindowScene.h"
#include "state/Preferences.h"
#include "ui/ShowMainWindow.h"
#include "windows/AccountSettingsPage.h"
#include "windows/ActivationPolicy.h"
#include "windows/Onboarding.h"
#include "windows/OnboardingBar.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingFlow.h"
#include "windows/SettingsView.h"
#include "windows/SimpleOnboarding.h"
#include "windows/SimpleSettingsWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace brx::shell {

namespace {

Q_LOGGING_CATEGORY(lcWindows, "brenvix.windows")

// The windows in their order, with what each holds while its content is
// still to come. A size of 0 × 0: the window takes the size of what it
// shows.
const std::vector<WindowScene::Setup>& windowSetups() {
    static const std::vector<WindowScene::Setup> setups{
        {QString::fromLatin1(kMainWindow), QStringLiteral("Brenvix"), QString(), 1240, 800},
        {QString::fromLatin1(kSettingsWindow), QStringLiteral("Settings"), QString(), 0, 0},
        // The glass look's frame; the plain look's is set as the window is made.
        {QString::fromLatin1(kWelcomeWindow), QStringLiteral("Welcome to Brenvix"), QString(),
         windows::welcomeWindowSize(true).width(), windows::welcomeWindowSize(true).height()},
    };
    return setups;
}

// The settings scene shows the simple look's window while the simple window
// is on and the classic look off, else the full look's.
bool simpleSettings(const Preferences& prefs) { return prefs.simpleWindow && !prefs.classicLook; }
const char* const kSimpleSettingsView = "windows/qml/SimpleSettingsWindow.qml";

// A view of the app's module, by its path in the module.
QUrl appView(const QString& path) { return QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/") + path); }
QUrl appView(const char* path) { return appView(QString::fromLatin1(path)); }

QUrl viewOf(const QString& id) {
    static const std::map<QString, QString> files{{QString::fromLatin1(kMainWindow), QStringLiteral("MainWindow")},
                                                  {QString::fromLatin1(kSettingsWindow), QStringLiteral("SettingsWindow")},
                                                  {QString::fromLatin1(kWelcomeWindow), QStringLiteral("WelcomeWindow")}};
    return appView(QStringLiteral("shell/qml/%1.qml").arg(files.at(id)));
}

// Tells the model when the main window shows and goes: its task-bar presence
// follows, and a close by the user plays the close and may explain once that
// the app stays in the tray.
class MainWindowWatch : public QObject {
  public:
    MainWindowWatch(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            listState(model_).setMainWindowIsOpen(true);
            updateActivationPolicy(model_);
            break;
        case QEvent::Hide:
            // A minimised window hides spontaneously and is still open.
            if (!event->spontaneous())
                mainWindowClosed(model_);
            break;
        case QEvent::Close:
            mainWindowWillClose(model_, watched->objectName());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    AppModel& model_;
};

// The windows other than the main one leave the task bar while the app
// lives in the tray alone (the main window closed and the setting to stay in
// the task bar off), and come back once it does not.
const char* const kTaskBarFollows = "brxTaskBarFollows";

void applyTaskBarPolicy(QWindow& window, ActivationPolicy policy) {
    setSkipsTaskBar(window, policy == ActivationPolicy::accessory);
}

class TaskBarWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWindow*>(watched))
                applyTaskBarPolicy(*window, activationPolicy());
        return QObject::eventFilter(watched, event);
    }
};

// Tells the first run when its window shows, goes, and is minimised or
// brought back.
class WelcomeWindowWatch : public QObject {
  public:
    WelcomeWindowWatch(windows::OnboardingFlow& flow, QObject* parent) : QObject(parent), flow_(&flow) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (flow_ && window) {
            switch (event->type()) {
            case QEvent::Show:
                flow_->appeared();
                flow_->setOnScreen(!(window->windowStates() & Qt::WindowMinimized));
                break;
            case QEvent::Hide:
                // A minimised window hides spontaneously and is still open.
                if (event->spontaneous())
                    flow_->setOnScreen(false);
                else
                    flow_->disappeared();
                break;
            case QEvent::WindowStateChange:
                flow_->setOnScreen(window->isVisible() && !(window->windowStates() & Qt::WindowMinimized));
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<windows::OnboardingFlow> flow_;
};

// Tells the simple first run when its window shows and goes.
class SimpleWelcomeWindowWatch : public QObject {
  public:
    SimpleWelcomeWindowWatch(windows::SimpleOnboardingFlow& flow, QObject* parent) : QObject(parent), flow_(&flow) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (flow_ && watched->isWindowType()) {
            // A minimised window hides spontaneously and is still open.
            if (event->type() == QEvent::Show)
                flow_->appeared();
            else if (event->type() == QEvent::Hide && !event->spontaneous())
                flow_->disappeared();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<windows::SimpleOnboardingFlow> flow_;
};

// The account section of the settings window. "Connect here" and "Review…"
// go to the accounts page, which connects or opens the sheet.
BrenvixAccountDetails* accountDetails(AppModel& model, windows::AccountSettingsPage* page, QObject* owner) {
    QPointer<windows::AccountSettingsPage> shown(page);
    const auto connect = [shown](const BrenvixAccount::Connection& c) {
        if (shown)
            shown->connectHere(c.provider, c.externalId);
    };
    const auto agree = [shown] {
        if (shown)
            shown->openAgreement();
    };
    return new BrenvixAccountDetails(model, connect, agree, owner);
}

// Ctrl+Q in any window of the app (these, and the tray's panel) runs the one
// ordered quit. A filter on the application, ahead of every window: a
// QShortcut on a QML window never fires inside a QApplication.
class QuitKey : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched->isWindowType() &&
            static_cast<QKeyEvent*>(event)->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
            QCoreApplication::quit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::vector<QString> windowsAtLaunch(const Preferences& stored) {
    return {QString::fromLatin1(stored.hasOnboarded ? kMainWindow : kWelcomeWindow)};
}

WindowRegistry::WindowRegistry(QQmlEngine& engine, AppModel& model, QObject* parent)
    : QObject(parent), engine_(engine), model_(model), needsYou_(new NeedsYouList(model, this)) {
    MenuBar::shared().bind(model_);
    setActivationPolicyApplier([](ActivationPolicy policy) {
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window->isVisible() && window->property(kTaskBarFollows).toBool())
                applyTaskBarPolicy(*window, policy);
    });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new QuitKey(this));
    for (const WindowScene::Setup& setup : windowSetups())
        scenes_[setup.id] = new WindowScene(setup, setup.id == QLatin1String(kMainWindow) ? needsYou_ : nullptr, this);
    const QPointer<WindowRegistry> self(this);
    setKeptOpenWindow([self](const QString& id) {
        if (self)
            self->open(id);
    });
    animateMainWindowClose(model_) = [self] {
        if (!self)
            return;
        flyIntoMenuBarIcon(self->window(QString::fromLatin1(kMainWindow)), [self] {
            if (self)
                explainWindowCloseSoon(self->model_);
        });
    };
}

WindowRegistry::~WindowRegistry() {
    setKeptOpenWindow({});
    setActivationPolicyApplier({});
    animateMainWindowClose(model_) = [] {};
}

namespace {
// The views loading ahead of the windows opened at launch.
std::vector<QPointer<QQmlComponent>> g_viewsAhead;

// Starts loading `view` on the engine's thread, kept until the launch's
// windows are made.
void loadViewAhead(QQmlEngine& engine, const QUrl& view) {
    g_viewsAhead.emplace_back(new QQmlComponent(&engine, view, QQmlComponent::Asynchronous, &engine));
}

// The main window's parts that come from their files: the paper look's day
// column, sky and the pane beside the list (empty, or the earlier item
// view's card), which its first frame shows, and the open item's panes,
// the chat over the beach, the end of the day's sheet and line and the
// survey's sheet, which show later.
constexpr const char* kPaperLookFirstViews[] = {"day/qml/DayColumn.qml", "shell/qml/WindowSky.qml",
                                                "shell/qml/SidePanelPaperEmpty.qml", "shell/qml/SidePanelCard.qml"};
constexpr const char* kPaperLookLaterViews[] = {"shell/qml/SidePanelPaperItem.qml", "windows/qml/OneListSidebar.qml"};
constexpr const char* kGlassLookLaterViews[] = {"shell/qml/SidePanelGlassItem.qml", "shell/qml/TodayChatBeside.qml",
                                                "shell/qml/DoneForTodaySheetPlace.qml", "shell/qml/DayClosedLinePlace.qml",
                                                "windows/qml/SurveySheetView.qml"};
} // namespace

QStringList modulesAtLaunch(const Preferences& stored) {
    const std::vector<QString> launched = windowsAtLaunch(stored);
    QStringList modules{QStringLiteral("QtQuick"), QStringLiteral("QtQuick.Templates")};
    // The full run's welcome window draws with the templates alone: its
    // first page and bar show no control of the controls' module (a
    // tooltip loads that module as it first shows), no shape and no
    // layout. Every other window's views bring those modules in. No view a
    // first frame shows imports the graphical effects' module: the layers'
    // effects come from files of their own, read on the main thread as a
    // layer first turns on (after the first frame), and the end of the day's
    // sheet from its file as it first comes up.
    const bool fullWelcomeAlone = std::ranges::all_of(launched, [&](const QString& id) {
        return id == QLatin1String(kWelcomeWindow) && !simpleSettings(stored);
    });
    if (fullWelcomeAlone)
        return modules;
    // The main window's full glass look shows none of the controls' modules
    // either, nor a shape: its rows, buttons and cards attach their tooltips
    // from the templates, and its menus, their entries and its scroll bar
    // come from files of their own as they first open. The day's rows lay
    // out with the layouts' module.
    const bool glassMainAlone = std::ranges::all_of(launched, [&](const QString& id) {
        return id == QLatin1String(kMainWindow) && mainLook(stored) == MainLook::full && list::usesGlassSea(stored);
    });
    if (!glassMainAlone)
        modules << QStringLiteral("QtQuick.Controls.Basic") << QStringLiteral("QtQuick.Controls.Basic.impl")
                << QStringLiteral("QtQuick.Controls.impl") << QStringLiteral("QtQuick.Shapes");
    modules << QStringLiteral("QtQuick.Layouts");
    return modules;
}

void WindowRegistry::loadLaunchViewsAhead(QQmlEngine& engine, const UserDefaults& defaults,
                                          const std::function<void()>& whileModulesLoad) {
    const Preferences prefs = Preferences::load(defaults);
    const std::vector<QString> launched = windowsAtLaunch(prefs);
    // The modules the views import, loaded here on the main thread: a
    // module first imported on the engine's loading thread has that thread
    // wait for the main thread to initialize the engine with it, which the
    // main thread does only once the model is made.
    const QStringList modules = modulesAtLaunch(prefs);
    // Their plugins' libraries first, as one run of loads: the types are
    // then registered, on the engine's thread, with nothing left to load.
    loadPluginsAhead(qmlPluginFiles(engine.importPathList(), modules));
    if (whileModulesLoad)
        whileModulesLoad();
    {
        QByteArray imports;
        for (const QString& module : std::as_const(modules))
            imports += "import " + module.toUtf8() + '\n';
        imports += "import Brenvix\n"
                   "QtObject {}\n";
        QQmlComponent component(&engine);
        component.setData(imports, appView("shell/qml/"));
        startStep("views' modules loaded");
    }
    for (const QString& id : launched)
        loadViewAhead(engine, viewOf(id));
    // The welcome window's view of the run it is made for, and the full
    // run's plain look behind its page when that look shows.
    if (std::ranges::find(launched, QLatin1String(kWelcomeWindow)) != launched.end()) {
        loadViewAhead(engine, appView(simpleSettings(prefs) ? "windows/qml/SimpleOnboardingView.qml"
                                                            : "windows/qml/OnboardingView.qml"));
        if (!simpleSettings(prefs) && !list::usesGlassSea(prefs))
            loadViewAhead(engine, appView("windows/qml/OnboardingPlainScene.qml"));
    }
    // After the window's own view, the parts of the paper look it shows.
    const bool mainWindow = std::ranges::find(launched, QLatin1String(kMainWindow)) != launched.end();
    if (mainWindow && !list::usesGlassSea(prefs))
        for (const char* view : kPaperLookFirstViews)
            loadViewAhead(engine, appView(view));
}

QQuickWindow* WindowRegistry::openAtLaunch(const UserDefaults& defaults, std::function<void()> beforeItems) {
    beforeItems_ = std::move(beforeItems);
    QQuickWindow* last = nullptr;
    for (const QString& id : windowsAtLaunch(Preferences::load(defaults)))
        last = open(id);
    // The windows are made from the loaded views: the early loads have done.
    for (const QPointer<QQmlComponent>& ahead : g_viewsAhead)
        delete ahead.data();
    g_viewsAhead.clear();
    beforeItems_ = nullptr;
    // The pages and panes the windows load from their files when first
    // shown, compiled on the engine's thread once the start is over and kept,
    // so that their first showing does not wait for it.
    afterStart(this, [this] {
        const auto compile = [this](const char* view) {
            new QQmlComponent(&engine_, appView(view), QQmlComponent::Asynchronous, this);
        };
        for (const char* view : {"panel/qml/PanelShortcuts.qml", "people/qml/PeopleView.qml",
                                 "people/qml/PeopleColumn.qml", "people/qml/PersonView.qml", "capture/qml/AskView.qml",
                                 "day/qml/BookView.qml", "day/qml/BookIndex.qml", "day/qml/BookPageBeside.qml",
                                 "panel/qml/MeetingPeoplePanel.qml", "panel/qml/MeetingWork.qml",
                                 // The tooltip and the menus the first frame's rows, buttons and cards
                                 // make when first hovered or pressed, drawn with the Basic style (whose
                                 // check mark the menu bar's entries wear too), and the menu bar's entries.
                                 "sending/qml/PlainToolTip.qml", "ui/qml/PopUpMenu.qml", "ui/qml/RowMenu.qml",
                                 "panel/qml/SettingsMenuPopup.qml", "shell/qml/MainMenuCommand.qml"})
            compile(view);
        // The main window's parts its look shows later.
        if (list::usesGlassSea(model_))
            std::ranges::for_each(kGlassLookLaterViews, compile);
        else
            std::ranges::for_each(kPaperLookLaterViews, compile);
    });
    return last;
}

QQuickWindow* WindowRegistry::window(const QString& id) const {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

QQuickWindow* WindowRegistry::open(const QString& id) {
    QQuickWindow* window = this->window(id);
    // A hidden settings window of the other look is made again in the look
    // now chosen.
    if (window && id == QLatin1String(kSettingsWindow) && !window->isVisible() &&
        bool(qobject_cast<windows::SimpleSettingsView*>(qvariant_cast<QObject*>(window->property("view")))) !=
            simpleSettings(coreState(model_).prefs())) {
        windows_.erase(id);
        window = nullptr;
    }
    if (!window)
        window = make(id);
    if (!window)
        return nullptr;
    if (window->windowStates().testFlag(Qt::WindowMinimized))
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
    return window;
}

QQuickWindow* WindowRegistry::make(const QString& id) {
    const auto scene = scenes_.find(id);
    if (scene == scenes_.end()) {
        qCWarning(lcWindows) << "Brenvix: no window is called" << id;
        return nullptr;
    }
    // The window's state is made while its view may still be loading ahead
    // on the engine's thread; the view is waited for only once it is needed.
    QVariantMap properties{{QStringLiteral("scene"), QVariant::fromValue(scene->second)}};
    if (id == QLatin1String(kMainWindow)) {
        // Laid out for the width the window is made at: the window's items
        // are made once, for the layout they keep.
        auto* state = new MainWindowState(model_, this, scene->second->defaultWidth());
        properties[QStringLiteral("view")] = QVariant::fromValue(state);
        // At launch, the views of the parts its list shows first, which come
        // from their files, load on the engine's thread while the window's
        // own view does.
        if (beforeItems_)
            for (const QString& view : state->listPanel()->sections()->partViews())
                loadViewAhead(engine_, appView(QStringLiteral("panel/qml/") + view));
    }
    windows::OnboardingFlow* flow = nullptr;
    windows::SimpleOnboardingFlow* simpleFlow = nullptr;
    const Preferences& prefs = coreState(model_).prefs();
    if (id == QLatin1String(kWelcomeWindow) && simpleSettings(prefs)) {
        simpleFlow = new windows::SimpleOnboardingFlow(model_, this);
        const QPointer<WindowRegistry> self(this);
        simpleFlow->swapWindows = [self] {
            if (!self)
                return;
            if (QQuickWindow* welcome = self->window(QString::fromLatin1(kWelcomeWindow)))
                welcome->close();
            self->open(QString::fromLatin1(kMainWindow));
        };
        simpleFlow->bringToFront = [self] {
            if (QQuickWindow* welcome = self ? self->window(QString::fromLatin1(kWelcomeWindow)) : nullptr)
                welcome->requestActivate();
        };
        properties[QStringLiteral("simpleFlow")] = QVariant::fromValue(simpleFlow);
    } else if (id == QLatin1String(kWelcomeWindow)) {
        flow = new windows::OnboardingFlow(model_, this);
        const QPointer<WindowRegistry> self(this);
        flow->swapWindows = [self] {
            if (!self)
                return;
            if (QQuickWindow* welcome = self->window(QString::fromLatin1(kWelcomeWindow)))
                welcome->close();
            self->open(QString::fromLatin1(kMainWindow));
        };
        flow->bringToFront = [self] {
            if (QQuickWindow* welcome = self ? self->window(QString::fromLatin1(kWelcomeWindow)) : nullptr)
                welcome->requestActivate();
        };
        properties[QStringLiteral("flow")] = QVariant::fromValue(flow);
    }
    // A sign-in link that comes before the first run is over is asked about
    // in the welcome window, since the main window stays closed until then.
    SignInHandoffPrompt* signInPrompt = nullptr;
    if (id == QLatin1String(kWelcomeWindow)) {
        signInPrompt = new SignInHandoffPrompt(model_, this);
        properties[QStringLiteral("signInPrompt")] = QVariant::fromValue(signInPrompt);
    }
    windows::SettingsView* settings = nullptr;
    QUrl view = viewOf(id);
    if (id == QLatin1String(kSettingsWindow) && simpleSettings(prefs)) {
        auto* simple = new windows::SimpleSettingsView(model_, this);
        settings = simple;
        view = appView(kSimpleSettingsView);
        properties[QStringLiteral("view")] = QVariant::fromValue(simple);
    } else if (id == QLatin1String(kSettingsWindow)) {
        settings = new windows::SettingsView(model_, this);
        properties[QStringLiteral("view")] = QVariant::fromValue(settings);
    }
    // Made at its size, so that its items are laid out once.
    QSize size;
    if (scene->second->defaultWidth() > 0)
        size = QSize(scene->second->defaultWidth(), scene->second->defaultHeight());
    if (flow)
        size = windows::welcomeWindowSize(flow->glass());
    if (simpleFlow)
        size = QSize(windows::SimpleOnboardingFlow::windowWidth(), windows::SimpleOnboardingFlow::windowHeight());
    if (size.isValid()) {
        properties[QStringLiteral("width")] = size.width();
        properties[QStringLiteral("height")] = size.height();
    }
    startStep("first window's flow made");
    QQmlComponent component(&engine_, view);
    startStep("first window's view loaded");
    if (beforeItems_)
        std::exchange(beforeItems_, nullptr)();
    std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
    startStep("first window's items made");
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        qCWarning(lcWindows).noquote() << "Brenvix: the window" << id << "could not be made:" << component.errorString();
        delete flow;
        delete simpleFlow;
        delete signInPrompt;
        return nullptr;
    }
    made.release();
    window->setObjectName(id);
    // Every item of the window is drawn inside one clip, the window's own
    // bounds, which cut nothing. Qt Quick draws what lies under a clipping
    // item (a list, a pane) with the scissor on and the rest without, and
    // makes ready each kind of draw once for each: OpenGL compiles a program
    // for each, and the processor's rasterizer a pixel program. With the
    // scissor on for everything, the window's first frame needs half as
    // many.
    window->contentItem()->setClip(true);
    if (size.isValid())
        window->resize(size);
    if (signInPrompt)
        signInPrompt->setParent(window);
    if (flow) {
        flow->setParent(window);
        windows::takeBarKeys(*window, *flow);
        window->installEventFilter(new WelcomeWindowWatch(*flow, window));
        windows::flushSettingsWhenLeft(*window, model_);
    }
    if (simpleFlow) {
        simpleFlow->setParent(window);
        windows::takeSimpleFooterKeys(*window, *simpleFlow);
        window->installEventFilter(new SimpleWelcomeWindowWatch(*simpleFlow, window));
        windows::flushSettingsWhenLeft(*window, model_);
    }
    if (id == QLatin1String(kWelcomeWindow)) {
        if (const QScreen* screen = window->screen()) {
            QRect frame(QPoint(), window->size());
            frame.moveCenter(screen->availableGeometry().center());
            window->setPosition(frame.topLeft());
        }
    }
    if (id == QLatin1String(kMainWindow)) {
        window->installEventFilter(new MainWindowWatch(model_, window));
    } else {
        window->setProperty(kTaskBarFollows, true);
        window->installEventFilter(new TaskBarWatch(window));
    }
    if (settings) {
        auto* accountsPage = new windows::AccountSettingsPage(model_, settings->look(), window);
        accountsPage->checkServiceAccount();
        window->setProperty("accountDetails", QVariant::fromValue(accountDetails(model_, accountsPage, window)));
        window->setProperty("accountsPage", QVariant::fromValue(accountsPage));
        settings->follow(*window);
    }
    windows_[id].reset(window);
    return window;
}

} // namespace brx::shell
