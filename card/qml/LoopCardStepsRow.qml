import QtQuick
import Brenvix

// The row of a hand-off's steps: tick off the next one.
LoopCardKindRow {}
