import QtQuick
import Brenvix

// Where a window asks about a sign-in handed over by a link: over the whole
// window, the prompt made from its file the first time a link asks, so that
// a window's first frame does not make it. Both the main window and the
// welcome window carry one.
//   SignInHandoffPlace { prompt: view.signInPrompt }
FirstNeedLoader {
    id: place

    required property SignInHandoffPrompt prompt

    anchors.fill: parent
    needed: prompt.shown
    Component.onCompleted: setSource("SignInHandoffDialog.qml", { parent: place, prompt: place.prompt })
}
