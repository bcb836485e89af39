#pragma once

// The simple look's main window: the sky header with the word of the day
// over the list column's width (or the whole width while a page shows), the
// shown item's sky header beside it, and below either the list and the
// item pane side by side or one page (the history, a person, the compact
// settings). It owns the list's keys and the held send.

#include "foundation/SoonOnce.h"
#include "windows/SimpleKeys.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {
class AppModel;
class HorizonHeaderModel;
class ItemPanelModel;
class ItemSkyHeaderView;
class ShortcutsSheet;
namespace capture {
class SimpleSearchModel;
}
namespace list {
class SyncProblemLineModel;
}
Q_MOC_INCLUDE("ui/HorizonHeader.h")
Q_MOC_INCLUDE("itempanel/ItemPanel.h")
Q_MOC_INCLUDE("itempanel/ItemSkyHeader.h")
Q_MOC_INCLUDE("ui/ShortcutsSheet.h")
Q_MOC_INCLUDE("windows/SimpleList.h")
Q_MOC_INCLUDE("windows/SimpleToast.h")
Q_MOC_INCLUDE("windows/AllClear.h")
Q_MOC_INCLUDE("windows/SimpleSettings.h")
Q_MOC_INCLUDE("windows/SimpleHistory.h")
Q_MOC_INCLUDE("panel/SourceHealthLine.h")
Q_MOC_INCLUDE("windows/SimplePerson.h")
Q_MOC_INCLUDE("windows/SimpleItemCard.h")
Q_MOC_INCLUDE("windows/NoticeStrip.h")
} // namespace brx

namespace brx::windows {

class SimpleListModel;
class SimpleToastModel;
class AllClearModel;
class SimpleSettingsPanel;
class HistoryListModel;
class SimplePersonModel;
class SimpleItemCardModel;
class NoticeStripModel;
struct SimpleListRead;

// "Brenvix" on a day the app names so; else "Wind-down" once the day is
// past its wind-down (the override for today first), else the greeting.
QString simpleWordOfDay(AppModel& model);

// The page that fills the body: "history", "person", "settings", or empty
// for the two panes.
QString simplePage(const AppModel& model);

class SimpleWindowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main window")
    Q_PROPERTY(brx::windows::SimpleListModel* list READ list CONSTANT)
    Q_PROPERTY(brx::HorizonHeaderModel* header READ header CONSTANT)
    Q_PROPERTY(brx::ItemPanelModel* itemBody READ itemBody CONSTANT)
    // The compact card of the same body, shown instead of the panel when
    // the user chose the previous item view.
    Q_PROPERTY(brx::windows::SimpleItemCardModel* card READ card CONSTANT)
    Q_PROPERTY(bool panelLayout READ panelLayout NOTIFY changed)
    // The most pressing notice, under the header.
    Q_PROPERTY(brx::windows::NoticeStripModel* noticeStrip READ noticeStrip CONSTANT)
    Q_PROPERTY(brx::ItemSkyHeaderView* skyHeader READ skyHeader CONSTANT)
    Q_PROPERTY(brx::ShortcutsSheet* shortcuts READ shortcuts CONSTANT)
    // The toast line at the bottom of the item pane.
    Q_PROPERTY(brx::windows::SimpleToastModel* toast READ toast CONSTANT)
    // The beach the item pane shows with no item.
    Q_PROPERTY(brx::windows::AllClearModel* allClear READ allClear CONSTANT)
    // The compact settings shown in place of the list.
    Q_PROPERTY(brx::windows::SimpleSettingsPanel* settingsPanel READ settingsPanel CONSTANT)
    // Why the list is not syncing with the phone, under the list.
    Q_PROPERTY(brx::list::SyncProblemLineModel* syncProblem READ syncProblem CONSTANT)
    // The search that takes the list column's place while Ctrl+K has it
    // open; null otherwise.
    Q_PROPERTY(QObject* ask READ ask NOTIFY askChanged)
    // The history page and the person page while they show; null otherwise.
    // Each is made as its page opens, so it starts afresh every time.
    Q_PROPERTY(brx::windows::HistoryListModel* history READ history NOTIFY pagesChanged)
    Q_PROPERTY(brx::windows::SimplePersonModel* person READ person NOTIFY pagesChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QString page READ page NOTIFY changed)
    Q_PROPERTY(QString shownItemId READ shownItemId NOTIFY changed)
    Q_PROPERTY(QString word READ word NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool stillWater READ stillWater NOTIFY changed)
    Q_PROPERTY(double wordsWidth READ wordsWidth NOTIFY changed)
    Q_PROPERTY(bool showsShortcuts READ showsShortcuts NOTIFY keysChanged)
    Q_PROPERTY(int laterAsked READ laterAsked NOTIFY keysChanged)
    Q_PROPERTY(QString heldId READ heldId NOTIFY keysChanged)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

