#include "platform/TagReader.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/tstring.h>

namespace {

TagLibReader::SingleByteDecoder singleByteDecoder = nullptr;

// Text fields of a single-byte code page (all of ID3v1, the frames of ID3v2 marked Latin-1)
// hold what the tagger's system used: Windows taggers write Windows-1252, the card's code
// page, and many Linux taggers write UTF-8. Bytes that are valid UTF-8 are read as UTF-8,
// others with the single-byte decoder the reader was given, Windows-1252 (read as Latin-1, its bytes 0x80-0x9F would be control characters).
TagLib::String decodeSingleByteOrUtf8(const TagLib::ByteVector& data) {
    const QByteArray bytes(data.data(), int(data.size()));
    bool high = false;
    for (char c : bytes) if (static_cast<unsigned char>(c) >= 0x80) { high = true; break; }
    if (!high) return TagLib::String(data, TagLib::String::Latin1);
    const QString asUtf8 = QString::fromUtf8(bytes);
    if (!asUtf8.contains(QChar::ReplacementCharacter)) return TagLib::String(data, TagLib::String::UTF8);
    return TagLib::String(singleByteDecoder(bytes).toStdString(), TagLib::String::UTF8);
}

class Id3v2Latin1Handler : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return decodeSingleByteOrUtf8(data); }
};

class Id3v1Handler : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        // ID3v1 fields are padded with NULs (or blanks).
        TagLib::ByteVector d = data;
        const int nul = d.find('\0');
        if (nul >= 0) d.resize(unsigned(nul));
        return decodeSingleByteOrUtf8(d).stripWhiteSpace();
    }
};

QString toQ(const TagLib::String& s) { return QString::fromStdWString(s.toWString()); }

TagTexts textsOf(const TagLib::Tag* t) {
    if (!t) return {};
    return {toQ(t->title()), toQ(t->artist()), toQ(t->album())};
}

// Only bounded parts of a file are read: the ID3v2 tag at its start, the ID3v1 tag in its
// last 128 bytes, and for the MPEG check a window just after the ID3v2 tag. The audio is
// never scanned, so a large file without frames costs no more than a small one.
constexpr int64_t kMaxId3v2Bytes = 16 * 1024 * 1024;  // a larger tag is read only this far
constexpr int64_t kFrameWindow = 256 * 1024;          // where the first MPEG frame must start
constexpr int64_t kId3v1Bytes = 128;
constexpr int64_t kId3v2HeaderBytes = 10;

// A regular file opened for reading; anything else (a pipe, a device, a folder) is refused
// before it could block or never end.
class RegularFile {
public:
    explicit RegularFile(const QString& path) {
        const QByteArray name = QFile::encodeName(path);
        struct stat st {};
        if (::stat(name.constData(), &st) != 0) { error_ = systemError(errno); return; }
        if (!S_ISREG(st.st_mode)) { notAFile_ = true; error_ = notRegularFileError(st.st_mode); return; }
        fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd_ < 0) { error_ = systemError(errno); return; }
        // The name may have been replaced since it was looked at.
        const bool looked = ::fstat(fd_, &st) == 0;
        if (!looked || !S_ISREG(st.st_mode)) {
            notAFile_ = looked;
            error_ = looked ? notRegularFileError(st.st_mode) : systemError(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        size_ = int64_t(st.st_size);
    }
    ~RegularFile() { if (fd_ >= 0) ::close(fd_); }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Not opened because it is a pipe, a device, a folder or a socket.
    bool notAFile() const { return notAFile_; }
    const QString& error() const { return error_; }
    int64_t size() const { return size_; }

    // Up to n bytes from offset; fewer at the end of the file or on a read error.
    TagLib::ByteVector readAt(int64_t offset, int64_t n) const {
        if (offset >= size_ || n <= 0) return {};
        n = std::min(n, size_ - offset);
        TagLib::ByteVector out(unsigned(n), '\0');
        int64_t got = 0;
        while (got < n) {
            const ssize_t r = ::pread(fd_, out.data() + got, size_t(n - got), off_t(offset + got));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) break;
            got += r;
        }
        out.resize(unsigned(got));
        return out;
    }

