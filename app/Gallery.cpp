// The view gallery: opens every view in its main states with fixture data,
// each in three looks (light, dark, and dark with high contrast, set through
// the appearance that Paper follows), and writes a picture of each as
// <View>-<state>-<look>.png into the folder given; a view that asks for it is
// drawn once more in each look with the desktop's reduce motion on, as
// <View>-<state>-<look>-reduceMotion.png. Windows of the app are
// opened through the window registry; a single component is placed in a
// plain window with fixture properties. Fails (exit 1) on any QML warning or
// error, when a view could not be made or pictured, when a text or switch
// in a picture stands too close to what lies under it (ReadingContrast.h),
// or when a text runs into another or past the window's edge
// (TextOverlap.h).
//
//   brenvix-gallery <folder>

#include "app/GallerySkyMoment.h"
#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/LinuxWording.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/records/DataAccess.h"
#include "model/ListState.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/PendingHandoff.h"
#include "model/records/ProductHome.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "ui/Appearance.h"
#include "ui/DayPhase.h"
#include "ui/LocalOnlyNetwork.h"
#include "ui/Paper.h"
#include "ui/PaperColors.h"
#include "ui/ReadingContrast.h"
#include "ui/SkyColors.h"
#include "ui/TextOverlap.h"
#include "ui/Theme.h"
#include "ui/WindowWatch.h"
#include "windows/OnboardingHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace {

QStringList problems;

// Warnings of QML and Qt Quick (the engine's own come through its signal);
// the offscreen platform's notes on what it cannot do are only shown.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    if (category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
        category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick")) ||
        file.endsWith(QLatin1String(".qml")))
        problems << QStringLiteral("%1: %2").arg(category, text);
}

// The windows' pictures are taken at ten in the morning of one fixed
// Thursday: the item header's sky, and so the ink on it, follows the hour,
// the sample day's times and words follow the minute and the day, and a
// picture must not change with the moment it is taken at.
brx::Timestamp galleryAt(int hour) {
    const QDateTime at(QDate(2024, 6, 20), QTime(hour, 0));
    return brx::Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}
brx::Timestamp galleryMorning() { return galleryAt(10); }

void atGalleryHour(brx::AppModel& model, int hour = 10) {
    coreState(model).exactNow = galleryAt(hour);
    coreState(model).setShownNow(galleryAt(hour));
}

brx::Loop item(const QString& id, const QString& title, const QString& counterpart, double rank) {
    brx::Loop l;
    l.id = id;
    l.source = brx::LoopSource::gmail;
    l.kind = brx::LoopKind::reply;
    l.status = brx::LoopStatus::open;
    l.title = title;
    l.counterpart = counterpart;
    l.why = galleryMailWhy(counterpart, QString());
    l.rank = rank;
    l.receivedAt = galleryMorning() - 3600;
    return l;
}

void withItems(brx::AppModel& model) {
    atGalleryHour(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    addLoop(model,
            item(QStringLiteral("gmail:1"), QStringLiteral("Lunch on Friday?"), QStringLiteral("Ana"), 0.9));
    addLoop(model, item(QStringLiteral("gmail:2"), QStringLiteral("Contract draft for the Zürich office"),
                        QStringLiteral("Jonas"), 0.8));
    addLoop(model, item(QStringLiteral("gmail:3"), QStringLiteral("<b>Budget</b> numbers for Q3 <img src=x>"),
                        QStringLiteral("Mei"), 0.7));
}

void empty(brx::AppModel& model) {
    atGalleryHour(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
}

// The sample day built at the gallery's `hour`: the day follows the model's
// clock, so the clock is set first.
void sampleDayAt(brx::AppModel& model, int hour = 10) {
    atGalleryHour(model, hour);
    loadDemoData(model);
}

// The sample day of a fresh start, in the glass look.
void demo(brx::AppModel& model) { sampleDayAt(model); }

// A later start whose saved files wait for the keyring, which is still being
// asked (its password prompt open), in the glass and in the simple look.
void keyringWait(brx::AppModel& model) {
    atGalleryHour(model, 10);
    coreState(model).setDataAccess(brx::DataAccess::waiting);
}
void keyringWaitSimple(brx::AppModel& model) {
    keyringWait(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.simpleWindow = true; });
}

// The sample day with its first item open.
void demoFocused(brx::AppModel& model) {
    sampleDayAt(model);
    const std::vector<brx::Loop> shown = listLoops(model);
    if (!shown.empty()) coreState(model).setFocusedLoopID(shown.front().id);
}

// The sample day in the one-list look.
void oneListDemo(brx::AppModel& model) {
    sampleDayAt(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.oneList = true; });
}

// Items in the paper look, the first one open.
void paperFocused(brx::AppModel& model) {
    withItems(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.glassSea = false; });
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
}

