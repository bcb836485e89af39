/*
 * Runs the widget's window from start to close. The constructor settles size and place from the
 * options and the settings file, and show builds the QML view around a first entry. After that
 * SnapshotWatch's signal and a change of size both lead to reload, which builds a new entry, hands
 * it to the view and sets the next reload time. Moves and size changes end in saveSettings, the
 * one place that writes the settings file. The view talks back through the signals show connects,
 * so show must succeed before the menu or links do anything.
 */
#include "widget/WidgetProgram.h"

#include "foundation/LoginItem.h"
#include "platform/AtomicFile.h"
#include "platform/LinkOpener.h"
#include "platform/X11FloatingPanel.h"
#include "ui/Appearance.h"
#include "widget/SnapshotWatch.h"
#include "widget/UpNextEntry.h"
#include "widget/UpNextTimeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantList>
#include <algorithm>

namespace brx {

namespace {

// An empty result means there is no usable folder, and the path functions built on it pass the
// emptiness on. With neither variable set, Qt would work from the root folder as home, so that
// case is stopped before asking it.
QString configFolder() {
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"))
        return {};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir::isAbsolutePath(config) ? config : QString();
}

// The check mark is fixed when the model is built, so setFamily has to hand the view a new model
// after each change of size.
QVariantMap menuModel(widget::Family current) {
    QVariantList families;
    const std::pair<widget::Family, const char*> names[] = {
        {widget::Family::small, "Small"}, {widget::Family::medium, "Medium"}, {widget::Family::large, "Large"}};
    for (const auto& [family, text] : names)
        families.push_back(QVariantMap{{QStringLiteral("text"), QString::fromLatin1(text)},
                                       {QStringLiteral("family"), widget::familyName(family)},
                                       {QStringLiteral("checked"), family == current}});
    return {{QStringLiteral("families"), families}, {QStringLiteral("close"), QStringLiteral("Close")}};
}

// How often a window moved by the user has its place written: once it
// rests.
constexpr int kSaveAfterMs = 1000;

} // namespace

// Each part falls back by itself: an unknown family name keeps medium but still lets the position
// through. Text that isn't JSON parses to an empty object, which leaves both defaults.
widget::WindowSettings widget::readWindowSettings(const QString& path) {
    WindowSettings settings;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return settings;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    if (const auto family = familyNamed(o.value(QStringLiteral("family")).toString()))
        settings.family = *family;
    const QJsonValue x = o.value(QStringLiteral("x"));
    const QJsonValue y = o.value(QStringLiteral("y"));
    // A place needs both coordinates as numbers; with only one of them the window is left for the
    // system to place.
    if (x.isDouble() && y.isDouble())
        settings.position = QPoint(x.toInt(), y.toInt());
    return settings;
}

// The position is left out when there is none, which readWindowSettings takes as no place kept.
// The folder is made here, at the first write, since the path functions make none.
bool widget::writeWindowSettings(const QString& path, const WindowSettings& settings) {
    if (path.isEmpty())
        return false;
    QJsonObject o{{QStringLiteral("family"), familyName(settings.family)}};
    if (settings.position) {
        o.insert(QStringLiteral("x"), settings.position->x());
        o.insert(QStringLiteral("y"), settings.position->y());
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return writeFileAtomically(path, QJsonDocument(o).toJson(QJsonDocument::Compact),
                               QFile::ReadOwner | QFile::WriteOwner);
}

QString widget::defaultDataFolder() {
    if (qEnvironmentVariableIsEmpty("HOME") && qEnvironmentVariableIsEmpty("XDG_DATA_HOME"))
        return {};
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::isAbsolutePath(data) ? data + QStringLiteral("/Brenvix") : QString();
}

QString widget::windowSettingsPath() {
    const QString config = configFolder();
    return config.isEmpty() ? QString() : config + QStringLiteral("/Brenvix/widget-window.json");
}

QString widget::autostartEntryPath() {
    const QString config = configFolder();
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart/brenvix-widget.desktop");
}

QString widget::menuEntryPath() {
    const QString data = defaultDataFolder();
    // Takes the parent of the data folder: "/home/a/.local/share/Brenvix" gives
    // "/home/a/.local/share/applications/brenvix-widget.desktop".
    return data.isEmpty() ? QString() : QFileInfo(data).absolutePath() + QStringLiteral("/applications/brenvix-widget.desktop");
}

// Both placeholders are filled by a single arg call, so a "%2" within the program's path stays as
// it is; two chained calls would put the login lines there.
QByteArray widget::desktopEntry(const QString& program, bool atLogin) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Brenvix Up next\n"
                          "Comment=What needs you, and your next meeting.\n"
                          "Exec=%1\n"
                          "Categories=Office;\n"
                          "%2")
        .arg(LoginItem::execArgument(program),
             atLogin ? QStringLiteral("NoDisplay=true\nX-GNOME-Autostart-enabled=true\n") : QString())
        .toUtf8();
}

