/*
 * Joins alternative texts, in the order given, into one string for an eliding Text.
 */
#include "ui/ShorterForms.h"

namespace brx {

QString withShorterForms(const QStringList& forms) {
    constexpr char16_t formEnd = 0x9C;
    QStringList kept;
    for (QString form : forms) {
        // Stripping comes first, as it can leave a form empty or equal to another.
        form.remove(QChar(formEnd));
        if (!form.isEmpty() && !kept.contains(form))
            kept << form;
    }
    return kept.join(QChar(formEnd));
}

} // namespace brx
