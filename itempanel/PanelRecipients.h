#pragma once

// Who the reply of the item panel's item goes to, and the controls that
// change it. The slot shows the first form that applies: the reply-all
// choice of an open mail reply (one row, else two when one does not fit),
// the thread-or-channel button of a Slack reply with its two-item menu, the
// answer chips of an open time proposal with a reply, the choice between
// the agent's new address and a known one, the plain line of where the reply
// goes (the look-first check's flagged address marked in coral), or nothing.
// The host leaves the slot out while a hand-off note is open.
//   PanelRecipients { view: panelRecipientsView }

#include "list/ReplyChoice.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace brx {

class AppModel;
class HoverListModel;
Q_MOC_INCLUDE("card/HoverList.h")
class PanelTouch;
struct Loop;

namespace windows {
class ItemBody;
} // namespace windows

namespace list {

// The lines of who a Gmail follow-up goes to when its question went out
// with people on Bcc; none for any other item.
std::optional<std::vector<ReplyLine>> bccQuestionLines(const Loop& loop, const AppModel& model);

// The footer of that hover list.
QString bccQuestionFooter();

// The slot's sizes, in points.
struct PanelRecipientsLayout {
    static constexpr double spacing = 8;       // between the parts of a row
    static constexpr double rowSpacing = 6;    // between the two rows
    static constexpr double whereSpacing = 4;  // label and chevron
    static constexpr double menuGap = 4;       // the menu under its button
    static constexpr double chevronSize = 9;
    static constexpr double chevronOpacity = 0.7;
    static constexpr double dotSide = 7;
    static constexpr double dotSpacing = 6;
};

// One button of the slot: its label, tool tip, accessibility hint and
// whether it is the chosen one.
struct RecipientButton {
    QString title;
    QString help;
    QString hint;
    bool chosen = false;
    friend bool operator==(const RecipientButton&, const RecipientButton&) = default;
};

struct PanelRecipientsState {
    enum class Form { none, choice, thread, proposal, address, plain };
    Form form = Form::none;
    // The slot's accessibility label.
    QString label;
    // "· from <account>" and its tool tip; empty without a sending account.
    QString from;
    QString fromHelp;

    // The reply-all choice: everyone, then the narrow side.
    RecipientButton all;
    RecipientButton only;
    ReplyChoice::Lines allLines;
    ReplyChoice::Lines onlyLines;

    // The Slack destination: the button's text, label and tool tip, whether
    // it can be pressed, and the menu's two items (in the thread, to the
    // channel too), the chosen one checked.
    QString where;
    QString whereLabel;
    QString whereHelp;
    bool whereEnabled = false;
    RecipientButton inThread;
    RecipientButton alsoToChannel;

    // The proposal's chips: email only, maybe, decline.
    std::vector<RecipientButton> answers;

    // The address choice: the new address (with the coral dot), the known one.
    RecipientButton newAddress;
    RecipientButton knownAddress;
    qint64 addressIndex = 0;

    // The plain line: its text, the flagged address's range in it (start -1
    // when none), whether it may wrap, its tool tip, and the Bcc hover list.
    QString text;
    int markStart = -1;
    int markEnd = -1;
    bool wraps = false;
    QString textHelp;
    std::optional<ReplyChoice::Lines> bccLines;

    friend bool operator==(const PanelRecipientsState&, const PanelRecipientsState&) = default;
};

// The slot's form and texts for `loop`, with `flaggedAddress` the recipient
// text the look-first check points at (none once looked at).
PanelRecipientsState panelRecipientsState(const AppModel& model, const Loop& loop,
                                          const std::optional<QString>& flaggedAddress);

} // namespace list

class PanelRecipientsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the item panel")

    // "none", "choice", "thread", "proposal", "address" or "plain".
    Q_PROPERTY(QString form READ form NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString toText READ toText CONSTANT)
    Q_PROPERTY(QString from READ from NOTIFY changed)
    Q_PROPERTY(QString fromHelp READ fromHelp NOTIFY changed)
    // The buttons, as maps with "title", "help", "hint" and "chosen".
    Q_PROPERTY(QVariantMap all READ all NOTIFY changed)
    Q_PROPERTY(QVariantMap only READ only NOTIFY changed)
    Q_PROPERTY(HoverListModel* allList READ allList CONSTANT)
    Q_PROPERTY(HoverListModel* onlyList READ onlyList CONSTANT)
    Q_PROPERTY(QString where READ where NOTIFY changed)
    Q_PROPERTY(QString whereLabel READ whereLabel NOTIFY changed)
    Q_PROPERTY(QString whereHelp READ whereHelp NOTIFY changed)
    Q_PROPERTY(bool whereEnabled READ whereEnabled NOTIFY changed)
    // The menu's items: maps with "title", "help" and "checked".
    Q_PROPERTY(QVariantList whereMenu READ whereMenu NOTIFY changed)
    Q_PROPERTY(QVariantList answers READ answers NOTIFY changed)
    Q_PROPERTY(QVariantMap newAddress READ newAddress NOTIFY changed)
    Q_PROPERTY(QVariantMap knownAddress READ knownAddress NOTIFY changed)
    // The plain line; with a flagged address it is drawn as markedText.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool marked READ marked NOTIFY changed)
    Q_PROPERTY(bool wraps READ wraps NOTIFY changed)
    Q_PROPERTY(QString textHelp READ textHelp NOTIFY changed)
    Q_PROPERTY(bool hasBccList READ hasBccList NOTIFY changed)
    Q_PROPERTY(HoverListModel* bccList READ bccList CONSTANT)
    Q_PROPERTY(int lookPulse READ lookPulse NOTIFY changed)

    Q_PROPERTY(int textType READ textType CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(double whereSpacing READ whereSpacing CONSTANT)
    Q_PROPERTY(double menuGap READ menuGap CONSTANT)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    Q_PROPERTY(double chevronSize READ chevronSize CONSTANT)
    Q_PROPERTY(double chevronOpacity READ chevronOpacity CONSTANT)
    Q_PROPERTY(double dotSide READ dotSide CONSTANT)
    Q_PROPERTY(double dotSpacing READ dotSpacing CONSTANT)

  public:
    explicit PanelRecipientsView(windows::ItemBody& body, QObject* parent = nullptr);

    const list::PanelRecipientsState& state() const { return state_; }
    QString form() const;
    QString label() const { return state_.label; }
    static QString toText() { return QStringLiteral("To"); }
    QString from() const { return state_.from; }
    QString fromHelp() const { return state_.fromHelp; }
    QVariantMap all() const;
    QVariantMap only() const;
    HoverListModel* allList() const { return allList_; }
    HoverListModel* onlyList() const { return onlyList_; }
    QString where() const { return state_.where; }
    QString whereLabel() const { return state_.whereLabel; }
    QString whereHelp() const { return state_.whereHelp; }
    bool whereEnabled() const { return state_.whereEnabled; }
    QVariantList whereMenu() const;
    QVariantList answers() const;
    QVariantMap newAddress() const;
    QVariantMap knownAddress() const;
    QString text() const { return state_.text; }
    // The plain line as our escaped rich text, the flagged address in `ink`
    // on `wash`.
    Q_INVOKABLE QString markedText(const QColor& ink, const QColor& wash) const;
    bool marked() const { return state_.markStart >= 0; }
    bool wraps() const { return state_.wraps; }
    QString textHelp() const { return state_.textHelp; }
    bool hasBccList() const { return state_.bccLines.has_value(); }
    HoverListModel* bccList() const { return bccList_; }
    int lookPulse() const { return lookPulse_; }

    static int textType();
    static double spacing() { return list::PanelRecipientsLayout::spacing; }
    static double rowSpacing() { return list::PanelRecipientsLayout::rowSpacing; }
    static double whereSpacing() { return list::PanelRecipientsLayout::whereSpacing; }
    static double menuGap() { return list::PanelRecipientsLayout::menuGap; }
    static QString chevron() { return QStringLiteral("chevron.down"); }
    static double chevronSize() { return list::PanelRecipientsLayout::chevronSize; }
    static double chevronOpacity() { return list::PanelRecipientsLayout::chevronOpacity; }
    static double dotSide() { return list::PanelRecipientsLayout::dotSide; }
    static double dotSpacing() { return list::PanelRecipientsLayout::dotSpacing; }

    // The reply-all choice's two sides (with the panel motion).
    Q_INVOKABLE void reachAll();
    Q_INVOKABLE void reachOnly();
    // The Slack menu's items: 0 in the thread, 1 to the channel too.
    Q_INVOKABLE void chooseWhere(int item);
    // The proposal's chips, in their order.
    Q_INVOKABLE void answer(int chip);
    // The address choice: the known address or the new one.
    Q_INVOKABLE void useAddress(bool known);

  signals:
    void changed();

  private:
    void refresh();

    windows::ItemBody& body_;
    list::PanelRecipientsState state_;
    int lookPulse_ = 0;
    HoverListModel* allList_ = nullptr;
    HoverListModel* onlyList_ = nullptr;
    HoverListModel* bccList_ = nullptr;
};

} // namespace brx
