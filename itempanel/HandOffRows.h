#pragma once

// The two rows that take the place of the item panel's action row: the
// hand-off send row while a note hands the item to a person (send it, write
// it in Gmail instead, and who Brenvix waits on afterwards), and the sending
// row while a reply is on its way (the seconds until it goes, and Undo).
// Each press and key re-reads the live item, so a press that comes after the
// item left the state it was drawn in does nothing.
// Beside the hand-off, one button per coding agent that can take the item:
// a click hands the item to that agent. On an item of steps a coding agent
// handed over, the steps to tick off, and under each step not done the
// message drafted for it and the step's buttons (open its page, copy its
// text, send its message).
//   HandOffSendRow { view: panel.handOffRows }   SendingRow { view: panel.handOffRows }
//   ItemAgentChoices { view: panel.handOffRows }  ItemHandoffSteps { view: panel.handOffRows }

#include "foundation/Timestamp.h"
#include "ui/Countdown.h"

#include "list/HandOffAgentChoices.h"
#include "model/records/CodingAgent.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>
#include <QStringList>
#include <optional>
#include <vector>

class QQuickTextDocument;
Q_MOC_INCLUDE(<QQuickTextDocument>)

namespace brx {

class AppModel;
struct HandOffNote;
struct HandoffStep;
struct Loop;
struct Person;

namespace windows {
class ItemBody;
}

namespace list {

// The name both texts of the hand-off row give the receiver: a company (a
// person with a domain) by its whole name, a person by the first name of
// the name, else of the address; "" with neither.
QString handOffRecipientName(const Person& person);

// The note of the item `loopId`, if one is open.
const HandOffNote* handOffNoteFor(const AppModel& model, const QString& loopId);

// The note can go: the item is open and the note's text is not blank.
bool handOffSendable(const AppModel& model, const Loop& loop);

// The sending row's text at `now`: what the send does, " in ", the whole
// seconds left (rounded up, never below 0; 0 without `sendAt`), "s".
QString sendingCountdownText(const AppModel& model, const Loop& loop, Timestamp now);

// The label of a step's page button: "Open ", the host of its link without
// a leading "www." ("page" without a link or a host), " ↗".
QString stepPageLabel(const HandoffStep& step);
// The label of a step's send button: "Send to " and the first name of its
// message's recipients; "Send to them" without a message.
QString stepSendLabel(const HandoffStep& step);

// Per step of the item, in order: "preview" (the step, not done, carries a
// message), "to" ("To " and its recipients), "text" (the message), and
// "buttons": the step's actions on the item, each {label, symbol, kind,
// help}, in the order the item offers them (open, copy, send).
QVariantList stepButtonRows(const AppModel& model, const Loop& loop);

} // namespace list

class HandOffRowsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    // The hand-off send row: shown while the item has a note.
    Q_PROPERTY(bool handingOff READ handingOff NOTIFY changed)
    Q_PROPERTY(QString sendTitle READ sendTitle NOTIFY changed)
    Q_PROPERTY(QString sendKey READ sendKey CONSTANT)
    Q_PROPERTY(bool sendEnabled READ sendEnabled NOTIFY changed)
    Q_PROPERTY(QString sendHelp READ sendHelp NOTIFY changed)
    Q_PROPERTY(bool offersGmail READ offersGmail NOTIFY changed)
    Q_PROPERTY(QString gmailTitle READ gmailTitle CONSTANT)
    Q_PROPERTY(QString gmailHelp READ gmailHelp NOTIFY changed)
    Q_PROPERTY(QString waitsText READ waitsText NOTIFY changed)

