#pragma once

// A held send: after the user sends an item, the focus moves on while the
// sent item is still counting down; the window keeps showing the sent item
// until its send is over or the focus moves on again.

#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;

struct HeldSend {
    // The item that was sent.
    QString id;
    // The item that took the focus when the sent one lost it.
    std::optional<QString> next;

    friend bool operator==(const HeldSend&, const HeldSend&) = default;
};

namespace shell {

// The loop `id` is in the model's loops with the status sending.
bool isSending(const AppModel& model, const QString& id);

// The held send's item while it is still shown: `held` is set, the previous
// item view is not chosen, the focus is on the item that took over (two
// absent values count as equal), and the item is still sending.
std::optional<Loop> heldLoop(const AppModel& model, const std::optional<HeldSend>& held);

// The held send after the focus moved from `from` to `to`: dropped with the
// previous item view; a new one when the focus left an item that is sending;
// kept while the focus stays on the item that took over; else dropped.
std::optional<HeldSend> heldSendAfterFocusMove(const AppModel& model, const std::optional<HeldSend>& held,
                                               const std::optional<QString>& from,
                                               const std::optional<QString>& to);

} // namespace shell
} // namespace brx
