#pragma once

#include "foundation/JsonReader.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

namespace brx {

// Writes compact JSON text in UTF-8. Records write themselves through it field
// by field; a value that JSON cannot hold (a non-finite number) or that nests
// deeper than the reader takes (kJsonMaxDepth) makes the whole document fail,
// with the key path of the field in the error.
class JsonWriter {
public:
    JsonWriter();

    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    // Writes a member key (plain ASCII); the value written next belongs to it.
    void key(const char* latin1, qsizetype n) {
        separator();
        char* p = room(n + 3);
        *p++ = '"';
        std::memcpy(p, latin1, size_t(n));
        p += n;
        *p++ = '"';
        *p++ = ':';
        len_ = p - out_.data();
        afterKey_ = true;
    }
    void key(const QString& k);
    void string(QStringView s);
    void latin1String(const char* s, qsizetype n);
    void number(double d);
    void integer(std::int64_t v);
    void boolean(bool b);
    void null();

    // Objects and lists open around the next value (0 at the root).
    qsizetype depth() const { return depth_; }

    // Path of the value being written, for errors.
    void pushKey(const char* name) { path_.push_back({name, -1, nullptr}); }
    void pushKey(const QString& name) { path_.push_back({nullptr, -1, &name}); }
    void pushIndex(qsizetype i) { path_.push_back({nullptr, i, nullptr}); }
    void pop() { path_.pop_back(); }

    bool failed() const { return !error_.isEmpty(); }
    const QString& error() const { return error_; }
    void fail(const QString& reason);

    QByteArray takeText();
    void reserve(qsizetype n);

private:
    struct Segment {
        const char* name;
        qsizetype index;
        const QString* key; // alive while pushed
    };
    // Room for n more bytes; gives where to write them.
    char* room(qsizetype n) {
        if (len_ + n > out_.size())
            grow(n);
        return out_.data() + len_;
    }
    void grow(qsizetype n);
    void put(char c) { *room(1) = c, ++len_; }
    void separator() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (depth_ > 0) {
            if (!first_[depth_ - 1])
                put(',');
            first_[depth_ - 1] = false;
        }
    }
    void open(char c) {
        separator();
        put(c);
        if (depth_ == qsizetype(first_.size()))
            first_.push_back(true);
        else
            first_[depth_] = true;
        if (++depth_ > kJsonMaxDepth)
            tooDeep();
    }
    void tooDeep();
    void close(char c) {
        put(c);
        --depth_;
    }

    QByteArray out_; // its size is the capacity; len_ bytes are written
    qsizetype len_ = 0;
    std::vector<Segment> path_;
    std::vector<char> first_; // per open container: no member written yet
    qsizetype depth_ = 0;
    bool afterKey_ = false;
    QString error_;
};

} // namespace brx
