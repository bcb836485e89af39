#include "foundation/OfflineText.h"

namespace brx {

namespace {

// Each sentence's words, once; the sentences add "The " and the full stop.
constexpr QStringView kOfflineWords = u"Internet connection appears to be offline";
constexpr QStringView kLostWords = u"network connection was lost";

QString sentence(QStringView words) {
    return QStringLiteral("The ") + words.toString() + u'.';
}

} // namespace

QString offlineSentence() {
    return sentence(kOfflineWords);
}

QString connectionLostSentence() {
    return sentence(kLostWords);
}

bool isOfflineProblem(const QString& text) {
    return text.contains(kOfflineWords) || text.contains(kLostWords) ||
           text.contains(u"NSURLErrorDomain error -1009") || text.contains(u"NSURLErrorDomain error -1005");
}

} // namespace brx
