// Every text of the program is written in Linux words where it is defined: the
// source's string literals (C++ and QML) never name the other system's places
// or keys. Names of code (an include, a namespace) are not literals and are
// not read; comments are skipped.

#include "foundation/LinuxWording.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace brx {
namespace {

using test::q;

// A literal names the other system when its text does, or when it writes
// the command key as an escape.
bool namesAnotherSystemInSource(const QString& literal) {
    return namesAnotherSystem(literal) || literal.contains(QLatin1String("\\u2318"), Qt::CaseInsensitive);
}

// A literal holding one of the words for a reason of its own: the file and a
// piece of the literal. Each is a name that is not the other system's place.
struct Allowed {
    const char* file;
    const char* piece;
    const char* why;
};
constexpr Allowed kAllowed[] = {
    {"foundation/LinuxWording.cpp", "Mac", "the table that turns texts from the service into Linux words"},
};

bool allowed(const QString& file, const QString& literal) {
    for (const Allowed& a : kAllowed)
        if (file == QLatin1String(a.file) && literal.contains(QLatin1String(a.piece)))
            return true;
    return false;
}

struct Literal {
    int line;
    QString text;
};

// The string literals of a C++ or QML source: "…" (with u, L, u8, U and
// R"(…)" forms), and in QML also '…'. Comments and preprocessor lines are
// passed over; adjacent pieces of one literal are read apart, which is
// enough to find a word.
QList<Literal> literalsOf(const QString& source, bool qml) {
    QList<Literal> found;
    int line = 1;
    const qsizetype n = source.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        if (c == u'\n') {
            ++line;
            lineStart = true;
            continue;
        }
        if (lineStart && c == u'#' && !qml) {
            while (i < n && source[i] != u'\n')
                ++i;
            --i;
            continue;
        }
        if (!c.isSpace())
            lineStart = false;
        if (c == u'/' && i + 1 < n && source[i + 1] == u'/') {
            while (i < n && source[i] != u'\n')
                ++i;
            --i;
            continue;
        }
        if (c == u'/' && i + 1 < n && source[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(source[i] == u'*' && source[i + 1] == u'/')) {
                if (source[i] == u'\n')
                    ++line;
                ++i;
            }
            ++i;
            continue;
        }
        if (!qml && c == u'R' && i + 1 < n && source[i + 1] == u'"') {
            const qsizetype open = source.indexOf(u'(', i + 2);
            if (open < 0)
                break;
            const QString close = u')' + source.mid(i + 2, open - i - 2) + u'"';
            const qsizetype end = source.indexOf(close, open + 1);
            if (end < 0)
                break;
            const QString text = source.mid(open + 1, end - open - 1);
            found.push_back({line, text});
            line += int(text.count(u'\n'));
            i = end + close.size() - 1;
            continue;
        }
        if (!qml && c == u'\'') {
            // A digit separator (1'000), else a character literal.
            if (i > 0 && source[i - 1].isDigit() && i + 1 < n && source[i + 1].isLetterOrNumber())
                continue;
            ++i;
            while (i < n && source[i] != u'\'' && source[i] != u'\n')
                i += source[i] == u'\\' ? 2 : 1;
            continue;
        }
        if (c == u'"' || (qml && (c == u'\'' || c == u'`'))) {
            const QChar quote = c;
            QString text;
            ++i;
            while (i < n && source[i] != quote) {
                if (source[i] == u'\\' && i + 1 < n) {
                    text += source[i];
                    ++i;
                }
                if (source[i] == u'\n') {
                    if (quote != u'`')
                        break;
                    ++line;
                }
                text += source[i];
                ++i;
            }
            found.push_back({line, text});
            continue;
        }
    }
    return found;
}

// The program's own sources: every area, the app and the widget, not the
// tests (whose texts pin what the program says), the benchmarks or the
// fuzz targets.
QStringList programSources() {
    const QDir root(QStringLiteral(BRENVIX_TESTS_DIR "/.."));
    static const QStringList skipped{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("fuzz"),
                                     QStringLiteral("scripts"), QStringLiteral("cmake"), QStringLiteral("docs")};
    QStringList files;
    for (const QString& dir : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (skipped.contains(dir) || dir.startsWith(u'.') || dir.startsWith(QLatin1String("build")))
            continue;
        QDirIterator it(root.filePath(dir), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml"),
                                             QStringLiteral("*.js")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

TEST(LinuxWords, TheProgramsTextsNameNoPlaceOrKeyOfAnotherSystem) {
    const QDir root(QStringLiteral(BRENVIX_TESTS_DIR "/.."));
    const QStringList files = programSources();
    ASSERT_GT(files.size(), 500) << "the sources were not found under " << BRENVIX_TESTS_DIR;
    QStringList faults;
    for (const QString& file : files) {
        QFile f(root.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << test::str(file);
        const QString source = QString::fromUtf8(f.readAll());
        for (const Literal& literal : literalsOf(source, file.endsWith(QLatin1String(".qml")) ||
                                                             file.endsWith(QLatin1String(".js"))))
            if (namesAnotherSystemInSource(literal.text) && !allowed(file, literal.text))
                faults << file + u':' + QString::number(literal.line) + QStringLiteral(": \"") + literal.text + u'"';
    }
    EXPECT_TRUE(faults.isEmpty()) << test::str(faults.join(u'\n'));
}

TEST(LinuxWords, TheScannerFindsLiteralsAndPassesOverCodeAndComments) {
    const struct {
        const char16_t* source;
        bool qml;
        int found;
    } cases[] = {
        {u"auto s = QStringLiteral(\"on this Mac\");", false, 1},
        {u"#include \"foundation/Keychain.h\"\nnamespace Keychain {}", false, 0},
        {u"// the Mac's Keychain\n/* Finder */ int x = 1'000;", false, 0},
        {u"auto k = u\"Press \\u2318K\";", false, 1},
        {u"auto r = R\"x(in the Dock)x\";", false, 1},
        {u"char c = '\"'; auto s = \"plain\";", false, 0},
        {u"text: qsTr('Open Finder')", true, 1},
        {u"property string mac: \"Machine\" // Mac", true, 0},
    };
    for (const auto& c : cases) {
        int hits = 0;
        for (const Literal& literal : literalsOf(q(c.source), c.qml))
            hits += namesAnotherSystemInSource(literal.text) ? 1 : 0;
        EXPECT_EQ(hits, c.found) << test::str(q(c.source));
    }
}

} // namespace
} // namespace brx