    // The whole length of the ID3v2 tag at the start (header, frames, footer), 0 if none.
    int64_t id3v2Length() const {
        const TagLib::ByteVector h = readAt(0, kId3v2HeaderBytes);
        if (h.size() < kId3v2HeaderBytes || !h.startsWith("ID3")) return 0;
        int64_t size = 0;
        for (int i = 6; i < 10; ++i) {
            const auto b = static_cast<unsigned char>(h[i]);
            if (b & 0x80) return 0;  // not a synchsafe size: no tag
            size = (size << 7) | b;
        }
        const bool footer = static_cast<unsigned char>(h[5]) & 0x10;
        return kId3v2HeaderBytes + size + (footer ? kId3v2HeaderBytes : 0);
    }

private:
    int fd_ = -1;
    int64_t size_ = 0;
    bool notAFile_ = false;
    QString error_;
};

// 01 in the layer bits of an MPEG audio frame header is Layer III (10 is II, 11 is I).
bool isLayer3(unsigned char secondHeaderByte) { return ((secondHeaderByte >> 1) & 0x03) == 0x01; }

// TagLib's MPEG reader over bytes held in memory; audio properties are never read.
struct MemoryMpeg {
    explicit MemoryMpeg(const TagLib::ByteVector& bytes)
        : data(bytes), stream(data), file(&stream, TagLib::ID3v2::FrameFactory::instance(), false) {}
    TagLib::ByteVector data;
    TagLib::ByteVectorStream stream;
    TagLib::MPEG::File file;
};

}

TagLibReader::TagLibReader(SingleByteDecoder singleByte) {
    // TagLib keeps one string handler for all files: the decoder is the program's one too.
    singleByteDecoder = singleByte;
    static Id3v2Latin1Handler v2;
    static Id3v1Handler v1;
    TagLib::ID3v2::Tag::setLatin1StringHandler(&v2);
    TagLib::ID3v1::Tag::setStringHandler(&v1);
}

Result<Mp3Tags> TagLibReader::read(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return Outcome::failure(f.error());
    Mp3Tags tags;
    if (const int64_t length = f.id3v2Length(); length > 0) {
        MemoryMpeg head(f.readAt(0, std::min(length, kMaxId3v2Bytes)));
        if (head.file.isValid()) tags.first = textsOf(head.file.ID3v2Tag(false));
    }
    if (f.size() >= kId3v1Bytes) {
        const TagLib::ByteVector tail = f.readAt(f.size() - kId3v1Bytes, kId3v1Bytes);
        if (tail.startsWith("TAG")) {
            MemoryMpeg last(tail);
            if (last.file.isValid()) tags.second = textsOf(last.file.ID3v1Tag(false));
        }
    }
    return tags;
}

Mp3Probe TagLibReader::probe(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return {f.notAFile() ? Mp3Probe::Kind::NotAFile : Mp3Probe::Kind::Unreadable, f.error()};
    // TagLib's MPEG reader looks for a frame (with a second one where the first says it
    // ends) in the window that follows the ID3v2 tag.
    const TagLib::ByteVector window = f.readAt(f.id3v2Length(), kFrameWindow);
    if (window.isEmpty()) return {Mp3Probe::Kind::NotMpeg, {}};
    MemoryMpeg start(window);
    if (!start.file.isValid()) return {Mp3Probe::Kind::NotMpeg, {}};
    const auto frame = start.file.firstFrameOffset();
    // MPEG audio of Layer I or II (".mp2", but some encoders name it ".mp3") is no MP3 file:
    // the player plays Layer III only. The layer is bits 2 and 1 of the header's second byte.
    if (frame < 0 || frame + 1 >= long(window.size()) || !isLayer3(static_cast<unsigned char>(window[int(frame) + 1])))
        return {Mp3Probe::Kind::NotMpeg, {}};
    return {Mp3Probe::Kind::Mpeg, {}};
}
