import QtQuick
import Brenvix

// Still missing: this page of the first run; until it is built, nothing.
Item {
    required property OnboardingFlow flow
}