widget::WidgetProgram::WidgetProgram(QQmlEngine& engine, WidgetOptions options, QObject* parent)
    : QObject(parent), engine_(engine), options_(std::move(options)) {
    // The default clock must be in place before the watch is made below, which is given the same
    // function.
    if (!options_.now)
        options_.now = [] { return Timestamp::now(); };
    const WindowSettings kept = readWindowSettings(options_.settingsPath);
    settingsMade_ = !options_.settingsPath.isEmpty() && QFileInfo::exists(options_.settingsPath);
    // A size from the options replaces the kept one for this run, and since saveSettings writes
    // family_, the next save makes it the kept size as well.
    family_ = options_.family.value_or(kept.family);
    position_ = kept.position;
    // The preview has no file to follow, so no watch is made and the reload timer's firing does
    // nothing.
    if (!options_.preview) {
        watch_ = std::make_unique<SnapshotWatch>(options_.dataFolder, options_.now);
        connect(watch_.get(), &SnapshotWatch::reload, this, &WidgetProgram::reload);
    }
    reloadTimer_.setSingleShot(true);
    // The timer asks the watch to check the time instead of calling reload itself, so a due read
    // reaches reload by way of the watch's signal.
    connect(&reloadTimer_, &QTimer::timeout, this, [this] {
        if (watch_)
            watch_->checkTime();
    });
    saveTimer_.setSingleShot(true);
    saveTimer_.setInterval(kSaveAfterMs);
    connect(&saveTimer_, &QTimer::timeout, this, &WidgetProgram::saveSettings);
}

widget::WidgetProgram::~WidgetProgram() {
    // A running timer means the window moved within the last second and its place isn't written
    // yet; without this, closing right after a drag would lose it.
    if (saveTimer_.isActive())
        saveSettings();
    root_.reset();
}

// The entry is made first because the view gets it as an initial property, so its first frame
// already has content. The later steps keep an order too: the root item is put in the window
// before the window is shown.
bool widget::WidgetProgram::show() {
    reload();
    QQmlComponent component(&engine_);
    component.setData("import BrenvixWidget\nWidgetFrame {}\n", QUrl(QStringLiteral("qrc:/BrenvixWidget/main.qml")));
    if (!component.isReady()) {
        qWarning("The widget's view could not be made: %s", qPrintable(component.errorString()));
        return false;
    }
    QObject* made = component.createWithInitialProperties(
        {{QStringLiteral("entry"), entry_}, {QStringLiteral("menu"), menuModel(family_)}});
    // The created object belongs to the caller. If it isn't a QQuickItem the cast gives null and
    // root_ holds nothing, so it is deleted by hand.
    root_.reset(qobject_cast<QQuickItem*>(made));
    if (!root_) {
        delete made;
        qWarning("The widget's view could not be made: %s", qPrintable(component.errorString()));
        return false;
    }
    window_ = std::make_unique<QQuickWindow>();
    window_->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool);
    window_->setTitle(QStringLiteral("Up next"));
    window_->setColor(Qt::transparent);
    root_->setParentItem(window_->contentItem());
    const QSize size = familySize(family_);
    window_->resize(size);
    if (position_)
        window_->setPosition(*position_);
    // These signals are declared in QML and have no C++ member to point to, so they are connected
    // by name. A misspelt name shows only as a warning at run time.
    connect(root_.get(), SIGNAL(opened(QString)), this, SLOT(open(QString)));
    QObject::connect(root_.get(), SIGNAL(familyChosen(QString)), this, SLOT(chooseFamily(QString)));
    QObject::connect(root_.get(), SIGNAL(closeAsked()), qApp, SLOT(quit()));
    // Connected after the resize and setPosition above, so those calls start no save. Each change
    // restarts the one-shot timer: moves at 0, 400 and 900 ms lead to a single write at about 1900
    // ms.
    connect(window_.get(), &QWindow::xChanged, this, [this] { position_ = window_->position(); saveTimer_.start(); });
    connect(window_.get(), &QWindow::yChanged, this, [this] { position_ = window_->position(); saveTimer_.start(); });
    window_->show();
    keepOnEveryDesktop(*window_);
    return true;
}

