#pragma once

// The order people expect of names and ids in a list.

#include <QStringView>

namespace brx {

// The numbers inside the texts compared by value ("…2" before "…10"), the
// rest without regard to case. Negative, zero or positive, as
// QString::compare.
int standardCompare(QStringView a, QStringView b);

} // namespace brx
