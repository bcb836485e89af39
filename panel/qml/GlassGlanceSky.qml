import QtQuick
import Brenvix

// The sky behind the glance: the glass sea's sky at `now`, without the sea.
SkyGradient {
    id: root
    property date now: new Date()

    Accessible.ignored: true
    sky: SkyColors { moment: root.now }
}
