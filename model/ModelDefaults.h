#pragma once

// Lists kept in the user defaults under the model's own keys ("brenvixDays",
// "dayNotesPosted", "bottlesOpened", "holdsKeptInPlace", ...). The defaults
// file holds Booleans, numbers, text and data; a list is kept as data holding
// its JSON array. Readers and writers of these keys go through here so that
// both sides agree.

#include "foundation/Codec.h"
#include "platform/UserDefaults.h"

#include <optional>
#include <vector>

namespace brx::ModelDefaults {

// The texts stored under `key`; none when nothing is stored, the value is not
// a list, or any element is not a text.
std::optional<TextList> textList(const UserDefaults& defaults, const QString& key);
// The whole numbers stored under `key`; none when nothing is stored, the
// value is not a list, or any element is not a whole number.
std::optional<std::vector<qint64>> integerList(const UserDefaults& defaults, const QString& key);

bool setTextList(UserDefaults& defaults, const QString& key, const TextList& values);
bool setIntegerList(UserDefaults& defaults, const QString& key, const std::vector<qint64>& values);

} // namespace brx::ModelDefaults
