// The gallery's pictures of the dictation's cards in the top-of-screen
// panel: the pill listening, hands-free, writing and failed, the rescue card
// and the fix card.

#include "app/KitGallery.h"

#include "capture/DictationCards.h"

namespace dictationcardsgallery {

using brx::capture::PillState;
using Kind = brx::speech::DictationShowing::Kind;

std::function<QVariantMap(QObject&)> pill(PillState state) {
    return [state](QObject& owner) {
        auto* view = new brx::capture::DictationPillView(brx::Clock::system(), &owner);
        view->setState(state);
        view->setLevel(0.6);
        return QVariantMap{{QStringLiteral("pill"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

std::function<QVariantMap(QObject&)> rescue() {
    return [](QObject& owner) {
        auto* view = new brx::capture::DictationRescueView(
            brx::Clock::system(), QStringLiteral("Let's move the design review to Thursday at ten, and ask Ana to bring the numbers."),
            false, [] {}, [](const QString&) {}, &owner);
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

std::function<QVariantMap(QObject&)> fix() {
    return [](QObject& owner) {
        const brx::DictationWord word{QStringLiteral("cooper netties"), QStringLiteral("Kubernetes"), std::nullopt};
        brx::capture::DictationFixView::Word fixed{[word] { return std::optional<brx::DictationWord>(word); }, [] {},
                                                    [] {}};
        auto* view = new brx::capture::DictationFixView(brx::Clock::system(), fixed, [] { return true; }, &owner);
        return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

const char* kPillQml = R"(Item {
    id: root
    property var pill
    width: 320
    height: 48
    DictationPill { anchors.fill: parent; pill: root.pill }
})";

const char* kRescueQml = R"(Item {
    id: root
    property var card
    width: 372
    height: 220
    DictationRescueCard { card: root.card }
})";

const char* kFixQml = R"(Item {
    id: root
    property var card
    width: 420
    height: 140
    DictationFixCard { card: root.card }
})";

const GalleryCases kCases{[] {
    const PillState listening{};
    const PillState handsFree{{}, true, false};
    const PillState writing{{Kind::writing, {}}, false, true};
    const PillState failed{{Kind::failed, {}}, false, false};
    return std::vector<ComponentCase>{
        {QStringLiteral("DictationPill"), QStringLiteral("listening"), {}, pill(listening), QSize(320, 56),
         galleryQml(kPillQml)},
        {QStringLiteral("DictationPill"), QStringLiteral("handsFree"), {}, pill(handsFree), QSize(320, 56),
         galleryQml(kPillQml)},
        {QStringLiteral("DictationPill"), QStringLiteral("writing"), {}, pill(writing), QSize(320, 56),
         galleryQml(kPillQml)},
        {QStringLiteral("DictationPill"), QStringLiteral("failed"), {}, pill(failed), QSize(320, 56),
         galleryQml(kPillQml)},
        {QStringLiteral("DictationRescueCard"), QStringLiteral("shown"), {}, rescue(), QSize(372, 220), galleryQml(kRescueQml)},
        {QStringLiteral("DictationFixCard"), QStringLiteral("shown"), {}, fix(), QSize(420, 140), galleryQml(kFixQml)},
    };
}};

} // namespace dictationcardsgallery
