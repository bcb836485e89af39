#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace brx {

// Writes compact JSON text in UTF-8. Records write themselves through it field
// by field; a value that JSON cannot hold (a non-finite number) makes the whole
// document fail, with the key path of the field in the error.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Writes a member key; the value written next belongs to it.
    void key(const char* latin1, qsizetype n);
    void key(const QString& k);
    void string(const QString& s);
    void latin1String(const char* s, qsizetype n);
    void number(double d);
    void integer(std::int64_t v);
    void boolean(bool b);
    void null();

    // Path of the value being written, for errors.
    void pushKey(const char* name) { path_.push_back({name, -1, nullptr}); }
    void pushKey(const QString& name) { path_.push_back({nullptr, -1, &name}); }
    void pushIndex(qsizetype i) { path_.push_back({nullptr, i, nullptr}); }
    void pop() { path_.pop_back(); }

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    void fail(const QString& reason);

    const QByteArray& text() const { return out_; }
    QByteArray takeText() { return std::move(out_); }
    void reserve(qsizetype n) { out_.reserve(n); }

private:
    struct Segment {
        const char* name;
        qsizetype index;
        const QString* key; // alive while pushed
    };
    void separator();
    QByteArray out_;
    std::vector<Segment> path_;
    std::vector<bool> first_; // per open container: no member written yet
    bool afterKey_ = false;
    QString error_;
};

} // namespace brx
