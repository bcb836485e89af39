#pragma once

// The foot of the item panel: the main action row (the primary button, the
// buttons beside it and, on the page, the closing words), and the work row
// under it (the closing words the main row does not show, then the pills of
// the doing buttons). Ctrl+Return presses the primary button, chooses an
// item that is not in front, or makes the look-first press; in the glass
// look the menu's Send does that instead, answered only by the panel of
// the active window and only for the item as it is now.

#include "foundation/SoonOnce.h"
#include "list/CardOffers.h"
#include "model/PanelTouch.h"
#include "itempanel/PanelWorkButtons.h"
#include "itempanel/SendNotice.h"
#include "model/Loop.h"
#include "ui/CapsuleLook.h"
#include "ui/Theme.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx {

class ChangeHandler;

class AppModel;
class PanelMenuModel;

namespace windows {
class ItemBody;
}

namespace list {

// The row's sizes, in points.
struct PanelActionRowLayout {
    static constexpr double barSpacing = 8;
    static constexpr double noticeLead = 8;
    static constexpr double pageSpacing = 12;
    static constexpr double flowSpacing = 6;
    // Before the first closing word that follows a primary or beside button.
    static constexpr double closingLead = 10;
    static constexpr double workSpacing = 8;
    static constexpr double labelSpacing = 7;
    // The key text is the caption step (11.5, never under 11) and the
    // chevron the chevron glyph step (9).
    static constexpr GlassType keyType = GlassType::caption;
    static constexpr double keyOpacity = 0.7;
    static constexpr GlassGlyph chevronGlyph = GlassGlyph::chevron;
    static constexpr double chevronOpacity = 0.7;
    static constexpr double chevronSpacing = 5;
    static constexpr double moreWidth = 18;
};

// The primary actions that never go on Ctrl+Return nor on a look-first
// press: sending an agent's draft, the three answers to an invitation,
// sending a recap, closing the loop.
bool keepsOffReturn(const SimpleAction& action);

// Whether Ctrl+Return presses the primary button itself: never for an item
// with a time proposal nor for the actions kept off Return; for send, nudge
// and allow only while nothing needs a look first; for any other action
// yes. False without a primary action.
bool returnSends(const AppModel& model, const Loop& card, const std::optional<SimpleAction>& primary);
// The same with the card's look-first reasons (for its stored draft) at
// hand, as the item body keeps them.
bool returnSends(const Loop& card, const std::optional<SimpleAction>& primary, const TextList& lookFirstReasons);

// The primary button takes presses: the item is open, its draft is not
// being written again and no draft for it is being written.
bool primaryEnabled(const AppModel& model, const Loop& card);

// The main row shows: a primary, a beside button, a look-first note, or on
// the page a closing button.
bool mainRowShows(const PanelButtons& buttons, bool hasNote, GlassActions place);

// What Ctrl+Return or the menu's Send does to the row.
enum class SendKey { none, press, choose, lookFirst };

// The menu's Send: press (in front) or choose while it sends on Return and
// the button is enabled; the look-first press while it does not and the
// item is open and the action is not kept off Return. The window's
// Ctrl+Return is this command's key, so it answers in either look.
SendKey menuSendFor(bool returnSends, bool primaryEnabled, bool isFront,
                    const std::optional<SimpleAction>& primary, Loop::Status status);

// The ways "Not for me" can reach further: fewer from the sender, never
// from their address or company.
std::vector<OfferEntry> notForMeChoices(const AppModel& model, const Loop& card);

} // namespace list

class PanelActionRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    Q_PROPERTY(bool isFront READ isFront NOTIFY changed)
    Q_PROPERTY(bool returnSends READ returnSends NOTIFY changed)
    Q_PROPERTY(bool primaryEnabled READ primaryEnabled NOTIFY changed)
    Q_PROPERTY(bool mainRowShown READ mainRowShown NOTIFY changed)
    Q_PROPERTY(bool workRowShown READ workRowShown NOTIFY changed)
    // The on-page layout (a column with a wrapping flow) rather than the bar.
    Q_PROPERTY(bool onPage READ onPage NOTIFY changed)
    // Where the glass actions sit, as a CapsuleLook.Place.
    Q_PROPERTY(int place READ place NOTIFY changed)
    Q_PROPERTY(bool hasPrimary READ hasPrimary NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString primaryTooltip READ primaryTooltip NOTIFY changed)
    // Maps with "title", "tooltip" and "enabled".
    Q_PROPERTY(QVariantList beside READ beside NOTIFY changed)
    // The closing words of the main row (on the page only), then the work
    // row's entries: maps with "form" (later, notForMe, more, word, pill,
    // menu), "title", "symbol", "tooltip", "enabled", "active", "chosen",
    // "lead", "anchor" (reports the Later frame), "accessibleName",
    // "accessibleHint", "menu" (a PanelMenuModel for the menu form), and
    // "group"/"index" to press it by.
    Q_PROPERTY(QVariantList closing READ closing NOTIFY changed)
    // In a bar: the closing words of the cluster floating at the panel's
    // top, in their order (the Later word there reports no frame: the
    // picker opens under the cluster).
    Q_PROPERTY(QVariantList cluster READ cluster NOTIFY changed)
    Q_PROPERTY(QVariantList work READ work NOTIFY changed)
    Q_PROPERTY(SendNoticeView* notice READ notice CONSTANT)
    // The panel's root item, which the Later frame is reported in.
    Q_PROPERTY(QQuickItem* panelRoot READ panelRoot WRITE setPanelRoot NOTIFY panelRootChanged)
    Q_PROPERTY(QString sendKeyText READ sendKeyText CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    Q_PROPERTY(QString moreSymbol READ moreSymbol CONSTANT)
    Q_PROPERTY(double barSpacing READ barSpacing CONSTANT)
    Q_PROPERTY(double noticeLead READ noticeLead CONSTANT)
    Q_PROPERTY(double pageSpacing READ pageSpacing CONSTANT)
    Q_PROPERTY(double flowSpacing READ flowSpacing CONSTANT)
    Q_PROPERTY(double workSpacing READ workSpacing CONSTANT)
    Q_PROPERTY(double labelSpacing READ labelSpacing CONSTANT)
    // Text and glyph size steps (Theme.textSize and Theme.glyphSize take them).
    Q_PROPERTY(int keyType READ keyType CONSTANT)
    Q_PROPERTY(double keyOpacity READ keyOpacity CONSTANT)
    Q_PROPERTY(int chevronGlyph READ chevronGlyph CONSTANT)
    Q_PROPERTY(double chevronOpacity READ chevronOpacity CONSTANT)
    Q_PROPERTY(double chevronSpacing READ chevronSpacing CONSTANT)
    Q_PROPERTY(double moreWidth READ moreWidth CONSTANT)

  public:
    PanelActionRowView(windows::ItemBody& body, QObject* parent = nullptr);
    ~PanelActionRowView() override;

    // The look-first note of the item, also shown by the notice.
    void setReason(std::optional<QString> reason);

    bool isFront() const { return state_.isFront; }
    bool returnSends() const { return state_.returnSends; }
    bool primaryEnabled() const { return state_.primaryEnabled; }
    bool mainRowShown() const { return state_.mainShown; }
    bool workRowShown() const { return !state_.work.empty(); }
    bool onPage() const { return state_.onPage; }
    int place() const { return state_.onPage ? int(CapsuleLook::OnPage) : int(CapsuleLook::Bar); }
    bool hasPrimary() const { return state_.primary.has_value(); }
    QString primaryLabel() const { return state_.primaryLabel; }
    QString primaryTooltip() const { return state_.primaryTooltip; }
    QVariantList beside() const;
    QVariantList closing() const { return closingList_; }
    QVariantList cluster() const { return clusterList_; }
    QVariantList work() const { return workList_; }
    SendNoticeView* notice() const { return notice_; }
    QQuickItem* panelRoot() const { return panelRoot_; }
    void setPanelRoot(QQuickItem* root);
    static QString sendKeyText();
    static QString chevron() { return QStringLiteral("chevron.down"); }
    static QString moreSymbol() { return QStringLiteral("ellipsis"); }
    static double barSpacing() { return list::PanelActionRowLayout::barSpacing; }
    static double noticeLead() { return list::PanelActionRowLayout::noticeLead; }
    static double pageSpacing() { return list::PanelActionRowLayout::pageSpacing; }
    static double flowSpacing() { return list::PanelActionRowLayout::flowSpacing; }
    static double workSpacing() { return list::PanelActionRowLayout::workSpacing; }
    static double labelSpacing() { return list::PanelActionRowLayout::labelSpacing; }
    static int keyType() { return int(list::PanelActionRowLayout::keyType); }
    static double keyOpacity() { return list::PanelActionRowLayout::keyOpacity; }
    static int chevronGlyph() { return int(list::PanelActionRowLayout::chevronGlyph); }
    static double chevronOpacity() { return list::PanelActionRowLayout::chevronOpacity; }
    static double chevronSpacing() { return list::PanelActionRowLayout::chevronSpacing; }
    static double moreWidth() { return list::PanelActionRowLayout::moreWidth; }

    Q_INVOKABLE void pressPrimary();
    Q_INVOKABLE void pressBeside(int index);
    // A press of a closing word (group 0) or a doing pill (group 1) by its
    // place in its list.
    Q_INVOKABLE void press(int group, int index);
    // The "Not for me" menu of closing button `index`, built afresh:
    // maps with "header", or with "title" and "help". Choosing entry `entry`
    // of the menu last built carries it out.
    Q_INVOKABLE QVariantList notForMeMenu(int index);
    Q_INVOKABLE void chooseNotForMe(int entry);
    // The Later word's frame in the panel root's coordinates.
    Q_INVOKABLE void reportLaterFrame(const QRectF& frame);

  signals:
    void changed();
    void panelRootChanged();

  private:
    struct Entry {
        QString form;
        QString title;
        QString symbol;
        QString tooltip;
        bool enabled = false;
        bool active = false;
        bool chosen = false;
        double lead = 0;
        bool anchor = false;
        QString accessibleName;
        QString accessibleHint;
        int group = 0;
        int index = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    struct Beside {
        QString title;
        QString tooltip;
        bool enabled = false;
        friend bool operator==(const Beside&, const Beside&) = default;
    };
    struct State {
        bool hasLoop = false;
        bool isFront = false;
        bool returnSends = false;
        bool primaryEnabled = false;
        bool mainShown = false;
        bool onPage = false;
        std::optional<SimpleAction> primary;
        QString primaryLabel;
        QString primaryTooltip;
        std::vector<SimpleAction> besideActions;
        std::vector<Beside> beside;
        std::vector<Entry> closing;
        std::vector<Entry> cluster;
        std::vector<Entry> work;
        friend bool operator==(const State&, const State&) = default;
    };

    void refresh();
    State nextState() const;
    Entry closingEntry(const AppModel& model, const Loop& loop, const PanelButton& button, int index, bool mainRow,
                       bool onPage) const;
    Entry pillEntry(const AppModel& model, const Loop& loop, const PanelButton& button, int group, int index) const;
    QVariantList listOf(const std::vector<Entry>& entries);
    // The button at `index` of the closing (group 0) or doing (group 1)
    // buttons of the live item.
    std::optional<PanelButton> buttonAt(int group, int index) const;
    void takeMenuSend();

    windows::ItemBody& body_;
    SendNoticeView* notice_;
    QPointer<QQuickItem> panelRoot_;
    State state_;
    QVariantList closingList_;
    QVariantList clusterList_;
    QVariantList workList_;
    std::vector<PanelMenuModel*> menus_;
    std::vector<PanelTouch> menuTouches_;
    qint64 seenSendAsked_ = 0;
    // The buttons read more than the signals above tell of (an invitation's
    // clash found after the item shows, the calendar's free time, the
    // hand-off candidates, the accounts): every field read brings a new
    // reading when it changes, unless a signal brought one already.
    std::shared_ptr<ChangeHandler> tracking_;
    bool stale_ = false;
    SoonOnce again_{this, [this] {
        if (stale_)
            refresh();
    }};
};

} // namespace brx
