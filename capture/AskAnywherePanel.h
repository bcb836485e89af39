#pragma once

// The top-of-screen panel: a small window at the top centre of the screen,
// over every other, that never takes the keyboard. It shows one card at a
// time (capture/qml/AskAnywherePanel.qml): ask anywhere's title, what it
// hears and its answer; the dictation pill while a dictation listens and
// writes; the rescue card with the dictated words to copy; the fix card of
// a word just learned. Every card it shows gets the next card number, and a
// card acts on the panel only while its number is the current one. Hiding
// the panel clears its three flags (`showsBrief`, `holdsLiveCard`,
// `isExpanded`). An ask's answer goes away after a while once nothing holds
// it, or when clicked. The pill lets the pointer through to the windows
// under it.
//
// Still missing: the where-you-are cards (the items of the application in
// front and the meeting brief) and its notch form; until they exist the
// panel shows only the ask and the dictation's cards, always floating.

#include "capture/AskAnywhere.h"
#include "capture/DictationCards.h"
#include "speech/DictationPanel.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QQmlEngine;
class QQuickView;

namespace brx::speech {
class Dictation;
class DictationFixes;
} // namespace brx::speech

namespace brx::capture {

class AskAnywherePanel final : public QObject, public AskPanel, public speech::DictationPanel {
    Q_OBJECT
    Q_PROPERTY(QString card READ cardName NOTIFY cardChanged)
    Q_PROPERTY(QObject* pill READ pillObject CONSTANT)
    Q_PROPERTY(QObject* rescue READ rescueObject NOTIFY cardChanged)
    Q_PROPERTY(QObject* fix READ fixObject NOTIFY cardChanged)
  public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 180;
    // How long an answer stays once nothing holds the panel, in ms.
    static constexpr int kLingerMs = 10000;
    // How long the pill takes to leave, in ms.
    static constexpr int kPillExitMs = 300;

    enum class Card { none, ask, pill, rescue, fix };

    // The panel of `ask` and of the dictation's fixes (`fixes` gives them
    // when a fix card first shows); views from `engine`, else an engine of
    // its own. The window is made on the first show.
    AskAnywherePanel(AskAnywhere& ask, std::function<speech::DictationFixes&()> fixes, Clock& clock,
                     QQmlEngine* engine = nullptr);
    ~AskAnywherePanel() override;

    // The process's panel: the shared ask's, the dictation's and the fixes'.
    static AskAnywherePanel& shared();
    // Gives the shared ask this panel.
    static void install();

    // The pill follows `dictation` (its outcome, level and hands-free mode)
    // with the hold key `key` gives.
    void follow(speech::Dictation& dictation, std::function<DictationHoldKey()> key);
    // Puts text on the clipboard (the rescue card's Copy).
    std::function<void(const QString&)> copyText;

    // Centred at the top of `available`, a little below its edge.
    static QPoint placeOn(const QRect& available, int width = kWidth);
    // The window's size for what it shows.
    QSize windowSize() const;

    Card card() const { return card_; }
    QString cardName() const;
    DictationPillView& pill() { return pill_; }
    DictationRescueView* rescue() const { return rescue_.get(); }
    DictationFixView* fix() const { return fix_.get(); }
    QQuickView* window() const { return view_.get(); }

    // ---- the ask's panel ---------------------------------------------------
    void show(const QString& title) override;
    void hide() override;
    void setVoiceHold(bool held) override;

    // ---- the dictation's panel -----------------------------------------------
    bool isUp() const override { return card_ != Card::none; }
    int cardID() const override { return cardID_; }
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
    void closeCard(int id);
    void place();
    void followDictation();

    AskAnywhere& ask_;
    std::function<speech::DictationFixes&()> fixes_;
    Clock& clock_;
    QQmlEngine* engine_;
    std::unique_ptr<QQuickView> view_;
    Card card_ = Card::none;
    int cardID_ = 0;
    std::optional<int> leaving_;
    DictationPillView pill_;
    std::unique_ptr<DictationRescueView> rescue_;
    std::unique_ptr<DictationFixView> fix_;
    QPointer<speech::Dictation> dictation_;
    std::function<DictationHoldKey()> key_;
    QTimer linger_;
    QTimer pillExit_;
};

} // namespace brx::capture
