import QtQuick
import Brenvix

// The preview of a calendar hold for a card: finding a free time, the time
// found with Hold, Another time and Cancel, adding it, a failure with Try
// again, or no free time. Takes no room while the model's hold preview is
// another card's.
CalendarPreviewBox {
}
