import QtQuick
import Brenvix

// Placeholder of the host of the in-app survey over the glass look; shows
// nothing until the survey is built.
Item {
}
