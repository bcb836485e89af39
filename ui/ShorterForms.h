#pragma once

// A one-line text with shorter forms for a narrow place. The forms, longest
// first, are joined by U+009C (string terminator): a Text that elides shows
// the first form that fits its width and cuts the last one only when none
// fits, so a line gives up its least telling words first.

#include <QString>
#include <QStringList>

namespace brx {

// The forms joined for a Text; a U+009C inside a form is dropped, and empty
// forms and forms that repeat an earlier one are left out.
QString withShorterForms(const QStringList& forms);

} // namespace brx
