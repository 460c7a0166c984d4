#pragma once
// Reads card file records one at a time. Reading never goes past the size the file had when
// it was opened, and never allocates more than one text (at most 65,535 bytes) at a time.
#include "model/CardRecord.h"
#include <QByteArray>
#include <QString>
#include <array>

class QIODevice;

class CardFileReader {
public:
    enum class Status { Record, End, Damaged };

    // Reads from device, at most limit bytes from its current position.
    CardFileReader(QIODevice& device, qint64 limit);
    // Reads from a byte array (kept by the caller while reading). tagBytes: the width of the
    // tag, 4 in card files, 3 in the older model's card files.
    explicit CardFileReader(const QByteArray& bytes, int tagBytes = 4);
    ~CardFileReader();

    // The next record into r. End: the file ended after a whole record. Damaged: the
    // record at recordOffset() could not be read completely or decoded (see problem());
    // r is left as it was. After End or Damaged every call returns the same.
    Status next(CardRecord& r);

    qint64 recordOffset() const { return recordStart_; }  // where the last record began
    qint64 offset() const { return pos_; }
    const QString& problem() const { return problem_; }
    // For the last record read: which of kind, name, group, value were UTF-8 texts.
    const std::array<bool, 4>& utf8Fields() const { return utf8_; }

private:
    // The text a field held in the record before: its bytes and what they decoded to. A
    // field that repeats the bytes takes that text again (shared, not decoded anew); the
    // kinds, the groups and the tags of a card file mostly repeat.
    struct LastText {
        QByteArray bytes;
        QString text;
        bool utf8 = false;
        bool valid = false;
    };

    bool read(char* into, qint64 n);
    bool read16(uint16_t& v);
    // Where the next n bytes are, without copying from a byte array; false when they cannot
    // be read.
    bool take(qint64 n, QByteArrayView& at);
    bool readValue(CardValue& v, bool& utf8, const char* field, LastText& last);
    // The text of bytes (a tag's, or a value's), from last when it holds the same bytes;
    // last then holds these.
    static const QString& textOf(QByteArrayView bytes, bool tag, LastText& last);
    Status fail(const QString& why);

    QIODevice* device_ = nullptr;  // null when reading from bytes_
    QByteArray bytes_;
    qint64 limit_ = 0;
    int tagBytes_ = 4;
    qint64 pos_ = 0;
    qint64 recordStart_ = 0;
    Status done_ = Status::Record;
    QString problem_;
    std::array<bool, 4> utf8_{};
    QByteArray buffer_;  // the bytes of the text being read from a device
    std::array<LastText, 4> last_;
    LastText lastTag_;
};
