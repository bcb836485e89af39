#pragma once

// The symbols the views name ("checkmark.circle.fill", "ellipsis", ...) as
// characters of the installed fonts: the desktop has no symbol library of
// the names the app uses, so each name maps to a glyph that reads the same.
// A name without a glyph of its own shows a small dot.

#include <QString>

namespace brx {

QString symbolGlyph(const QString& name);

} // namespace brx
