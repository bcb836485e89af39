#pragma once

// The small top-of-screen panel as a dictation uses it: it shows one card at
// a time (the dictation pill, the rescue card with words to copy, the fix
// card of a learned word, or another part's card), numbers every card it
// shows, and keeps three flags that the cards read to stay out of each
// other's way. Hiding the panel clears the flags.

#include <QString>
#include <functional>
#include <optional>

namespace brx::speech {

class DictationPanel {
  public:
    virtual ~DictationPanel();

    // A meeting brief holds the panel.
    bool showsBrief = false;
    // A live voice card (a listening or writing dictation, the ask card)
    // holds the panel.
    bool holdsLiveCard = false;
    // The user expanded the panel's card.
    bool isExpanded = false;

    virtual bool isUp() const = 0;
    // The number of the card shown last; every card shown gets the next.
    virtual int cardID() const = 0;
    // Both hide the panel first (clearing the flags), then show a fresh one
    // with the new card.
    virtual void showDictationPill(const QString& title) = 0;
    virtual void showDictationRescue(const QString& title, const QString& words, bool onClipboard) = 0;
    // The card of the word DictationFixes::shared() offers. The caller
    // clears `showsBrief` first.
    virtual void showDictationFix(const QString& title) = 0;
    // Takes the panel down, whatever it shows.
    virtual void hide() = 0;
    // Lets card `id` go: nothing unless the panel is up and still shows it.
    virtual void dismissCard(int id) = 0;
    // Whether card `id` is on its way out: none when the panel is down or
    // shows another card.
    virtual std::optional<bool> cardIsLeaving(int id) const = 0;
};

// The panel that the process's dictation and fixes use: the one `make`
// gives (it is called when either is first used), else a plain one. The
// composition sets `make` as the library loads.
DictationPanel& sharedDictationPanel();
void setSharedDictationPanel(std::function<DictationPanel&()> make);

// The panel's bookkeeping without a window: it knows its card and flags and
// draws nothing. Tests and benchmarks watch a dictation through it.
class PlainDictationPanel final : public DictationPanel {
  public:
    bool isUp() const override { return up_; }
    int cardID() const override { return cardID_; }
    void showDictationPill(const QString& title) override;
    void showDictationRescue(const QString& title, const QString& words, bool onClipboard) override;
    void showDictationFix(const QString& title) override;
    void hide() override;
    void dismissCard(int id) override;
    std::optional<bool> cardIsLeaving(int id) const override;

    // What the card shown last is.
    enum class Card { pill, rescue, fix };
    Card card() const { return card_; }
    const QString& words() const { return words_; }
    bool onClipboard() const { return onClipboard_; }

  private:
    void showFresh(Card card);

    bool up_ = false;
    int cardID_ = 0;
    Card card_ = Card::pill;
    QString words_;
    bool onClipboard_ = false;
};

} // namespace brx::speech
