import QtQuick
import Brenvix

// How many of a card's steps are done: an arc from the top, clockwise, over
// a hairline track; one element for accessibility, named by `label`
// (agents::stepsRingLabel).
Canvas {
    id: root

    property int done: 0
    property int total: 0
    property string label

    implicitWidth: 13
    implicitHeight: 13
    property color track: Theme.hairline
    property color ink: Paper.seaglassInk
    onDoneChanged: requestPaint()
    onTotalChanged: requestPaint()
    onTrackChanged: requestPaint()
    onInkChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        ctx.reset();
        const r = (Math.min(width, height) - 2) / 2;
        ctx.lineWidth = 2;
        ctx.strokeStyle = track;
        ctx.beginPath();
        ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI);
        ctx.stroke();
        const share = total > 0 ? done / total : 0;
        if (share <= 0)
            return;
        ctx.strokeStyle = ink;
        ctx.lineCap = "round";
        ctx.beginPath();
        ctx.arc(width / 2, height / 2, r, -Math.PI / 2, -Math.PI / 2 + share * 2 * Math.PI);
        ctx.stroke();
    }
    Accessible.role: Accessible.ProgressBar
    Accessible.name: root.label
}
