#pragma once

// A message a coding agent wrote for the user to send, as its card shows it:
// the lines that say where it goes, the warnings (addresses never written
// to, a post that notifies a whole channel), the subject, the signature
// sending adds, the message or its editor, and the row under it (Send with
// its undo window, Edit, the Later menu and the menu of Copy, Discard and, on
// a promise, Done and Dismiss; Save and Cancel while it is edited).
//
// The text being typed is the card's (LoopCardView::editText, kept per item
// while its row comes and goes); the card being edited is the model's one
// edited card. The object below keeps nothing else.

#include "card/CardRowObject.h"
#include "list/WaitsRow.h"
#include "model/CardExtra.h"
#include "model/records/AgentDraft.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// The line over the message: "From <account> to <recipients>" for an e-mail
// that names its account when the user has two Google accounts or more;
// else where the draft goes (agents::destinationLine).
QString agentDraftSenderLine(const AppModel& model, const AgentDraft& draft);

// "Brenvix hasn't seen a@x.com before. Check it before sending." (them for
// two or more); none without new addresses.
std::optional<QString> agentDraftNewAddressWarning(const AgentDraft& draft);

// "Notifies everyone in #eng." for a Slack draft whose text mentions the
// whole channel ("the channel" without a Slack place); none otherwise.
std::optional<QString> agentDraftChannelWarning(const AgentDraft& draft);

// The subject: the draft's own, else the thread's with "Re: " put in front
// unless it already begins with "re:" in any case; none for neither.
std::optional<QString> agentDraftSubject(const AgentDraft& draft);

// The subject as shown: hidden in the boxed look when it is the card's title.
std::optional<QString> shownAgentDraftSubject(const Loop& loop, const AgentDraft& draft, bool newLook);

// The signature sending adds to an e-mail draft, when the settings add one:
// that of the account the draft names (else the first account with an
// address) for the address it writes as (the thread's alias when it is one of
// the account's); none when blank or when the text already ends with it.
std::optional<QString> agentDraftSignature(const AppModel& model, const AgentDraft& draft);

// The help of Send: "Send this email to Ann, with 8 seconds to undo".
QString agentDraftSendHelp(const AgentDraft& draft);

// "<agent> wrote this for you to send" on a promise card; none elsewhere.
std::optional<QString> agentDraftAuthorLine(const Loop& loop, const AgentDraft& draft);

// The card's menu: Copy message and Discard; on a promise Done, Copy
// message, Discard draft and Dismiss. Each acts on the card `loop.id`.
std::vector<CardExtra> agentDraftExtras(AppModel& model, const Loop& loop);

// The row's buttons: Save and Cancel while the card is edited, else Send
// (primary, its label long in the new look) and Edit.
std::vector<RowButton> agentDraftButtons(const AgentDraft& draft, bool editing, bool newLook);

// Presses the row's button `button` on the card `id` ("send", "edit",
// "save", "cancel"). Save keeps the text typed in the card's editor (a blank
// one is ignored) and ends editing; Cancel drops it.
void pressAgentDraftButton(AppModel& model, const QString& id, QStringView button);

} // namespace list

// The agent draft of one card for the views: the message view
// (LoopCardDraft's agent-draft slot) and its row (LoopCardAgentDraftRow).
//   AgentDraftCardView { card: root.card }
class AgentDraftCardView : public CardRowObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(bool newLook READ newLook NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    // The lines over the message; an empty one is not shown.
    Q_PROPERTY(QString authorLine READ authorLine NOTIFY changed)
    Q_PROPERTY(QString authorSymbol READ authorSymbol CONSTANT)
    Q_PROPERTY(QString senderLine READ senderLine NOTIFY changed)
    Q_PROPERTY(QString newAddressWarning READ newAddressWarning NOTIFY changed)
    Q_PROPERTY(QString channelWarning READ channelWarning NOTIFY changed)
    Q_PROPERTY(QString warningSymbol READ warningSymbol CONSTANT)
    Q_PROPERTY(QString subject READ subject NOTIFY changed)
    // The message, shown as plain text, and the signature line under it.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString signature READ signature NOTIFY changed)
    Q_PROPERTY(QString signatureHelp READ signatureHelp CONSTANT)
    // A click on an open card's message starts editing: the text pointer
    // and "Click to edit"; neither on any other card.
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString clickHelp READ clickHelp NOTIFY changed)
    Q_PROPERTY(double editorMinHeight READ editorMinHeight NOTIFY changed)
    Q_PROPERTY(QString editorName READ editorName CONSTANT)
    // The row: its buttons (maps of id, title, shortcut, primary, help,
    // enabled), then while resting the Later menu and the extras, or while
    // editing the hint at the trailing edge.
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed)
    Q_PROPERTY(QVariantList extras READ extras NOTIFY changed)
    Q_PROPERTY(QString escHint READ escHint CONSTANT)
    // The drawing's numbers: paddings, radii, gaps and sizes.
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    explicit AgentDraftCardView(QObject* parent = nullptr);

    bool present() const { return draft_.has_value(); }
    bool newLook() const { return newLook_; }
    bool editing() const { return editing_; }
    QString authorLine() const { return authorLine_; }
    static QString authorSymbol() { return QStringLiteral("terminal"); }
    QString senderLine() const { return senderLine_; }
    QString newAddressWarning() const { return newAddressWarning_; }
    QString channelWarning() const { return channelWarning_; }
    static QString warningSymbol() { return QStringLiteral("exclamationmark.triangle"); }
    QString subject() const { return subject_; }
    QString text() const { return text_; }
    QString signature() const { return signature_; }
    static QString signatureHelp();
    bool editable() const { return editable_; }
    QString clickHelp() const { return editable_ ? QStringLiteral("Click to edit") : QString(); }
    double editorMinHeight() const { return tall_ ? 240 : 150; }
    static QString editorName() { return QStringLiteral("Message"); }
    QVariantList buttons() const { return buttons_; }
    QVariantList extras() const { return extras_; }
    static QString escHint();
    static QVariantMap look();

    // A click on the message: editing starts when the card is open.
    Q_INVOKABLE void startEditing();
    // A button of the row (its id); the ones that change the list run in the
    // card's motion.
    Q_INVOKABLE void press(const QString& id);
    // The menu entry titled `title`.
    Q_INVOKABLE void runExtra(const QString& title, const QString& choice = {});

  signals:
    void changed();

  private:
    void wire(LoopCardView& card) override;
    void refresh() override;

    std::optional<AgentDraft> draft_;
    bool newLook_ = false;
    bool editing_ = false;
    bool editable_ = false;
    bool tall_ = false;
    QString authorLine_;
    QString senderLine_;
    QString newAddressWarning_;
    QString channelWarning_;
    QString subject_;
    QString text_;
    QString signature_;
    QVariantList buttons_;
    QVariantList extras_;
};

} // namespace brx
