#pragma once

// The reason line of a follow-up on mail the user sent and nobody answered.

#include "foundation/Timestamp.h"

#include <QString>

namespace brx::FollowUps {

// "You asked N days ago · no reply yet", N the whole days since `sentAt`, at
// least 2 when fewer than 3.
QString askedLine(Timestamp sentAt, Timestamp now);

} // namespace brx::FollowUps
