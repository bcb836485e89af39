// Feeds arbitrary step details to the reader that splits them into text and
// commands and to the rows the steps view draws: nothing may crash, no part
// is blank, and no command keeps a character that hides or reorders text.
#include "agents/GoAhead.h"
#include "agents/HandoffStepsModel.h"
#include "foundation/Text.h"

#include "FuzzCheck.h"

#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const agents::StepDetailPart& part : agents::stepDetailParts(detail)) {
        fuzz::check(!trimSpacesAndTabs(part.text).isEmpty());
        fuzz::check(!part.text.startsWith(QLatin1Char('\n')) && !part.text.endsWith(QLatin1Char('\n')));
        fuzz::check(!part.text.contains(QLatin1String("\r\n")));
    }
    HandoffStep step;
    step.title = QStringLiteral("Step");
    step.detail = detail;
    for (const QVariant& row : agents::stepRows({step}))
        for (const QVariant& part : row.toMap().value(QStringLiteral("parts")).toList()) {
            const QVariantMap map = part.toMap();
            const QString text = map.value(QStringLiteral("text")).toString();
            if (map.value(QStringLiteral("code")).toBool()) {
                for (const char16_t hidden : {u'\u200B', u'\u202E', u'\u2066', u'\u200F', u'\uFEFF'})
                    fuzz::check(!text.contains(QChar(hidden)));
            } else {
                // Our own tags only: a "<" of the detail is escaped.
                fuzz::check(!text.contains(QLatin1String("<script")) && !text.contains(QLatin1String("<img")));
            }
        }
    return 0;
}
