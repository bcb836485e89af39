import QtQuick
import Brenvix

// One answer of an asking notice: the first (main) answer in the notice's
// own style (a filled pill on glass, a soft sea button on the plain band),
// the others quiet buttons, tinted sea or not.
//   NoticeAnswerButton { answer: <{label, help, look}>; look: <ListNoticesModel> }
KitButton {
    id: root

    required property var answer
    required property ListNoticesModel noticeLook

    text: answer.label
    help: answer.help
    kitStyle: answer.look === "main" ? noticeLook.mainAnswerStyle : KitLook.Quiet
    tint: answer.look === "quiet" ? undefined : Paper.sea
    Accessible.description: answer.help
}