// The gallery's day at a moment in `phase`: the window's sky, and the ink of
// the words on it, follow the hour.
void atGalleryPhase(brx::AppModel& model, brx::SkyPhase phase, double within = 0.5) {
    const brx::Timestamp at = galleryMomentIn(phase, QDate(2024, 6, 20), within);
    coreState(model).exactNow = at;
    coreState(model).setShownNow(at);
}

// The sample day with its first item open, or items in the paper look with
// the first open, at a moment in `phase`.
std::function<void(brx::AppModel&)> demoFocusedIn(brx::SkyPhase phase) {
    return [phase](brx::AppModel& model) {
        atGalleryPhase(model, phase);
        loadDemoData(model);
        const std::vector<brx::Loop> shown = listLoops(model);
        if (!shown.empty()) coreState(model).setFocusedLoopID(shown.front().id);
    };
}
// The Meeting notes home over the sample day at a moment in `phase`: its
// heading and rows lie on the window's sky.
std::function<void(brx::AppModel&)> meetingsIn(brx::SkyPhase phase) {
    return [phase](brx::AppModel& model) {
        atGalleryPhase(model, phase);
        loadDemoData(model);
        listState(model).setProductHome(brx::ProductHome::meetings);
    };
}
// The sample day's book open beside the list at a moment in `phase`, with a
// reply of yesterday, so the page has a pill to turn to it: the page's
// header lies on the window's sky, its pane under it.
std::function<void(brx::AppModel&)> bookIn(brx::SkyPhase phase, double within = 0.5) {
    return [phase, within](brx::AppModel& model) {
        atGalleryPhase(model, phase, within);
        loadDemoData(model);
        brx::Activity yesterday;
        yesterday.id = QStringLiteral("gallery:yesterday");
        yesterday.at = coreState(model).exactNow - 86400;
        yesterday.kind = brx::Activity::Kind::replied;
        yesterday.source = brx::LoopSource::gmail;
        yesterday.counterpart = QStringLiteral("Rhona Vale");
        yesterday.title = QStringLiteral("Pilot start date");
        std::vector<brx::Activity> activity = listState(model).activity();
        activity.push_back(yesterday);
        listState(model).setActivity(activity);
        listState(model).setHistoryOpen(true);
    };
}
// A person's page beside the list: the person of the sample day's first
// card that names one.
std::function<void(brx::AppModel&)> personIn(brx::SkyPhase phase) {
    return [phase](brx::AppModel& model) {
        atGalleryPhase(model, phase);
        loadDemoData(model);
        for (const brx::Loop& loop : coreState(model).loops())
            if (const std::optional<brx::Person> person = loop.person()) {
                brx::openPerson(model, *person);
                return;
            }
    };
}
std::function<void(brx::AppModel&)> paperFocusedIn(brx::SkyPhase phase) {
    return [phase](brx::AppModel& model) {
        paperFocused(model);
        atGalleryPhase(model, phase);
    };
}

// The welcome window resumed on `page` (its stored number) over the sample
// day, after `change` set up the run.
std::function<void(brx::AppModel&)> welcomeAt(qint64 page, std::function<void(brx::Preferences&)> change = {},
                                              int hour = 10) {
    return [page, change, hour](brx::AppModel& model) {
        coreState(model).mutatePrefs([&](brx::Preferences& p) {
            p.onboardingStep = page;
            // Not the name of whoever runs the gallery.
            p.firstName = QStringLiteral("Dana");
            if (change)
                change(p);
        });
        // A morning unless the picture asks for another hour.
        sampleDayAt(model, hour);
    };
}

void plainLook(brx::Preferences& p) { p.glassSea = false; }
void simpleLook(brx::Preferences& p) {
    p.simpleWindow = true;
    p.classicLook = false;
}

// The welcome window as `before` leaves it, asked by a sign-in link that
// came before the run was over.
std::function<void(brx::AppModel&)> signInLinkOver(std::function<void(brx::AppModel&)> before) {
    return [before](brx::AppModel& model) {
        before(model);
        brx::PendingHandoff handoff;
        handoff.session.email = QStringLiteral("dana@example.com");
        handoff.connections = {QStringLiteral("Google")};
        sourcesState(model).setPendingHandoff(handoff);
    };
}
void quickRun(brx::Preferences& p) { p.quickFirstRun = true; }
void serverReadsGmail(brx::Preferences& p) { p.serverGmail = {QStringLiteral("dana@example.com")}; }

