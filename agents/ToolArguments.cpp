/*
 * Lets a caller tell an argument that was left out from one of the wrong type, which it can
 * refuse.
 */
#include "agents/ToolArguments.h"

namespace brx {

bool agents::readOptionalText(const QJsonObject& arguments, const char* key, std::optional<QString>& into) {
    const QJsonValue v = arguments.value(QLatin1StringView(key));
    if (v.isUndefined() || v.isNull()) return true;
    if (!v.isString()) return false;
    into = v.toString();
    return true;
}

} // namespace brx
