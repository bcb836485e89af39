#pragma once

// The chrome shared by the first run's pages, and the frame of the welcome
// window around them: its two layouts, the page moves, the header's light,
// the sky band's clock, the page file of each page and the footer's keys.

#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"
#include "windows/OnboardingPageView.h"
#include "windows/SetupGuide.h"
#include "windows/SetupPresenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QKeyEvent;
class QWindow;

namespace brx::windows {

// The clock label of a daily time on the day of `now` ("8:45 AM" in a US
// English locale); a time the day lacks gives the next one that exists.
QString clockText(int hour, int minute, const QDateTime& now);

// The QML file of a page ("OnboardingFirstCardPage.qml").
QString pageFile(OnboardingPage page);

// The first runs' sheet of `sheet` ("google", "slack", …) when it is a
// plain message: the sharing consent's title and sentence. Empty for no
// sheet, for the sheets that show a setup guide, and for GitHub's, which
// the connect page shows with its code.
QString setupSheetTitle(const QString& sheet);
QString setupSheetText(const AppModel& model, const QString& sheet);

// The welcome window's footer keys, for either first run: Return, Escape
// and Ctrl+[ reach the footer before the item with the focus sees them,
// except while a menu or list opened over the page (the day page's time
// menu) has the focus: that keeps them for itself, to choose or to close.
//
// True while the window's focus is inside a popup, or on a control whose
// popup shows (a combo box keeps the focus while its list shows).
bool menuHasFocus(const QWindow& window);

// Gives `window`'s key presses to `press` first, unless a menu has the focus;
// `press` says whether the footer took the key (which then goes no further).
void takeFooterKeys(QWindow& window, std::function<bool(const QKeyEvent&)> press);

// The welcome window's size in each look.
QSize welcomeWindowSize(bool glass);

// The frame of the welcome window for its view: every layout number and the
// values drawn from the flow's progress.
class OnboardingFrame : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString pageFile READ currentPageFile NOTIFY changed)
    // The plain look: the horizon's sun and light, the shore strip's light.
    Q_PROPERTY(double sunRise READ sunRise NOTIFY changed)
    Q_PROPERTY(double daylight READ daylight NOTIFY changed)
    Q_PROPERTY(double shoreDaylight READ shoreDaylight NOTIFY changed)
    // The glass look: the beach shows on every page but welcome.
    Q_PROPERTY(bool beach READ beach NOTIFY changed)
    // The model's clock, for the sky band's inks.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    // The connection setup sheet: a plain message, or the setup guide of a
    // sheet that asks for a paste.
    Q_PROPERTY(QString setupTitle READ setupTitle NOTIFY changed)
    Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
    Q_PROPERTY(brx::windows::SetupGuideModel* setupGuide READ setupGuide NOTIFY changed)

    Q_PROPERTY(int horizonHeight READ horizonHeight CONSTANT)
    Q_PROPERTY(int plainShoreHeight READ plainShoreHeight CONSTANT)
    Q_PROPERTY(int plainPageSide READ plainPageSide CONSTANT)
    Q_PROPERTY(int plainPageTop READ plainPageTop CONSTANT)
    Q_PROPERTY(int cardTop READ cardTop CONSTANT)
    Q_PROPERTY(int cardSide READ cardSide CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int glassPageTop READ glassPageTop CONSTANT)
    Q_PROPERTY(int glassPageSide READ glassPageSide CONSTANT)
    Q_PROPERTY(int glassPageBottom READ glassPageBottom CONSTANT)
    Q_PROPERTY(int skyBandHeight READ skyBandHeight CONSTANT)
    Q_PROPERTY(int glassShoreHeight READ glassShoreHeight CONSTANT)
    // Page moves: the slide (ms), its fade under reduced motion, how far a
    // glass page slides.
    Q_PROPERTY(int moveDuration READ moveDuration CONSTANT)
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)
    // How long the plain look's sky and shore take to follow a change of
    // page (an ease in and out; none under reduced motion).
    Q_PROPERTY(int sceneDuration READ sceneDuration CONSTANT)
    Q_PROPERTY(int glassSlide READ glassSlide CONSTANT)

  public:
    explicit OnboardingFrame(QObject* parent = nullptr);

    QString currentPageFile() const;
    double sunRise() const;
    double daylight() const;
    double shoreDaylight() const;
    bool beach() const;
    QDateTime now() const;
    QString setupTitle() const;
    QString setupText() const;
    SetupGuideModel* setupGuide() const { return presenter_.guide(); }

    int horizonHeight() const { return 124; }
    int plainShoreHeight() const { return 40; }
    int plainPageSide() const { return 36; }
    int plainPageTop() const { return 14; }
    int cardTop() const { return 184; }
    int cardSide() const { return 16; }
    int cardRadius() const { return 22; }
    int glassPageTop() const { return 192; }
    int glassPageSide() const { return 40; }
    int glassPageBottom() const { return 66; }
    int skyBandHeight() const { return 170; }
    int glassShoreHeight() const { return 44; }
    int moveDuration() const { return 300; }
    int fadeDuration() const { return 150; }
    int sceneDuration() const { return 900; }
    int glassSlide() const { return 36; }

  signals:
    void nowChanged();

  protected:
    void followMore(OnboardingFlow& flow) override;

  private:
    // Opens or closes the guide as the flow's sheet says.
    void followSetup();

    QString guideFor_;
    SetupPresenter presenter_{*this, [this] {
        if (flow())
            flow()->setSetup(QString());
    }};
};

} // namespace brx::windows
