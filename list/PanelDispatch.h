#pragma once

// Carrying a panel touch out on one card: the one place where a touch of the
// panel, its menus, keys and hand-off views becomes an effect.

#include "model/PanelTouch.h"

#include <QObject>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>
#include <set>
#include <tuple>

namespace brx {

class AppModel;
class PanelEffects;

// Finds the card and calls the operation of the owning area for the touch
// (PanelEffects); it writes only the model's hand-off view, move offer,
// editing and focused ids itself and shows no text. Work that waits (the
// rewrite, hand-off, move, hold, redraft, hold removal, time proposal, clash
// and reporter-note touches) runs as a task of its own that the dispatcher
// does not wait for. While such a task runs for a card, a second touch of
// the same kind on that card is ignored: one draft, booking or move per card
// at a time. A time proposal or reporter notes whose card changed while they
// were being written are dropped.
class PanelDispatcher : public QObject {
    Q_OBJECT
  public:
    PanelDispatcher(AppModel& model, PanelEffects& effects, QObject* parent = nullptr);

    // Carries `touch` out on the first card whose id is exactly `loopID`;
    // nothing at all when there is none.
    void handle(const PanelTouch& touch, const QString& loopID);

    // Whether a task of this touch's kind is running for the card.
    bool isRunning(const PanelTouch& touch, const QString& loopID) const;

  private:
    using Key = std::tuple<QString, int, int>;
    static Key keyOf(const PanelTouch& touch, const QString& loopID);
    // Starts `work` for the key unless one runs; the key is released when it
    // ends, however it ends.
    void start(const Key& key, std::function<QCoro::Task<>()> work);
    void startDraft(const Key& key, const Loop& card, std::function<QCoro::Task<std::function<void()>>()> work);
    void pressButton(const PanelTouch& touch, const Loop& card);

    AppModel& model_;
    PanelEffects& effects_;
    std::set<Key> running_;
};

namespace list {

// Carries `touch` out on the card `loopId` with the model's own dispatcher
// and effects (made on first use, owned by the model).
void handlePanelTouch(AppModel& model, const PanelTouch& touch, const QString& loopId);

} // namespace list

} // namespace brx
