// The gallery's pictures of the dictation's cards in the top-of-screen
// panel: the pill floating (listening, hands-free, writing and failed) and
// hanging from the notch it draws (listening, hands-free, a message), the
// rescue card on the day's and the night's tint, and the fix card with a
// short word and with long words.

#include "app/KitGallery.h"

#include "capture/DictationCards.h"

namespace dictationcardsgallery {

using brx::capture::PillState;
using Kind = brx::speech::DictationShowing::Kind;

// Returns the fixture instead of running it. State and flag are captured by value, because the
// constants they come from are gone by the time the fixture is called.
std::function<QVariantMap(QObject&)> pill(PillState state, bool atNotch = false) {
    return [state, atNotch](QObject& owner) {
        auto* view = new brx::capture::DictationPillView(brx::Clock::system(), &owner);
        // State, level and notch are all set before appeared(), so the pill arrives with its final
        // content and shape.
        view->setState(state);
        // The level is set in each state, including those that aren't listening, so the pictures
        // of the pill differ only by state and notch.
        view->setLevel(0.6);
        // The notch it draws under a 28-high top bar; drawn as it ends up
        // once it has arrived.
        if (atNotch) view->setNotch(120, 28, true);
        // The 28 given to setNotch is also the height of the dark bar in kNotchPillQml; both have
        // to change together, or the notch wouldn't meet the bar's edge.
        view->appeared();
        // The cast stores the pointer as a QObject pointer, so QML receives an object whatever the
        // concrete view class is.
        return QVariantMap{{QStringLiteral("pill"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

// Makes the rescue card with a sentence that was dictated, and callbacks that do nothing, as a
// picture has nobody to press its buttons.
std::function<QVariantMap(QObject&)> rescue(bool dark = false) {
    return [dark](QObject& owner) {
        auto* view = new brx::capture::DictationRescueView(
            brx::Clock::system(), QStringLiteral("Let's move the design review to Thursday at ten, and ask Ana to bring the numbers."),
            false, [] {}, [](const QString&) {}, &owner);
        view->appeared();
        // The tint isn't part of the view object: it goes to QML as a second value, which
        // kRescueQml hands on to the card.
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))},
                           {QStringLiteral("dark"), dark}};
    };
}

// The closure keeps the two pointers, not copies of the text, so both arguments must be string
// literals or otherwise outlive the fixture.
std::function<QVariantMap(QObject&)> fix(const char* heard, const char* write) {
    return [heard, write](QObject& owner) {
        const brx::DictationWord word{QString::fromUtf8(heard), QString::fromUtf8(write), std::nullopt};
        // The card asks for its word through a function, which may answer with none; here it
        // returns the same captured copy at each call, so the word is there for as long as the
        // card is.
        brx::capture::DictationFixView::Word fixed{[word] { return std::optional<brx::DictationWord>(word); }, [] {},
                                                    [] {}};
        auto* view = new brx::capture::DictationFixView(brx::Clock::system(), fixed, [] { return true; }, &owner);
        view->appeared();
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

// The item is 380 by 56, the same as the size given in the pill's cases, and the pill fills it.
const char* kPillQml = R"(Item {
    id: root
    property var pill
    width: 380
    height: 56
    DictationPill { anchors.fill: parent; pill: root.pill }
})";

// The pill at the top of a screen: the drawn notch hangs from its edge.
const char* kNotchPillQml = R"(Item {
    id: root
    property var pill
    width: 260
    height: shownPill.height + 20
    Rectangle { width: parent.width; height: 28; color: "#1d2126" }
    DictationPill { id: shownPill; anchors.horizontalCenter: parent.horizontalCenter; pill: root.pill }
})";

// The item takes the card's implicit size, so the cases need no size of their own and a longer
// text makes a larger picture.
const char* kRescueQml = R"(Item {
    id: root
    property var card
    property bool dark
    width: shown.implicitWidth
    height: shown.implicitHeight
    DictationRescueCard { id: shown; card: root.card; dark: root.dark }
})";

// Sized by the card like the rescue picture, but `dark` is fixed to false, so there is no night
// picture of this card.
const char* kFixQml = R"(Item {
    id: root
    property var card
    width: shown.implicitWidth
    height: shown.implicitHeight
    DictationFixCard { id: shown; card: root.card; dark: false }
})";

const GalleryCases kCases{[] {
    // A default state is the listening one; the hands-free state keeps the same default showing
    // and differs in its first flag alone. Writing and failed change the kind instead, and only
    // writing sets the last flag.
    const PillState listening{};
    const PillState handsFree{{}, true, false};
    const PillState writing{{Kind::writing, {}}, false, true};
    const PillState failed{{Kind::failed, {}}, false, false};
    // A message needs its text along with its kind, so it comes from said() and leaves the two
    // flags at their defaults.
    const PillState said{brx::speech::DictationShowing::said(QStringLiteral("No microphone to listen with"))};
    const QString pillView = QStringLiteral("DictationPill");
    // The floating pills pass a fixed size, while the hanging ones pass none and let kNotchPillQml
    // work out the height from the pill. The long fix case uses many words on both sides to show
    // how the card wraps.
    return std::vector<ComponentCase>{
        {pillView, QStringLiteral("listening"), {}, pill(listening), QSize(380, 56), galleryQml(kPillQml)},
        {pillView, QStringLiteral("handsFree"), {}, pill(handsFree), QSize(380, 56), galleryQml(kPillQml)},
        {pillView, QStringLiteral("writing"), {}, pill(writing), QSize(380, 56), galleryQml(kPillQml)},
        {pillView, QStringLiteral("failed"), {}, pill(failed), QSize(380, 56), galleryQml(kPillQml)},
        {pillView, QStringLiteral("notch"), {}, pill(listening, true), {}, galleryQml(kNotchPillQml)},
        {pillView, QStringLiteral("notchHandsFree"), {}, pill(handsFree, true), {}, galleryQml(kNotchPillQml)},
        {pillView, QStringLiteral("notchSaid"), {}, pill(said, true), {}, galleryQml(kNotchPillQml)},
        {QStringLiteral("DictationRescueCard"), QStringLiteral("shown"), {}, rescue(), {}, galleryQml(kRescueQml)},
        {QStringLiteral("DictationRescueCard"), QStringLiteral("night"), {}, rescue(true), {}, galleryQml(kRescueQml)},
        {QStringLiteral("DictationFixCard"), QStringLiteral("shown"), {}, fix("cooper netties", "Kubernetes"), {},
         galleryQml(kFixQml)},
        {QStringLiteral("DictationFixCard"), QStringLiteral("long"), {},
         fix("the quarterly planning offsite with the whole leadership team",
             "The Quarterly Planning Offsite With The Whole Leadership Team"),
         {}, galleryQml(kFixQml)},
    };
}};

} // namespace dictationcardsgallery
