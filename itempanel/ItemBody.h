#pragma once

// The body of one item in a pane or window: the reply being typed, the
// look-first marks it remembers, the item panel's own states (the Later
// picker, the unfolded key facts, the tray's fit, the sizes the view
// measures) and the four ways a press reaches the item: perform a simple
// action, act (keep the typed reply, then do it), the look-first press and
// choosing the item. One body per host; it follows one item at a time and
// reads the live item from the model on every question, so a press always
// sees the item's status as it is now.
//
// A mail item's thread brief is asked for a second after the item shows,
// and again when its message changes.
//
// The simple look's compact card (windows/SimpleItemCard) draws the same
// body when the panel layout is off.

#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "model/LookFirst.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "ui/GlassActions.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brx {

class AppModel;
class PanelTouch;
class SimpleAction;
struct Loop;

namespace windows {

// The draft the body starts from: the agent draft's text when the item has
// one, else its draft, else "".
QString storedDraft(const Loop& loop);

// Whether the item has a reply to show: an agent draft; else a draft that is
// not blank, unless it is a recap whose e-mail went out.
bool showsComposer(const Loop& loop);

// What the item's agent answer slot holds: the agent's questions for a
// question item, the next-prompt composer for a waiting item whose agent is
// held for the user's next prompt, else nothing.
enum class AgentAnswerSlot { none, questions, promptComposer };
AgentAnswerSlot agentAnswerSlot(const AppModel& model, const Loop& loop);

// The marks of the reply being typed: the places the look-first check
// lights up that the user has not looked at yet, the recipient text it
// points at and its note.
struct FlaggedDraftWords {
    std::vector<TextRange> ranges;
    std::optional<QString> recipient;
    std::optional<QString> note;
    friend bool operator==(const FlaggedDraftWords&, const FlaggedDraftWords&) = default;
};

// What the item panel measured of its tray: the panel's height, its
// scrolling content's, the tray's natural height, whether more content lies
// below the scrolled view, and whether the user unfolded the tray that does
// not fit.
struct ThenFit {
    double pane = 0;
    double content = 0;
    double tray = 0;
    bool moreBelow = false;
    bool open = false;
    friend bool operator==(const ThenFit&, const ThenFit&) = default;
};

// The tray does not fit: there is one, and content + tray is more than one
// point taller than the panel.
bool trayOverflows(const ThenFit& fit, bool hasThen);

// The form of the before/after area: nothing without steps or past; the
// folded line while the tray does not fit and the user has not unfolded
// it; else the tray, with the button that folds it back while it does not
// fit.
enum class ThenForm { none, line, tray, foldableTray };
ThenForm thenForm(const ThenFit& fit, bool hasThen);

// One entry of the Later menu that the compact card pops up under its More
// button: the choice's title, the help line of putting the item off with
// it, and the choice.
struct LaterMenuEntry {
    QString title;
    QString help;
    LaterChoice choice;
    friend bool operator==(const LaterMenuEntry&, const LaterMenuEntry&) = default;
};

// The item's Later choices, in order, as menu entries.
std::vector<LaterMenuEntry> laterMenuEntries(const AppModel& model, const Loop& loop);

// Where a menu `menuWidth` wide opens in the coordinates of a More button
// of size `button` (y running downwards): its right edge on the button's,
// 4 points below it. The compact card's More and Later menus open there.
QPointF laterMenuOrigin(const QSizeF& button, double menuWidth);

class ItemBody : public QObject {
    Q_OBJECT
  public:
    explicit ItemBody(AppModel& model, QObject* parent = nullptr);
    // Keeps what was typed, as leaving the pane does.
    ~ItemBody() override;

    AppModel& model() const { return model_; }

    // The item followed. A new item keeps the typed reply of the old one,
    // then starts afresh: its draft, its marks, a closed picker, folded key
    // facts and no Later anchor. The tray's unfolding is kept.
    QString loopId() const { return loopId_; }
    void setLoopId(const QString& id);
    // The live item in the model; null when there is none with the id.
    const Loop* loop() const;

