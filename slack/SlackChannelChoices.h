#pragma once

// The user's own Slack channels, read once and kept in the day state for
// whatever names a channel by its name (an agent's draft to "#eng").

#include "model/ModelParts.h"
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The most pages of the channel listing read (each up to the listing's page
// size).
inline constexpr int kChannelChoicePages = 10;

// When no channel list is kept yet and a Slack user token is stored, lists
// the channels the user is in (public and private) and keeps them. On a
// failure the list stays absent and the problem is recorded; a model gone
// meanwhile keeps nothing. Never throws.
QCoro::Task<> loadSlackChannelChoices(ModelPointer model);

} // namespace brx::slack
