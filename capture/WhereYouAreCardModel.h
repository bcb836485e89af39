#pragma once

// What the where-you-are card shows and does: the items of its source (the
// one on the page first), the rows shown and the "more" button, the count,
// the Sending lines and the toast's line, and the row actions (send, undo a
// send, later, done), the close button, hovering and the fold-up 9 seconds
// after the user left it alone. It follows the model; when nothing is left
// the panel goes. Main thread only.
//
// Still missing: its drawing in the panel window (the notch, floating and
// pill forms); until it comes the card is worked out here only.

#include "capture/WhereYouAre.h"
#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QObject>
#include <QString>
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

class WhereYouAreCardModel : public QObject {
    Q_OBJECT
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

    void send(const QString& id);
    void undoSend(const QString& id);
    void later(const QString& id);
    void markDone(const QString& id);
    void undoToastAction();
    void close();
    void setHovering(bool on);
    void tap();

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
    bool wasSendPending_ = false;
    quint64 settleRun_ = 0;
    std::tuple<bool, bool, bool> settleKey_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
