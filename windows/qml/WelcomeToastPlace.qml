import QtQuick
import Brenvix

// The welcome window's toast, centred above its bar: what the app tells
// meanwhile (a link the desktop could not open). It is made from its file
// when the first notice comes, so that the window's first frame neither
// makes nor loads it.
//   WelcomeToastPlace { notice: notice; anchors.horizontalCenter: parent.horizontalCenter
//                       y: bar.y - height - notice.gap; maxWidth: parent.width - 2 * notice.side }
FirstNeedLoader {
    id: place
    required property WelcomeToast notice
    // The widest the toast may grow.
    property real maxWidth: 400

    needed: notice.shown
    visible: notice.shown
    Component.onCompleted: setSource("../../panel/qml/ToastView.qml",
                                     { text: place.notice.text, maxWidth: place.maxWidth, needsAttention: true })
    Binding {
        target: place.item
        when: place.item !== null
        property: "text"
        value: place.notice.text
    }
    Binding {
        target: place.item
        when: place.item !== null
        property: "maxWidth"
        value: place.maxWidth
    }
}