    // The host's environment: the glass look, where the closing buttons
    // sit, whether the host's window is the active one (only that panel
    // answers the menu's send), and the host's chosen flag when it has one.
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);
    GlassActions glassActions() const { return glassActions_; }
    void setGlassActions(GlassActions place);
    bool windowActive() const { return windowActive_; }
    void setWindowActive(bool active);
    std::optional<bool> chosen() const { return chosen_; }
    void setChosen(std::optional<bool> chosen);

    // Which layout shows the body: the item panel's (the default) or the
    // simple look's compact card. Only Later differs between them.
    bool panel() const { return panel_; }
    void setPanel(bool on);
    // The view the Later menu pops up at: the compact card's More button
    // lends itself while it is on screen. Without one no menu is shown.
    void setMoreAnchor(QObject* view);
    // The Later menu's entries for the item as it is now; none without one.
    std::vector<LaterMenuEntry> laterMenu() const;

    // The item is the one in front: the host's chosen flag when it has
    // one, else whether the list shows this item.
    bool isFront() const;

    // The reply being typed; kept per item in the model until it is saved.
    QString draft() const { return draft_; }
    void setDraft(const QString& text);
    // The reply editor has the keyboard focus. Leaving it saves the typed
    // reply and gives the focus back to the list (unless the Later picker
    // is open); taking it makes the item the chosen or focused one.
    bool editing() const { return editing_; }
    void setEditing(bool on);

    // The look-first marks: the flagged words of the stored draft (for
    // tests: the marks draw from them), whether the user has looked, and the
    // pulse count (each rise pulses the marks, the notice and the recipient
    // mark once).
    const std::set<QString>& flaggedWords() const { return flaggedWords_; }
    bool lookedAt() const { return lookedAt_; }
    int lookPulse() const { return lookPulse_; }
    void pulseLook();
    // Worked out once for the typed reply and the item as they stand: every
    // view of the panel asks again on each key typed.
    const FlaggedDraftWords& flaggedDraftWords() const;
    // The reasons to look first at the item, with the typed reply as the
    // text being sent (`withDraft`) or with its stored draft.
    const TextList& lookFirstReasons(bool withDraft) const;

    // The item panel's own states.
    bool laterOpen() const { return laterOpen_; }
    void setLaterOpen(bool open);
    void toggleLater();
    // Closes the picker and gives the focus back to the list.
    void closeLater();
    bool knownOpen() const { return knownOpen_; }
    void setKnownOpen(bool open);
    const ThenFit& thenFit() const { return thenFit_; }
    void setThenFit(const ThenFit& fit);
    std::optional<QRectF> laterAnchor() const { return laterAnchor_; }
    void setLaterAnchor(const QRectF& frame);
    QSizeF laterPickerSize() const { return laterPickerSize_; }
    void setLaterPickerSize(const QSizeF& size);
    QSizeF laterPanelSize() const { return laterPanelSize_; }
    void setLaterPanelSize(const QSizeF& size);
    double clusterWidth() const { return clusterWidth_; }
    void setClusterWidth(double width);

