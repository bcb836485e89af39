import QtQuick
import Brenvix

// The welcome window: the first run, until the user has been through it.
// The simple look's short run when the window was made for it, else the
// full one. A sign-in link that comes before the run is over asks here.
Window {
    id: root
    required property WindowScene scene
    property OnboardingFlow flow: null
    property SimpleOnboardingFlow simpleFlow: null
    required property SignInHandoffPrompt signInPrompt

    title: scene.title
    color: root.simpleFlow ? Theme.windowPaper : Paper.listOpaqueSurface

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    // The view of the run the window is made for comes from its file (read
    // ahead with the window's own at launch); the other one is not loaded.
    Loader {
        id: full
        anchors.fill: parent
        readonly property OnboardingFlow shownFlow: root.flow
        function follow() {
            if (shownFlow)
                setSource("../../windows/qml/OnboardingView.qml", { flow: shownFlow })
            else
                source = ""
        }
        onShownFlowChanged: follow()
        Component.onCompleted: follow()
    }
    Loader {
        id: simple
        anchors.fill: parent
        readonly property SimpleOnboardingFlow shownFlow: root.simpleFlow
        function follow() {
            if (shownFlow)
                setSource("../../windows/qml/SimpleOnboardingView.qml", { flow: shownFlow })
            else
                source = ""
        }
        onShownFlowChanged: follow()
        Component.onCompleted: follow()
    }

    SignInHandoffPlace { prompt: root.signInPrompt }
}
