import QtQuick
import Brenvix

// A small word (or symbol) button on glass, in a bar of actions or on the
// page; its capsule lights up under the pointer and while pressed, and stays
// lit while it stands for the chosen state (`active`).
CapsuleButton {
    body: CapsuleLook.Word
}
