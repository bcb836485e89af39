#pragma once

// The home page of the first run: where Brenvix lives once its window is
// closed (the system tray, when the desktop has one), the global shortcut to
// try, and whether Brenvix opens at login.

#include "ui/Theme.h"
#include "windows/OnboardingPageView.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <vector>

namespace brx::windows {

// One key of the shortcut as drawn: a single character gets a square cap
// and a larger label, a word a wider cap.
struct Keycap {
    QString label;
    double minWidth = 0;  // points
    double minHeight = 0; // points
    // The label's text step, which follows the desktop's text size.
    GlassType textType = GlassType::row;
};
Keycap keycap(const QString& label);
// Ctrl, Alt, Space.
std::vector<Keycap> shortcutKeycaps();

// The page's heading with a system tray and without one.
QString homeTitle(bool iconHidden);
QString homeDetail(bool iconHidden);

// Whether the desktop has no tray to show Brenvix's icon (the shell's tray
// check), and what replaces that check (the gallery pictures both answers);
// an empty function gives the check back.
bool trayIconHidden();
void setTrayIconHiddenCheck(std::function<bool()> check);

// Whether the desktop's tray tells the icon's place on the screen, so that
// the window can be shown flying into it (an XEmbed tray on X11 does; a
// StatusNotifierItem host does not, and then "Show me" is not offered).
bool trayIconPlaceKnown();
// Shows the welcome window flying into the tray icon and back; nothing
// without a welcome window, or where the flight is skipped.
void showWhereIconIs();

class OnboardingHomeView : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)

    // The illustration of the top bar and its tray.
    Q_PROPERTY(QString barClock READ barClock NOTIFY changed)
    Q_PROPERTY(QString barCount READ barCount CONSTANT)
    Q_PROPERTY(QString barAccessible READ barAccessible CONSTANT)
    Q_PROPERTY(bool showMeShown READ showMeShown NOTIFY changed)
    Q_PROPERTY(QString showMeTitle READ showMeTitle CONSTANT)
    Q_PROPERTY(QString showMeHelp READ showMeHelp CONSTANT)

    // The shortcut: maps with "label", "minWidth", "minHeight", "fontSize".
    Q_PROPERTY(QVariantList keycaps READ keycaps CONSTANT)
    Q_PROPERTY(bool tried READ tried NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString keysAccessible READ keysAccessible NOTIFY changed)

    // The login switch.
    Q_PROPERTY(bool loginOn READ loginOn NOTIFY changed)
    Q_PROPERTY(QString loginTitle READ loginTitle CONSTANT)
    Q_PROPERTY(QString loginHelp READ loginHelp CONSTANT)

    // Layout, in points.
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(int keysSpacing READ keysSpacing CONSTANT)
    Q_PROPERTY(int keycapSpacing READ keycapSpacing CONSTANT)
    Q_PROPERTY(int keycapRadius READ keycapRadius CONSTANT)
    Q_PROPERTY(int keycapPadding READ keycapPadding CONSTANT)
    // A lit cap: Seaglass washes it, rims it and glows around it.
    Q_PROPERTY(double litWash READ litWash CONSTANT)
    Q_PROPERTY(double litBorder READ litBorder CONSTANT)
    Q_PROPERTY(double litGlow READ litGlow CONSTANT)
    Q_PROPERTY(int litGlowRadius READ litGlowRadius CONSTANT)
    Q_PROPERTY(int barSpacing READ barSpacing CONSTANT)
    Q_PROPERTY(int barPaddingX READ barPaddingX CONSTANT)
    Q_PROPERTY(int barPaddingY READ barPaddingY CONSTANT)
    Q_PROPERTY(int barRadius READ barRadius CONSTANT)
    Q_PROPERTY(int itemSpacing READ itemSpacing CONSTANT)
    Q_PROPERTY(int itemPaddingX READ itemPaddingX CONSTANT)
    Q_PROPERTY(int itemPaddingY READ itemPaddingY CONSTANT)
    Q_PROPERTY(int markSize READ markSize CONSTANT)
    Q_PROPERTY(int trayIconSize READ trayIconSize CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    QString title() const;
    QString detail() const;

    QString barClock() const;
    static QString barCount() { return QStringLiteral("3"); }
    static QString barAccessible();
    bool showMeShown() const;
    static QString showMeTitle() { return QStringLiteral("Show me"); }
    static QString showMeHelp();

    static QVariantList keycaps();
    bool tried() const;
    QString status() const;
    QString keysAccessible() const;

    bool loginOn() const;
    static QString loginTitle();
    static QString loginHelp();

    static int rowSpacing() { return 8; }
    static int keysSpacing() { return 12; }
    static int keycapSpacing() { return 6; }
    static int keycapRadius() { return 8; }
    static int keycapPadding() { return 8; }
    static double litWash() { return 0.22; }
    static double litBorder() { return 1.4; }
    static double litGlow() { return 0.45; }
    static int litGlowRadius() { return 8; }
    static int barSpacing() { return 14; }
    static int barPaddingX() { return 12; }
    static int barPaddingY() { return 8; }
    static int barRadius() { return 8; }
    static int itemSpacing() { return 5; }
    static int itemPaddingX() { return 8; }
    static int itemPaddingY() { return 3; }
    static int markSize() { return 16; }
    static int trayIconSize() { return 14; }

    // Works out again whether the desktop shows Brenvix's tray icon; run
    // each time the page comes on screen.
    Q_INVOKABLE void checkIconHidden();
    Q_INVOKABLE void showWhereIconIs();
    Q_INVOKABLE void setOpenAtLogin(bool on);

  protected:
    void followMore(OnboardingFlow& flow) override;

  private:
    bool iconHidden() const;
};

} // namespace brx::windows
