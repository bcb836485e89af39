import QtQuick
import Brenvix

// The welcome window's toast, centred above its bar: what the app tells
// meanwhile (a link the desktop could not open). It is made from its file
// when the first notice comes, so that the window's first frame neither
// makes nor loads it.
//   WelcomeToastPlace { notice: notice; anchors.horizontalCenter: parent.horizontalCenter
//                       y: bar.y - height - notice.gap; maxWidth: parent.width - 2 * notice.side }
FirstNeedFile {
    id: place
    required property WelcomeToast notice
    // The widest the toast may grow.
    property real maxWidth: 400

    needed: notice.shown
    visible: notice.shown
    file: Qt.resolvedUrl("../../panel/qml/ToastView.qml")
    values: ({ text: place.notice.text, maxWidth: place.maxWidth, needsAttention: true })
}
