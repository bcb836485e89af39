import QtQuick
import Brenvix

// Placeholder of the host of the done-for-today view over the glass look;
// shows nothing until the close of the day is built.
Item {
}
