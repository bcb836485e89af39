#include "shell/Placeholders.h"

#include <map>

namespace brx::shell {

QString placeholderTitle(const QString& view) {
    // Static, so the table is built on the first call and kept.
    static const std::map<QString, QString> titles{
        {QStringLiteral("SimpleWindow"), QStringLiteral("Simple look")},
        {QStringLiteral("ProductSidebar"), QStringLiteral("Homes")},
        {QStringLiteral("DayColumn"), QStringLiteral("Your day")},
        {QStringLiteral("ProductPage"), QStringLiteral("Page")},
        {QStringLiteral("SurveyHost"), QStringLiteral("Survey")},
        {QStringLiteral("SimpleItemBody"), QStringLiteral("Draft and actions")},
        {QStringLiteral("BookPageBeside"), QStringLiteral("Zozazo")},
        {QStringLiteral("LoopCard"), QStringLiteral("Card")},
    };
    const auto it = titles.find(view);
    return it == titles.end() ? view : it->second;
}

} // namespace brx::shell
