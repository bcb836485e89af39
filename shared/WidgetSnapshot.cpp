/*
 * Expands the record code for the snapshot and its three nested records from the field lists in
 * the header.
 */
#include "shared/WidgetSnapshot.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(WidgetSnapshot::Item, BRX_WIDGETSNAPSHOT_ITEM_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot::NextMeeting, BRX_WIDGETSNAPSHOT_NEXTMEETING_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot::Free, BRX_WIDGETSNAPSHOT_FREE_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot, BRX_WIDGETSNAPSHOT_FIELDS)

} // namespace brx
