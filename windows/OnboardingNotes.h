#pragma once

// The notifications page of the first run: what the morning notification
// will say, the desktop's answer to the request to notify, the way to the
// desktop's notification settings, and in the plain look the midday
// check-in as a switch.

#include "windows/OnboardingPageView.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The time of the morning plan as a clock text ("8:45 AM").
QString morningTimeText(const AppModel& model);
// "Good morning, " and the first name, or "Your day is ready" without one.
QString morningGreeting(const AppModel& model);
// The body of the sample morning notification for `cardsLeft` sample cards
// still open, the first of them from `firstCounterpart`.
QString sampleMorningMessage(int cardsLeft, const QString& firstCounterpart);

// The sample cards still open on the sample page: how many, and who the
// first is from.
struct SampleCardsLeft {
    int count = 0;
    QString firstCounterpart;
};
SampleCardsLeft sampleCardsLeft(const OnboardingFlow& flow);

// The desktop's notification settings: the program that opens them (GNOME's
// settings, found on PATH) and its arguments; an empty program when there
// is none.
struct SettingsCommand {
    QString program;
    QStringList arguments;
};
SettingsCommand notificationSettingsCommand();
// Starts the command; false when there is none or it could not start.
bool openNotificationSettings();

class OnboardingNotesView : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)

    // The sample notification.
    Q_PROPERTY(QString previewTitle READ previewTitle NOTIFY changed)
    Q_PROPERTY(QString previewTime READ previewTime NOTIFY changed)
    Q_PROPERTY(QString previewMessage READ previewMessage NOTIFY changed)
    Q_PROPERTY(QString previewAccessible READ previewAccessible NOTIFY changed)
    Q_PROPERTY(QColor iconTop READ iconTop CONSTANT)
    Q_PROPERTY(QColor iconBottom READ iconBottom CONSTANT)
    Q_PROPERTY(QColor iconMark READ iconMark CONSTANT)

    // The desktop's answer: "" not asked yet, "on" or "off".
    Q_PROPERTY(QString outcome READ outcome NOTIFY changed)
    Q_PROPERTY(QString onText READ onText CONSTANT)
    Q_PROPERTY(QString onSymbol READ onSymbol CONSTANT)
    Q_PROPERTY(QString offText READ offText CONSTANT)
    Q_PROPERTY(QString offSymbol READ offSymbol CONSTANT)
    // With the answer off: the button to the desktop's settings when they
    // can be opened, else a line that says where to turn them on.
    Q_PROPERTY(bool settingsShown READ settingsShown NOTIFY changed)
    Q_PROPERTY(QString settingsTitle READ settingsTitle CONSTANT)
    Q_PROPERTY(QString settingsHelp READ settingsHelp CONSTANT)
    Q_PROPERTY(QString settingsNote READ settingsNote NOTIFY changed)

    // The midday check-in, shown when the flow has no midday page.
    Q_PROPERTY(bool middayShown READ middayShown NOTIFY changed)
    Q_PROPERTY(bool middayOn READ middayOn NOTIFY changed)
    Q_PROPERTY(QString middayTitle READ middayTitle CONSTANT)
    Q_PROPERTY(QString middayDetail READ middayDetail CONSTANT)
    Q_PROPERTY(QString middayHelp READ middayHelp CONSTANT)

    // Layout, in points.
    Q_PROPERTY(int previewPadding READ previewPadding CONSTANT)
    Q_PROPERTY(int previewGap READ previewGap CONSTANT)
    Q_PROPERTY(int previewRadius READ previewRadius CONSTANT)
    Q_PROPERTY(QColor previewShadow READ previewShadow CONSTANT)
    Q_PROPERTY(int previewShadowRadius READ previewShadowRadius CONSTANT)
    Q_PROPERTY(int previewShadowY READ previewShadowY CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)
    Q_PROPERTY(int iconRadius READ iconRadius CONSTANT)
    Q_PROPERTY(int markInset READ markInset CONSTANT)
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    static QString title();
    QString detail() const;
    QString previewTitle() const;
    QString previewTime() const;
    QString previewMessage() const;
    QString previewAccessible() const;
    static QColor iconTop() { return QColor::fromRgbF(0.18f, 0.21f, 0.39f); }
    static QColor iconBottom() { return QColor::fromRgbF(0.56f, 0.37f, 0.53f); }
    static QColor iconMark() { return QColor::fromRgbF(0.97f, 0.51f, 0.29f); }

    QString outcome() const;
    static QString onText();
    static QString onSymbol() { return QStringLiteral("checkmark.circle.fill"); }
    static QString offText();
    static QString offSymbol() { return QStringLiteral("bell.slash"); }
    bool settingsShown() const;
    static QString settingsTitle();
    static QString settingsHelp();
    QString settingsNote() const;

    bool middayShown() const;
    bool middayOn() const;
    static QString middayTitle();
    static QString middayDetail();
    static QString middayHelp();

    static int previewPadding() { return 13; }
    static int previewGap() { return 11; }
    static int previewRadius() { return 16; }
    static QColor previewShadow() { return QColor::fromRgbF(0, 0, 0, 0.18f); }
    static int previewShadowRadius() { return 14; }
    static int previewShadowY() { return 6; }
    static int iconSize() { return 38; }
    static int iconRadius() { return 9; }
    static int markInset() { return 7; }
    static int rowSpacing() { return 8; }

    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void setMidday(bool on);

  protected:
    void followMore(OnboardingFlow& flow) override;

  private:
    // Looked for once, when the page is made.
    mutable std::optional<bool> settingsFound_;
};

} // namespace brx::windows
