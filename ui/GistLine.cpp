// The gist line of a card.

#include "ui/GistLine.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "ui/CardLabels.h"
#include "model/LoopProperties.h"
#include "model/records/FirstName.h"
#include "model/records/PersonFirstName.h"
#include "model/records/TitleVoice.h"

#include <unicode/uchar.h>

namespace brx {

namespace {

using Runs = std::vector<list::Phrase>;

list::Phrase gistPlain(QString text) { return list::Phrase{std::move(text), false}; }
list::Phrase gistStrong(QString text) { return list::Phrase{std::move(text), true}; }

// A strong run and a plain one; the plain one alone when the strong one would
// be empty.
Runs gistStrongThen(const QString& strong, QString plain) {
    if (strong.isEmpty())
        return {gistPlain(std::move(plain))};
    return {gistStrong(strong), gistPlain(std::move(plain))};
}

// Where the first whole word of `text` equal to `word` (any letter case)
// stands, as a start and a length; words are runs of letters and hyphens.
std::optional<std::pair<qsizetype, qsizetype>> gistWordAt(QStringView text, QStringView word) {
    // An empty word would otherwise have to match the empty run between two separators.
    if (word.isEmpty())
        return std::nullopt;
    const QString wanted = lowercased(word);
    qsizetype start = 0;
    // Tests the run from `start` up to `end`. Two separators in a row leave an empty run, which
    // never counts as a word.
    const auto wordHere = [&](qsizetype end) {
        return end > start && textEquals(lowercased(text.sliced(start, end - start)), wanted);
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is read as one character, so letters beyond the first 65,536 code
        // points count as letters. A lone surrogate is taken by itself and ends a word.
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t c = width == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        // Any other character ends the word before it. With "email ann today" and "Ann", the space
        // at 5 rejects "email" and moves `start` to 6; the space at 9 then finds "ann" and gives
        // {6, 3}. As the hyphen belongs to the word, "Ann" is not found in "ann-marie", and a
        // wanted word with a space in it matches nothing.
        if (!u_isalpha(UChar32(c)) && c != u'-') {
            if (wordHere(i))
                return std::pair{start, i - start};
            start = i + width;
        }
        i += width;
    }
    // The last word has no separator after it to trigger the test in the loop.
    if (wordHere(text.size()))
        return std::pair{start, text.size() - start};
    return std::nullopt;
}

// The last part of a folder path, trailing slashes aside.
QString gistFolderName(const QString& path) {
    // Skipping empty parts makes "/home/src/" give "src"; "/" or an empty path gives an empty
    // name.
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.back();
}

// The subject a customer-fix promise names: at most 80 characters.
QString gistFixSubject(const Loop& loop, const QString& title) {
    // The caller must have checked `loop.promise`, which is read here without a test. The card's
    // title stands in when the promise carries no subject.
    const QString subject = stripReplyPrefixes(loop.promise->subject.value_or(title));
    if (characterCount(subject) <= 80)
        return subject;
    // Trimming after the cut keeps a space from standing before the ellipsis, which comes on top
    // of the 80 characters.
    return trimmedText(firstCharacters(subject, 80)) + QChar(0x2026);
}

// Each wording starts with `place`, which is either empty or " in " and the folder, and then
// brings its own space or colon, so the text can follow the strong name directly. A question from
// "Agent" in "/src/app" reads "Agent in app asks: " and the title.
Runs codingAgentPhrase(const Loop& loop, const QString& title) {
    const QString folder = loop.agent ? gistFolderName(loop.agent->cwd) : QString();
    const QString place = folder.isEmpty() ? QString() : QStringLiteral(" in ") + folder;
    QString text;
    // A draft decides the wording whatever the card's kind, so it is tested before question and
    // approval.
    if (loop.agentDraft)
        text = place + QStringLiteral(" wrote ") +
               (loop.agentDraft->via == AgentDraft::Via::slack ? QStringLiteral("a Slack message")
                                                                : QStringLiteral("an email")) +
               QStringLiteral(" to ") + list::agentDraftRecipientLine(*loop.agentDraft) +
               QStringLiteral(" for you to send");
    else if (loop.kind == Loop::Kind::question)
        text = place + QStringLiteral(" asks: ") + title;
    else if (loop.kind == Loop::Kind::approval)
        text = place + u' ' + lowercaseFirstLetter(title);
    else
        text = place + QStringLiteral(": ") + title;
    return gistStrongThen(loop.counterpart, text);
}

// The tests run from the most particular to the most general and the first that holds gives the
// wording, so moving one changes what cards say. `name` may be a whole counterpart, while `person`
// is empty unless a first name was found.
Runs promisePhrase(const Loop& loop, const QString& name, const QString& title, const QString& person) {
    const QString lcTitle = lowercaseFirstLetter(title);
    // Without a name the sentence would have no subject, so such a card falls through to the later
    // wordings.
    if (loop.promise && loop.promise->fixes && !name.isEmpty())
        return gistStrongThen(name, (*loop.promise->fixes == CustomerReport::feature
                                         ? QStringLiteral(" asked for \u201C")
                                         : QStringLiteral(" reported a bug: \u201C")) +
                                        gistFixSubject(loop, title) + QChar(0x201D));
    if (hasIdPrefix(loop.id, LoopIdPrefix::update))
        return {gistPlain(QStringLiteral("Your next investor update is due"))};
    if (loop.connector)
        return {gistPlain(title)};
    if (hasIdPrefix(loop.id, LoopIdPrefix::circleBack))
        return gistStrongThen(name, QStringLiteral(" asked you to circle back"));
    if (hasIdPrefix(loop.id, LoopIdPrefix::quiet))
        return {gistPlain(QStringLiteral("It\u2019s been a while with ")), gistStrong(name)};
    if (hasIdPrefix(loop.id, LoopIdPrefix::candidate))
        return {gistStrong(name), gistPlain(QStringLiteral(" is waiting to hear back"))};
    // From here on the wordings name the person promised to, so promises without one, or made for
    // the user alone, are settled first.
    if (loop.promiseForMe() || person.isEmpty())
        return {gistPlain(QStringLiteral("You said you\u2019d ") + lcTitle)};
    // The strong run is the person who gets the introduction; the plain run after it names the one
    // they are introduced to.
    if (loop.promise && loop.promise->introTo)
        return {gistPlain(QStringLiteral("You promised ")), gistStrong(person),
                gistPlain(QStringLiteral(" an intro to ") +
                          firstName(loop.promise->introTo->name, loop.promise->introTo->email))};
    // The person's name as a whole word of the title, never inside a longer
    // word ("Ann" is not in "annual").
    if (const auto at = gistWordAt(lcTitle, person))
        return {gistPlain(QStringLiteral("You promised to ") + lcTitle.first(at->first)),
                gistStrong(lcTitle.sliced(at->first, at->second)),
                gistPlain(lcTitle.sliced(at->first + at->second))};
    // The title does not name the person here, so they are put in front, unless `speaksToYou`
    // holds for the title; then the last wording leaves them out.
    if (!speaksToYou(lcTitle))
        return {gistPlain(QStringLiteral("You told ")), gistStrong(person),
                gistPlain(QStringLiteral(" you\u2019d ") + lcTitle)};
    return {gistPlain(QStringLiteral("You promised to ") + lcTitle)};
}

// `name` falls back to the whole counterpart and suits any sender. `person` is filled only for a
// checked first name, so wordings that need a human being must test it for emptiness.
Runs kindPhrase(const Loop& loop, const QString& name, const QString& title, const QString& person) {
    const QString quoted = QChar(0x201C) + title + QChar(0x201D);
    switch (loop.kind) {
    case Loop::Kind::reply:
        if (!title.isEmpty())
            return gistStrongThen(name, QStringLiteral(": ") + title);
        // A place starting with '#' is a channel and is named; other Slack messages get the
        // wording below.
        if (loop.slack && loop.slack->place.startsWith(u'#'))
            return gistStrongThen(name, QStringLiteral(" wrote in ") + loop.slack->place);
        if (loop.slack)
            return gistStrongThen(name, QStringLiteral(" wrote to you on Slack"));
        return gistStrongThen(name, QStringLiteral(" wrote to you"));
    case Loop::Kind::followUp:
        // A bounce is tested before the source, since a message that never arrived cannot be
        // called unanswered.
        if (loop.bouncedFrom)
            return {gistPlain(quoted + QStringLiteral(" didn\u2019t reach ")), gistStrong(name)};
        // Here the other side owes the promise. Without a checked first name the card falls to the
        // unanswered wordings below.
        if (hasIdPrefix(loop.id, LoopIdPrefix::owed) && !person.isEmpty())
            return gistStrongThen(person, QStringLiteral(" promised to ") + lowercaseFirstLetter(title));
        if (loop.source == Loop::Source::calendar)
            return gistStrongThen(name, QStringLiteral(" hasn\u2019t answered your invitation to ") + quoted);
        if (loop.source == Loop::Source::github)
            return gistStrongThen(name, QStringLiteral(" hasn\u2019t reviewed ") + quoted);
        return gistStrongThen(name, QStringLiteral(" hasn\u2019t answered ") + quoted);
    case Loop::Kind::review:
        if (loop.source == Loop::Source::calendar)
            return gistStrongThen(name, QStringLiteral(" invited you to ") + quoted);
        if (loop.source == Loop::Source::github)
            return gistStrongThen(name, QStringLiteral(" asked you to review ") + quoted);
        return gistStrongThen(name, QStringLiteral(": ") + title);
    case Loop::Kind::promise:
        return promisePhrase(loop, name, title, person);
    case Loop::Kind::recap:
        // The wrap-up wording needs both a channel and text that is not blank; if either is
        // missing the recap is announced as ready to send.
        if (loop.recap && loop.recap->slack && loop.recap->slack->channel && hasNonBlankText(loop.recap->slack->text))
            return {gistPlain(loop.counterpart + QStringLiteral(" is ready to wrap up"))};
        return {gistPlain(QStringLiteral("The recap of ") + loop.counterpart + QStringLiteral(" is ready to send"))};
    // These kinds are listed instead of caught by a default, so a compiler that checks switches
    // over enums can point out a newly added kind. They show the bare title.
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::waiting:
    case Loop::Kind::handoff:
    case Loop::Kind::reminder:
        break;
    }
    return {gistPlain(title)};
}

} // namespace

namespace gist {

std::vector<list::Phrase> phrase(const Loop& loop) {
    const QString first = firstName(loop.counterpart, QString());
    // When no first name can be drawn from the counterpart, the whole counterpart serves as the
    // name.
    const QString name = first.isEmpty() ? loop.counterpart : first;
    // Every string starts with the empty string, so an empty name must be ruled out before the
    // comparison.
    if (loop.gist && !name.isEmpty() && lowercased(*loop.gist).startsWith(lowercased(name))) {
        // The strong run is cut from the gist itself, which keeps the gist's own letter case. The
        // cut is counted in characters, but the rest is sliced by the run's size in UTF-16 units,
        // so the two runs joined give back the whole gist.
        const QString strong = firstCharacters(*loop.gist, characterCount(name));
        return {gistStrong(strong), gistPlain(loop.gist->sliced(strong.size()))};
    }
    if (hasIdPrefix(loop.id, LoopIdPrefix::noNotes) && loop.promise && loop.promise->meeting)
        return {gistPlain(QStringLiteral("Granola has no notes from ")), gistStrong(*loop.promise->meeting),
                gistPlain(QStringLiteral(". Anything you promised there?"))};
    const QString title = loop.displayTitle();
    // Tested before the kind, so a coding agent's questions and approvals get their own wording
    // and not the bare title.
    if (loop.isFromCodingAgent())
        return codingAgentPhrase(loop, title);
    // The person only by a first name that passed every check; a team, a
    // company or a surname alone gives none.
    const PersonFirstName person = personFirstName(loop.counterpart);
    return kindPhrase(loop, name, title, person.found ? person.name : QString());
}

QString gistText(const Loop& loop) {
    QString out;
    for (const list::Phrase& run : phrase(loop))
        out += run.text;
    return out;
}

} // namespace gist

} // namespace brx
