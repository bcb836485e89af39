#pragma once

// The line that shows the fullest of several wordings that fits: it keeps
// the height of its first wording cut to two lines, and draws the first
// wording that fits whole in that height at the width it is given, else the
// last one cut to two lines.

#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace brx::people {

// The place in `lines` (fullest first, never empty) of the wording to draw
// at `width` in `font`: the first whose wrapped height fits the first
// wording's height cut to two lines; the last when none fits. -1 for no
// lines.
int wholeLineIndex(const QStringList& lines, const QFont& font, double width);

// The height the line keeps: its first wording's wrapped height, at most
// two lines.
double wholeLineHeight(const QStringList& lines, const QFont& font, double width);

} // namespace brx::people

namespace brx {

// For QML: WholeLineFit { lines: [...]; font: label.font; width: root.width }
// gives the wording to draw and the height to keep.
class WholeLineFit : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QStringList lines READ lines WRITE setLines NOTIFY linesChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(QString text READ text NOTIFY fitChanged)
    Q_PROPERTY(double height READ height NOTIFY fitChanged)

  public:
    explicit WholeLineFit(QObject* parent = nullptr) : QObject(parent) {}

    QStringList lines() const { return lines_; }
    void setLines(const QStringList& lines);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    double width() const { return width_; }
    void setWidth(double width);
    QString text() const { return text_; }
    double height() const { return height_; }

  signals:
    void linesChanged();
    void fontChanged();
    void widthChanged();
    void fitChanged();

  private:
    void refit();

    QStringList lines_;
    QFont font_;
    double width_ = 0;
    QString text_;
    double height_ = 0;
};

} // namespace brx
