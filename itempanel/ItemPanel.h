#pragma once

// The item panel: one item in full, as the body of a pane or window. Top to
// bottom a scrolling column of slots (headline, message, key facts, the
// agent's questions or the next-prompt composer, the reply or hand-off,
// recipients, the action row and the work row), the
// closing buttons floating at the top or standing on the page, and the Later
// picker next to its button. Each slot shows only under its condition and
// otherwise takes no room; what each slot draws comes from its own view.
// QML: ItemPanel (itempanel/qml), one ItemPanelModel per host.

#include "itempanel/ItemBody.h"
#include "ui/GlassActions.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

class AgentQuestionsModel;
Q_MOC_INCLUDE("agents/AgentQuestionsModel.h")
class AppModel;
class CalendarPreviewView;
Q_MOC_INCLUDE("day/CalendarPreview.h")
class DraftStanceView;
Q_MOC_INCLUDE("day/StanceLines.h")
class HandOffRowsView;
Q_MOC_INCLUDE("itempanel/HandOffRows.h")
class HandOffPickerView;
Q_MOC_INCLUDE("sending/HandOffPicker.h")
class HandOffNoteView;
Q_MOC_INCLUDE("sending/HandOffNoteView.h")
class InHandNotesView;
Q_MOC_INCLUDE("sending/InHandNotes.h")
class ItemContextSectionsView;
Q_MOC_INCLUDE("itempanel/ItemContextSections.h")
class KeyFactsView;
class PanelActionRowView;
Q_MOC_INCLUDE("itempanel/PanelActionRow.h")
Q_MOC_INCLUDE("itempanel/KeyFacts.h")
class LaterPickerModel;
Q_MOC_INCLUDE("itempanel/LaterPicker.h")
class NextPromptComposerModel;
Q_MOC_INCLUDE("agents/NextPromptComposer.h")
class PanelHeadlineView;
Q_MOC_INCLUDE("itempanel/PanelHeadline.h")
class PanelMessageView;
class PanelRecipientsView;
Q_MOC_INCLUDE("itempanel/PanelRecipients.h")
class ReplyComposerView;
Q_MOC_INCLUDE("itempanel/ReplyComposer.h")
Q_MOC_INCLUDE("itempanel/PanelMessage.h")
class ThenTrayView;
Q_MOC_INCLUDE("itempanel/ThenTray.h")
struct Loop;
struct PanelButtons;

namespace triage {
class WroteAgainLineModel;
}
Q_MOC_INCLUDE("triage/WroteAgainLine.h")

namespace windows {
class ItemBody;
}

namespace list {

// The panel's numbers, in points.
struct ItemPanelLayout {
    static constexpr double columnSpacing = 18;
    static constexpr double padX = 36;
    static constexpr double padTop = 24;
    static constexpr double padBottom = 26;
    static constexpr double maxWidth = 808;
    static constexpr double fadeHeight = 28;
    static constexpr double clusterTop = 21;
    static constexpr double clusterSpacing = 2;
    static constexpr double clusterPadding = 3;
    static constexpr double clusterShadowRadius = 8;
    static constexpr double clusterShadowOpacity = 0.08;
    static constexpr double clusterShadowY = 2;
    static constexpr double pickerBarOffset = 44;
    static constexpr double pickerScaleFrom = 0.94;
    static constexpr double writingMinHeight = 54;
    static constexpr double replySpacing = 8;
    // The size of the wrote-again line under the reply.
    static constexpr double wroteAgainSize = 13;
    static constexpr double headlineSpacing = 6;
};

// What the reply slot shows: the hand-off picker while the item is being
// handed off, the hand-off note, "Writing a draft…" while the AI writes
// one, the reply composer, or nothing.
enum class ReplySlot { handOffPicker, handOffNote, writing, composer, none };
// What takes the action row's place: the sending row while the reply is on
// its way, the hand-off send row while a note is open, else the main row.
enum class ActionSlot { sending, handOff, main };

struct ItemPanelSlots {
    windows::AgentAnswerSlot agentAnswer = windows::AgentAnswerSlot::none;
    ReplySlot reply = ReplySlot::none;
    ActionSlot action = ActionSlot::main;
    bool recipients = false;
    bool inHandNotes = false;
    bool holdPreview = false;
    bool movePreview = false;
    bool steps = false;
    bool context = false;
    bool cluster = false;
    friend bool operator==(const ItemPanelSlots&, const ItemPanelSlots&) = default;
};

// The slots of `card` as the body stands.
ItemPanelSlots itemPanelSlots(const windows::ItemBody& body, const Loop& card, const PanelButtons& buttons);

// The closing cluster's accessible name: the titles of its simple actions
// and "Later", joined with ", ".
QString clusterLabel(const PanelButtons& buttons);

// Where the picker stands and how it grows: under the floating cluster
// ("bar"), next to the Later button on the page ("onPage"), or nowhere
// (""), with its origin in the panel and the corner its scale grows from.
struct LaterPickerPlace {
    QString placement;
    QPointF origin;
    // "topTrailing", "topLeading" or "bottomLeading".
    QString growsFrom;
    friend bool operator==(const LaterPickerPlace&, const LaterPickerPlace&) = default;
};
LaterPickerPlace laterPickerPlace(bool open, bool cluster, GlassActions place, const std::optional<QRectF>& anchor,
                                  const QSizeF& picker, const QSizeF& panel);

} // namespace list

