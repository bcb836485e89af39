#pragma once

// The settings of fixes that start on their own in the cloud, as the one
// fact ("preference", id "fixes") that the graph sync sends to the service:
// where fixes are filed, which agent or Linear agent user takes them, how
// many may start a day and which started in the last seven days.

#include "foundation/Timestamp.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

struct FixesFact {
    qint64 v = 1;
    std::optional<QString> tracker;
    std::optional<QString> target;
    std::optional<QString> targetName;
    std::optional<QString> agent;
    std::optional<QString> delegateId;
    std::optional<QString> linearRepo;
    qint64 dailyCap = 5;
    // ISO 8601 in UTC with "Z", oldest first.
    std::vector<QString> starts;
    friend bool operator==(const FixesFact&, const FixesFact&) = default;

    // All nine keys in order; a field without a value is written as null.
    QByteArray toJson() const;
    // None without "v", "dailyCap" or "starts", or with a wrong type.
    static std::optional<FixesFact> fromJson(QByteArrayView json);
};

namespace agents {

// The fact as the settings stand at `now`: the fix tracker and its
// auto-start settings, the starts of the last 604,800 s.
FixesFact fixesFact(const AppModel& model, Timestamp now);
// The sync sends it while a tracker is set, or when it was sent before (so
// that clearing the tracker is sent too).
bool sendsFixesFact(const AppModel& model);

} // namespace agents

} // namespace brx
