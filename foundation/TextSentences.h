#pragma once

// A text's sentences, as the user's locale breaks them.

#include <QStringList>
#include <QStringView>

namespace brx {

// Each sentence of the text in order, trimmed of white space and line breaks,
// empty ones left out. A sentence keeps its own punctuation.
QStringList sentencesOf(QStringView text);

} // namespace brx
