#pragma once

// One item of the simple look drawn as one line: a face with a small badge
// for where it comes from, who and what they ask, the agent's work or what
// the system watches for under it, and a short "when" at the right. The
// simple list, the simple look's person page and search, and the item panel
// build rows from it.

#include "card/RowWorkLabel.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// The line's text: the name and the ask joined by " · ", the name in the
// row's medium weight. Drawn as two plain runs, `name` and `rest` (the
// joint and the ask, or the ask alone), so no text of the item can add
// markup; `plain` is the whole line.
struct SimpleLineText {
    QString name;
    QString ask;
    QString plain;
    QString rest;
};
SimpleLineText simpleLineText(const QString& name, const QString& ask);

struct SimpleRowContent {
    QString id;
    SimpleLineText line;
    QString when;                  // empty for none
    QString label;                 // read out for the whole line
    std::optional<RowWorkLook> work;
    QString watching;              // empty for none
    QString watchingHelp;
    QString faceName;
    QString faceSymbol;            // a connector's symbol, else empty
    QString facePhoto;             // an https address, else empty
    QString badge;                 // the source's symbol; empty when muted or a connector's
    bool selected = false;
    bool chosen = false;
    bool muted = false;
};

// The row of `loop` named `name`.
SimpleRowContent simpleRowContent(const AppModel& model, const Loop& loop, const QString& name, bool selected,
                                  bool chosen, bool muted);

// The row as its QML reads it, but for `selected` and `chosen`: a move of
// the focus changes those alone, so a view takes them on their own.
QVariantMap simpleRowMap(const SimpleRowContent& row);

} // namespace brx::list
