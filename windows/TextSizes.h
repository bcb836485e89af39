#pragma once

// The text size category a view passes (Theme.typeSize, by number) as the
// kit's TypeSize; a number out of range reads as the usual size.

#include "ui/Theme.h"

namespace brx::windows {

inline TypeSize typeSizeNumbered(int typeSize) {
    return typeSize < 0 || typeSize > int(TypeSize::xxxLarge) ? TypeSize::large : TypeSize(typeSize);
}

} // namespace brx::windows
