/*
 * Supplies the texts, keycaps and actions of the page that introduces the window, tray icon and
 * shortcut. The tray check is a replaceable function; checkIconHidden puts its result in the flow,
 * and the title, detail, status and "Show me" button read it from there, so it has to run before
 * they can reflect the desktop. The view keeps no page state of its own here and falls back to
 * plain defaults while it has no flow.
 */
#include "windows/OnboardingHome.h"

#include "foundation/TextCharacters.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "ui/ShowMainWindow.h"
#include "ui/TimeAndDayMenus.h"
#include "windows/OnboardingChrome.h"
#include "windows/OnboardingFlow.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWindow>
#include <functional>
#include <vector>

namespace brx::windows {

// Counts characters with characterCount: one character gives a 34 by 34 cap with the lead text
// step, while "Ctrl" gives 58 by 34 with the row step.
Keycap keycap(const QString& label) {
    const bool single = characterCount(label) == 1;
    return {label, single ? 34.0 : 58.0, 34.0, single ? GlassType::lead : GlassType::row};
}

std::vector<Keycap> shortcutKeycaps() {
    return {keycap(QStringLiteral("Ctrl")), keycap(QStringLiteral("Alt")), keycap(QStringLiteral("Space"))};
}

QString homeTitle(bool iconHidden) {
    return iconHidden ? QStringLiteral("A window, and a shortcut.") : QStringLiteral("A window, and your tray.");
}

QString homeDetail(bool iconHidden) {
    return iconHidden ? QStringLiteral("Brenvix opens in its own window. Close it and Brenvix keeps going, but your "
                                       "desktop has no system tray to hold its icon. Bring it back from any app with "
                                       "this shortcut. Try it now.")
                      : QStringLiteral("Brenvix opens in its own window. Close it and Brenvix waits in your system "
                                       "tray: click its icon for a quick look from any app, or press this shortcut. "
                                       "Try it now.");
}

namespace {
// Holds the replacement check in a function-local static, built at first use, so it is ready
// whenever a caller sets or reads it.
std::function<bool()>& iconHiddenCheck() {
    static std::function<bool()> check;
    return check;
}
} // namespace

bool trayIconHidden() {
    const std::function<bool()>& check = iconHiddenCheck();
    // Unset: hidden when the desktop has no system tray (stock GNOME shows
    // none), as the tray icon itself tells.
    return check ? check() : !QSystemTrayIcon::isSystemTrayAvailable();
}

// Replaces the check for the whole process, not for one view. Views see the new answer after their
// next checkIconHidden.
void setTrayIconHiddenCheck(std::function<bool()> check) { iconHiddenCheck() = std::move(check); }

bool trayIconPlaceKnown() { return trayIconPlace().has_value(); }

// Takes the first top-level window whose object name starts with "welcome" and stops there;
// without one, nothing happens.
void showWhereIconIs() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->objectName().startsWith(QLatin1String("welcome")))
            continue;
        // The picture flies from the window, which stays; it is brought
        // forward once the picture reached the icon.
        QPointer<QWindow> held(window);
        // The callback runs later, when the window may already be destroyed, hence the guarded
        // pointer.
        flyIntoMenuBarIcon(window, [held] {
            if (!held)
                return;
            held->show();
            held->raise();
        });
        return;
    }
}

// Without a flow this is false, so the page shows the tray wording.
bool OnboardingHomeView::iconHidden() const { return flow() && flow()->iconHidden(); }

QString OnboardingHomeView::title() const { return homeTitle(iconHidden()); }
QString OnboardingHomeView::detail() const { return homeDetail(iconHidden()); }

QString OnboardingHomeView::barClock() const {
    if (!flow())
        return {};
    // The model's clock is in seconds and Qt wants milliseconds, hence the factor of 1000. This
    // moment is only handed to clockText; the time shown stays 9:41.
    const QDateTime now =
        QDateTime::fromMSecsSinceEpoch(qint64(coreState(flow()->model()).exactNow.unixSeconds() * 1000));
    // Monday, 9:41 in the morning, as the desktop's top bar would show it.
    return shortWeekdayName(2) + QLatin1Char(' ') + clockText(9, 41, now);
}

QString OnboardingHomeView::barAccessible() {
    return QStringLiteral("The Brenvix icon sits in the system tray of your desktop's top bar.");
}

// Offered only when there is an icon to fly to, its place is known and motion is not reduced.
bool OnboardingHomeView::showMeShown() const {
    return flow() && !flow()->iconHidden() && !flow()->reduceMotion() && trayIconPlaceKnown();
}

QString OnboardingHomeView::showMeHelp() { return QStringLiteral("See where Brenvix goes when its window is closed"); }

QVariantList OnboardingHomeView::keycaps() {
    QVariantList list;
    // Turned into maps for QML; the text step travels as the enum's integer under "textType".
    for (const Keycap& cap : shortcutKeycaps())
        list << QVariantMap{{QStringLiteral("label"), cap.label},
                            {QStringLiteral("minWidth"), cap.minWidth},
                            {QStringLiteral("minHeight"), cap.minHeight},
                            {QStringLiteral("textType"), int(cap.textType)}};
    return list;
}

bool OnboardingHomeView::tried() const { return flow() && flow()->shortcutTried(); }

// A successful try wins over the registration state. When the shortcut is not registered, the tray
// icon is suggested as the other way in, but only if the desktop shows it.
QString OnboardingHomeView::status() const {
    if (tried())
        return QStringLiteral("That's it. It opens and closes Brenvix.");
    if (flow() && listState(flow()->model()).shortcutRegistered()) return QStringLiteral("Press it to try.");
    return iconHidden() ? QStringLiteral("Another app uses it here.")
                        : QStringLiteral("Another app uses it here; the tray icon works the same.");
}

QString OnboardingHomeView::keysAccessible() const {
    return tried() ? QStringLiteral("Control Alt Space: that's it.") : QStringLiteral("The shortcut is Control Alt Space.");
}

bool OnboardingHomeView::loginOn() const { return flow() && flow()->openAtLogin(); }

QString OnboardingHomeView::loginTitle() { return QStringLiteral("Open Brenvix when you log in"); }
QString OnboardingHomeView::loginHelp() { return QStringLiteral("Start Brenvix by itself whenever you log in"); }

// Stores the answer through the flow's setter, which emits changed only if it differs, so repeated
// checks cause no needless updates.
void OnboardingHomeView::checkIconHidden() {
    if (flow())
        flow()->setIconHidden(trayIconHidden());
}

// The namespace qualifier is needed: the bare name would find this method and call itself without
// end.
void OnboardingHomeView::showWhereIconIs() { windows::showWhereIconIs(); }

void OnboardingHomeView::setOpenAtLogin(bool on) {
    if (flow())
        flow()->setOpenAtLogin(on);
}

// Registration of the shortcut lives in ListState, not in the flow, so status would go stale
// without following this signal too.
void OnboardingHomeView::followMore(OnboardingFlow& flow) {
    follow(&listState(flow.model()), &ListState::shortcutRegisteredChanged);
}

} // namespace brx::windows
