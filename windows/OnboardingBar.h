#pragma once

// The bar at the foot of the welcome window: Back (Ctrl+[), the secondary
// button (Escape) and the primary button (Return), their titles, help texts
// and actions for the page on screen and the flow's state.

#include "windows/OnboardingFlow.h"
#include "windows/OnboardingPage.h"
#include "windows/OnboardingPageView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QWindow;

namespace brx::windows {


struct BarButton {
    QString title;
    QString help;
    bool shown = false;
    bool disabled = false;
    // The symbol beside the title; none when empty.
    QString symbol;
    friend bool operator==(const BarButton&, const BarButton&) = default;
};

// What the primary button does.
enum class BarAction { none, advance, agreeThenAdvance, googleSignIn, addTypedPerson, askForNotifications };

// What the bar reads of the flow, the settings and the model.
struct BarInputs {
    OnboardingPage page = OnboardingPage::welcome;
    bool firstShown = false;  // the page is the first of the shown pages
    bool glass = true;
    bool serverReadsGmail = false;
    bool quickFirstRun = false;
    bool gmailConnected = false;
    bool roleChosen = false;
    bool sampleSent = false;
    bool voicePlain = true;
    bool signsInWithGoogle = false;
    bool signingInToGoogle = false;
    bool serviceClientWithoutSession = false;
    bool hasGoogleClient = false;
    bool somethingConnected = false;
    bool priorityPeopleEmpty = true;
    QString typedPerson;
    bool nothingPicked = false;
    std::optional<bool> notificationsOn;
    bool requestingNotifications = false;
};

struct BarRow {
    BarButton back;
    BarButton secondary;
    BarButton primary;
    BarAction action = BarAction::advance;
    friend bool operator==(const BarRow&, const BarRow&) = default;
};

// The bar for one page and state.
BarRow bar(const BarInputs& in);
BarInputs barInputs(const OnboardingFlow& flow);

// The buttons' actions; each does nothing while its button is hidden or
// disabled.
void pressBack(OnboardingFlow& flow);
void pressSecondary(OnboardingFlow& flow);
void pressPrimary(OnboardingFlow& flow);
// Return, Escape and Ctrl+[ pressed in the welcome window: true when a button
// took the key.
bool pressBarKey(OnboardingFlow& flow, int key, Qt::KeyboardModifiers modifiers);
// Gives the window's key presses to the bar before the item with the focus
// sees them; none while a dialog of the flow is open.
void takeBarKeys(QWindow& window, OnboardingFlow& flow);

// The bar for QML: each button as {title, help, shown, disabled, symbol}.
class OnboardingBarState : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap back READ back NOTIFY changed)
    Q_PROPERTY(QVariantMap secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QVariantMap primary READ primary NOTIFY changed)
    // The bar's layout: spacing, side and top/bottom insets, the glass look's
    // extra side inset.
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int sideInset READ sideInset CONSTANT)
    Q_PROPERTY(int edgeInset READ edgeInset CONSTANT)
    Q_PROPERTY(int glassExtraInset READ glassExtraInset CONSTANT)

  public:
    explicit OnboardingBarState(QObject* parent = nullptr);

    QVariantMap back() const;
    QVariantMap secondary() const;
    QVariantMap primary() const;
    int spacing() const { return 8; }
    int sideInset() const { return 30; }
    int edgeInset() const { return 18; }
    int glassExtraInset() const { return 10; }

    Q_INVOKABLE void pressBack();
    Q_INVOKABLE void pressSecondary();
    Q_INVOKABLE void pressPrimary();

  protected:
    void followMore(OnboardingFlow& flow) override;

  private:
    BarRow row() const;
};

} // namespace brx::windows