// The home page on a desktop with a system tray or without one: the page is
// told so for as long as the picture's model lives, then asks the shell's
// tray again.
std::function<void(brx::AppModel&)> homeWithTray(bool tray) {
    return [tray](brx::AppModel& model) {
        welcomeAt(11)(model);
        brx::windows::setTrayIconHiddenCheck([tray] { return !tray; });
        QObject::connect(&model, &QObject::destroyed, [] { brx::windows::setTrayIconHiddenCheck({}); });
    };
}

// The connect page after a failed Google sign-in whose text came from
// outside.
void connectProblem(brx::AppModel& model) {
    welcomeAt(7)(model);
    recordProblem(model, QStringLiteral("Google said <img src=\"http://127.0.0.1:9/x.png\"> access_denied"),
                  brx::ErrorSource{brx::ErrorSource::Kind::googleSignIn, {}});
}

// The settings window on the tab `tag`.
std::function<void(brx::AppModel&)> settingsOn(const char* tag) {
    return [tag](brx::AppModel& model) {
        empty(model);
        listState(model).setSettingsTab(QString::fromLatin1(tag));
        // The Agents tab reads the agents' hooks files: an empty home of
        // their own, never the user's.
        static QTemporaryDir agentHome;
        agentsState(model).agentHome = brx::Url(QUrl::fromLocalFile(agentHome.path()).toString());
    };
}

// The simple look's settings window on the tab `tag`.
std::function<void(brx::AppModel&)> simpleSettingsOn(const char* tag) {
    return [tag](brx::AppModel& model) {
        settingsOn(tag)(model);
        coreState(model).mutatePrefs([](brx::Preferences& p) {
            p.simpleWindow = true;
            p.classicLook = false;
        });
    };
}

// The simple look's Accounts tab with a Google account and Slack failing.
void simpleAccountsFailing(brx::AppModel& model) {
    simpleSettingsOn("accounts")(model);
    brx::GoogleAccount account;
    account.email = QStringLiteral("robin.vale@example.com");
    sourcesState(model).setGoogleAccounts({account});
    sourcesState(model).mutateSecrets([](brx::TextMap<QString>& s) {
        s[QString(brx::Keychain::slackUserToken)] = QStringLiteral("xoxp-gallery");
    });
    recordProblem(
        model,
        QStringLiteral(
            "Gmail stopped answering <img src=\"http://127.0.0.1:9/x.png\"> in Settings → Accounts."),
        brx::ErrorSource::google(QStringLiteral("robin.vale@example.com")));
    recordProblem(model, QStringLiteral("Slack said invalid_auth."),
                  brx::ErrorSource{brx::ErrorSource::Kind::slack, {}});
}

// The three looks of every state.
enum class Look { light, dark, contrast };
constexpr Look kLooks[] = {Look::light, Look::dark, Look::contrast};

const char* lookName(Look look) {
    switch (look) {
    case Look::light: return "light";
    case Look::dark: return "dark";
    case Look::contrast: return "contrast";
    }
    return "";
}

brx::AppearanceSettings settingsOf(Look look, bool reduceMotion) {
    return {.dark = look != Look::light, .highContrast = look == Look::contrast, .reduceMotion = reduceMotion};
}

// A window of the app, by its registry identifier.
struct WindowCase {
    QString view;
    QString state;
    QString window;
    std::function<void(brx::AppModel&)> fixture;
    // The window's width; 0 keeps its default size.
    int width = 0;
    // Drawn under reduce motion too (ComponentCase::reduceMotionToo).
    bool reduceMotionToo = false;
};

// One component in a plain window: the QML type `type` of the module (or,
// when `source` is set, that QML text), made with the properties the fixture
// gives; objects the fixture makes are children of `owner`.
constexpr int kMargin = 16;

// The pictures whose texts may overlap for now, by the start of their
// names, and why.
struct OverlapAllowed {
    const char* picture;
    const char* because;
};
constexpr OverlapAllowed kOverlapAllowed[] = {
    // The flow keeps an item wider than itself at its full width, on a row
    // of its own; this picture shows that on purpose.
    {"FlowLayout-wrapped-", "the chip wider than its flow runs past it on purpose"},
    // Halfway through a change the old words and the new stand in one place.
    {"ChangingText-", "the old words and the new share their place halfway through a change"},
};

QString overlapAllowed(const QString& name) {
    for (const OverlapAllowed& a : kOverlapAllowed)
        if (*a.picture && name.startsWith(QLatin1String(a.picture)))
            return QString::fromUtf8(a.because);
    return {};
}

