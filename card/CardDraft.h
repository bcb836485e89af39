#pragma once

// The draft of a card: the section title above it on the classic item page,
// a coding agent's draft, the recipients while the user edits, and the draft
// slot itself, which is the editor, the "Writing a draft…" pill, the draft as
// it will go out (with the rewrite options under it) or a note on where a
// reply would go. The view LoopCardDraft draws them from a CardDraftView.
//
// What the user types lives in the card's view state (CardViewStates), not
// in the view: it outlives the row, a refresh of the list and a newer copy of
// the item, until the edit is saved or cancelled.

#include "card/CardContext.h"
#include "card/CardDetail.h"
#include "card/CardSlotRows.h"
#include "sending/RecipientChoices.h"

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

// The state of the draft slot, the first that applies: the editor (the
// card is edited and has no agent draft), the pill (the AI writes a draft),
// the draft as it will go out, or the note on where a reply would go.
enum class DraftState { editor, writing, display, note };
DraftState draftState(const Loop& loop, const AppModel& model);
// "editor", "writing", "display" or "note", as the view names the states.
QString draftStateName(DraftState state);

// The card is the one being edited; the AI writes its draft; the AI
// rewrites its draft.
bool isEditingDraft(const Loop& loop, const AppModel& model);
bool isWritingDraft(const Loop& loop, const AppModel& model);
bool isRewritingDraft(const Loop& loop, const AppModel& model);

// The title over the draft on the classic item page ("Your reply", "Your
// nudge", "The recap", "Your email"); none elsewhere, with an agent draft, or
// when there is no draft to show.
std::optional<QString> draftSectionTitle(const Loop& loop, const AppModel& model, CardLayout layout);

// The line under a draft showing the signature sending adds: "-- ", a line
// break and the signature; none when the settings add none or it is blank.
std::optional<QString> signatureLine(const AppModel& model, const Loop& loop);
QString signatureHelp();

// A click on the draft starts editing it: only an open card whose draft is
// not `locked` (being rewritten). Sets the model's edited card.
bool startsEditing(const Loop& loop, bool locked);
void startEditing(AppModel& model, const QString& id);

// The slots of the draft: its title, the agent draft, the recipients and the
// draft slot.
bool isDraftSlot(DetailSlot slot);

// The draft slots of the detail content, as far as present, in order.
std::vector<DetailEntry> draftSlots(const Loop& loop, const AppModel& model, CardLayout layout);

} // namespace list

// The draft of one card for the view LoopCardDraft. Made by the card
// (LoopCardView::draft), which tells it the layout.
class CardDraftView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the card")

    Q_PROPERTY(bool newLook READ newLook NOTIFY changed)
    // "editor", "writing", "display" or "note".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString agentText READ agentText NOTIFY changed)
    Q_PROPERTY(QString signature READ signature NOTIFY changed)
    Q_PROPERTY(QString signatureHelp READ signatureHelp CONSTANT)
    // An open card: the pointer is the text beam and the help "Click to edit".
    Q_PROPERTY(bool editable READ editable NOTIFY changed)
    Q_PROPERTY(QString clickHelp READ clickHelp NOTIFY changed)
    Q_PROPERTY(bool rewriting READ rewriting NOTIFY changed)
    Q_PROPERTY(QString rewritingLabel READ rewritingLabel CONSTANT)
    // The rewriting pill comes with a scale as well as a fade, unless the
    // desktop asks for reduced motion (read when the rewrite starts).
    Q_PROPERTY(bool pillScales READ pillScales NOTIFY changed)
    Q_PROPERTY(QString writingLabel READ writingLabel CONSTANT)
    Q_PROPERTY(double opacity READ opacity NOTIFY changed)
    Q_PROPERTY(bool showsOptions READ showsOptions NOTIFY changed)
    // Each option: {title, help}.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    Q_PROPERTY(double editorMinHeight READ editorMinHeight NOTIFY changed)
    Q_PROPERTY(QString editorName READ editorName CONSTANT)
    Q_PROPERTY(QString replyTarget READ replyTarget NOTIFY changed)
    Q_PROPERTY(bool replyTargetWraps READ replyTargetWraps NOTIFY changed)
    Q_PROPERTY(QString replyTargetHelp READ replyTargetHelp NOTIFY changed)
    Q_PROPERTY(brx::ReplyAllSwitchView* replyAll READ replyAll CONSTANT)
    Q_PROPERTY(brx::ReplyRecipientsView* recipients READ recipients CONSTANT)
    // The card's present draft slots, as its detail content holds them, as
    // rows: a slot that stays keeps its view (an open editor stays as it
    // is, the writing pill fades as the draft takes its place).
    Q_PROPERTY(brx::CardSlotRows* entries READ entries CONSTANT)
    // The drawing's numbers: paddings, radii, gaps and sizes.
    Q_PROPERTY(QVariantMap look READ look CONSTANT)

  public:
    CardDraftView(AppModel& model, QString loopId, const CardContext& context, QObject* parent = nullptr);

    bool newLook() const;
    QString state() const;
    QString text() const;
    QString agentText() const;
    QString signature() const { return signature_.value_or(QString()); }
    static QString signatureHelp() { return list::signatureHelp(); }
    bool editable() const;
    QString clickHelp() const { return editable() ? QStringLiteral("Click to edit") : QString(); }
    bool rewriting() const;
    static QString rewritingLabel() { return QStringLiteral("Rewriting\u2026"); }
    bool pillScales() const { return pillScales_; }
    static QString writingLabel() { return QStringLiteral("Writing a draft\u2026"); }
    double opacity() const { return rewriting() ? 0.4 : 1; }
    bool showsOptions() const;
    QVariantList options() const;
    double editorMinHeight() const { return context_.layout == CardLayout::detail ? 240 : 150; }
    static QString editorName() { return QStringLiteral("Draft"); }
    QString replyTarget() const { return replyTarget_.value_or(QString()); }
    bool replyTargetWraps() const { return replyTargetWraps_; }
    QString replyTargetHelp() const { return replyTargetHelp_.value_or(QString()); }
    ReplyAllSwitchView* replyAll();
    ReplyRecipientsView* recipients();
    static QVariantMap look();
    CardSlotRows* entries() const { return entries_; }
    void setEntries(const QVariantList& entries);

    // A click on the draft: the editor opens when the card is open and its
    // draft is not being rewritten.
    Q_INVOKABLE void startEditing();
    // The option chip `title`: the AI rewrites the draft along it.
    Q_INVOKABLE void pressOption(const QString& title);
    // The hand-off steps view ticks step `index` on or off.
    Q_INVOKABLE void setStep(int index, bool done);

    // Computes everything again (the card calls it on each of its changes).
    void refresh();

  signals:
    void changed();

  private:
    const Loop* loop() const;

    AppModel& model_;
    QString loopId_;
    const CardContext& context_;
    std::optional<QString> signature_;
    std::optional<QString> replyTarget_;
    std::optional<QString> replyTargetHelp_;
    bool replyTargetWraps_ = false;
    bool pillScales_ = true;
    bool wasRewriting_ = false;
    CardSlotRows* entries_ = nullptr;
    ReplyAllSwitchView* replyAll_ = nullptr;
    ReplyRecipientsView* recipients_ = nullptr;
};

} // namespace brx
