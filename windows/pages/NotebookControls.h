#pragma once

// The notebook's own colours and the words of its rows, for the buttons,
// rows and editor every notebook pane draws with (InkPill.qml, SoftPill.qml,
// TakeNotesLabel.qml, NotebookEditor.qml, NotebookLine.qml, ToDoRow.qml).

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQuickTextDocument;

namespace brx::windows {

// A to-do's line as rich text: the person in semibold, " · ", then what is
// to be done; both are escaped, so nothing of theirs reads as markup.
QString toDoLineText(const QString& who, const QString& what);
// "Mark done: " and what is to be done.
QString markDoneText(const QString& what);

// For the views, as the singleton NotebookLook.
class NotebookLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The mark of a meeting whose notes are being taken.
    Q_PROPERTY(QColor red READ red CONSTANT)
    // The live pane's sign that the call is heard.
    Q_PROPERTY(QColor green READ green CONSTANT)
    // The ink of the strong pill.
    Q_PROPERTY(QColor navy READ navy CONSTANT)
    // The dot of "Start notes".
    Q_PROPERTY(QColor takeNotesDot READ takeNotesDot CONSTANT)
    // The share of the primary ink a bulleted line is drawn in.
    Q_PROPERTY(double lineInkOpacity READ lineInkOpacity CONSTANT)
    // The room added between the lines of the notebook's texts.
    Q_PROPERTY(double lineSpacing READ lineSpacing CONSTANT)
    // A to-do row's measures: pad (above and below), gap (after the done
    // circle and before the due words) and circleSize (the done circle's
    // fixed size; the words take the notebook's text styles).
    Q_PROPERTY(QVariantMap toDoRow READ toDoRow CONSTANT)

  public:
    using QObject::QObject;

    static QColor red() { return QColor::fromRgbF(0.9f, 0.28f, 0.3f); }
    static QColor green() { return QColor::fromRgbF(0.18f, 0.64f, 0.48f); }
    static QColor navy() { return QColor::fromRgbF(0.08f, 0.13f, 0.19f); }
    static QColor takeNotesDot() { return QColor::fromRgbF(1.0f, 0.42f, 0.42f); }
    static double lineInkOpacity() { return 0.72; }
    static constexpr double kLineSpacing = 3;
    static double lineSpacing() { return kLineSpacing; }
    static QVariantMap toDoRow() {
        return {{QStringLiteral("pad"), 3},
                {QStringLiteral("gap"), 10},
                {QStringLiteral("circleSize"), 14}};
    }

    Q_INVOKABLE static QString toDoLine(const QString& who, const QString& what) { return toDoLineText(who, what); }
    Q_INVOKABLE static QString markDone(const QString& what) { return markDoneText(what); }
    // Spaces the lines of a notebook text (an editor's, a bulleted line's)
    // for as long as the text lives: a TextEdit has no line spacing of its
    // own.
    Q_INVOKABLE static void spaceLines(QQuickTextDocument* document);
};

} // namespace brx::windows
