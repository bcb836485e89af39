#pragma once

// The simple look's compact item card, as QML draws it: the title, the
// header block, the agent's questions or next-prompt composer, the reply
// box with its look-first marks and label, the thread brief, and the action
// bar pinned under the scrolling column with its More menu. It follows the
// host's item body: the typed reply, the look-first marks and every press
// go through the body, so the panel layout and this card share one state.
// QML: SimpleItemCard (windows/qml).

#include "list/SimpleActions.h"
#include "windows/SimpleActionBar.h"
#include "windows/SimpleHeader.h"
#include "windows/SimpleItem.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QQuickTextDocument;
Q_MOC_INCLUDE(<QQuickTextDocument>)

namespace brx {

class AgentQuestionsModel;
Q_MOC_INCLUDE("agents/AgentQuestionsModel.h")
class NextPromptComposerModel;
Q_MOC_INCLUDE("agents/NextPromptComposer.h")
class ThreadBriefViewModel;
Q_MOC_INCLUDE("triage/ThreadBriefView.h")
class DraftStanceView;
Q_MOC_INCLUDE("day/StanceLines.h")
namespace triage {
class WroteAgainLineModel;
}
Q_MOC_INCLUDE("triage/WroteAgainLine.h")

namespace windows {

class AgentWorkLineModel;
Q_MOC_INCLUDE("card/AgentWorkLine.h")
class ItemBody;

// The card's numbers, in points.
struct SimpleCardLayout {
    static constexpr double sectionSpacing = 24;
    static constexpr double padX = 56;
    static constexpr double padTop = 40;
    static constexpr double padBottom = 24;
    static constexpr double maxWidth = 732;
    static constexpr double titleSize = 24;
    static constexpr double headerSpacing = 12;
    static constexpr double draftingMinHeight = 64;
    static constexpr double replySpacing = 8;
    static constexpr double briefSpacing = 18;
    static constexpr double barSpacing = 8;
    static constexpr double barPadY = 14;
    static constexpr double moreSide = 36;
    static constexpr double moreSymbolSize = 15;
    // The header block.
    static constexpr double avatarSize = 28;
    static constexpr double textColumnSpacing = 2;
    static constexpr double bodySize = 14;
    static constexpr double messageLineSpacing = 3;
    // The wash under the message's question sentences.
    static constexpr double questionWash = 0.16;
    static constexpr int messageLines = 8;
    static constexpr int taskLines = 2;
    static constexpr double detailGap = 8;
    static constexpr double commandSize = 13;
    static constexpr double commandPadX = 12;
    static constexpr double commandPadY = 10;
    static constexpr double commandRadius = 6;
    static constexpr double commandSpacing = 12;
    static constexpr double riskSize = 12.5;
    // The reply box and the line above it.
    static constexpr double replyRowSpacing = 6;
    static constexpr double lineSpacing = 12;
    static constexpr double replyMinHeight = 74;
    static constexpr double replyPadX = 11;
    static constexpr double replyPadY = 10;
    static constexpr double replyRadius = 10;
    static constexpr double editorSize = 17;
    static constexpr double editorLineSpacing = 4;
    // The box's shadow while the reply is being edited: the sea at this
    // opacity, this soft, straight under the box.
    static constexpr double editShadowOpacity = 0.18;
    static constexpr double editShadowRadius = 3;
    static constexpr double textInsetX = 5;
    static constexpr double textInsetBottom = 4;
    static constexpr double lookLabelSize = 12.5;
    static constexpr double lookLabelPadX = 6;
    static constexpr double lookLabelPadY = 2;
    static constexpr double lookPulseRadius = 5;
    static constexpr double lookPulsePeak = 0.2;
    // Motion, in milliseconds: a pulse step, the fade of a new item, and
    // either under reduced motion.
    static constexpr int pulseMs = 300;
    static constexpr int fadeMs = 300;
    static constexpr int reducedMs = 150;
};

class SimpleItemCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple look's window")

    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    Q_PROPERTY(QString loopId READ loopId NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)

