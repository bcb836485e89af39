#pragma once

// Reading Slack's answers and frames member by member: a member that is
// missing or of another JSON kind than asked counts as absent.

#include "foundation/JSONValue.h"

#include <QString>
#include <optional>

namespace brx::slackjson {

// The member `key` of `value` when it is a string.
inline std::optional<QString> text(const JSONValue& value, const QString& key) {
    const JSONValue* v = value.find(key);
    return v ? v->asString() : std::nullopt;
}
inline std::optional<QString> text(const JSONValue* value, const QString& key) {
    return value ? text(*value, key) : std::nullopt;
}

// The member `key` of `value` when it is a boolean.
inline std::optional<bool> flag(const JSONValue* value, const QString& key) {
    const JSONValue* v = value ? value->find(key) : nullptr;
    return v ? v->asBool() : std::nullopt;
}

// The member `key` of `value` when it is a number.
inline std::optional<double> number(const JSONValue* value, const QString& key) {
    const JSONValue* v = value ? value->find(key) : nullptr;
    return v ? v->asNumber() : std::nullopt;
}

// The member `key` of `value` when it is an object.
inline const JSONValue* object(const JSONValue* value, const QString& key) {
    const JSONValue* v = value ? value->find(key) : nullptr;
    return v && v->asObject() ? v : nullptr;
}

// The elements of the member `key` of `value` when it is an array; else none.
inline const std::vector<JSONValue>* array(const JSONValue* value, const QString& key) {
    const JSONValue* v = value ? value->find(key) : nullptr;
    return v ? v->asArray() : nullptr;
}

} // namespace brx::slackjson
