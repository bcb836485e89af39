#pragma once

// What a window of the shell shows, for its QML file to bind to: its
// identifier, title, size, colours and texts, and for the main window the
// needs-you list. The view draws these and decides nothing.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx {

class NeedsYouList;

class WindowScene : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry")
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(int defaultWidth READ defaultWidth CONSTANT)
    Q_PROPERTY(int defaultHeight READ defaultHeight CONSTANT)
    Q_PROPERTY(int margin READ margin CONSTANT)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(int textSize READ textSize CONSTANT)
    Q_PROPERTY(int titleSize READ titleSize CONSTANT)
    Q_PROPERTY(brx::NeedsYouList* needsYou READ needsYou CONSTANT)

  public:
    struct Setup {
        QString id;
        QString title;
        // What the window holds, while its content is a placeholder.
        QString line;
        int defaultWidth = 0;
        int defaultHeight = 0;
    };

    WindowScene(Setup setup, NeedsYouList* needsYou, QObject* parent = nullptr);

    const QString& id() const { return setup_.id; }
    const QString& title() const { return setup_.title; }
    const QString& line() const { return setup_.line; }
    QString emptyText() const;
    int defaultWidth() const { return setup_.defaultWidth; }
    int defaultHeight() const { return setup_.defaultHeight; }
    int margin() const { return 24; }
    int rowHeight() const { return 32; }
    int textSize() const { return 15; }
    int titleSize() const { return 24; }
    NeedsYouList* needsYou() const { return needsYou_; }

  private:
    Setup setup_;
    NeedsYouList* needsYou_;
};

} // namespace brx
