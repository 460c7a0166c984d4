#include "platform/TagReader.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/tstring.h>

namespace {

// Many Linux taggers store UTF-8 bytes in frames marked Latin-1: read such bytes as UTF-8
// when they are valid UTF-8, else as Latin-1.
TagLib::String decodeLatin1OrUtf8(const TagLib::ByteVector& data) {
    const QByteArray bytes(data.data(), int(data.size()));
    bool high = false;
    for (char c : bytes) if (static_cast<unsigned char>(c) >= 0x80) { high = true; break; }
    if (high) {
        const QString asUtf8 = QString::fromUtf8(bytes);
        if (!asUtf8.contains(QChar::ReplacementCharacter))
            return TagLib::String(data, TagLib::String::UTF8);
    }
    return TagLib::String(data, TagLib::String::Latin1);
}

class Id3v2Latin1Handler : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return decodeLatin1OrUtf8(data); }
};

class Id3v1Handler : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        // ID3v1 fields are padded with NULs (or blanks).
        TagLib::ByteVector d = data;
        const int nul = d.find('\0');
        if (nul >= 0) d.resize(unsigned(nul));
        return decodeLatin1OrUtf8(d).stripWhiteSpace();
    }
};

QString toQ(const TagLib::String& s) { return QString::fromStdWString(s.toWString()); }

TagTexts textsOf(const TagLib::Tag* t) {
    if (!t) return {};
    return {toQ(t->title()), toQ(t->artist()), toQ(t->album())};
}

}

TagLibReader::TagLibReader() {
    static Id3v2Latin1Handler v2;
    static Id3v1Handler v1;
    TagLib::ID3v2::Tag::setLatin1StringHandler(&v2);
    TagLib::ID3v1::Tag::setStringHandler(&v1);
}

std::optional<Mp3Tags> TagLibReader::read(const QString& path, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) { if (error) *error = systemError(errno); return std::nullopt; }
    ::close(fd);

    // Read only: the program never writes to an MP3 file.
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen()) { if (error) *error = systemError(EACCES); return std::nullopt; }
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    Mp3Tags tags;
    if (!file.isValid()) return tags;  // not an MPEG stream TagLib understands: no tags
    tags.first = textsOf(file.ID3v2Tag(false));
    tags.second = textsOf(file.ID3v1Tag(false));
    return tags;
}

Mp3Probe TagLibReader::probe(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Only regular files: a pipe or a device would block or never end.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return {Mp3Probe::Kind::Unreadable, systemError(errno)};
    if (!S_ISREG(st.st_mode)) return {Mp3Probe::Kind::Unreadable, QStringLiteral("Not a regular file")};
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {Mp3Probe::Kind::Unreadable, systemError(errno)};
    ::close(fd);
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen()) return {Mp3Probe::Kind::Unreadable, systemError(EACCES)};
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || file.firstFrameOffset() < 0) return {Mp3Probe::Kind::NotMpeg, {}};
    return {Mp3Probe::Kind::Mpeg, {}};
}
