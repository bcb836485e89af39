import QtQuick
import Brenvix

// The share of a waiting time that has passed, as a ring filling clockwise
// from the top over a hairline track.
Item {
    id: root

    property real fraction: 0
    property real size: 18

    implicitWidth: size
    implicitHeight: size

    CountdownRingFill {
        id: fill
        fraction: root.fraction
    }

    Canvas {
        id: canvas
        anchors.fill: parent
        property real shown: fill.filled
        property color track: Theme.hairline
        property color ink: Paper.paperAliasColorA
        Behavior on shown {
            NumberAnimation { duration: 1000; easing.type: Easing.Linear }
        }
        onShownChanged: requestPaint()
        onTrackChanged: requestPaint()
        onInkChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            const r = (Math.min(width, height) - 2) / 2;
            ctx.lineWidth = 2;
            ctx.strokeStyle = track;
            ctx.lineCap = "butt";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
            ctx.stroke();
            if (shown <= 0)
                return;
            ctx.strokeStyle = ink;
            ctx.lineCap = "round";
            ctx.beginPath();
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + shown * 2 * Math.PI);
            ctx.stroke();
        }
    }
}
