import QtQuick
import Brenvix

// A draft's stance on one line: strong in ink when the reply commits the
// user, soft otherwise.
Text {
    id: root

    // The stance's text and whether it commits.
    property string stance
    property bool commits: false
    property real size: 13

    text: stance
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: commits ? Paper.ink : Paper.inkSoft
    font.pointSize: size * Theme.pointScale
    font.weight: commits ? Font.DemiBold : Font.Normal
    Accessible.role: Accessible.StaticText
    Accessible.name: StanceLines.stanceLabel(stance, commits)
}
