#include "foundation/LinuxWording.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace brx {

namespace {

// Longest phrases first, so that a shorter one never splits a longer one.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 10> kLinuxWords{{
    {u"in System Settings", u"in Settings"},
    {u"System Settings", u"Settings"},
    {u"a 700 MB speech model", u"the English speech model"},
    {u"700 MB", u"the English speech model"},
    {u"on this Mac", u"on this computer"},
    {u"this Mac", u"this computer"},
    {u"another Mac", u"another computer"},
    {u"other Macs", u"other computers"},
    {u"in Terminal", u"in a terminal"},
    {u"your iPhone", u"your phone"},
}};

// Names that stand alone: changed only when they are the whole text, so that
// "Mac" inside another word or name stays as it is.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 1> kLinuxNames{{
    {u"Mac", u"computer"},
}};

} // namespace

QString inLinuxWords(QString text) {
    for (const auto& [mac, here] : kLinuxNames)
        if (text == QStringView(mac))
            return QString::fromUtf16(here);
    for (const auto& [mac, here] : kLinuxWords)
        text.replace(QString::fromUtf16(mac), QString::fromUtf16(here));
    return text;
}

bool namesAnotherSystem(QStringView text) {
    // The words the check looks for: never shown, only matched.
    static const QRegularExpression words(QStringLiteral(
        "(?<![A-Za-z])(Mac|Macs|macOS|MacBook|Keychain|Finder|Dock|iCloud)(?![A-Za-z])|\u2318"));
    return words.match(text).hasMatch();
}

} // namespace brx
