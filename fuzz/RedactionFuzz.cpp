// Feeds arbitrary bytes to the redaction of customers' words: the first
// line is the reporter's display name, the rest their words (and the text
// redacted). None may crash, every input is redacted within the time limit
// (a run that cannot finish gives "[redacted]" whole), and no address-shaped
// run survives in what comes back.
#include "fuzz/FuzzCheck.h"
#include "model/FixRecords.h"
#include "trackers/Redaction.h"

#include <QElapsedTimer>

namespace {

bool isLocalCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           QStringView(u"._%+-").contains(c);
}
bool isDomainCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
}
bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// A run such as name@host.tld: local characters, "@", domain characters with
// a dot after the first of them followed by two letters.
bool holdsAddress(const QString& text) {
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        if (at == 0 || !isLocalCharacter(text[at - 1]))
            continue;
        qsizetype end = at + 1;
        while (end < text.size() && isDomainCharacter(text[end]))
            ++end;
        for (qsizetype dot = at + 2; dot + 2 < end; ++dot)
            if (text[dot] == u'.' && isAsciiLetter(text[dot + 1]) && isAsciiLetter(text[dot + 2]))
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype newline = input.indexOf(u'\n');
    FixReporter reporter;
    reporter.name = newline < 0 ? QString() : input.left(std::min<qsizetype>(newline, 200));
    reporter.words = newline < 0 ? input : input.mid(newline + 1);
    const trackers::RedactionTerms terms = trackers::redactionTerms({reporter});
    QElapsedTimer timer;
    timer.start();
    const QString out = trackers::redactCustomerText(reporter.words, terms);
    // The matcher's time limit is about a second a pattern; nine patterns
    // and the names and companies stay well within a minute.
    fuzz::check(timer.elapsed() < 60000);
    fuzz::check(!holdsAddress(out));
    return 0;
}
