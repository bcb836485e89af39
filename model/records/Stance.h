#pragma once

// The stance of a drafted reply: what it commits the user to, tied to the
// exact draft text it was made for, with the reply that would agree instead
// when the draft holds back a decision. Also the two instruction lines the
// reply prompts carry, the reading of the model's marker lines, the yes
// detector for drafts without a stance of their own, and the hold reply.
// Everything here is a pure function of its inputs.

#include "model/records/MarkerLine.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QLocale>
#include <QStringView>
#include <QTimeZone>
#include <optional>

namespace brx {

struct Stance {
    // `text`: a short phrase starting with a verb ("Says yes to Thu 20th");
    // `commits`: the reply agrees to a date, a time, a price, a yes or an
    // approval; `draft`: the reply this stance was made for, compared
    // character for character; `yes`: the whole reply that agrees instead.
#define BRX_STANCE_FIELDS(F)                                                                                 \
    F(QString, text) F(bool, commits) F(QString, draft) F(std::optional<QString>, yes)
    BRX_FIELDS(BRX_STANCE_FIELDS)

    // The instruction line about the agreeing alternative ("If yes:").
    static const QString& yesInstruction();
    // The instruction line about the stance line ("Stance:").
    static const QString& lineInstruction();

    // The English weekday name of the day by which a held question is
    // answered: two days after `from` in `zone`, moved past the weekend of
    // `locale` (the calendar's own weekend rule).
    static QString comeBackDay(Timestamp from, const QTimeZone& zone, const QLocale& locale);

    // The answer without its "Stance:" lines (the last one's value counts).
    static MarkerSplit splitStanceLine(QStringView answer);

    struct IfYesSplit {
        QString reply;
        std::optional<QString> yes;
    };
    // The reply above the first "If yes:" line and the agreeing reply below
    // it; no yes when it is empty, repeats the reply or holds a bracket.
    static IfYesSplit splitIfYes(QStringView text);

    // The stance of a stance line's value ("commits - Says yes to Thu 20th")
    // for `draft`; none when the value cannot be read.
    static std::optional<Stance> parse(const std::optional<QString>& value, const QString& draft);
    // The stance of a draft that plainly says yes to a date: "Says yes to "
    // and the date, committing; none otherwise.
    static std::optional<Stance> infer(const QString& draft);
    // The first day or date named in the text ("Thu 20th", "Thursday",
    // "the 20th"); none when there is none.
    static std::optional<QString> datePhrase(QStringView text);
    // The draft's greeting and sign-off around "Let me check and come back to
    // you by <day>.".
    static QString holdReply(QStringView draft, const QString& comeBackDay);
};
BRX_RECORD(Stance)

} // namespace brx