    // The sending row: shown while the item is being sent.
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY changed)
    Q_PROPERTY(bool offersUndo READ offersUndo NOTIFY changed)
    Q_PROPERTY(QString undoTitle READ undoTitle CONSTANT)
    Q_PROPERTY(QString undoKey READ undoKey CONSTANT)
    // Ctrl+Z is the window's Undo, which takes back the send counting down.
    Q_PROPERTY(QString undoHelp READ undoHelp NOTIFY changed)

    // Layout: the rows' spacing, the spacing inside a button's label, the
    // key text's opacity, the text steps (GlassType) of the key texts, the
    // waits line and the countdown, the waits line's leading padding, and
    // the buttons' kinds and size (CapsuleLook's).
    Q_PROPERTY(double handOffSpacing READ handOffSpacing CONSTANT)
    Q_PROPERTY(double sendingSpacing READ sendingSpacing CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    Q_PROPERTY(double keyOpacity READ keyOpacity CONSTANT)
    Q_PROPERTY(double undoKeyOpacity READ undoKeyOpacity CONSTANT)
    Q_PROPERTY(int keyFont READ keyFont CONSTANT)
    Q_PROPERTY(int waitsFont READ waitsFont CONSTANT)
    Q_PROPERTY(int countdownFont READ countdownFont CONSTANT)
    Q_PROPERTY(double waitsPadding READ waitsPadding CONSTANT)
    Q_PROPERTY(int sendKind READ sendKind CONSTANT)
    Q_PROPERTY(int gmailKind READ gmailKind CONSTANT)
    Q_PROPERTY(int undoKind READ undoKind CONSTANT)
    Q_PROPERTY(int buttonSize READ buttonSize CONSTANT)
    // The agent choices: each {title, help}, in the order the agents are
    // offered; empty when no agent can take the item.
    Q_PROPERTY(QVariantList agentChoices READ agentChoices NOTIFY changed)
    Q_PROPERTY(bool offersAgents READ offersAgents NOTIFY changed)
    Q_PROPERTY(double choicesSpacing READ choicesSpacing CONSTANT)
    Q_PROPERTY(int choiceKind READ choiceKind CONSTANT)
    // The handed-over steps of the item (agents::stepRows), empty on any
    // other item; the ring's numbers and words; and under each step its
    // message and buttons (list::stepButtonRows), with their layout: the
    // spacings, the text steps (GlassType) of the recipients and the message,
    // the message's padding, corner radius and widest width, and the
    // buttons' size.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(bool showsSteps READ showsSteps NOTIFY changed)
    Q_PROPERTY(int stepsDone READ stepsDone NOTIFY changed)
    Q_PROPERTY(QString stepsRingLabel READ stepsRingLabel NOTIFY changed)
    Q_PROPERTY(QVariantList stepButtons READ stepButtons NOTIFY changed)
    Q_PROPERTY(double stepButtonsSpacing READ stepButtonsSpacing CONSTANT)
    Q_PROPERTY(double previewSpacing READ previewSpacing CONSTANT)
    Q_PROPERTY(double stepButtonRowSpacing READ stepButtonRowSpacing CONSTANT)
    Q_PROPERTY(int previewToFont READ previewToFont CONSTANT)
    Q_PROPERTY(int previewTextFont READ previewTextFont CONSTANT)
    Q_PROPERTY(double previewPaddingX READ previewPaddingX CONSTANT)
    Q_PROPERTY(double previewPaddingY READ previewPaddingY CONSTANT)
    Q_PROPERTY(double previewRadius READ previewRadius CONSTANT)
    Q_PROPERTY(double previewMaxWidth READ previewMaxWidth CONSTANT)
    Q_PROPERTY(int stepButtonSize READ stepButtonSize CONSTANT)

  public:
    explicit HandOffRowsView(windows::ItemBody& body, QObject* parent = nullptr);

    bool handingOff() const { return shown_.handingOff; }
    QString sendTitle() const { return shown_.sendTitle; }
    static QString sendKey();
    bool sendEnabled() const { return shown_.sendEnabled; }
    QString sendHelp() const { return shown_.sendHelp; }
    bool offersGmail() const { return shown_.offersGmail; }
    static QString gmailTitle() { return QStringLiteral("Write it in Gmail instead"); }
    QString gmailHelp() const { return shown_.gmailHelp; }
    QString waitsText() const { return shown_.waitsText; }

    bool sending() const { return shown_.sending; }
    QString countdownText() const { return shown_.countdownText; }
    bool offersUndo() const { return shown_.offersUndo; }
    static QString undoTitle() { return QStringLiteral("Undo"); }
    static QString undoKey();
    QString undoHelp() const { return shown_.undoHelp; }

    static double handOffSpacing() { return 8; }
    static double sendingSpacing() { return 12; }
    static double labelSpacing() { return 7; }
    static double keyOpacity() { return 0.7; }
    // The sea ink on the tint capsule is only just readable at full
    // strength: Undo's key keeps it.
    static double undoKeyOpacity() { return 1; }
    static int keyFont();
    static int waitsFont();
    static int countdownFont();
    static double waitsPadding() { return 4; }
    static int sendKind();
    static int gmailKind();
    static int undoKind();
    static int buttonSize();
    QVariantList agentChoices() const;
    bool offersAgents() const { return !shown_.agents.empty(); }
    static double choicesSpacing();
    static int choiceKind();
    // Hands the item to the agent of choice `index`, with the panel motion;
    // nothing when that agent can no longer take it, or when neither the
    // picker nor the hand-off note that offer the agents is open.
    Q_INVOKABLE void chooseAgent(int index);

    QVariantList steps() const { return shown_.steps; }
    bool showsSteps() const { return !shown_.steps.isEmpty(); }
    int stepsDone() const { return shown_.stepsDone; }
    QString stepsRingLabel() const { return shown_.stepsRingLabel; }
    QVariantList stepButtons() const { return shown_.stepButtons; }
    static double stepButtonsSpacing() { return 8; }
    static double previewSpacing() { return 6; }
    static double stepButtonRowSpacing() { return 6; }
    static int previewToFont();
    static int previewTextFont();
    static double previewPaddingX() { return 12; }
    static double previewPaddingY() { return 9; }
    static double previewRadius() { return 14; }
    static double previewMaxWidth() { return 520; }
    // The points between the lines of a step's message.
    static constexpr double previewLineSpacing = 4;
    // Spaces the lines of the message text in `document`.
    Q_INVOKABLE void spacePreviewLines(QQuickTextDocument* document);
    static int stepButtonSize();
    // Ticks the step `index` off, or opens it again.
    Q_INVOKABLE void setStep(int index, bool done);
    // Button `button` of step `step`: the action it was drawn for, when the
    // item still offers it (a send with the panel motion).
    Q_INVOKABLE void pressStep(int step, int button);

    // The send button: the note goes with the panel motion (the reply being
    // typed is not kept first); nothing while it is disabled.
    Q_INVOKABLE void send();
    // The Gmail button: the typed reply is kept, then the note opens in
    // Gmail with the panel motion.
    Q_INVOKABLE void writeInGmail();
    // Undo: takes the send back with the panel motion while it is offered.
    Q_INVOKABLE void undo();

  signals:
    void changed();

  private:
    struct Shown {
        bool handingOff = false;
        QString sendTitle;
        bool sendEnabled = false;
        QString sendHelp;
        bool offersGmail = false;
        QString gmailHelp;
        QString waitsText;
        bool sending = false;
        QString countdownText;
        bool offersUndo = false;
        QString undoHelp;
        std::vector<list::HandOffAgentChoice> agents;
        QVariantList steps;
        int stepsDone = 0;
        QString stepsRingLabel;
        QVariantList stepButtons;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    void refresh();
    // The menu's send command in the glass look: sends when the item is in
    // front, else brings it to the front. Only the panel of the active
    // window answers, and only for an open item with a note to send.
    void menuChanged();

    windows::ItemBody& body_;
    SecondsClock clock_;
    Shown shown_;
    qint64 seenSendAsked_ = 0;
};

} // namespace brx