    // The sections.
    Q_PROPERTY(bool showsQuestions READ showsQuestions NOTIFY changed)
    Q_PROPERTY(bool showsPromptComposer READ showsPromptComposer NOTIFY changed)
    // "drafting", "reply" or "".
    Q_PROPERTY(QString replySection READ replySection NOTIFY changed)
    Q_PROPERTY(bool showsBrief READ showsBrief NOTIFY changed)
    // A promise's or hand-off's steps (agents::stepRows), an empty list
    // included.
    Q_PROPERTY(bool showsSteps READ showsSteps NOTIFY changed)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(QString writingText READ writingText CONSTANT)

    // The header block.
    Q_PROPERTY(QString avatarName READ avatarName NOTIFY changed)
    Q_PROPERTY(QString avatarSymbol READ avatarSymbol NOTIFY changed)
    Q_PROPERTY(QString avatarPhoto READ avatarPhoto NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString place READ place NOTIFY changed)
    Q_PROPERTY(QString task READ task NOTIFY changed)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QVariantList messageSpans READ messageSpans NOTIFY changed)
    // "plan", "diff", "command" or "".
    Q_PROPERTY(QString detailForm READ detailForm NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
    Q_PROPERTY(int detailLines READ detailLines NOTIFY changed)
    Q_PROPERTY(bool detailCutAtStart READ detailCutAtStart NOTIFY changed)
    // The plan's rows (maps with "text" and "heading") or the diff's (maps
    // with "text" and "added"), the diff's header, and the count row.
    Q_PROPERTY(QVariantList detailRows READ detailRows NOTIFY changed)
    Q_PROPERTY(QString detailHeader READ detailHeader NOTIFY changed)
    Q_PROPERTY(QString detailMore READ detailMore NOTIFY changed)
    Q_PROPERTY(QString detailSpoken READ detailSpoken NOTIFY changed)
    Q_PROPERTY(QString risk READ risk NOTIFY changed)
    Q_PROPERTY(QString riskLabel READ riskLabel NOTIFY changed)
    Q_PROPERTY(brx::windows::AgentWorkLineModel* workLine READ workLine NOTIFY partsChanged)

    // The parts that are views of their own, made for the item shown.
    Q_PROPERTY(brx::AgentQuestionsModel* questions READ questions NOTIFY partsChanged)
    Q_PROPERTY(brx::NextPromptComposerModel* promptComposer READ promptComposer NOTIFY partsChanged)
    Q_PROPERTY(brx::ThreadBriefViewModel* brief READ brief NOTIFY partsChanged)
    Q_PROPERTY(brx::DraftStanceView* stance READ stance NOTIFY partsChanged)
    Q_PROPERTY(brx::triage::WroteAgainLineModel* wroteAgain READ wroteAgain NOTIFY partsChanged)

    // The reply box: the typed reply (its own signal: a key typed redraws
    // only what reads it), the marks under its flagged words, the line
    // above it and the label at its end.
    Q_PROPERTY(QString draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(QString sizingText READ sizingText NOTIFY draftChanged)
    Q_PROPERTY(QVariantList draftSpans READ draftSpans NOTIFY draftChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(bool replyEnabled READ replyEnabled NOTIFY changed)
    Q_PROPERTY(double replyOpacity READ replyOpacity NOTIFY changed)
    Q_PROPERTY(int lookPulse READ lookPulse NOTIFY changed)
    Q_PROPERTY(QString recipientsLine READ recipientsLine NOTIFY draftChanged)
    Q_PROPERTY(QVariantList recipientSpans READ recipientSpans NOTIFY draftChanged)
    Q_PROPERTY(bool recipientsWrap READ recipientsWrap NOTIFY changed)
    Q_PROPERTY(QString lookLabel READ lookLabel NOTIFY labelChanged)
    Q_PROPERTY(QString lookLabelAccessible READ lookLabelAccessible NOTIFY labelChanged)
    Q_PROPERTY(QString replyLabel READ replyLabel CONSTANT)
    Q_PROPERTY(QString leaveTitle READ leaveTitle CONSTANT)

    // The action bar.
    Q_PROPERTY(bool hasPrimary READ hasPrimary NOTIFY changed)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY changed)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
    Q_PROPERTY(bool hasSecondary READ hasSecondary NOTIFY changed)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY changed)
    Q_PROPERTY(bool secondaryEnabled READ secondaryEnabled NOTIFY changed)
    Q_PROPERTY(QString moreTitle READ moreTitle CONSTANT)
    // The More menu as it would open now: maps with "title", "key" and
    // "separatorBefore".
    Q_PROPERTY(QVariantList moreEntries READ moreEntries NOTIFY changed)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)

