#pragma once

// The card of one item for the view LoopCard: everything it shows and
// chooses, computed here from the stored loop and the model, and the view
// state that must outlive a list row (the draft being typed, the whole
// message unfolded), kept per item id in the model's card states. The view
// binds and draws; each press comes back here and runs the model's
// operation on the card's own item.
//
// The brief of a long mail thread is made when the card asks for it
// (threadBriefDue); focusing the card starts reading the meeting notes about
// its person (meetingNotesDue).

#include "agents/AgentPlanAskModel.h"
#include "foundation/Codec.h"
#include "list/ActionRow.h"
#include "list/HandOffAgentChoices.h"
#include "card/CardContext.h"
#include "card/CardDraft.h"
#include "card/CardDetail.h"
#include "card/CardExtraChoicesView.h"
#include "card/CardHead.h"
#include "card/CardSlotRows.h"
#include "model/Loop.h"
#include "model/records/Stance.h"
#include "ui/ToldValues.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <utility>

namespace brx {

class AppModel;
class AgentAnswerRowView;
class CalendarPreviewView;
Q_MOC_INCLUDE("day/CalendarPreview.h")
Q_MOC_INCLUDE("card/AgentAnswerRow.h")
class HandOffPickerView;
Q_MOC_INCLUDE("sending/HandOffPicker.h")
class ItemPageView;
Q_MOC_INCLUDE("card/ItemPage.h")
class ThreadBriefViewModel;
Q_MOC_INCLUDE("triage/ThreadBriefView.h")
namespace triage {
class WroteAgainLineModel;
} // namespace triage
Q_MOC_INCLUDE("triage/WroteAgainLine.h")
namespace trackers {
class FixPartsModel;
} // namespace trackers
Q_MOC_INCLUDE("trackers/FixParts.h")

// What a card keeps of its view while its row comes and goes: per item id.
struct CardViewState {
    std::optional<QString> editText;
    bool showsWhole = false;
};

// The card states of a model, made with it on first use.
class CardViewStates : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    static CardViewStates& of(AppModel& model);
    CardViewState& at(const QString& id) { return states_[id]; }
    const CardViewState* find(const QString& id) const;
    void forget(const QString& id) { states_.erase(id); }

  private:
    TextMap<CardViewState> states_;
};

// The draft a card's editor starts from: the agent draft's text, else the
// loop's draft, else "".
QString cardDraftText(const Loop& loop);