// Also works before show, when there is no window or view to update. The entry is built for one
// size, so the reload at the end is needed to fill the new one, and the choice is saved at once
// without waiting for the timer.
void widget::WidgetProgram::setFamily(Family family) {
    if (family == family_)
        return;
    family_ = family;
    if (window_)
        window_->resize(familySize(family_));
    if (root_)
        root_->setProperty("menu", menuModel(family_));
    saveSettings();
    reload();
}

void widget::WidgetProgram::reload() {
    // One reading of the clock serves both the entry and its reload time, so the two can't
    // disagree about what is still ahead.
    const Timestamp now = options_.now();
    const WidgetSnapshot snapshot =
        options_.preview ? sampleSnapshot() : loadSnapshot(WidgetSnapshot::filePath(options_.dataFolder));
    const AppearanceSettings& desktop = Appearance::shared().settings();
    const Paper::Look look{.dark = desktop.dark, .reduceTransparency = false, .highContrast = desktop.highContrast};
    entry_ = entryModel(snapshot, family_, now, true, look, Sky::place());
    // The watch and the timer both get this moment. For a reload 840 seconds ahead the timer is
    // set to 840,050 ms; the clamp keeps the delay between zero and half an hour.
    reloadAt_ = reloadTime(now, snapshot);
    if (watch_)
        watch_->setReloadAt(reloadAt_);
    // The minute's wall-clock check catches a suspend; this one the moment
    // itself while the computer is awake.
    reloadTimer_.start(int(std::clamp((reloadAt_ - now) * 1000.0 + 50, 0.0, 1800.0 * 1000)));
    // There is no view yet during show's first call, which passes entry_ on when it creates one.
    if (root_)
        root_->setProperty("entry", entry_);
    ++entries_;
    emit redrawn();
}

void widget::WidgetProgram::open(const QString& link) {
    const QUrl url(link);
    // Other schemes are dropped without a word, even ones isOpenableLink would accept, so an https
    // link from the view opens nothing.
    if (url.scheme() != QLatin1String("brenvix") || !isOpenableLink(url))
        return;
    linkHandler()(url);
}

// A name that familyNamed doesn't know leaves the size as it is.
void widget::WidgetProgram::chooseFamily(const QString& name) {
    if (const auto family = familyNamed(name))
        setFamily(*family);
}

void widget::WidgetProgram::saveSettings() {
    // This write includes the latest position, so a save still pending from a move is no longer
    // needed.
    saveTimer_.stop();
    if (options_.settingsPath.isEmpty())
        return;
    // Gone since it was made: all of Brenvix's data was deleted, and the
    // window's size or place is no reason to write it (or its folder) again.
    if (settingsMade_ && !QFileInfo::exists(options_.settingsPath)) {
        // Emptying the path makes the stop permanent for this run: later saves return at the first
        // test, even if a file appears there again.
        options_.settingsPath.clear();
        return;
    }
    // Set only after a successful write. If the first write fails, the flag stays false and the
    // next save tries again instead of taking the file for deleted.
    if (writeWindowSettings(options_.settingsPath, {family_, position_}))
        settingsMade_ = true;
}

} // namespace brx
