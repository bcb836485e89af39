#pragma once

// Reading the arguments of an agent's tool call.

#include <QJsonObject>
#include <QString>
#include <optional>

namespace brx::agents {

// The optional text under `key`: absent and null read as none. False, with
// `into` unchanged, when the value is of another type.
bool readOptionalText(const QJsonObject& arguments, const char* key, std::optional<QString>& into);

} // namespace brx::agents
