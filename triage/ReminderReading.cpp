// Reading one sentence as a reminder for a person: "ask Ann about the budget
// in our next 1:1 with her", "when Ben replies, remind me to send the deck".

#include "triage/OwedLines.h"
#include "triage/Reminder.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/records/FirstName.h"

#include <array>

namespace brx::capture {

namespace {

// The patterns in parse are written with single spaces, so tabs, line breaks and double spaces
// must go before they are tried.
QString oneSpaced(QStringView text) {
    static const IcuRegex spaces(QStringLiteral("\\s+"));
    return spaces.replacingMatches(text, u" ");
}

// The text without the first match of an anchored pattern.
QString withoutLead(const QString& text, const IcuRegex& pattern) {
    const std::optional<IcuRegex::Match> m = pattern.firstMatch(text);
    if (!m || m->range.start != 0)
        return text;
    return text.sliced(m->range.end);
}

// Compares the whole text, in lower case: "Her" is a pronoun, "her and Ben" is not.
bool isPronoun(const QString& word) {
    static const std::array<QLatin1StringView, 6> pronouns{QLatin1StringView("he"),  QLatin1StringView("she"),
                                                           QLatin1StringView("they"), QLatin1StringView("him"),
                                                           QLatin1StringView("her"), QLatin1StringView("them")};
    const QString lower = lowercased(word);
    return std::ranges::any_of(pronouns, [&](QLatin1StringView p) { return lower == p; });
}

} // namespace

// Finds the phrase that gives the moment, settles who it means, cuts it out and keeps the rest as
// the thing to bring up. In "ask Ann about the budget in our next 1:1 with her" the phrase starts
// at "in our", "her" sends the search for a name to the whole text, and "Ask Ann about the budget"
// is left.
std::optional<Reminder> Reminder::parse(QStringView sentence, const std::vector<Person>& people) {
    struct Form {
        IcuRegex pattern;
        ReminderRef::Moment moment;
    };
    // Tried in this order, and the first form that matches wins. The two meeting forms take <who>
    // up to the next comma or the end, while the last stops it at the verb.
    static const std::array<Form, 3> forms{
        Form{IcuRegex(QStringLiteral("\\b(?:in|at|during|before|for) (?:my|our|the) next (?:1:1|1-1|one-on-one|"
                                     "one on one|meeting|call|sync|chat|catch-up|catchup|check-in) with (?<who>[^,]+)"),
                      IcuRegex::CaseInsensitive),
             ReminderRef::Moment::meeting},
        Form{IcuRegex(QStringLiteral("\\b(?:next time|when) (?:i|we) (?:next )?(?:see|meet(?: with)?|talk (?:to|with)|"
                                     "speak (?:to|with)|chat with|catch up with) (?<who>[^,]+)"),
                      IcuRegex::CaseInsensitive),
             ReminderRef::Moment::meeting},
        Form{IcuRegex(QStringLiteral("\\b(?:when|once|after|next time) (?<who>[^,]+?) (?:next )?(?:replies|"
                                     "writes(?: back)?|responds|answers|gets back(?: to me)?|emails(?: me)?|"
                                     "messages(?: me)?|texts(?: me)?|pings me|reaches out)\\b"),
                      IcuRegex::CaseInsensitive),
             ReminderRef::Moment::theyWrite},
    };
    static const IcuRegex leadIn(QStringLiteral("^(?i)\\s*(remind me to|remember to|i need to|i have to|i want to|"
                                                "i should|todo:?|to do:?)\\s+"));
    static const IcuRegex joiner(QStringLiteral("^(?i)[\\s,;]*(and|then)?[\\s,;]+"));

    // All positions below refer to this cleaned text, not to `sentence`.
    const QString text = oneSpaced(trimmedText(outsideLine(sentence)));
    if (text.contains(u'?'))
        return std::nullopt;
    std::optional<IcuRegex::Match> match;
    std::size_t formIndex = 0;
    for (; formIndex < forms.size(); ++formIndex) {
        match = forms[formIndex].pattern.firstMatch(text);
        if (match && !match->groups.empty() && match->groups[0])
            break;
        // A match without a <who> does not count and is cleared, so that the test after the loop
        // sees none.
        match.reset();
    }
    if (!match)
        return std::nullopt;
    const TextRange whoRange = *match->groups[0];
    const QString who = text.sliced(whoRange.start, whoRange.end - whoRange.start);
    const bool pronoun = isPronoun(who);
    // Unless <who> is a pronoun, names elsewhere are ignored: in "ask Ann about the deck when Ben
    // replies" only Ben counts, so the sentence still names one person.
    const std::vector<Person> named = mentioned(pronoun ? QStringView(text) : QStringView(who), people);
    if (named.size() != 1)
        return std::nullopt;
    const Person& person = named.front();

    qsizetype cutEnd = match->range.end;
    if (forms[formIndex].moment == ReminderRef::Moment::meeting && !pronoun) {
        const QStringView inWho = QStringView(text).sliced(whoRange.start, whoRange.end - whoRange.start);
        QString found = person.name;
        qsizetype at = found.isEmpty() ? -1 : inWho.indexOf(found, 0, Qt::CaseInsensitive);
        // The first name is tried when the full name is not in <who>, but not for a person with a
        // domain. If neither is found, the whole match is cut.
        if (at < 0 && !person.domain) {
            found = firstName(person.name, person.email.value_or(QString()));
            at = found.isEmpty() ? -1 : inWho.indexOf(found, 0, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            cutEnd = whoRange.start + at + found.size();
            if (lowercased(QStringView(text).sliced(cutEnd)).startsWith(QLatin1StringView(" next")))
                cutEnd += 5;
        }
    }
    QString rest = text.left(match->range.start) + text.sliced(cutEnd);
    rest = withoutLead(rest, leadIn);
    rest = withoutLead(oneSpaced(rest), joiner);
    const QString what = trimmedWhere(rest, [](char32_t c) {
                             return QChar::isSpace(c) || c == U',' || c == U'.' || c == U';';
                         }).toString();
    // At least three letters must remain: "tax" is enough, "it" is not.
    if (letterCount(what) <= 2)
        return std::nullopt;
    return Reminder{person, upperFirst(what), forms[formIndex].moment};
}

} // namespace brx::capture