  public:
    explicit SimpleWindowModel(AppModel& model, QObject* parent = nullptr);

    SimpleListModel* list() const { return list_; }
    HorizonHeaderModel* header() const { return header_; }
    ItemPanelModel* itemBody() const { return itemBody_; }
    SimpleItemCardModel* card() const { return card_; }
    bool panelLayout() const { return panelLayout_; }
    NoticeStripModel* noticeStrip() const { return noticeStrip_; }
    SimpleToastModel* toast() const { return toast_; }
    AllClearModel* allClear() const { return allClear_; }
    ItemSkyHeaderView* skyHeader() const { return skyHeader_; }
    ShortcutsSheet* shortcuts() const { return shortcuts_; }
    SimpleSettingsPanel* settingsPanel() const { return settingsPanel_; }
    list::SyncProblemLineModel* syncProblem() const { return syncProblem_; }
    // The title of the page that fills the body ("History", the person's
    // name, "Settings"); empty with the two panes.
    QString pageTitle() const { return pageTitle_; }
    QString page() const { return page_; }
    QString shownItemId() const { return shownItemId_; }
    QString word() const { return word_; }
    QString subtitle() const { return subtitle_; }
    bool stillWater() const { return stillWater_; }
    // 360 while the two panes show (the words keep to the list column), 0 for
    // the whole width.
    double wordsWidth() const { return wordsWidth_; }
    bool showsShortcuts() const { return keys_.showsShortcuts; }
    int laterAsked() const { return keys_.laterAsked; }
    QString heldId() const;
    // minimumWidth, minimumHeight, listWidth, itemHeaderLeft, itemHeaderHeight,
    // topInset, shortcutsWidth, windowMotion and focusMotion (ms)
    static QVariantMap layout();
    // close, closeHelp, historySequence, searchSequence
    static QVariantMap texts();
    const SimpleKeyWindow& keys() const { return keys_; }

    // One key press; `focusItem` is the window's active focus item: while it
    // is a text input or text edit, the list keys stay the field's.
    Q_INVOKABLE bool key(QObject* focusItem, int key, int modifiers, const QString& text, bool repeat);
    Q_INVOKABLE void closeShortcuts();
    Q_INVOKABLE void showShortcuts();
    Q_INVOKABLE void closeSettings();
    // The hidden History and Search buttons (Ctrl+Y, Ctrl+K).
    Q_INVOKABLE void toggleHistory();
    Q_INVOKABLE void toggleSearch();

    QObject* ask() const;
    HistoryListModel* history() const;
    SimplePersonModel* person() const;

    void refresh();
    // The clock moved: only the words of the header can change.
    void refreshClock();

  signals:
    void changed();
    void keysChanged();
    void askChanged();
    void pagesChanged();
    // The list should take the keyboard again.
    void focusListAsked();

  private:
    // The focused item among the list's rows, else as the keys find it.
    std::optional<Loop> focusedIn(const SimpleListRead& read) const;
    void focusMoved();
    void pageMaybeClosed();
    void giveHeader();
    void followSearch();
    void followPages();

    AppModel& model_;
    SimpleListModel* list_;
    HorizonHeaderModel* header_;
    ItemPanelModel* itemBody_;
    SimpleItemCardModel* card_;
    NoticeStripModel* noticeStrip_;
    bool panelLayout_ = true;
    ItemSkyHeaderView* skyHeader_;
    ShortcutsSheet* shortcuts_;
    SimpleToastModel* toast_;
    AllClearModel* allClear_;
    SimpleSettingsPanel* settingsPanel_;
    list::SyncProblemLineModel* syncProblem_;
    QPointer<capture::SimpleSearchModel> ask_;
    QPointer<HistoryListModel> history_;
    QPointer<SimplePersonModel> person_;
    // The page last closed or replaced, kept while the window fades it out;
    // let go when the next one leaves.
    QPointer<SimplePersonModel> leavingPerson_;
    QPointer<HistoryListModel> leavingHistory_;
    SimpleKeyWindow keys_;
    std::optional<QString> lastFocused_;
    bool hadFocusedLoop_ = false;
    bool pageWasOpen_ = false;
    QStringList canWaitIds_;
    QString page_;
    QString pageTitle_;
    QString shownItemId_;
    QString word_;
    QString subtitle_;
    bool wordsStale_ = true;
    bool stillWater_ = false;
    double wordsWidth_ = 360;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
