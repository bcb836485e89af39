#pragma once

// What the connected services know about a card's person, in one short
// text: the Drive files the user shares with them, what the user-added apps
// say about them, and the open to-dos that name them. Each person's answer
// is kept for ten minutes.

#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::connectors {

// How long a person's answer is kept, in seconds.
inline constexpr double kConnectorContextSeconds = 600;
// The most Drive files named.
inline constexpr qint64 kMostSharedFiles = 5;

// The blocks the services give about `card`'s person, joined with line
// breaks: Drive's files, then the added apps' answer, then one block per
// to-do service. None for a first name under 2 characters, a demo card or
// before the user agreed to share data (nothing is kept then); none too when
// no service said anything, which is kept like an answer.
QCoro::Task<std::optional<QString>> connectorContext(AppModel& model, Loop card);

// "Shared with them in Google Drive:" and a line per file the user owns and
// shares with `address` (at most five); none without an address, without an
// account that may read Drive, or when no file is shared.
QCoro::Task<std::optional<QString>> driveFilesSharedWith(AppModel& model, std::optional<QString> address);

} // namespace brx::connectors
