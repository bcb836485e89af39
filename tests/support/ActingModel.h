#pragma once

// A model ready for the user's actions: on a fake clock at `start`, with
// today's plan already started (so the keys act at once), one connected
// Google account "me@acme.com", and the links it opens recorded in `opened`.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"

#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

namespace brx::test {

// Where the acting tests start.
inline const Timestamp t0{700000000.25};

struct ActingModel {
    // `servedBy`, when given, is the address of the fake server every
    // service is reached at.
    explicit ActingModel(Timestamp start = t0, std::optional<QUrl> servedBy = std::nullopt);

    // The status of the entry `id`, which must be held.
    Loop::Status status(const QString& id) const { return findLoop(*model, id)->status; }

    ModelWorld world;
    ModelHolder model;
    QStringList opened;
};

// An open reply ranked 1 to Ann Smith <ann@acme.com>'s mail "Lunch next
// week" (thread "t-<id>", message "m-<id>") to the connected account, with
// `draft`.
Loop gmailReply(const QString& id, std::optional<QString> draft = std::nullopt);
// Ann Smith's message at `ts` in channel C1 (id "slack:C1:<ts>"), to answer
// with `draft`.
Loop slackReply(const QString& ts, const QString& draft);
// Ann Smith's comment on the Linear issue ENG-1 (id "linear:c1"), to answer
// with `draft` through the service.
Loop linearReply(const QString& draft);

} // namespace brx::test
