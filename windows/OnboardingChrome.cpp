#include "windows/OnboardingChrome.h"

#include <QLocale>

namespace brx::windows {

// Still missing: the daylight-saving gap.
QString clockText(int hour, int minute, const QDateTime& now) {
    const QDateTime at(now.date(), QTime(hour, minute));
    return QLocale().toString((at.isValid() ? at : now).time(), QLocale::ShortFormat);
}

} // namespace brx::windows