  public:
    SimpleItemCardModel(AppModel& model, ItemBody& body, QObject* parent = nullptr);
    ~SimpleItemCardModel() override;

    // What "Keyboard shortcuts" shows.
    std::function<void()> showShortcuts;

    bool hasItem() const { return hasItem_; }
    QString loopId() const;
    QString title() const { return sections_.title; }
    bool showsQuestions() const { return sections_.questions; }
    bool showsPromptComposer() const { return sections_.promptComposer; }
    QString replySection() const;
    bool showsBrief() const { return sections_.brief; }
    bool showsSteps() const { return sections_.steps; }
    QVariantList steps() const { return steps_; }
    static QString writingText() { return QStringLiteral("Writing a draft\u2026"); }

    QString avatarName() const { return header_.avatarName; }
    QString avatarSymbol() const { return header_.avatarSymbol; }
    QString avatarPhoto() const { return header_.avatarPhoto; }
    QString name() const { return header_.name; }
    QString place() const { return header_.place; }
    QString task() const { return header_.task; }
    bool hasMessage() const { return header_.message.has_value(); }
    QString message() const { return header_.message ? header_.message->text : QString(); }
    QVariantList messageSpans() const;
    QString detailForm() const;
    QString detailText() const { return header_.detail.shown; }
    int detailLines() const { return header_.detail.lines; }
    bool detailCutAtStart() const { return header_.detail.cutAtStart; }
    QVariantList detailRows() const { return detailRows_; }
    QString detailHeader() const { return detailHeader_; }
    QString detailMore() const { return detailMore_; }
    QString detailSpoken() const { return detailSpoken_; }
    QString risk() const { return header_.detail.risk; }
    QString riskLabel() const { return lookFirstLabel(header_.detail.risk); }
    AgentWorkLineModel* workLine() const { return workLine_; }

    AgentQuestionsModel* questions() const { return questions_; }
    NextPromptComposerModel* promptComposer() const { return promptComposer_; }
    ThreadBriefViewModel* brief() const { return brief_; }
    DraftStanceView* stance() const { return stance_; }
    triage::WroteAgainLineModel* wroteAgain() const { return wroteAgain_; }

    QString draft() const;
    QString sizingText() const { return draft() + QLatin1Char(' '); }
    QVariantList draftSpans() const;
    bool editing() const;
    bool replyEnabled() const { return replyEnabled_; }
    double replyOpacity() const { return rewriting_ ? 0.4 : 1.0; }
    int lookPulse() const;
    QString recipientsLine() const { return recipientsLine_; }
    QVariantList recipientSpans() const;
    bool recipientsWrap() const { return recipientsWrap_; }
    QString lookLabel() const { return lookLabel_; }
    QString lookLabelAccessible() const { return lookLabel_.isEmpty() ? QString() : lookFirstLabel(lookLabel_); }
    static QString replyLabel() { return QStringLiteral("Your reply"); }
    static QString leaveTitle() { return QStringLiteral("Leave the draft"); }

    bool hasPrimary() const { return actions_.primary.has_value(); }
    QString primaryTitle() const { return actions_.primary ? actions_.primary->title() : QString(); }
    bool primaryEnabled() const { return primaryEnabled_; }
    bool hasSecondary() const { return actions_.secondary.has_value(); }
    QString secondaryTitle() const { return actions_.secondary ? actions_.secondary->title() : QString(); }
    bool secondaryEnabled() const { return secondaryEnabled_; }
    static QString moreTitle() { return QStringLiteral("More"); }
    QVariantList moreEntries() const;
    static QVariantMap layout();

