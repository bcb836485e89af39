// The gallery's pictures of the wrote-again line: shown, for a sender whose
// name holds markup and a picture on a local address that nothing serves (it
// must show as its text and load nothing), and none, which draws nothing.

#include "app/KitGallery.h"

#include "triage/WroteAgainLine.h"

namespace wroteagaingallery {

using brx::triage::WroteAgainLineModel;

ComponentCase lineCase(const char* state, std::optional<QString> line) {
    return {QStringLiteral("WroteAgainLine"), QString::fromLatin1(state), QStringLiteral("WroteAgainLine"),
            [line](QObject& owner) {
                auto* model = new WroteAgainLineModel({[line] { return line; }, [] {}}, 11.5, &owner);
                return QVariantMap{{QStringLiteral("line"), QVariant::fromValue(model)}};
            },
            QSize(820, 40), {}, {},
            line ? QString() : QStringLiteral("nobody wrote again")};
}

const GalleryCases wroteAgainCases{[] {
    return std::vector<ComponentCase>{
        lineCase("shown", QStringLiteral("<img src=\"http://127.0.0.1:9/a.png\"><b>Ann</b> wrote again \u00B7 "
                                         "you'd set this aside until Friday at 9:00 AM")),
        lineCase("none", std::nullopt),
    };
}};

} // namespace wroteagaingallery
