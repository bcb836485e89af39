#pragma once

// The top-of-screen panel's window: one window for the run, over every
// other, on every desktop, that never takes the keyboard; shown again for
// each card and freed when the application quits. It shows one card at a
// time (capture/qml/AskAnywherePanel.qml): ask anywhere's card (what it
// hears, its answer or the person named); the dictation pill while a dictation listens and
// writes; the rescue card with the dictated words to copy; the fix card of
// a word just learned; and a content card of its own kind and view (the
// where-you-are card and the meeting brief, which the where-you-are panel
// places and sizes).
// Every card gets the where-you-are panel's next card number, and a card
// acts on the panel only while its number is the current one. Hiding the
// panel clears its three flags (`showsBrief`, `holdsLiveCard`,
// `isExpanded`). An ask's answer goes away after a while once nothing holds
// it, or when clicked. The pill lets the pointer through to the windows
// under it.

#include "capture/AskAnywhere.h"
#include "capture/CardChromeLook.h"
#include "capture/DictationCards.h"
#include "capture/MeetingBriefView.h"
#include "capture/WhereYouAre.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "speech/DictationPanel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <memory>

class QQmlEngine;
class QQuickView;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::speech {
class Dictation;
class DictationFixes;
} // namespace brx::speech

namespace brx::capture {

class AskAnywherePanel final : public QObject,
                               public AskPanel,
                               public speech::DictationPanel,
                               public windows::PanelWindow {
    Q_OBJECT
    Q_PROPERTY(QString card READ cardName NOTIFY cardChanged)
    // A content card's model and the QML view that draws it (empty: none).
    Q_PROPERTY(QObject* content READ content NOTIFY cardChanged)
    Q_PROPERTY(QString contentSource READ contentSource NOTIFY cardChanged)
    // What the content's view is made with: {card, notch} for the
    // where-you-are card, {view, dark, opaque} for the ask's card and the
    // meeting brief (their floating chrome), {view} for the others.
    Q_PROPERTY(QVariantMap contentProperties READ contentProperties NOTIFY cardChanged)
    // The notch the content grows from: {width, height, drawn}; empty when
    // it floats.
    Q_PROPERTY(QVariantMap notch READ notchMap NOTIFY cardChanged)
    Q_PROPERTY(QObject* pill READ pillObject CONSTANT)
    Q_PROPERTY(QObject* rescue READ rescueObject NOTIFY cardChanged)
    Q_PROPERTY(QObject* fix READ fixObject NOTIFY cardChanged)
    // How a floating card is drawn: on the dark tint (dusk and night where
    // the user is, at the show), square and opaque without a compositor,
    // with its shadow in the window's margin.
    Q_PROPERTY(bool chromeDark READ chromeDark NOTIFY cardChanged)
    Q_PROPERTY(bool opaque READ opaque NOTIFY cardChanged)
  public:
    // The margin round a floating card that its shadow is drawn in.
    static constexpr double kShadowMargin = windows::CardChromeLook::kShadowMargin;
    // How long an answer stays once nothing holds the panel, in ms.
    static constexpr int kLingerMs = 10000;
    // How long the pill takes to leave, in ms.
    static constexpr int kPillExitMs = 300;

    enum class Card { none, ask, pill, rescue, fix, whereYouAre, meetingBrief };

    // The panel of `ask` and of the dictation's fixes (`fixes` gives them
    // when a fix card first shows); views from `engine`, else an engine of
    // its own. The window is made on the first show.
    AskAnywherePanel(AskAnywhere& ask, std::function<speech::DictationFixes&()> fixes, Clock& clock,
                     QQmlEngine* engine = nullptr);
    ~AskAnywherePanel() override;

    // The process's panel: the shared ask's, the dictation's and the fixes'.
    static AskAnywherePanel& shared();
    // Gives the shared ask this panel, and the where-you-are panel its
    // window.
    static void install();

    // The model the where-you-are card reads and acts on (none: the card
    // is not shown).
    void setModel(AppModel* model);
    // Opens one of the app's own links in the main window.
    std::function<void(const QString&)> openAppLink;
    // What the meeting brief does beyond the panel (starting notes); an
    // item of it opens as the where-you-are card's do, unless set here.
    windows::MeetingBriefActions briefActions;
    // Brings the main window forward on a person's page (none: the ask's
    // card offers no person button).
    std::function<void(const Person&)> openPerson;
    // Whether the desktop asks for less motion, read as each card comes.
    std::function<bool()> reducesMotion;

    QObject* content() const { return content_.get(); }
    QString contentSource() const;
    QVariantMap contentProperties() const;
    // The laid-out size of a card that does not tell the where-you-are
    // panel itself; the window follows it while that card is the panel's.
    Q_INVOKABLE void contentSized(double width, double height);

    // The pill follows `dictation` (its outcome, level and hands-free mode)
    // with the hold key `key` gives.
    void follow(speech::Dictation& dictation, std::function<DictationHoldKey()> key);
    // Puts text on the clipboard (the rescue card's Copy).
    std::function<void(const QString&)> copyText;

    Card card() const { return card_; }
    QString cardName() const;
    DictationPillView& pill() { return pill_; }
    DictationRescueView* rescue() const { return rescue_.get(); }
    DictationFixView* fix() const { return fix_.get(); }
    QQuickView* window() const { return view_.get(); }

    // ---- the where-you-are panel's window -------------------------------------
    std::optional<windows::PanelScreen> screen() const override;
    void showWhereYouAre(const windows::WhereYouAreCard& card, quint64 id,
                         const std::optional<windows::PanelNotch>& notch) override;
    void showMeetingBrief(const windows::MeetingBriefCard& card, quint64 id,
                          const std::optional<windows::PanelNotch>& notch) override;
    void setFrame(const QRect& frame) override;
    QRect frame() const override;
    void takeDown() override;
    double shadowMargin() const override;
    bool chromeDark() const { return chromeDark_; }
    bool opaque() const { return opaque_; }

    // ---- the ask's panel ---------------------------------------------------
    void show(const QString& title) override;
    void hide() override;
    void setVoiceHold(bool held) override;

    // ---- the dictation's panel -----------------------------------------------
    bool isUp() const override { return card_ != Card::none; }
    int cardID() const override { return int(cardID_); }
    void showDictationPill(const QString& title) override;
    void showDictationRescue(const QString& title, const QString& words, bool onClipboard) override;
    void showDictationFix(const QString& title) override;
    void dismissCard(int id) override;
    std::optional<bool> cardIsLeaving(int id) const override;

  signals:
    void cardChanged();

  private:
    QObject* pillObject() { return &pill_; }
    QObject* rescueObject() const { return rescue_.get(); }
    QObject* fixObject() const { return fix_.get(); }
    void showFresh(Card card, const QString& title);
    // Puts up a content card under the panel's card number `id`.
    void putContent(Card kind, const QString& title, std::unique_ptr<QObject> content, const QString& view,
                    quint64 id, const std::optional<windows::PanelNotch>& notch);
    // The notch shape a content card at `notch` grows from (none: floating).
    windows::NotchFrame* notchFrame(const std::optional<windows::PanelNotch>& notch);
    bool reduceMotion() const { return reducesMotion && reducesMotion(); }
    // Makes the window once, and gives it the flags of the card shown.
    void prepareWindow();
    void putUp(const QString& title);
    bool isInstalled() const;
    QVariantMap notchMap() const;
    void closeCard(quint64 id);
    // Gives the window `size` where the panel puts a card of it.
    void placeAt(QSizeF size);
    // How the next card is drawn: the tint, the compositor.
    void readLooks();
    void followDictation();

    AskAnywhere& ask_;
    std::function<speech::DictationFixes&()> fixes_;
    Clock& clock_;
    QQmlEngine* engine_;
    std::unique_ptr<QQuickView> view_;
    Card card_ = Card::none;
    Card incoming_ = Card::none;
    quint64 cardID_ = 0;
    ModelPointer model_;
    std::unique_ptr<QObject> content_;
    QString contentView_;
    std::optional<windows::PanelNotch> notch_;
    std::optional<int> leaving_;
    bool chromeDark_ = false;
    bool opaque_ = false;
    DictationPillView pill_;
    std::unique_ptr<DictationRescueView> rescue_;
    std::unique_ptr<DictationFixView> fix_;
    QPointer<speech::Dictation> dictation_;
    std::function<DictationHoldKey()> key_;
    QTimer linger_;
    QTimer pillExit_;
};

} // namespace brx::capture
