#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace brx {

// Lays out the compact text JsonWriter writes (an object or a list at the
// root, no white space between tokens) the way QJsonDocument writes an
// indented document: four spaces a level, `"key": value`, an empty object or
// list as its brackets on two lines, a line break at the end. The members of
// every object are sorted by their keys' text in code point order, and of a
// key written twice only the last stays: the order QJsonObject keeps for keys
// whose characters beyond ASCII came as themselves, not as \u escapes (the
// writer escapes none of them). Strings and numbers are copied as they were
// written, so the result reads back as the same document QJsonDocument would
// have made of `compact`.
//
// One pass to match the brackets and one to write; gives an empty array when
// the brackets or quotes of `compact` don't pair up.
QByteArray indentedJson(QByteArrayView compact);

} // namespace brx
