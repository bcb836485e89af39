/*
 * Keeps the first name in the preferences exactly as typed and derives the greeting from it on
 * each read. An edit goes from setName through setFirstName to the preferences, and the page holds
 * no copy. Without a model the name reads as empty and edits are dropped.
 */
#include "windows/OnboardingName.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "windows/DraftPreview.h"

namespace brx::windows {

QString greetingLine(const QString& firstName) {
    // Trimming happens here and not in the store, so the field keeps a space being typed: "Ana "
    // greets as "Good morning, Ana", and spaces alone count as no name.
    const QString name = firstName.trimmed();
    return name.isEmpty() ? QStringLiteral("Good morning") : QStringLiteral("Good morning, ") + name;
}

void setFirstName(AppModel& model, const QString& typed) {
    // The comparison is exact, so a trailing space is a change, while a field writing back the
    // text it was just given causes no new save.
    if (coreState(model).prefs().firstName == typed) return;
    answerInPrefs(model, [&](Preferences& p) { p.firstName = typed; });
}

QString OnboardingName::name() const {
    const AppModel* m = model();
    return m ? coreState(*m).prefs().firstName : QString();
}

void OnboardingName::setName(const QString& typed) {
    if (AppModel* m = model())
        setFirstName(*m, typed);
}

QString OnboardingName::senderName() const { return sampleSender().name; }
QString OnboardingName::senderSubject() const { return sampleSender().subject; }
QString OnboardingName::senderLogo() const { return sampleSender().logo; }

QVariantMap OnboardingName::layout() const {
    // The map is built on each call because fieldSize follows the current type size.
    return {
        {QStringLiteral("spacing"), 22},
        // The field.
        {QStringLiteral("fieldSize"), glassPixels(GlassType::title)},
        {QStringLiteral("fieldPadX"), 14},
        {QStringLiteral("fieldPadY"), 11},
        {QStringLiteral("fieldRadius"), 14},
        {QStringLiteral("fieldEdgeOpacity"), 0.5},
        // The edge of the field and of the preview card.
        {QStringLiteral("edge"), 1},
        // The greeting preview.
        {QStringLiteral("skyHeight"), 96},
        {QStringLiteral("skyTop"), QStringLiteral("#5473ad")},
        {QStringLiteral("skyBottom"), QStringLiteral("#e8a88c")},
        // The shade under the greeting at the band's foot: a deep blue of
        // the same sky, so that white reads on the dawn.
        {QStringLiteral("skyShade"), QStringLiteral("#a61f2a4d")},
        {QStringLiteral("skyPad"), 14},
        {QStringLiteral("skyLineGap"), 2},
        {QStringLiteral("greetingSize"), 19},
        {QStringLiteral("greetingDetailOpacity"), 0.85},
        {QStringLiteral("senderPad"), 12},
        {QStringLiteral("senderGap"), 8},
        {QStringLiteral("senderLineGap"), 1},
        {QStringLiteral("faceSize"), 24},
        {QStringLiteral("senderSize"), 12.5},
        {QStringLiteral("cardRadius"), 14},
    };
}

} // namespace brx::windows
