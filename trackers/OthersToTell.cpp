/*
 * Works out who has joined a fix card and is still to be told, and turns those people into short
 * hashed tags that another computer can count without learning names. Tags made from this
 * computer's reporters are taken away from the ones stored on the card; what remains stands for
 * people held elsewhere. The note checks build on each other: drafted notes are narrowed to those
 * ready to send, and having none drafted is one condition for asking for drafts. The card itself
 * is not changed.
 */
#include "trackers/OthersToTell.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/records/EmailPromise.h"
#include "trackers/FixCards.h"
#include "trackers/FixNotes.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <set>

namespace brx::trackers {

namespace {

// The first 8 bytes of a digest, two lower-case hexadecimal digits each.
QString tagText(const unsigned char* digest) {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), 8).toHex());
}

const FixReporterList& joined(const Loop& loop) {
    // The static empty list gives cards without reporters something to refer to; otherwise the
    // result points into the card and lives no longer than its list.
    static const FixReporterList none;
    return loop.promise && loop.promise->reporters ? *loop.promise->reporters : none;
}

bool blank(const std::optional<QString>& text) { return !text || trimmedText(*text).isEmpty(); }

} // namespace

QString reporterTag(const FixReporter& reporter, const QString& accountID) {
    const QByteArray key = QByteArray(kReporterTagPrefix) + accountID.toUtf8();
    const QByteArray data = reporterKey(reporter).toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(data.constData()),
         size_t(data.size()), digest, &length);
    return tagText(digest);
}

QString plainReporterTag(const FixReporter& reporter) {
    const QByteArray data = reporterKey(reporter).toUtf8();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.constData(), size_t(data.size()), digest, &length, EVP_sha256(), nullptr);
    return tagText(digest);
}

QSet<QString> reporterTags(const Loop& loop, const QString& accountID) {
    QSet<QString> tags;
    for (const FixReporter& reporter : joined(loop)) {
        // With both forms in the set, a stored tag of either form is recognised as this computer's
        // own.
        tags.insert(reporterTag(reporter, accountID));
        tags.insert(plainReporterTag(reporter));
    }
    return tags;
}

qint64 reportersOnOtherMac(const Loop& loop, const QString& accountID) {
    if (!loop.promise || !loop.promise->othersToTell)
        return 0;
    const QSet<QString> own = reporterTags(loop, accountID);
    // With own reporter A and stored tags A, X, X, the result is 2.
    return qint64(std::count_if(loop.promise->othersToTell->begin(), loop.promise->othersToTell->end(),
                                [&](const QString& tag) { return !own.contains(tag); }));
}

std::optional<TextList> othersToTellForSync(const Loop& loop, const QString& accountID) {
    // A sorted set, so the same tags give the same list in whatever order they were found.
    std::set<QString> tags;
    if (loop.promise && loop.promise->othersToTell) {
        const QSet<QString> own = reporterTags(loop, accountID);
        for (const QString& tag : *loop.promise->othersToTell)
            if (!own.contains(tag))
                tags.insert(tag);
    }
    // Own tags were filtered out above and come back here only for reporters still to tell, so
    // somebody told since the last sync drops out.
    for (const FixReporter* reporter : reportersToTell(loop))
        tags.insert(reporterTag(*reporter, accountID));
    if (tags.empty())
        return std::nullopt;
    return TextList(tags.begin(), tags.end());
}

std::optional<FixReporterList> reportersAdding(const Loop& loop, const FixReporter& joining) {
    const std::optional<QString> key = personKey(joining);
    const std::optional<FixReporterList> stored =
        loop.promise ? loop.promise->reporters : std::optional<FixReporterList>();
    // Without a person key nobody can be matched, so the newcomer is appended even if already
    // present.
    if (key) {
        const std::vector<FixReporter> all = fixReporters(loop);
        if (!all.empty() && personKey(all.front()) == key)
            return stored;
        if (stored) {
            FixReporterList reporters = *stored;
            const auto same = std::find_if(reporters.begin(), reporters.end(),
                                           [&](const FixReporter& r) { return personKey(r) == key; });
            if (same != reporters.end()) {
                // Only the words change; the other fields, such as toldAt and the draft, stay.
                same->words = joining.words;
                return reporters;
            }
        }
    }
    FixReporterList reporters = stored.value_or(FixReporterList{});
    reporters.push_back(joining);
    return reporters;
}

// The pointers refer into the card's own list and become invalid when that list changes.
std::vector<const FixReporter*> reportersWithDrafts(const Loop& loop) {
    std::vector<const FixReporter*> out;
    if (!isUnmergedFix(loop))
        return out;
    for (const FixReporter& reporter : joined(loop))
        if (!reporter.toldAt && reporter.draft)
            out.push_back(&reporter);
    return out;
}

std::vector<const FixReporter*> notesReadyToSend(const Loop& loop) {
    std::vector<const FixReporter*> out = reportersWithDrafts(loop);
    std::erase_if(out, [](const FixReporter* r) { return r->leftOut.value_or(false) || blank(r->draft); });
    return out;
}

bool hasDraftedNote(const Loop& loop) { return !reportersWithDrafts(loop).empty(); }

bool needsNoteDrafts(const Loop& loop) {
    // The card's own draft counts as missing when it is only white space, but a reporter's emptied
    // note still counts as drafted, so clearing one does not ask for new drafts.
    return loop.status == Loop::Status::open && isUnmergedFix(loop) && blank(loop.draft) &&
           !reportersToTell(loop).empty() && !hasDraftedNote(loop) && (isEmailPromise(loop) || isFixFromSlack(loop));
}

} // namespace brx::trackers
