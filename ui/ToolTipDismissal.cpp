#include "ui/ToolTipDismissal.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <unordered_set>
#include <vector>

namespace brx {

namespace {

// The tooltip that views share when they attach one to an item (Qt's
// ToolTip.text and ToolTip.visible): made on first use as a child of the
// window's engine. Closing it also cancels an opening it still waits out.
void closeSharedToolTip(QObject* window) {
    QQmlEngine* engine = qmlEngine(window);
    if (!engine)
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && !quick->contentItem()->childItems().empty())
            engine = qmlEngine(quick->contentItem()->childItems().front());
    if (!engine)
        return;
    for (QObject* child : engine->findChildren<QObject*>(Qt::FindDirectChildrenOnly))
        if (child->inherits("QQuickToolTip"))
            QMetaObject::invokeMethod(child, "close");
}

// The user's presses and keys, seen once each as the app hands them to a
// window, told to every tooltip that lives, and to the shared one.
class InputWatch : public QObject {
  public:
    static InputWatch& shared() {
        // Made once, on the app it watches; it lives as long as the app.
        static InputWatch* watch = [] {
            auto* made = new InputWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(made);
            return made;
        }();
        return *watch;
    }

    std::unordered_set<ToolTipDismissal*> tips;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType() || !closesToolTips(*event))
            return false;
        for (ToolTipDismissal* tip : std::vector(tips.begin(), tips.end()))
            if (tips.contains(tip))
                emit tip->dismiss();
        closeSharedToolTip(watched);
        return false;
    }

  private:
    using QObject::QObject;
};

} // namespace

bool closesToolTips(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
        switch (static_cast<const QKeyEvent&>(event).key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return false;
        default:
            return true;
        }
    default:
        return false;
    }
}

void closeToolTipsOnInput() {
    if (QCoreApplication::instance())
        (void)InputWatch::shared();
}

ToolTipDismissal::ToolTipDismissal(QObject* parent) : QObject(parent) {
    if (QCoreApplication::instance())
        InputWatch::shared().tips.insert(this);
}

ToolTipDismissal::~ToolTipDismissal() {
    if (QCoreApplication::instance())
        InputWatch::shared().tips.erase(this);
}

void ToolTipDismissal::setText(const QString& text) {
    if (text == text_)
        return;
    const bool had = !text_.isEmpty();
    text_ = text;
    emit textChanged();
    if (had)
        emit dismiss();
}

} // namespace brx
