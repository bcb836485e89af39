#pragma once

#include <QStringList>
#include <QtGlobal>
#include <string>
#include <vector>

namespace brx::test {

// Collects the messages logged while it lives (one capture at a time).
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { current_ = this; }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every message so far, in order.
    std::vector<std::string> lines;

    QString all() const {
        QStringList l;
        for (const std::string& s : lines)
            l.append(QString::fromStdString(s));
        return l.join(QLatin1Char('\n'));
    }
    bool empty() const { return lines.empty(); }
    // The messages so far; the capture starts over.
    QStringList take() {
        QStringList l;
        for (const std::string& s : lines)
            l.append(QString::fromStdString(s));
        lines.clear();
        return l;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& msg) {
        if (current_)
            current_->lines.push_back(msg.toStdString());
    }
    static inline LogCapture* current_ = nullptr;
    QtMessageHandler previous_;
};

} // namespace brx::test
