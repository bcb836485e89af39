import QtQuick
import Brenvix

// The steps a coding agent handed over on the item: the ring of steps done,
// then the steps to tick off, each step not done with its message and
// buttons under it.
Column {
    id: root

    required property HandOffRowsView view

    spacing: view.stepButtonsSpacing

    StepsRing {
        done: root.view.stepsDone
        total: root.view.steps.length
        label: root.view.stepsRingLabel
    }
    HandoffStepsView {
        width: parent.width
        steps: root.view.steps
        toggle: (index, done) => root.view.setStep(index, done)
        extras: Component {
            StepButtons {
                width: parent ? parent.stepWidth : 0
                view: root.view
                stepIndex: parent ? parent.stepIndex : -1
            }
        }
    }
}
