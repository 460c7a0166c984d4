#include "cardfile/CardFileReader.h"
#include "cardfile/CardFileCodec.h"

#include <QIODevice>
#include <cstring>
#include <utility>

CardFileReader::CardFileReader(QIODevice& device, qint64 limit) : device_(&device), limit_(limit < 0 ? 0 : limit) {}

CardFileReader::CardFileReader(const QByteArray& bytes, int tagBytes)
    : bytes_(bytes), limit_(bytes.size()), tagBytes_(tagBytes < 0 || tagBytes > 4 ? 4 : tagBytes) {}

CardFileReader::~CardFileReader() = default;

bool CardFileReader::read(char* into, qint64 n) {
    if (n > limit_ - pos_) return false;
    if (!device_) {
        std::memcpy(into, bytes_.constData() + pos_, size_t(n));
        pos_ += n;
        return true;
    }
    qint64 got = 0;
    while (got < n) {
        const qint64 r = device_->read(into + got, n - got);
        if (r <= 0) return false;
        got += r;
    }
    pos_ += n;
    return true;
}

bool CardFileReader::read16(uint16_t& v) {
    unsigned char b[2];
    if (!device_ && limit_ - pos_ >= 2) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes_.constData()) + pos_;
        b[0] = at[0];
        b[1] = at[1];
        pos_ += 2;
    } else if (!read(reinterpret_cast<char*>(b), 2)) {
        return false;
    }
    v = uint16_t(b[0] | (b[1] << 8));
    return true;
}

bool CardFileReader::take(qint64 n, QByteArrayView& at) {
    if (n > limit_ - pos_) return false;
    if (!device_) {
        at = QByteArrayView(bytes_.constData() + pos_, n);
        pos_ += n;
        return true;
    }
    buffer_.resize(n);
    if (!read(buffer_.data(), n)) return false;
    at = QByteArrayView(buffer_.constData(), n);
    return true;
}

const QString& CardFileReader::textOf(QByteArrayView bytes, bool tag, LastText& last) {
    if (!last.valid || QByteArrayView(last.bytes) != bytes) {
        last.text = tag ? cardfile::decodeTag(bytes) : cardfile::decodeText(bytes, &last.utf8);
        last.bytes.resize(bytes.size());
        if (!bytes.isEmpty()) std::memcpy(last.bytes.data(), bytes.data(), size_t(bytes.size()));
        last.valid = true;
    }
    return last.text;
}

CardFileReader::Status CardFileReader::fail(const QString& why) {
    problem_ = why;
    done_ = Status::Damaged;
    return done_;
}

bool CardFileReader::readValue(CardValue& v, bool& utf8, const char* field, LastText& last) {
    utf8 = false;
    uint16_t type = 0;
    if (!read16(type)) {
        problem_ = QStringLiteral("the record ends inside its %1").arg(QLatin1String(field));
        return false;
    }
    uint16_t payload = 0;
    switch (type) {
    case 0: v = CardValue(); return true;
    case 2:
        if (!read16(payload)) break;
        v = CardValue::integer(int16_t(payload));
        return true;
    case 11:
        if (!read16(payload)) break;
        v = CardValue::boolean(payload != 0);
        return true;
    case 8: {
        if (!read16(payload)) break;
        if (payload > limit_ - pos_) {
            problem_ = QStringLiteral("the %1 text is %2 bytes long, more than the rest of the file")
                           .arg(QLatin1String(field)).arg(payload);
            return false;
        }
        QByteArrayView bytes;
        if (!take(payload, bytes)) break;
        v = CardValue(textOf(bytes, false, last));
        utf8 = last.utf8;
        return true;
    }
    default:
        problem_ = QStringLiteral("the %1 has the unknown type code %2").arg(QLatin1String(field)).arg(type);
        return false;
    }
    problem_ = QStringLiteral("the record ends inside its %1").arg(QLatin1String(field));
    return false;
}

CardFileReader::Status CardFileReader::next(CardRecord& out) {
    if (done_ != Status::Record) return done_;
    recordStart_ = pos_;
    if (pos_ >= limit_) {
        done_ = Status::End;
        return done_;
    }
    CardRecord r;
    std::array<bool, 4> utf8{};
    const char* fields[4] = {"kind", "name", "group", "value"};
    CardValue* values[4] = {&r.kind, &r.name, &r.group, &r.value};
    for (int i = 0; i < 4; ++i)
        if (!readValue(*values[i], utf8[size_t(i)], fields[i], last_[size_t(i)])) return fail(problem_);
    uint16_t attr[3];
    const char* attrNames[3] = {"endlessLoop", "cancelOnInt", "loudVolume"};
    for (int i = 0; i < 3; ++i)
        if (!read16(attr[i]))
            return fail(QStringLiteral("the record ends inside its %1").arg(QLatin1String(attrNames[i])));
    r.endlessLoop = int16_t(attr[0]);
    r.cancelOnInt = int16_t(attr[1]);
    r.loudVolume = int16_t(attr[2]);
    QByteArrayView tag;
    if (!take(tagBytes_, tag)) return fail(QStringLiteral("the record ends inside its tag"));
    r.tag = textOf(tag, true, lastTag_);
    utf8_ = utf8;
    out = std::move(r);
    return Status::Record;
}
