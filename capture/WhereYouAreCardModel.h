#pragma once

// What the where-you-are card shows and does: the items of its source (the
// one on the page first), the rows shown and the "more" button, the count,
// the Sending lines and the toast's line, and the row actions (send, undo a
// send, later, done), the close button, hovering and the fold-up 9 seconds
// after the user left it alone. It follows the model; when nothing is left
// the panel goes. Main thread only. QML draws it as WhereYouAreView (at a
// notch, floating, or folded into the pill) with a WhereYouAreRow a row.

#include "capture/WhereYouAre.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "ui/WindowMenu.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
class Clock;
} // namespace brx

namespace brx::windows {

// Opens an item of a panel's card where it lives: a Slack message in Slack's
// desktop application when that is in front; else in its source when it has
// a link, a mail record, or a Slack record and the user's Slack token; else
// its card in the main window through `openAppLink` (with the card's own
// link). The heads-up counts it as
// engaged, "where_you_are_opened" is recorded, the front tab is marked
// opened, and the panel goes when `cardID` is still its card.
void openFromPanel(AppModel& model, const Loop& loop, const std::function<void(const QString&)>& openAppLink,
                   quint64 cardID);

// The Gmail preview of the heads-up settings: the demo day's Gmail items
// for the model's clock and the user's first name, shown as a fixed list in
// a card titled "What needs you in Gmail", open, with no draft open, no item
// in front and no last visit. The samples are in no list of the model, so
// their actions change nothing; no heads-up memory is touched and nothing
// is recorded.
void showGmailWhereYouAre(AppModel& model);

// A row's context menu: "Later: tomorrow morning", "Done" and, for an item
// with a draft, a divider and "Copy Draft".
struct WhereYouAreRowMenu {
    enum Action : int { later = 0, done = 1, copyDraft = 2 };
    static std::vector<WindowMenuEntry> entries(const Loop& loop);
};

class WhereYouAreCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the panel")
    Q_PROPERTY(QString sourceName READ sourceName CONSTANT)
    Q_PROPERTY(QString logo READ logo CONSTANT)
    Q_PROPERTY(bool logoInk READ logoInk CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(QString label READ accessibilityLabel NOTIFY changed)
    Q_PROPERTY(QString pillLabel READ pillLabel NOTIFY changed)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY changed)
    Q_PROPERTY(QString moreText READ moreText NOTIFY changed)
    // One map a row: id, who, what, age, isHere, isNew, isFirst, notes
    // ({symbol, text}), draft, hasDraft, canSend, why, avatarName, photo.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // The toast's line and the Sending lines: {id, text, sending}.
    Q_PROPERTY(QVariantList statusLines READ statusLines NOTIFY changed)
    Q_PROPERTY(bool settled READ settled NOTIFY changed)
    Q_PROPERTY(bool hovering READ hovering NOTIFY changed)
    Q_PROPERTY(QString opened READ openedText NOTIFY changed)
    // The close button shows while hovering (always with a screen reader),
    // never while settled.
    Q_PROPERTY(bool closeShown READ closeShown NOTIFY changed)
    // The floating card's and the pill's tint: dark at dusk and at night,
    // following the clock while the card is up. Their words take the same
    // side, so they stay readable when the sky turns under an open card.
    Q_PROPERTY(bool skyDark READ skyDark NOTIFY changed)
    // The window cannot be see-through (no compositor): square and opaque.
    Q_PROPERTY(bool opaque MEMBER opaque_ NOTIFY changed)
    Q_PROPERTY(QVariantMap words READ words CONSTANT)
    // The named accessibility actions of every row: "Later" and "Done".
    Q_PROPERTY(QStringList rowActionNames READ rowActionNames CONSTANT)
    // The widest digit of the count's font: each digit of the count takes
    // this much room, so the number does not shift as it changes.
    Q_PROPERTY(QFont countFont READ countFont CONSTANT)
    Q_PROPERTY(double digitWidth READ digitWidth CONSTANT)
  public:
    // The card `card` shown under the panel's number `cardID`; `staged` (by
    // default the card's own) a fixed list of items: a preview, whose
    // actions change nothing.
    WhereYouAreCardModel(AppModel& model, Clock& clock, WhereYouAreCard card, quint64 cardID,
                         std::optional<std::vector<Loop>> staged = std::nullopt, QObject* parent = nullptr);
    ~WhereYouAreCardModel() override;

