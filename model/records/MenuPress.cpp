/*
 * Builds presses whose id is a fresh random UUID, written without its braces.
 */
#include "model/records/MenuPress.h"

#include "foundation/CodecImpl.h"

#include <QUuid>

namespace brx {

BRX_RECORD_IMPL(MenuPress, BRX_MENUPRESS_FIELDS)

MenuPress MenuPress::of(ListKey key) { return {key, QUuid::createUuid().toString(QUuid::WithoutBraces)}; }

} // namespace brx
