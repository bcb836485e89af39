#pragma once

// The line under a to-do: the source marks of the row (one bare mark, or up
// to three overlapping ones when the to-do has same-task cards), the origin
// text and the due words, as the values the view TodoOrigin draws.

#include "model/Loop.h"

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::list {

// One source mark (the view TodoMark): the logo of the card's source, or the
// symbol of its connector or source when it has no logo. Keys: "id", "logo"
// (empty when a symbol is drawn), "ink", "symbol".
QVariantMap todoMark(const Loop& loop);

// The view TodoOrigin's values. Keys: "marks" (a list of todoMark maps),
// "bare" (one mark without backing: no same-task cards), "line" (the origin
// text with its shorter form, originLineForms) and "due" (the due words, or
// empty).
QVariantMap todoOrigin(const Loop& loop, const std::vector<Loop>& also = {},
                       const std::optional<QString>& due = std::nullopt);

} // namespace brx::list
