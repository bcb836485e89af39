#include "model/records/FirstName.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

struct NameCase {
    const char16_t* name;
    const char16_t* fallback;
    const char16_t* expected;
};

TEST(FirstName, FromDisplayNames) {
    const NameCase cases[] = {
        {u"Jane Doe", u"", u"Jane"},
        {u"Doe, Jane", u"", u"Jane"},
        {u"Doe,Jane Mary", u"", u"Jane"},
        {u"Dr. Jane Doe", u"", u"Jane"},
        {u"Dr. Doe", u"", u"Dr. Doe"},       // no bare surname
        {u"Dr Dr Who", u"", u"Dr Dr Who"},
        {u"MRS. Jane Smith", u"", u"Jane"},
        {u"..Prof.. Ada Lovelace", u"", u"Ada"},
        {u"Prof. Dr.", u"", u"Prof. Dr."},   // nothing but titles
        {u"Doe, Dr.", u"", u"Dr."},
        {u"Doe, ", u"", u"Doe,"},            // nothing after the comma
        {u"\"Jane Doe\" (Acme Corp)", u"", u"Jane"},
        {u"\u201cJane Doe\u201d", u"", u"Jane"},
        {u"'Jane'", u"", u"Jane"},
        {u"Jane Doe | Acme", u"", u"Jane"},
        {u"((Jane Doe", u"", u"Jane"},
        {u"jane doe", u"", u"jane"},          // case kept
        {u"\u00c9MILE Zola", u"", u"\u00c9MILE"},
        {u"M\u00fcller, J\u00fcrgen", u"", u"J\u00fcrgen"},
        {u"\u3000\t Zo\u00eb Salda\u00f1a\u00a0", u"", u"Zo\u00eb"},
        {u"Jane\tDoe", u"", u"Jane\tDoe"},    // only the space splits words
        {u"Jane Doe jane@acme.com", u"", u"Jane"}, // "@" with a space is no address
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstName(QString::fromUtf16(c.name), QString::fromUtf16(c.fallback)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString();
}

TEST(FirstName, EmptyNamesUseTheFallback) {
    const NameCase cases[] = {
        {u"", u"jane.doe@acme.com", u"Jane"},
        {u"  \t", u"jane.doe@acme.com", u"Jane"},
        {u"\"\" (Acme)", u"Jane Doe", u"Jane"},
        {u"", u"", u""},
        {u" ", u"  ", u""},
        {u"", u"Dr. Who", u"Dr. Who"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstName(QString::fromUtf16(c.name), QString::fromUtf16(c.fallback)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString() << " / " << QString::fromUtf16(c.fallback).toStdString();
    EXPECT_EQ(firstName(QString()), QString());
}

// Addresses: a full name guessed from the address, else the local part.
TEST(FirstName, FromAddresses) {
    const NameCase cases[] = {
        {u"jane@acme.com", u"", u"Jane"},
        {u"JaneDoe@acme.com", u"", u"Jane"},        // guessed full name "Jane Doe"
        {u"jane.doe@acme.com", u"", u"Jane"},
        {u"jsmith@acme.com", u"", u"Jsmith"},
        {u"dr.jsmith@acme.com", u"", u"Dr Jsmith"},  // guessed "Dr Jsmith": no bare surname
        {u"j.k@acme.com", u"", u"J.k"},
        {u"info@gmail.com", u"", u"Info"},
        {u"x.y.zoe@acme.com", u"", u"Zoe"},
        {u"42.jane@acme.com", u"", u"Jane"},
        {u"jane42@acme.com", u"", u"Jane42"},       // digits stay
        {u"dr@acme.com", u"", u"Dr"},
        {u"@", u"", u"@"},
        {u"\u00e9lodie.martin@acme.fr", u"", u"\u00c9lodie"},
        {u"e\u0301lodie@acme.fr", u"", u"E\u0301lodie"},  // the first character is e with its accent
        {u"\u0915\u093f.rahul@acme.in", u"", u"Rahul"},   // one letter, though two letter scalars
        {u"kie\u0302\u0301n.nguye\u0302\u0303n@acme.vn", u"", u"Kie\u0302\u0301n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstName(QString::fromUtf16(c.name), QString::fromUtf16(c.fallback)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.name).toStdString();

    EXPECT_EQ(localPartName(QStringLiteral("Mary.Ann@Acme.com")), QStringLiteral("Mary"));
    // A role address is named by its company, when the domain has one.
    EXPECT_EQ(localPartName(QStringLiteral("noreply@acme.com")), QStringLiteral("Acme"));
    EXPECT_EQ(localPartName(QStringLiteral("noreply@gmail.com")), QStringLiteral("Noreply"));
    EXPECT_EQ(localPartName(QString()), QString());
}

} // namespace
} // namespace brx