class LoopCardView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the model for one card")

  public:
    enum Layout { Card, Detail };
    Q_ENUM(Layout)
    enum Badge { NoBadge, KindBadge, LogoBadge, LogoAlone };
    Q_ENUM(Badge)
    enum Title { FinalAsk, ShownTitle, Ask };
    Q_ENUM(Title)
    enum Trailing { RestingButtons, StepsRing, DateArea };
    Q_ENUM(Trailing)

  private:
    // Set by the window that shows the card.
    Q_PROPERTY(bool isFocused READ isFocused WRITE setFocused NOTIFY changed)
    Q_PROPERTY(bool isSelected READ isSelected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY changed)
    Q_PROPERTY(bool finalList READ finalList WRITE setFinalList NOTIFY changed)
    Q_PROPERTY(Layout layout READ layout WRITE setLayout NOTIFY changed)

    Q_PROPERTY(QString loopId READ loopId CONSTANT)
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(bool classicLook READ classicLook NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(double stackSpacing READ stackSpacing NOTIFY changed)
    Q_PROPERTY(bool headTop READ headTop NOTIFY changed)
    Q_PROPERTY(double headSpacing READ headSpacing NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)

    // The head.
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY changed)
    Q_PROPERTY(QString avatarSymbol READ avatarSymbol NOTIFY changed)
    Q_PROPERTY(QString avatarPhoto READ avatarPhoto NOTIFY changed)
    Q_PROPERTY(double avatarSize READ avatarSize NOTIFY changed)
    Q_PROPERTY(Badge badge READ badge NOTIFY changed)
    Q_PROPERTY(QString kindSymbol READ kindSymbol NOTIFY changed)
    Q_PROPERTY(QString logo READ logo NOTIFY changed)
    Q_PROPERTY(bool logoInk READ logoInk NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(double nameSize READ nameSize NOTIFY changed)
    Q_PROPERTY(bool nameIsButton READ nameIsButton NOTIFY changed)
    Q_PROPERTY(QString nameHelp READ nameHelp NOTIFY changed)
    Q_PROPERTY(QString nameHint READ nameHint NOTIFY changed)
    Q_PROPERTY(QString whereFrom READ whereFrom NOTIFY changed)
    Q_PROPERTY(QString whereFromSpoken READ whereFromSpoken NOTIFY changed)
    // What a screen reader hears of the source where a resting head shows no
    // where-from words; empty where the head shows them or the source tag.
    Q_PROPERTY(QString unseenSource READ unseenSource NOTIFY changed)
    Q_PROPERTY(bool showsSourceTag READ showsSourceTag NOTIFY changed)
    // The where-from words stand after the name: always for a coding agent's
    // item, else only on a card neither focused nor selected.
    Q_PROPERTY(bool showsWhereFrom READ showsWhereFrom NOTIFY changed)
    Q_PROPERTY(QString sourceSymbol READ sourceSymbol NOTIFY changed)
    Q_PROPERTY(QString sourceLabel READ sourceLabel NOTIFY changed)
    Q_PROPERTY(QString sourceDetail READ sourceDetail NOTIFY changed)
    Q_PROPERTY(QString sourceTagHelp READ sourceTagHelp NOTIFY changed)
    Q_PROPERTY(Title titleBlock READ titleBlock NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString askLine READ askLine NOTIFY changed)
    Q_PROPERTY(int askLines READ askLines NOTIFY changed)
    Q_PROPERTY(QString reasonLine READ reasonLine NOTIFY changed)
    // Under the ask of a resting card: the stance of its reply (and whether
    // it commits the user), and on a final list the line of an agent's work
    // on it (a map as RowWorkLabel reads it, empty for none).
    Q_PROPERTY(QString headStance READ headStance NOTIFY changed)
    Q_PROPERTY(bool headStanceCommits READ headStanceCommits NOTIFY changed)
    Q_PROPERTY(QVariantMap headWork READ headWork NOTIFY changed)
    Q_PROPERTY(Trailing trailing READ trailing NOTIFY changed)
    Q_PROPERTY(QVariantList restingButtons READ restingButtons NOTIFY changed)
    Q_PROPERTY(int stepsDone READ stepsDone NOTIFY changed)
    Q_PROPERTY(int stepsTotal READ stepsTotal NOTIFY changed)
    // What the steps ring says to a screen reader: "2 of 3 steps done".
    Q_PROPERTY(QString stepsRingLabel READ stepsRingLabel NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(QString newHelp READ newHelp CONSTANT)
    Q_PROPERTY(QString dueWord READ dueWord NOTIFY changed)
    Q_PROPERTY(QString dueHelp READ dueHelp NOTIFY changed)
    Q_PROPERTY(QString ageWords READ ageWords NOTIFY changed)

    // The reasons.
    Q_PROPERTY(QString reasonsLine READ reasonsLine NOTIFY changed)
    Q_PROPERTY(QString lookFirstLine READ lookFirstLine NOTIFY changed)
    Q_PROPERTY(QString lookFirstHelp READ lookFirstHelp CONSTANT)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)

    // The slots of the detail content as rows for its views, in the runs the
    // view draws them in: before the newer-copy note, from it to the draft,
    // and after the draft (the draft's own are the draft's entries). A slot
    // that stays keeps its view while others change.
    Q_PROPERTY(brx::CardSlotRows* slotsBeforeNewerCopy READ slotsBeforeNewerCopy CONSTANT)
    Q_PROPERTY(brx::CardSlotRows* slotsBeforeDraft READ slotsBeforeDraft CONSTANT)
    Q_PROPERTY(brx::CardSlotRows* slotsAfterDraft READ slotsAfterDraft CONSTANT)
    // The draft slots' own part: the draft, its options and where it goes.
    Q_PROPERTY(brx::CardDraftView* draft READ draft CONSTANT)
    // The calendar hold being offered for the card.
    Q_PROPERTY(brx::CalendarPreviewView* holdPreview READ holdPreview CONSTANT)
    // The picker of the person to hand the card to.
    Q_PROPERTY(brx::HandOffPickerView* handOffPicker READ handOffPicker CONSTANT)
    // The coding agents the picker offers after its people.
    Q_PROPERTY(brx::HandOffAgentChoicesView* handOffAgents READ handOffAgents CONSTANT)
    // The plan waiting to be sent to a coding agent.
    Q_PROPERTY(brx::AgentPlanAskModel* planAsk READ planAsk CONSTANT)

    // What a screen reader gets.
    Q_PROPERTY(QString spokenSummary READ spokenSummary NOTIFY changed)
    Q_PROPERTY(bool childrenExposed READ childrenExposed NOTIFY changed)
    Q_PROPERTY(bool opensForScreenReader READ opensForScreenReader NOTIFY changed)
    // The actions a screen reader offers by name on a resting card row: the
    // titles of its resting row's buttons, in order; none in the detail
    // layout or on a focused card.
    Q_PROPERTY(QStringList restingActionNames READ restingActionNames NOTIFY changed)

    // The one action row: its name, the view file that draws it (across or
    // down, as that row's buttons go), and the spacing of its stack.
    Q_PROPERTY(QString actionRow READ actionRow NOTIFY changed)
    Q_PROPERTY(QString actionRowFile READ actionRowFile NOTIFY changed)
    Q_PROPERTY(double actionRowSpacing READ actionRowSpacing NOTIFY changed)
    // The key hint of a primary Allow or Send label.
    Q_PROPERTY(QString sendKeyHint READ sendKeyHint NOTIFY changed)
    // The rows of a coding agent's ask.
    Q_PROPERTY(brx::AgentAnswerRowView* agentRow READ agentRow CONSTANT)
    // The Later menu, the waits row and the extras of the action row.
    Q_PROPERTY(brx::LoopCardChoices* choices READ choices CONSTANT)
    // The brief of the mail thread (facts and files) in the card's well.
    Q_PROPERTY(brx::ThreadBriefViewModel* threadBrief READ threadBrief CONSTANT)
    // The line of a card whose person wrote while it was put off.
    Q_PROPERTY(brx::triage::WroteAgainLineModel* wroteAgain READ wroteAgain CONSTANT)
    // The reporters block of a fix card.
    Q_PROPERTY(brx::trackers::FixPartsModel* fixParts READ fixParts CONSTANT)

    // The view state kept per item.
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editTextChanged)
    Q_PROPERTY(bool showsWhole READ showsWhole NOTIFY changed)

    // The newer-copy note of a resting card that is being sent (a map as
    // the slots': text, detail, symbol), and whether it is shown (a copy is
    // held).
    Q_PROPERTY(QVariantMap newerNote READ newerNote NOTIFY changed)
    // The item page of the detail layout (card/ItemPage.cpp).
    Q_PROPERTY(brx::ItemPageView* page READ page CONSTANT)

    // The motion of the last action: its length and easing (QEasingCurve).
    Q_PROPERTY(int motionMs READ motionMs NOTIFY motionChanged)
    Q_PROPERTY(int motionEasing READ motionEasing NOTIFY motionChanged)

  public:
    LoopCardView(AppModel& model, QString loopId, QObject* parent = nullptr);

    bool isFocused() const { return context_.isFocused; }
    void setFocused(bool on);
    bool isSelected() const { return context_.isSelected; }
    void setSelected(bool on);
    bool hovering() const { return context_.hovering; }
    void setHovering(bool on);
    bool finalList() const { return context_.finalList; }
    void setFinalList(bool on);
    bool glassSea() const { return context_.glassSea; }
    Layout layout() const { return context_.layout == CardLayout::detail ? Detail : Card; }
    void setLayout(Layout layout);
    // All of how the window shows the card at once, so that the card works
    // out what it shows and tells of a change once rather than once per
    // value.
    Q_INVOKABLE void setShown(bool focused, bool selected, bool finalList, bool glassSea, Layout layout,
                              bool hovering);
    const CardContext& context() const { return context_; }
    // The model the card reads and acts on, for the card's rows.
    AppModel& model() const { return model_; }

    QString loopId() const { return loopId_; }
    bool present() const { return loop_.has_value(); }
    bool classicLook() const;
    bool sending() const { return loop_ && loop_->status == Loop::Status::sending; }
    double stackSpacing() const { return context_.isFocused && !classicLook() ? 12 : 10; }
    bool headTop() const { return context_.isFocused || context_.isSelected || context_.finalList; }
    double headSpacing() const { return context_.finalList ? 12 : 10; }
    static double cornerRadius() { return 14; }

    QString avatarName() const { return avatar_.name; }
    QString avatarSymbol() const { return avatar_.symbol.value_or(QString()); }
    QString avatarPhoto() const { return avatar_.photo.value_or(QString()); }
    double avatarSize() const { return context_.finalList ? 36 : 26; }
    Badge badge() const;
    QString kindSymbol() const;
    QString logo() const;
    bool logoInk() const;
    QString name() const { return name_; }
    double nameSize() const;
    bool nameIsButton() const;
    QString nameHelp() const;
    QString nameHint() const;
    QString whereFrom() const { return whereFrom_.value_or(QString()); }
    QString whereFromSpoken() const;
    QString unseenSource() const;
    bool showsSourceTag() const;
    bool showsWhereFrom() const;
    QString sourceSymbol() const;
    QString sourceLabel() const;
    QString sourceDetail() const { return sourceDetail_.value_or(QString()); }
    QString sourceTagHelp() const;
    Title titleBlock() const { return Title(list::titleBlock(context_)); }
    QString title() const;
    QString askLine() const { return askLine_; }
    int askLines() const { return titleBlock() == FinalAsk ? 3 : 1; }
    QString reasonLine() const;
    QString headStance() const;
    bool headStanceCommits() const;
    QVariantMap headWork() const;
    Trailing trailing() const;
    QVariantList restingButtons() const;
    int stepsDone() const;
    int stepsTotal() const;
    QString stepsRingLabel() const;
    bool isNew() const { return isNew_; }
    static QString newHelp() { return QStringLiteral("New since you last looked"); }
    QString dueWord() const { return dueWord_.value_or(QString()); }
    QString dueHelp() const;
    QString ageWords() const;

    QString reasonsLine() const { return reasonsLine_.value_or(QString()); }
    QString lookFirstLine() const { return lookFirstLine_.value_or(QString()); }
    static QString lookFirstHelp();
    QVariantList chips() const;
    // The detail content: one map per present slot, in order.
    QVariantList detailSlots() const;
    CardSlotRows* slotsBeforeNewerCopy() const { return slotsBeforeNewerCopy_; }
    CardSlotRows* slotsBeforeDraft() const { return slotsBeforeDraft_; }
    CardSlotRows* slotsAfterDraft() const { return slotsAfterDraft_; }

    QString spokenSummary() const { return spoken_; }
    bool childrenExposed() const { return context_.layout == CardLayout::detail || context_.isFocused || sending(); }
    bool opensForScreenReader() const {
        return !context_.isFocused && context_.layout == CardLayout::card && !sending();
    }

    QStringList restingActionNames() const;

    CardDraftView* draft();
    CalendarPreviewView* holdPreview() const { return holdPreview_; }
    HandOffPickerView* handOffPicker() const { return handOffPicker_; }
    // Made when the picker first shows; a choice moves in the card's motion.
    HandOffAgentChoicesView* handOffAgents() {
        if (!handOffAgents_)
            handOffAgents_ = new HandOffAgentChoicesView(model_, loopId_, [this] { chooseMotion(); }, this);
        return handOffAgents_;
    }
    AgentPlanAskModel* planAsk() const { return planAsk_; }

    QString actionRow() const { return list::actionRowName(row_.row); }
    QString actionRowFile() const { return list::actionRowFile(row_.row); }
    double actionRowSpacing() const { return row_.spacing; }
    QString sendKeyHint() const { return sendKeyHint_; }
    AgentAnswerRowView* agentRow();
    LoopCardChoices* choices();
    ThreadBriefViewModel* threadBrief();
    triage::WroteAgainLineModel* wroteAgain();
    trackers::FixPartsModel* fixParts();

    QString editText() const;
    void setEditText(const QString& text);
    bool showsWhole() const;

    ItemPageView* page();

    int motionMs() const { return motionMs_; }
    int motionEasing() const { return motionEasing_; }

    // The open action: focuses a resting card (inside the card's motion)
    // and tells the window (`opened`); nothing on a focused card.
    Q_INVOKABLE void open();
    // A resting button: "later" or "done".
    Q_INVOKABLE void rest(const QString& action);
    // The resting row's button titled `name`, as a screen reader's named
    // action runs it (inside the card's motion); nothing when the card
    // offers no such action now.
    Q_INVOKABLE void runRestingAction(const QString& name);
    // The name button: the person's page.
    Q_INVOKABLE void openPerson();
    // Unfolds the whole message of the source box.
    Q_INVOKABLE void showWhole();
    // Opens the item where it lives.
    Q_INVOKABLE void openInSource();
    // The card's context menu (an ItemContextMenu), made afresh for each
    // right click from the card as it is now; its Open opens the card. The
    // card keeps the last one; none for a card whose item is gone.
    Q_INVOKABLE QObject* contextMenu();
    // Chooses the motion of an action, as the desktop's motion setting is now.
    void chooseMotion();

    // The answers of the card's notes. The still-waiting box: keep waiting
    // (never asked again) or let it go (closed, with Undo), each in the
    // card's motion. A recap's left-off person added back to its recipients;
    // a held-off promise addressed to its person. Nothing is sent.
    Q_INVOKABLE void keepWaiting();
    Q_INVOKABLE void letGo();
    Q_INVOKABLE void addRecapRecipient(const QString& address);
    Q_INVOKABLE void addressToHeldOff();
    QVariantMap newerNote() const { return newerNote_; }

  signals:
    // Only when something the card shows differs from what it last told.
    void changed();
    // Each time the card has read itself anew, changed or not: for the
    // objects behind the card's rows, which read the item themselves.
    void readAgain();
    void editTextChanged();
    void motionChanged();
    // The window's own part of opening the card.
    void opened();
    // The card asks for the Later time an hour from now.
    // Asked once the card has been focused (or shown in the panel) for one
    // second, for a mail card: the thread's brief.
    void threadBriefDue(const QString& loopId);
    // Asked each time the card becomes focused: the person's meeting notes.
    void meetingNotesDue(const QString& loopId);

  private:
    void refresh();
    // A change of the stored cards: the card is read again when its own
    // item, the names it shows by or the Graph account changed.
    void loopsChanged();
    // The detail content, the one part that reads how the card is shown
    // (focused, its layout), and the signals of a change.
    void refreshSlots();
    void contextChanged(bool focusChanged);
    // Tells `changed` when the values of the properties told through it
    // differ from those last told.
    void tellIfChanged();
    // The key of the brief's wait: the message id while the card is shown in
    // the panel or focused; empty for none.
    QString briefKey() const;
    void restartBriefWait();
    void editingMayHaveChanged();
    // The wrote-again line is at the size of what stands above it: the
    // title of a focused or selected card, else its ask.
    double wroteAgainSize() const { return titleBlock() == ShownTitle ? 13 : 12.5; }

    AppModel& model_;
    QString loopId_;
    CardContext context_;
    // The layout and focus the detail content was last worked out for.
    std::optional<std::pair<CardLayout, bool>> slotsShown_;
    std::optional<Loop> loop_;
    // The names table the card was last read with.
    std::shared_ptr<const TextMap<QString>> names_;
    // The Graph account the card was last read with.
    std::optional<QString> graphAccount_;
    QPointer<QObject> contextMenu_;
    list::CardAvatar avatar_;
    QString name_;
    QString askLine_;
    std::optional<QString> whereFrom_;
    std::optional<QString> sourceDetail_;
    std::optional<QString> dueWord_;
    bool isNew_ = false;
    std::optional<QString> reasonsLine_;
    std::optional<QString> headReason_;
    std::optional<Stance> stance_;
    QVariantMap work_;
    std::optional<QString> lookFirstLine_;
    QVariantList chips_;
    std::vector<list::DetailEntry> slots_;
    QVariantList slotMaps_;
    QString spoken_;
    bool editing_ = false;
    QString briefKey_;
    quint64 briefWait_ = 0;
    list::ActionRowChoice row_;
    QString sendKeyHint_;
    AgentAnswerRowView* agentRow_ = nullptr;
    CardDraftView* draft_ = nullptr;
    CardSlotRows* slotsBeforeNewerCopy_ = nullptr;
    CardSlotRows* slotsBeforeDraft_ = nullptr;
    CardSlotRows* slotsAfterDraft_ = nullptr;
    CalendarPreviewView* holdPreview_ = nullptr;
    HandOffPickerView* handOffPicker_ = nullptr;
    HandOffAgentChoicesView* handOffAgents_ = nullptr;
    AgentPlanAskModel* planAsk_ = nullptr;
    LoopCardChoices* choices_ = nullptr;
    ThreadBriefViewModel* threadBrief_ = nullptr;
    triage::WroteAgainLineModel* wroteAgain_ = nullptr;
    trackers::FixPartsModel* fixParts_ = nullptr;
    int motionMs_ = 0;
    int motionEasing_ = 0;
    QVariantMap newerNote_;
    ToldValues shown_;

    ItemPageView* page_ = nullptr;
};

} // namespace brx
