#pragma once

// A usage event as the model queues it: its name and its properties.

#include <QString>
#include <QtGlobal>
#include <map>
#include <variant>

namespace brx {

using UsageValue = std::variant<QString, qint64, bool>;
using UsageProperties = std::map<QString, UsageValue>;

struct TrackedUsage {
    QString name;
    UsageProperties properties;
    friend bool operator==(const TrackedUsage&, const TrackedUsage&) = default;
};

} // namespace brx
