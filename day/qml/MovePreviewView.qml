import QtQuick
import Brenvix

// The preview of moving the calendar entry an invitation clashes with:
// finding a free time, the time found with Move and Cancel, moving it, a
// failure, or no free time, each failure closed with Cancel alone. Takes no
// room while the model's move offer is another card's.
CalendarPreviewBox {
}