// One host's item panel. The host sets the item, its look and where the
// closing buttons sit, and says whether its window is the active one; the
// view reports what it measures back.
class ItemPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows the item panel")

    Q_PROPERTY(bool hasItem READ hasItem NOTIFY changed)
    Q_PROPERTY(QString loopId READ loopId NOTIFY changed)
    Q_PROPERTY(bool glassSea READ glassSea NOTIFY changed)
    Q_PROPERTY(bool onPage READ onPage NOTIFY changed)
    Q_PROPERTY(bool windowActive READ windowActive WRITE setWindowActive NOTIFY changed)

    // The agent answer slot: "questions", "promptComposer" or "", with the
    // item's questions view and next-prompt composer (none for an item
    // that has no such slot).
    Q_PROPERTY(QString agentAnswer READ agentAnswer NOTIFY changed)
    Q_PROPERTY(brx::AgentQuestionsModel* questions READ questions NOTIFY partsChanged)
    Q_PROPERTY(brx::NextPromptComposerModel* promptComposer READ promptComposer NOTIFY partsChanged)
    // "handOffPicker", "handOffNote", "writing", "composer" or "".
    Q_PROPERTY(QString replySlot READ replySlot NOTIFY changed)
    Q_PROPERTY(QString writingText READ writingText CONSTANT)
    // "sending", "handOff" or "main".
    Q_PROPERTY(QString actionSlot READ actionSlot NOTIFY changed)
    Q_PROPERTY(bool showsRecipients READ showsRecipients NOTIFY changed)
    Q_PROPERTY(bool showsCluster READ showsCluster NOTIFY changed)
    Q_PROPERTY(QString clusterLabel READ clusterLabel NOTIFY changed)

    // The fade at the bottom of the scrolled column.
    Q_PROPERTY(double fadeHeight READ fadeHeight NOTIFY changed)

    // The Later picker: whether it shows, and where it stands and grows from
    // (kept from its last showing while it goes).
    Q_PROPERTY(bool laterOpen READ laterOpen NOTIFY changed)
    Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY changed)
    Q_PROPERTY(QString pickerPlacement READ pickerPlacement NOTIFY changed)
    Q_PROPERTY(QPointF pickerOrigin READ pickerOrigin NOTIFY changed)
    Q_PROPERTY(QString pickerGrowsFrom READ pickerGrowsFrom NOTIFY changed)
    Q_PROPERTY(brx::LaterPickerModel* picker READ picker NOTIFY pickerChanged)

    // The views of the slots.
    Q_PROPERTY(brx::PanelHeadlineView* headline READ headline CONSTANT)
    Q_PROPERTY(brx::PanelMessageView* message READ message CONSTANT)
    Q_PROPERTY(brx::KeyFactsView* keyFacts READ keyFacts CONSTANT)
    Q_PROPERTY(brx::HandOffRowsView* handOffRows READ handOffRows CONSTANT)
    // The hand-off picker and the hand-off note, in the reply's place.
    Q_PROPERTY(brx::HandOffPickerView* handOffPicker READ handOffPicker CONSTANT)
    Q_PROPERTY(brx::HandOffNoteView* handOffNote READ handOffNote CONSTANT)
    // The notes to a fix card's reporters, under the reply.
    Q_PROPERTY(bool showsInHandNotes READ showsInHandNotes NOTIFY changed)
    Q_PROPERTY(brx::InHandNotesView* inHandNotes READ inHandNotes CONSTANT)
    Q_PROPERTY(brx::PanelActionRowView* actionRow READ actionRow CONSTANT)
    Q_PROPERTY(brx::ReplyComposerView* composer READ composer CONSTANT)
    // Under the reply: what the draft commits the user to, and the line that
    // the person wrote while the item was put off; made for each item.
    Q_PROPERTY(brx::DraftStanceView* stance READ stance NOTIFY partsChanged)
    Q_PROPERTY(brx::triage::WroteAgainLineModel* wroteAgain READ wroteAgain NOTIFY partsChanged)
    Q_PROPERTY(brx::PanelRecipientsView* recipients READ recipients CONSTANT)
    Q_PROPERTY(bool showsContext READ showsContext NOTIFY changed)
    Q_PROPERTY(brx::ItemContextSectionsView* context READ context CONSTANT)
    Q_PROPERTY(brx::ThenTrayView* thenTray READ thenTray CONSTANT)
    // The calendar hold and the move being offered for the item.
    Q_PROPERTY(brx::CalendarPreviewView* holdPreview READ holdPreview CONSTANT)
    Q_PROPERTY(brx::CalendarPreviewView* movePreview READ movePreview CONSTANT)

    Q_PROPERTY(double columnSpacing READ columnSpacing CONSTANT)
    Q_PROPERTY(double padX READ padX CONSTANT)
    Q_PROPERTY(double padTop READ padTop CONSTANT)
    Q_PROPERTY(double padBottom READ padBottom CONSTANT)
    Q_PROPERTY(double maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(double clusterTop READ clusterTop CONSTANT)
    Q_PROPERTY(double clusterSpacing READ clusterSpacing CONSTANT)
    Q_PROPERTY(double clusterPadding READ clusterPadding CONSTANT)
    Q_PROPERTY(double clusterShadowRadius READ clusterShadowRadius CONSTANT)
    Q_PROPERTY(double clusterShadowOpacity READ clusterShadowOpacity CONSTANT)
    Q_PROPERTY(double clusterShadowY READ clusterShadowY CONSTANT)
    Q_PROPERTY(double pickerBarOffset READ pickerBarOffset CONSTANT)
    Q_PROPERTY(double pickerScaleFrom READ pickerScaleFrom CONSTANT)
    Q_PROPERTY(double writingMinHeight READ writingMinHeight CONSTANT)
    Q_PROPERTY(double replySpacing READ replySpacing CONSTANT)
    Q_PROPERTY(double headlineSpacing READ headlineSpacing CONSTANT)

  public:
    explicit ItemPanelModel(AppModel& model, QObject* parent = nullptr);
    ~ItemPanelModel() override;

    windows::ItemBody& body() const { return *body_; }

    // The host's side.
    void setLoopId(const QString& id);
    void setGlassSea(bool on);
    void setGlassActions(GlassActions place);
    void setWindowActive(bool active);
    // The host's Later request for the item (its key or its menu).
    void askLater();

    bool hasItem() const { return hasItem_; }
    QString loopId() const;
    bool glassSea() const;
    bool onPage() const;
    bool windowActive() const;

    QString agentAnswer() const;
    AgentQuestionsModel* questions() const { return questions_; }
    NextPromptComposerModel* promptComposer() const { return promptComposer_; }
    QString replySlot() const;
    static QString writingText() { return QStringLiteral("Writing a draft\u2026"); }
    QString actionSlot() const;
    bool showsRecipients() const { return shown_.recipients; }
    bool showsInHandNotes() const { return shown_.inHandNotes; }
    bool showsCluster() const { return shown_.cluster; }
    QString clusterLabel() const { return clusterLabel_; }
    double fadeHeight() const;

    bool laterOpen() const;
    bool pickerShown() const { return pickerShown_; }
    QString pickerPlacement() const { return place_.placement; }
    QPointF pickerOrigin() const { return place_.origin; }
    QString pickerGrowsFrom() const { return place_.growsFrom; }
    LaterPickerModel* picker() const { return picker_; }
    PanelHeadlineView* headline() const { return headline_; }
    PanelMessageView* message() const { return message_; }
    KeyFactsView* keyFacts() const { return keyFacts_; }
    HandOffRowsView* handOffRows() const { return handOffRows_; }
    HandOffPickerView* handOffPicker() const { return handOffPicker_; }
    HandOffNoteView* handOffNote() const { return handOffNote_; }
    InHandNotesView* inHandNotes() const { return inHandNotes_; }
    PanelActionRowView* actionRow() const { return actionRow_; }
    ReplyComposerView* composer() const { return composer_; }
    DraftStanceView* stance() const { return stance_; }
    triage::WroteAgainLineModel* wroteAgain() const { return wroteAgain_; }
    PanelRecipientsView* recipients() const { return recipients_; }
    bool showsContext() const { return shown_.context; }
    ItemContextSectionsView* context() const { return context_; }
    ThenTrayView* thenTray() const { return thenTray_; }
    CalendarPreviewView* holdPreview() const { return holdPreview_; }
    CalendarPreviewView* movePreview() const { return movePreview_; }

    static double columnSpacing() { return list::ItemPanelLayout::columnSpacing; }
    static double padX() { return list::ItemPanelLayout::padX; }
    static double padTop() { return list::ItemPanelLayout::padTop; }
    static double padBottom() { return list::ItemPanelLayout::padBottom; }
    static double maxWidth() { return list::ItemPanelLayout::maxWidth; }
    static double clusterTop() { return list::ItemPanelLayout::clusterTop; }
    static double clusterSpacing() { return list::ItemPanelLayout::clusterSpacing; }
    static double clusterPadding() { return list::ItemPanelLayout::clusterPadding; }
    static double clusterShadowRadius() { return list::ItemPanelLayout::clusterShadowRadius; }
    static double clusterShadowOpacity() { return list::ItemPanelLayout::clusterShadowOpacity; }
    static double clusterShadowY() { return list::ItemPanelLayout::clusterShadowY; }
    static double pickerBarOffset() { return list::ItemPanelLayout::pickerBarOffset; }
    static double pickerScaleFrom() { return list::ItemPanelLayout::pickerScaleFrom; }
    static double writingMinHeight() { return list::ItemPanelLayout::writingMinHeight; }
    static double replySpacing() { return list::ItemPanelLayout::replySpacing; }
    static double headlineSpacing() { return list::ItemPanelLayout::headlineSpacing; }

    // What the view measured: the whole panel, its scrolled content, and
    // whether more content lies below the visible end; the picker's and the
    // cluster's sizes.
    Q_INVOKABLE void setPanelSize(double width, double height);
    Q_INVOKABLE void setContentHeight(double height);
    Q_INVOKABLE void setMoreBelow(bool more);
    Q_INVOKABLE void setPickerSize(double width, double height);
    Q_INVOKABLE void setClusterWidth(double width);
    // A click outside the open picker, or the picker's own close.
    Q_INVOKABLE void closeLater();

  signals:
    void changed();
    void pickerChanged();
    void partsChanged();
    // The next layout change moves with the panel motion.
    void motionAsked();
    // Give the keyboard focus back to the host's list.
    void refocusListAsked();
    // The host sets its chosen flag.
    void chosenAsked();

  private:
    void refresh();
    // The questions view, the composer, the stance row and the wrote-again
    // line of the item now shown, made anew for each item so that nothing
    // picked or typed passes to the next.
    void remakeAgentParts();
    void remakePicker();
    void dropPicker();
    // The panel's two errands for the item it shows: its meeting's notes,
    // and an invitation's clash with the calendar; each run again only when
    // what it is for changes.
    void runErrands(const Loop& card);

    AppModel& model_;
    windows::ItemBody* body_;
    LaterPickerModel* picker_ = nullptr;
    AgentQuestionsModel* questions_ = nullptr;
    NextPromptComposerModel* promptComposer_ = nullptr;
    DraftStanceView* stance_ = nullptr;
    triage::WroteAgainLineModel* wroteAgain_ = nullptr;
    QString partsFor_;
    PanelHeadlineView* headline_;
    PanelMessageView* message_;
    KeyFactsView* keyFacts_;
    HandOffRowsView* handOffRows_;
    PanelActionRowView* actionRow_;
    ReplyComposerView* composer_;
    PanelRecipientsView* recipients_;
    ItemContextSectionsView* context_;
    ThenTrayView* thenTray_;
    CalendarPreviewView* holdPreview_;
    CalendarPreviewView* movePreview_;
    HandOffPickerView* handOffPicker_;
    HandOffNoteView* handOffNote_;
    InHandNotesView* inHandNotes_;
    bool hasItem_ = false;
    list::ItemPanelSlots shown_;
    QString clusterLabel_;
    list::LaterPickerPlace place_;
    bool pickerShown_ = false;
    QString notesFor_;
    QString clashFor_;
};

} // namespace brx
