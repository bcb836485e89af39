// Citation markers taken out of an answer, their keys kept in order.

#include "chat/Citations.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx::chat_citations_test {

using namespace brx::chat;

// Feeds answers to stripCitations and compares the text left over and the keys taken out. Text
// that only resembles a marker must come back unchanged, while an opening at the very end is held
// back, since the rest of it may still be streaming in.
TEST(Citations, MarkersGoAndSpacesAreTidied) {
    struct Row {
        QString text;
        QString shown;
        QStringList keys;
    };
    const QString long201 = QString(201, u'k');
    // A removed marker leaves one blank between words, even where there was none, and no blank
    // before a full stop or at a line's start. Keys are trimmed and a repeated one is kept once,
    // at its first place. A blank key, a line break, a bracket inside or 201 characters make it
    // plain text.
    for (const Row& row : {
             Row{"The deck is due Friday [[gmail:18c2f0a]].", "The deck is due Friday.", {"gmail:18c2f0a"}},
             Row{"See[[a]]this", "See this", {"a"}},
             Row{"See [[a]] this", "See this", {"a"}},
             Row{"[[a]] Hello", "Hello", {"a"}},
             Row{"Line\n[[a]]  next", "Line\nnext", {"a"}},
             Row{"x [[a]] [[b]] [[a]] y", "x y", {"a", "b"}},
             Row{"Use [[ ]] here", "Use [[ ]] here", {}},
             Row{"Use [[" + long201 + "]] here", "Use [[" + long201 + "]] here", {}},
             Row{"a [[b\nc]] d", "a [[b\nc]] d", {}},
             Row{"a [[b[c]] d", "a [[b[c]] d", {}},
             Row{"Working on it [[gma", "Working on it", {}},
             Row{"a [[b\nc", "a [[b\nc", {}},
             Row{"a [[" + long201, "a [[" + long201, {}},
             Row{"nothing here", "nothing here", {}},
             Row{"]] alone", "]] alone", {}},
             Row{"Two [[ x ]][[y]]!", "Two!", {"x", "y"}},
             Row{"[[a]]", "", {"a"}},
         }) {
        const CitedAnswer answer = stripCitations(row.text);
        EXPECT_EQ(answer.text, row.shown) << row.text.toStdString();
        EXPECT_EQ(answer.keys, row.keys) << row.text.toStdString();
    }
}

TEST(Citations, ManyOpeningsWithoutAnEndStayFast) {
    QString text;
    // Each opening adds four characters. The result lacks five: the last "[[x " and the blank
    // before it.
    for (int i = 0; i < 20000; ++i)
        text += "[[x ";
    QElapsedTimer clock;
    clock.start();
    // Only the last opening may still be a marker being written.
    EXPECT_EQ(stripCitations(text).text, text.chopped(5));
    EXPECT_LT(clock.elapsed(), 100);
}

} // namespace brx::chat_citations_test