// Whether every pixel of the picture has one colour: the view drew nothing.
bool oneFlatColour(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

// Whether the picture's texts stand clear of each other and of the window's
// edges, unless the picture is allowed its overlaps for now.
bool overlapsRead(QQuickWindow& window, const QImage& image, const QString& name) {
    if (const QString because = overlapAllowed(name); !because.isEmpty()) {
        std::printf("  overlaps not measured: %s\n", qPrintable(because));
        return true;
    }
    const std::vector<brx::TextOverlap> overlaps = brx::textOverlaps(window, image);
    for (const brx::TextOverlap& o : overlaps)
        problems << (o.other.isEmpty() ? QStringLiteral("%1: \"%2\" runs past the window's %3 edge")
                                             .arg(name, o.text.simplified().left(60), o.edge)
                                       : QStringLiteral("%1: \"%2\" runs into \"%3\"")
                                             .arg(name, o.text.simplified().left(60), o.other.simplified().left(60)));
    return overlaps.empty();
}

// Pictures the window; measures its texts and switches unless `faintBecause`
// says why they fade on purpose. A picture of one flat colour fails unless
// `emptyBecause` says why the state draws nothing.
bool waitAndSave(QQuickWindow* window, const QString& name, const QDir& out, const QString& faintBecause = {},
                 const QString& emptyBecause = {}) {
    QElapsedTimer waited;
    waited.start();
    while (!window->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // What a window leaves out of its first frame (the layers that round
    // panes' corners) comes once that frame is on screen.
    while (brx::WindowWatch::of(window) && !brx::WindowWatch::of(window)->firstFrameShown() &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Lists and bindings follow their models on the next turn of the loop;
    // views that measure their text settle over a few turns.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QImage image = window->grabWindow();
    std::vector<brx::ContrastShortfall> shortfalls;
    if (!image.isNull() && faintBecause.isEmpty()) {
        shortfalls = brx::contrastShortfalls(*window, image);
        // A view that fades something in may still be fading on a busy
        // machine: a picture whose texts read too faintly is taken again
        // once the fades (none longer than half a second) are over.
        if (!shortfalls.empty()) {
            QElapsedTimer fading;
            fading.start();
            while (fading.elapsed() < 600)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            image = window->grabWindow();
            shortfalls = image.isNull() ? shortfalls : brx::contrastShortfalls(*window, image);
        }
    }
    if (image.isNull() || !image.save(out.filePath(name))) {
        problems << name + QStringLiteral(": no picture");
        return false;
    }
    std::printf("%s\n", qPrintable(out.filePath(name)));
    if (emptyBecause.isEmpty() && oneFlatColour(image)) {
        problems << name + QStringLiteral(": one flat colour: the view drew nothing");
        return false;
    }
    // Every text a person reads here is in Linux words.
    bool linuxWords = true;
    for (const QString& text : brx::shownTexts(*window))
        if (brx::namesAnotherSystem(text)) {
            problems << QStringLiteral("%1: \"%2\" names another system's place or key")
                            .arg(name, text.simplified().left(60));
            linuxWords = false;
        }
    if (!faintBecause.isEmpty()) {
        std::printf("  contrast not measured: %s\n", qPrintable(faintBecause));
        return overlapsRead(*window, image, name) && linuxWords;
    }
    for (const brx::ContrastShortfall& s : shortfalls)
        problems << QStringLiteral("%1: \"%2\" in %3 on %4 reads %5:1, below %6:1")
                        .arg(name, s.what.simplified().left(60), s.ink.name(), s.ground.name())
                        .arg(s.ratio, 0, 'f', 2)
                        .arg(s.needed, 0, 'f', 1);
    const QStringList stubs = brx::stubTexts(*window);
    for (const QString& stub : stubs)
        problems << QStringLiteral("%1: \"%2\" is cut too short to read").arg(name, stub.simplified().left(60));
    return shortfalls.empty() && stubs.isEmpty() && overlapsRead(*window, image, name) && linuxWords;
}

// A file name with dashes where the view or state has white space.
QString pictureName(const QString& view, const QString& state, Look look, bool reduceMotion) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QStringLiteral("%1-%2-%3%4.png")
        .arg(view, state, QLatin1String(lookName(look)),
             reduceMotion ? QStringLiteral("-reduceMotion") : QString())
        .replace(space, QStringLiteral("-"));
}

bool picture(QQmlEngine& engine, const WindowCase& c, Look look, bool reduceMotion, const QDir& out) {
    brx::AppModel model;
    c.fixture(model);
    brx::shell::WindowRegistry windows(engine, model);
    QQuickWindow* window = windows.open(c.window);
    const QString name = pictureName(c.view, c.state, look, reduceMotion);
    if (!window) {
        problems << name + QStringLiteral(": the view could not be made");
        return false;
    }
    if (c.width > 0)
        window->resize(c.width, window->height());
    // A home's page fades in as the window opens, and a page without text
    // gives the contrast check no cause to look again: its picture waits for
    // the fade to end, or it shows the sky where the page will be.
    if (listState(model).productHome() != brx::ProductHome::today) {
        QElapsedTimer fading;
        fading.start();
        const int fade = brx::changeAnimation(brx::Appearance::shared().reduceMotion()).milliseconds + 100;
        while (fading.elapsed() < fade)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return waitAndSave(window, name, out);
}

bool picture(QQmlEngine& engine, const ComponentCase& c, Look look, bool reduceMotion, const QDir& out) {
    const QString name = pictureName(c.view, c.state, look, reduceMotion);
    QObject owner;
    const QVariantMap properties = c.fixture ? c.fixture(owner) : QVariantMap();
    QQmlComponent component(&engine);
    const QString text = c.source.isEmpty() ? QStringLiteral("import Brenvix\n%1 {}\n").arg(c.type) : c.source;
    component.setData(text.toUtf8(), QUrl(QStringLiteral("file:///gallery/%1.qml").arg(c.view)));
    // Qt 6.4 crashes making a component that did not compile.
    if (!component.isReady()) {
        problems << name + QStringLiteral(": the component could not be made: ") + component.errorString();
        return false;
    }
    std::unique_ptr<QObject> made(component.createWithInitialProperties(properties));
    auto* item = qobject_cast<QQuickItem*>(made.get());
    if (!item) {
        problems << name + QStringLiteral(": the component could not be made: ") + component.errorString();
        return false;
    }
    QQuickWindow window;
    brx::PaperColors paper;
    window.setColor(paper.surface(brx::Paper::Surface::panel, true));
    item->setParentItem(window.contentItem());
    item->setPosition(QPointF(kMargin, kMargin));
    QSize size = c.size;
    if (size.isEmpty())
        size = QSize(int(std::ceil(item->width() > 0 ? item->width() : item->implicitWidth())),
                     int(std::ceil(item->height() > 0 ? item->height() : item->implicitHeight()))) +
               QSize(2 * kMargin, 2 * kMargin);
    window.resize(size.expandedTo(QSize(2 * kMargin + 1, 2 * kMargin + 1)));
    window.show();
    // The window holds the whole view and its margin, however small the
    // size the case asks for: a view larger than it would be cut at its
    // edges. The view's size settles over a few turns of the loop.
    // A view that arrives grows as it comes in: the window holds it again
    // once it has.
    const auto holdTheView = [&] {
        window.resize(window.size().expandedTo(QSize(int(std::ceil(item->x() + item->width())) + kMargin,
                                                     int(std::ceil(item->y() + item->height())) + kMargin)));
    };
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    holdTheView();
    if (c.arrivesInMs > 0) {
        QElapsedTimer arriving;
        arriving.start();
        while (arriving.elapsed() < c.arrivesInMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        holdTheView();
    }
    const bool saved = waitAndSave(&window, name, out, c.faintBecause, c.emptyBecause);
    // A view that grew past its window while it was pictured was cut.
    const bool fits = item->x() + item->width() <= window.width() && item->y() + item->height() <= window.height();
    if (!fits)
        problems << QStringLiteral("%1: the view (%2\u00D7%3 at %4, %4) does not fit its window (%5\u00D7%6)")
                        .arg(name)
                        .arg(item->width())
                        .arg(item->height())
                        .arg(kMargin)
                        .arg(window.width())
                        .arg(window.height());
    return saved && fits;
}

// Every palette role and surface as a labelled swatch.
QString swatchesSource() {
    QStringList names;
    for (int i = 0; i < brx::Paper::kRoleCount; ++i)
        names << QStringLiteral("\"%1\"").arg(QLatin1String(brx::Paper::roleName(brx::Paper::Role(i))));
    // Each surface as it is laid and opaque, named as Paper names them.
    for (const char* surface : {"listSurface", "listOpaqueSurface", "panelSurface", "panelOpaqueSurface",
                                "messageSurface", "messageOpaqueSurface", "traySurface", "trayOpaqueSurface"})
        names << QStringLiteral("\"%1\"").arg(QLatin1String(surface));
    for (const char* constant : {"seaglass", "dusk"})
        names << QStringLiteral("\"%1\"").arg(QLatin1String(constant));
    return QStringLiteral(R"(import QtQuick
import Brenvix
Grid {
    columns: 5
    spacing: 8
    Repeater {
        model: [%1]
        delegate: Column {
            id: swatch
            required property string modelData
            spacing: 2
            Rectangle {
                width: 132
                height: 32
                color: Paper[swatch.modelData]
                border.color: Paper.rule
            }
            Text {
                text: swatch.modelData
                textFormat: Text.PlainText
                color: Paper.ink
                font.pixelSize: 11
            }
        }
    }
}
)")
        .arg(names.join(QStringLiteral(", ")));
}

// A header over the sky: the gradient, the waterline, and lines in the
// header's two inks.
const char* const kSkyHeaderSource = R"(import QtQuick
import Brenvix
Item {
    id: root
    required property SkyColors sky
    implicitWidth: 360
    implicitHeight: 300
    SkyGradient {
        anchors.fill: parent
        sky: root.sky
    }
    Rectangle {
        y: 150
        width: parent.width
        height: 1
        color: root.sky.waterline
    }
    Text {
        x: 16
        y: 16
        text: "Thursday"
        textFormat: Text.PlainText
        color: root.sky.headerInk
        font.pixelSize: 22
    }
    Text {
        x: 16
        y: 48
        text: "Three things need you"
        textFormat: Text.PlainText
        color: root.sky.headerInkSoft
        font.pixelSize: 14
    }
}
)";

// The sky over London on a day in June, `offset` seconds from the change of
// phase `change` (0 night to dawn, 2 day to dusk, 3 dusk to night).
std::function<QVariantMap(QObject&)> skyAt(int change, double offset) {
    return [change, offset](QObject& owner) {
        constexpr double latitude = 51.5, longitude = -0.13;
        const brx::Timestamp day = brx::Timestamp::fromUnixSeconds(
            double(QDateTime(QDate(2024, 6, 20), QTime(12, 0), QTimeZone::systemTimeZone()).toSecsSinceEpoch()));
        const auto changes = brx::dayPhaseTransitions(day, latitude, longitude);
        const brx::Timestamp when = changes[std::size_t(change)].at + offset;
        auto* sky = new brx::SkyColors(&owner);
        sky->setLatitude(latitude);
        sky->setLongitude(longitude);
        sky->setMoment(QDateTime::fromMSecsSinceEpoch(qint64(when.unixSeconds() * 1000), QTimeZone::utc()));
        return QVariantMap{{QStringLiteral("sky"), QVariant::fromValue(sky)}};
    };
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qInstallMessageHandler(collectWarnings);
    QGuiApplication app(argc, argv);
    // Qt has taken its own options out of the arguments by now.
    const QStringList arguments = QCoreApplication::arguments();
    constexpr const char* usage = "usage: brenvix-gallery <folder>\n"
                                  "Draws every view in its states and looks into <folder> as\n"
                                  "<View>-<state>-<look>.png (and, for views drawn under reduce\n"
                                  "motion too, <View>-<state>-<look>-reduceMotion.png), and fails\n"
                                  "on any QML warning and on text or controls below their contrast.\n";
    if (arguments.size() == 2 && (arguments[1] == u"--help" || arguments[1] == u"-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (arguments.size() != 2 || arguments[1].startsWith(u'-')) {
        if (arguments.size() == 2)
            std::fprintf(stderr, "brenvix-gallery: unknown option %s\n", qPrintable(arguments[1]));
        std::fputs(usage, stderr);
        return 2;
    }
    const QDir out(arguments[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brenvix-gallery: cannot make %s\n", qPrintable(arguments[1]));
        return 2;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    brx::shell::restrictToLocalFiles(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& w : warnings)
            problems << w.toString();
    });

    // Paper follows this appearance, set to each look in turn.
    auto appearance = std::make_unique<brx::FixedAppearance>();
    brx::FixedAppearance* looks = appearance.get();
    brx::Appearance::shared().setSource(std::move(appearance));

    const std::vector<WindowCase> windows{
        {QStringLiteral("Main"), QStringLiteral("items"), QStringLiteral("main"), withItems},
        {QStringLiteral("Main"), QStringLiteral("empty"), QStringLiteral("main"), empty},
        {QStringLiteral("Main"), QStringLiteral("keyring-wait"), QStringLiteral("main"), keyringWait, 1240},
        {QStringLiteral("Main"), QStringLiteral("keyring-wait-simple"), QStringLiteral("main"), keyringWaitSimple,
         900},
        {QStringLiteral("Main"), QStringLiteral("demo-narrow-600"), QStringLiteral("main"), demo, 600},
        {QStringLiteral("Main"), QStringLiteral("demo-compact-900"), QStringLiteral("main"), demo, 900},
        {QStringLiteral("Main"), QStringLiteral("demo-wide-1240"), QStringLiteral("main"), demo, 1240},
        {QStringLiteral("Main"), QStringLiteral("demo-open-1240"), QStringLiteral("main"), demoFocused, 1240},
        // The item pane's header lies on the sky: its words turn pale with it.
        {QStringLiteral("Main"), QStringLiteral("demo-open-1240-dusk"), QStringLiteral("main"),
         demoFocusedIn(brx::SkyPhase::dusk), 1240},
        {QStringLiteral("Main"), QStringLiteral("demo-open-1240-night"), QStringLiteral("main"),
         demoFocusedIn(brx::SkyPhase::night), 1240},
        // The book's page beside the list lies on the sky, by day and at night.
        {QStringLiteral("Main"), QStringLiteral("demo-book-1240"), QStringLiteral("main"),
         bookIn(brx::SkyPhase::afternoon), 1240},
        {QStringLiteral("Main"), QStringLiteral("demo-book-1240-night"), QStringLiteral("main"),
         bookIn(brx::SkyPhase::night), 1240},
        // At dawn the sun stands behind the header's words, and at dusk the
        // sky behind them is darkest: the haze under them keeps them read.
        {QStringLiteral("Main"), QStringLiteral("demo-book-1240-dawn"), QStringLiteral("main"),
         bookIn(brx::SkyPhase::morning, 0.05), 1240},
        {QStringLiteral("Main"), QStringLiteral("demo-book-1240-dusk"), QStringLiteral("main"),
         bookIn(brx::SkyPhase::dusk), 1240},
        // A person's page beside the list lies on the sky too.
        {QStringLiteral("Main"), QStringLiteral("demo-person-1240"), QStringLiteral("main"),
         personIn(brx::SkyPhase::afternoon), 1240},
        {QStringLiteral("Main"), QStringLiteral("demo-person-1240-dusk"), QStringLiteral("main"),
         personIn(brx::SkyPhase::dusk), 1240},
        {QStringLiteral("Main"), QStringLiteral("meetings-1240-night"), QStringLiteral("main"),
         meetingsIn(brx::SkyPhase::night), 1240},
        {QStringLiteral("Main"), QStringLiteral("meetings-1240-morning"), QStringLiteral("main"),
         meetingsIn(brx::SkyPhase::morning), 1240},
        {QStringLiteral("Main"), QStringLiteral("one-list-1240"), QStringLiteral("main"), oneListDemo, 1240},
        {QStringLiteral("Main"), QStringLiteral("one-list-900"), QStringLiteral("main"), oneListDemo, 900},
        {QStringLiteral("Main"), QStringLiteral("paper-daycolumn-860"), QStringLiteral("main"), paperFocused, 860},
        {QStringLiteral("Main"), QStringLiteral("paper-open-1240"), QStringLiteral("main"), paperFocused, 1240},
        {QStringLiteral("Main"), QStringLiteral("paper-open-1240-night"), QStringLiteral("main"),
         paperFocusedIn(brx::SkyPhase::night), 1240},
        {QStringLiteral("Welcome"), QStringLiteral("welcome"), QStringLiteral("welcome"), welcomeAt(0)},
        {QStringLiteral("Welcome"), QStringLiteral("welcome-plain"), QStringLiteral("welcome"), welcomeAt(0, plainLook)},
        {QStringLiteral("Welcome"), QStringLiteral("welcome-back"), QStringLiteral("welcome"),
         welcomeAt(0, serverReadsGmail)},
        {QStringLiteral("Welcome"), QStringLiteral("name"), QStringLiteral("welcome"), welcomeAt(1)},
        // The sky band's words at night read on the sea's wash behind them.
        {QStringLiteral("Welcome"), QStringLiteral("name-night"), QStringLiteral("welcome"), welcomeAt(1, {}, 23)},
        {QStringLiteral("Welcome"), QStringLiteral("role"), QStringLiteral("welcome"), welcomeAt(2)},
        {QStringLiteral("Welcome"), QStringLiteral("places"), QStringLiteral("welcome"), welcomeAt(3)},
        {QStringLiteral("Welcome"), QStringLiteral("inbox"), QStringLiteral("welcome"), welcomeAt(4)},
        {QStringLiteral("Welcome"), QStringLiteral("sample"), QStringLiteral("welcome"), welcomeAt(5)},
        {QStringLiteral("Welcome"), QStringLiteral("voice"), QStringLiteral("welcome"), welcomeAt(6)},
        {QStringLiteral("Welcome"), QStringLiteral("connect-places"), QStringLiteral("welcome"), welcomeAt(7)},
        {QStringLiteral("Welcome"), QStringLiteral("connect-quick"), QStringLiteral("welcome"), welcomeAt(7, quickRun)},
        {QStringLiteral("Welcome"), QStringLiteral("connect-server-gmail"), QStringLiteral("welcome"),
         welcomeAt(7, serverReadsGmail)},
        {QStringLiteral("Welcome"), QStringLiteral("connect-problem"), QStringLiteral("welcome"), connectProblem},
        {QStringLiteral("Welcome"), QStringLiteral("people"), QStringLiteral("welcome"), welcomeAt(8)},
        {QStringLiteral("Welcome"), QStringLiteral("first-card"), QStringLiteral("welcome"), welcomeAt(14, quickRun)},
        {QStringLiteral("Welcome"), QStringLiteral("day"), QStringLiteral("welcome"), welcomeAt(9)},
        {QStringLiteral("Welcome"), QStringLiteral("notifications"), QStringLiteral("welcome"), welcomeAt(10)},
        {QStringLiteral("Welcome"), QStringLiteral("midday"), QStringLiteral("welcome"), welcomeAt(13)},
        {QStringLiteral("Welcome"), QStringLiteral("home"), QStringLiteral("welcome"), homeWithTray(true)},
        {QStringLiteral("Welcome"), QStringLiteral("home-no-tray"), QStringLiteral("welcome"), homeWithTray(false)},
        {QStringLiteral("Welcome"), QStringLiteral("ready"), QStringLiteral("welcome"), welcomeAt(12)},
        {QStringLiteral("Welcome"), QStringLiteral("ready-plain"), QStringLiteral("welcome"), welcomeAt(12, plainLook)},
        // A sign-in link during the first run asks in the welcome window, in
        // either look's run.
        {QStringLiteral("Welcome"), QStringLiteral("sign-in-link"), QStringLiteral("welcome"),
         signInLinkOver(welcomeAt(7))},
        {QStringLiteral("Welcome"), QStringLiteral("sign-in-link-plain"), QStringLiteral("welcome"),
         signInLinkOver(welcomeAt(7, plainLook))},
        {QStringLiteral("Welcome"), QStringLiteral("sign-in-link-simple"), QStringLiteral("welcome"),
         signInLinkOver(welcomeAt(0, simpleLook))},
        {QStringLiteral("Settings"), QStringLiteral("general"), QStringLiteral("settings"), settingsOn("general")},
        {QStringLiteral("Settings"), QStringLiteral("accounts"), QStringLiteral("settings"), settingsOn("accounts")},
        {QStringLiteral("Settings"), QStringLiteral("agents"), QStringLiteral("settings"), settingsOn("agents")},
        {QStringLiteral("Settings"), QStringLiteral("advanced"), QStringLiteral("settings"), settingsOn("advanced")},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("general"), QStringLiteral("settings"),
         simpleSettingsOn("general")},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("accounts"), QStringLiteral("settings"),
         simpleSettingsOn("accounts")},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("accounts-problems"), QStringLiteral("settings"),
         simpleAccountsFailing},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("agents"), QStringLiteral("settings"),
         simpleSettingsOn("agents")},
        {QStringLiteral("SimpleSettingsWindow"), QStringLiteral("advanced"), QStringLiteral("settings"),
         simpleSettingsOn("advanced")},
    };
    std::vector<ComponentCase> components{
        {QStringLiteral("Paper"), QStringLiteral("roles"), QString(), nullptr, QSize(), swatchesSource()},
        {QStringLiteral("SkyGradient"), QStringLiteral("morning"), QStringLiteral("SkyGradient"), skyAt(0, 3600)},
        {QStringLiteral("SkyGradient"), QStringLiteral("afternoon"), QStringLiteral("SkyGradient"), skyAt(2, -7200)},
        {QStringLiteral("SkyGradient"), QStringLiteral("turning-to-dusk"), QStringLiteral("SkyGradient"), skyAt(2, 0)},
        {QStringLiteral("SkyGradient"), QStringLiteral("dusk"), QStringLiteral("SkyGradient"), skyAt(2, 3600)},
        {QStringLiteral("SkyGradient"), QStringLiteral("night"), QStringLiteral("SkyGradient"), skyAt(3, 3600)},
        {QStringLiteral("SkyHeader"), QStringLiteral("afternoon"), QString(), skyAt(2, -7200), QSize(),
         QString::fromLatin1(kSkyHeaderSource)},
        {QStringLiteral("SkyHeader"), QStringLiteral("night"), QString(), skyAt(3, 3600), QSize(),
         QString::fromLatin1(kSkyHeaderSource)},
    };
    std::ranges::move(registeredGalleryCases(), std::back_inserter(components));
    // BRENVIX_GALLERY_ONLY (a view's name, or the start of names) pictures
    // only those views: for looking at one view while working on it.
    const QString only = qEnvironmentVariable("BRENVIX_GALLERY_ONLY");
    for (const Look look : kLooks)
        for (const bool reduceMotion : {false, true}) {
            looks->set(settingsOf(look, reduceMotion));
            for (const WindowCase& c : windows)
                if (c.view.startsWith(only) && (c.reduceMotionToo || !reduceMotion))
                    picture(engine, c, look, reduceMotion, out);
            for (const ComponentCase& c : components)
                if (c.view.startsWith(only) && (c.reduceMotionToo || !reduceMotion))
                    picture(engine, c, look, reduceMotion, out);
        }

    for (const QString& p : problems)
        std::fprintf(stderr, "brenvix-gallery: %s\n", qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}
