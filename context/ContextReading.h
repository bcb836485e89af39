#pragma once

// Reading one item of the user's context in full, as the agents' read_item
// asks it: the item is found in the index or among the results a live search
// remembered, its live source is asked for one window of its text under a
// time limit, and the answer is always one text for the agent, the framed
// source text or a sentence saying why it can't be had with what Brenvix
// knows of the item.

#include <QString>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;

namespace context {

// How long read_item waits for an item's source, in seconds.
inline constexpr double kReadSeconds = 15;

// `offset`: the character to read from; below 0, not a number or beyond any
// text, it is held within 0 and the end. Never fails.
QCoro::Task<QString> readItem(AppModel& model, QString id, double offset, double timeoutSeconds);

} // namespace context
} // namespace brx