    // Writes the typed reply into the item when it differs from the stored
    // draft, the item shows a reply and is still open; nothing otherwise.
    void saveTypedDraft();
    // Keeps the typed reply, then runs `action` with the panel motion.
    void act(const std::function<void()>& action);
    // The touch for this item: at once, with the panel motion, or after
    // keeping the typed reply (act).
    void send(const PanelTouch& touch);
    void sendWithMotion(const PanelTouch& touch);
    void actTouch(const PanelTouch& touch);
    // A press of the primary or a beside button: a send or nudge of an open
    // item counts as looked at; the typed reply is kept, the editor let go
    // and the action carried out with the panel motion.
    void perform(const SimpleAction& action);
    // Ctrl+Return on an action that needs a look first: an item not in
    // front is chosen; else the typed reply is kept and the look-first
    // press made; when it acts (the second press in the window) the marks
    // count as looked at and the editor is let go.
    void lookFirstPress(const SimpleAction& action, bool isFront);
    // Makes the item the chosen one: the host's chosen flag, else the list
    // shows and focuses it again.
    void chooseItem();
    // Puts the item off with `choice`, keeping the typed reply first.
    void chooseLater(const LaterChoice& choice);
    // The host asked for Later on this item (its key or menu). Nothing when
    // Later does not apply to the item; else the panel layout opens its
    // picker, and the compact card asks for its Later menu once the caller
    // has returned (laterMenuAsked), if its More button is still there.
    void laterAsked();
    // The window's Send command (Ctrl+Return, or the menu) was given since
    // the count `seen`, and this body is the one to answer it: every body
    // showing the item sees the command, only the one in the active window
    // answers, with the item as it is now. The live item then, else null;
    // `seen` follows the count.
    const Loop* answerSendCommand(qint64& seen) const;

  signals:
    // Anything the views read of the body or of its item changed, apart from
    // the typed reply itself.
    void changed();
    // Another item is followed.
    void loopIdChanged();
    // The typed reply changed (from the editor or from the stored draft):
    // the views that read it, or what the look-first check finds in it,
    // follow this too.
    void draftChanged();
    void editingChanged();
    void lookPulsed();
    // The next change of layout moves with the panel motion.
    void motionAsked();
    // The host gives the keyboard focus back to its list.
    void refocusListAsked();
    // The host sets its chosen flag.
    void chosenAsked();
    // Pop the Later menu up at the More button (laterMenuOrigin), with no
    // entry picked; a pick goes to chooseLater.
    void laterMenuAsked();

  private:
    void follow();
    void storedDraftMayHaveChanged();
    void refreshFlaggedWords();
    void takeLookFirstAsk();
    void takeEditRequest();
    void resetForItem();
    // What is worked out from the item (and with it from the typed reply)
    // is out of date.
    void forgetWorkedOut();
    // Only what is worked out from the typed reply is out of date.
    void forgetTyped();
    const LookFirst::EntryReasons& entryReasons() const;
    const LookFirst::EntryCheck& entryCheck() const;
    // The thread brief's wait: restarted when the item or its message
    // changes.
    void restartBriefWait();
    FlaggedDraftWords workOutFlaggedWords() const;

    AppModel& model_;
    // Gone when the model went first: nothing is left to save then.
    ModelPointer alive_;
    QString loopId_;
    bool glassSea_ = false;
    GlassActions glassActions_ = GlassActions::bar;
    bool windowActive_ = true;
    std::optional<bool> chosen_;
    bool panel_ = true;
    QPointer<QObject> moreAnchor_;

    QString draft_;
    // The stored draft last seen, to tell its changes.
    std::optional<QString> seenStored_;
    bool editing_ = false;
    std::set<QString> flaggedWords_;
    bool lookedAt_ = false;
    int lookPulse_ = 0;

    bool laterOpen_ = false;
    bool knownOpen_ = false;
    ThenFit thenFit_;
    std::optional<QRectF> laterAnchor_;
    QSizeF laterPickerSize_;
    QSizeF laterPanelSize_;
    double clusterWidth_ = 0;

    QString briefKey_;
    quint64 briefWait_ = 0;

    // What the look-first check reads of the item alone, kept while the
    // reply is typed.
    mutable std::optional<LookFirst::EntryReasons> entryReasons_;
    mutable std::optional<LookFirst::EntryCheck> entryCheck_;
    mutable std::optional<FlaggedDraftWords> flaggedCache_;
    mutable std::optional<TextList> reasonsWithDraft_;
    mutable std::optional<TextList> reasonsStored_;
};

} // namespace windows
} // namespace brx