    // What Ctrl+Return reaches on this card now (for its tests and the
    // window's key); none without an item.
    CtrlReturnPress ctrlReturnTarget() const;

    // The editor.
    // Lays a text view's lines `spacing` apart, now and after every edit, as
    // the marks under it are laid out: the editor's editorLineSpacing, the
    // message's messageLineSpacing.
    Q_INVOKABLE void spaceLines(QQuickTextDocument* document, double spacing);
    // Draws the message's question sentences (messageSpans) in the primary
    // ink, over the secondary colour its view draws the rest in, from now
    // on: each new message, its spans and a change of appearance followed.
    Q_INVOKABLE void inkQuestions(QQuickTextDocument* document);
    // The ink of the question sentences: the look's primary foreground.
    static QColor questionInk();
    Q_INVOKABLE void setDraft(const QString& text);
    Q_INVOKABLE void setEditing(bool on);
    // Escape in the editor: editing ends, the typed text stays.
    Q_INVOKABLE void leave();
    // The bar's buttons.
    Q_INVOKABLE void pressPrimary();
    Q_INVOKABLE void pressSecondary();
    // Ctrl+Return in the window: the primary action at once, the item chosen
    // first, or the look-first press. True when the card took the key.
    Q_INVOKABLE bool ctrlReturn();
    // A pick in the More menu (its index in moreEntries); the entry whose
    // letter is `text`, typed while the menu is open (-1 for none).
    Q_INVOKABLE void pickMore(int index);
    Q_INVOKABLE int moreKeyIndex(const QString& text) const;
    // The More button lends itself for the Later menu while it is shown.
    Q_INVOKABLE void setMoreAnchor(QObject* view);
    // A step ticked off or opened again.
    Q_INVOKABLE void setStep(int index, bool done);
    // Where the More and Later menus pop up at the More button
    // (laterMenuOrigin).
    Q_INVOKABLE static QPointF menuOrigin(double buttonWidth, double buttonHeight, double menuWidth);
    // The Later menu's entries (maps with "title" and "help") and a pick.
    Q_INVOKABLE QVariantList laterEntries() const;
    Q_INVOKABLE void pickLater(int index);

    void refresh();

  signals:
    void changed();
    void partsChanged();
    void draftChanged();
    void labelChanged();
    // The editor should take the keyboard focus.
    void editAsked();
    // Pop the Later menu up at the More button.
    void laterMenuAsked();

  private:
    void remakeParts();
    void refreshTyped();
    void refreshLabel();
    void perform(const SimpleAction& action);
    void pick(const MoreMenuEntry& entry);

    AppModel& model_;
    ItemBody& body_;
    bool hasItem_ = false;
    QString partsFor_;
    SimpleCardSections sections_;
    SimpleHeader header_;
    QVariantList detailRows_;
    QVariantList steps_;
    QString detailHeader_;
    QString detailMore_;
    QString detailSpoken_;
    list::SimpleActions actions_;
    std::vector<MoreMenuEntry> more_;
    bool primaryEnabled_ = false;
    bool secondaryEnabled_ = false;
    bool replyEnabled_ = false;
    bool rewriting_ = false;
    bool recipientsWrap_ = false;
    QString recipientsLine_;
    std::optional<QString> recipientMark_;
    QString lookLabel_;
    // The menu's Send command count this card has answered.
    qint64 seenSendAsked_ = 0;
    // Ticks while a second press can still act, so the hint drops off.
    QTimer tick_;
    AgentWorkLineModel* workLine_ = nullptr;
    AgentQuestionsModel* questions_ = nullptr;
    NextPromptComposerModel* promptComposer_ = nullptr;
    ThreadBriefViewModel* brief_ = nullptr;
    DraftStanceView* stance_ = nullptr;
    triage::WroteAgainLineModel* wroteAgain_ = nullptr;
};

} // namespace windows
} // namespace brx
