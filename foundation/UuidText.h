#pragma once

// The one text form of a UUID: upper case, no braces
// ("3F2504E0-4F89-11D3-9A0C-0305E82C3301"). Every id made from a UUID and
// every id that quotes another (such as "activity:" and an entry's id) is
// written with it, so ids compare equal wherever they were made; ids read
// from elsewhere are compared ignoring case.

#include <QString>
#include <QStringView>
#include <QUuid>

namespace brx {

QString uuidText(const QUuid& uuid);
// The text form of the UUID that `id` writes in any case, with or without
// braces; `id` upper-cased when it holds no UUID.
QString uuidText(QStringView id);
// A new random UUID's text.
QString newUuidText();
// Whether two ids are the same, ignoring case.
bool sameUuidText(QStringView a, QStringView b);

} // namespace brx