    static constexpr double kSettleSeconds = 9;

    std::vector<Loop> items() const;
    std::optional<Loop> hereItem() const;
    std::vector<Loop> sendingItems() const;
    // The toast's line while it offers to undo something done here.
    std::optional<QString> undoToast() const;
    bool draftOpen() const;
    bool nothingLeft() const;
    bool sendPending() const;
    std::vector<Loop> shownItems() const;
    qsizetype remaining() const;
    // "1 more in Gmail ›", "2 more waiting in Gmail ›"; empty for none.
    QString moreText() const;
    QString countText() const { return QString::number(items().size()); }
    // "2 need you in Gmail, 1 new".
    QString accessibilityLabel() const;
    std::optional<QString> summary() const;
    // "Sending to Ana" for an item being sent.
    static QString sendingLine(const Loop& loop);

    bool settled() const { return settled_; }
    bool hovering() const { return hovering_; }
    const std::optional<QString>& opened() const { return opened_; }
    void setOpened(std::optional<QString> id);

    QString sourceName() const;
    QString logo() const;
    bool logoInk() const;
    QString pillLabel() const;
    QString summaryText() const { return summary().value_or(QString()); }
    QVariantList rows() const;
    QVariantList statusLines() const;
    QString openedText() const { return opened_.value_or(QString()); }
    bool closeShown() const { return (hovering_ || screenReader_) && !settled_; }
    bool skyDark() const;
    // The card's fixed words: close, undo, later, done, draft, send,
    // review, thisPage, fresh, copyDraft.
    static QVariantMap words();
    static QStringList rowActionNames();
    static QFont countFont();
    static double digitWidth();
    void setOpaque(bool on);
    // Copies a draft's text (the row's menu).
    std::function<void(const QString&)> copyText;
    // Opens one of the app's own links in the main window ("brenvix://open",
    // "brenvix://card/<id>").
    std::function<void(const QString&)> openAppLink;

    Q_INVOKABLE void send(const QString& id);
    Q_INVOKABLE void undoSend(const QString& id);
    Q_INVOKABLE void later(const QString& id);
    Q_INVOKABLE void markDone(const QString& id);
    Q_INVOKABLE void undoToastAction();
    Q_INVOKABLE void close();
    Q_INVOKABLE void setHovering(bool on);
    Q_INVOKABLE void tap();
    // A row's main button: closes its open draft, else opens the item where
    // it lives and takes the panel away.
    Q_INVOKABLE void openItem(const QString& id);
    // The "more" button: the main window, back on its home, at the source's
    // list.
    Q_INVOKABLE void openList();
    // The "Draft" capsule opens the draft in its row.
    Q_INVOKABLE void viewDraft(const QString& id);
    Q_INVOKABLE void copyDraft(const QString& id);
    // A row's named accessibility action ("Later" or "Done").
    Q_INVOKABLE void rowAction(const QString& id, const QString& name);
    // The context menu of the row of `id` (none for an item not shown); it
    // lives until the next one is asked for or the card goes.
    Q_INVOKABLE brx::WindowMenu* rowMenu(const QString& id);
    // "Review": the main window at the item's card; the panel stays.
    Q_INVOKABLE void review(const QString& id);
    // The card's laid-out size; the panel follows it while this card is up.
    Q_INVOKABLE void sized(double width, double height);

    // Reads the model again: hides the panel when nothing is left, holds it
    // while a send or an undo is on offer.
    void refresh();

  signals:
    void changed();

  private:
    bool isCurrent() const;
    void engaged();
    void track(const char* event);
    void restartSettle();
    // Starts the fold-up again when hovering, an open draft or settling
    // changed.
    void settleKeyChanged();
    void follow();

    AppModel& model_;
    Clock& clock_;
    WhereYouAreCard card_;
    quint64 cardID_;
    std::optional<std::vector<Loop>> staged_;
    std::optional<QString> opened_;
    bool settled_ = false;
    bool hovering_ = false;
    std::vector<QString> sentHere_;
    TextSet doneHere_;
    bool wasNothingLeft_ = false;
    bool screenReader_ = false;
    bool opaque_ = false;
    bool wasSendPending_ = false;
    quint64 settleRun_ = 0;
    std::tuple<bool, bool, bool> settleKey_;
    std::shared_ptr<ChangeHandler> tracking_;
    QPointer<WindowMenu> menu_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
