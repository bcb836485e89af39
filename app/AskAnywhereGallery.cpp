// The gallery's pictures of the ask panel: listening with what it heard so
// far, an answer sentence, and the card of the person named.

#include "app/KitGallery.h"

#include "capture/AskAnywhere.h"

namespace askanywheregallery {

using Showing = brx::AskAnywhere::Showing;

// `showing` is copied into the fixture, but `heard` is kept as a bare pointer and read only when
// the fixture runs. Pass string literals, or other text that lives as long as the case.
std::function<QVariantMap(QObject&)> asking(Showing showing, const char* heard) {
    return [showing, heard](QObject& owner) {
        auto* ask = new brx::AskAnywhere(&owner);
        ask->setHeard(QString::fromUtf8(heard));
        ask->setShowing(showing);
        // Stored as a plain QObject pointer, which the QML side takes in a property of type var.
        return QVariantMap{{QStringLiteral("ask"), QVariant::fromValue(static_cast<QObject*>(ask))}};
    };
}

Showing said() {
    return Showing{Showing::Case::said, QStringLiteral("Added: you owe Ana")};
}

// Fills the name and two open items only; the rest of the person keeps its defaults.
Showing person() {
    Showing s{Showing::Case::person};
    brx::Person ana;
    ana.name = QStringLiteral("Ana Lima");
    s.person = ana;
    s.items = {QStringLiteral("The budget numbers"), QStringLiteral("Lunch on Friday?")};
    return s;
}

const char* kPanelQml = R"(Item {
    id: root
    property var ask
    width: 440
    height: 180
    AskAnywherePanel { anchors.fill: parent; ask: root.ask }
})";

const GalleryCases kCases{[] {
    // Listening passes a default Showing, with the words heard so far. All three sizes are the
    // panel's 440 by 180 plus 32 each way, so they change together with kPanelQml.
    return std::vector<ComponentCase>{
        {QStringLiteral("AskAnywherePanel"), QStringLiteral("listening"), {}, asking({}, "what's going on with"),
         QSize(472, 212), galleryQml(kPanelQml)},
        {QStringLiteral("AskAnywherePanel"), QStringLiteral("said"), {}, asking(said(), "I owe Ana the slides"),
         QSize(472, 212), galleryQml(kPanelQml)},
        {QStringLiteral("AskAnywherePanel"), QStringLiteral("person"), {}, asking(person(), "Ana"), QSize(472, 212),
         galleryQml(kPanelQml)},
    };
}};

} // namespace askanywheregallery
