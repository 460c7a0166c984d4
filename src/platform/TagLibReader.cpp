#include "platform/TagReader.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tiostream.h>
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
// last 128 bytes, for the MPEG check a window just after the ID3v2 tag, and for the playing
// time that window and one at the end. The audio is never scanned, so a large file without
// frames costs no more than a small one.
constexpr int64_t kMaxId3v2Bytes = 16 * 1024 * 1024;  // a larger tag is read only this far
constexpr int64_t kFrameWindow = 256 * 1024;          // where the first MPEG frame must start
constexpr int64_t kEndWindow = 64 * 1024;             // where the last one must end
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
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        stamp_ = {true, uint64_t(st.st_dev), uint64_t(st.st_ino), size_,
                  int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
                  int64_t(now.tv_sec) * 1000000000 + now.tv_nsec};
    }
    ~RegularFile() { if (fd_ >= 0) ::close(fd_); }
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Not opened because it is a pipe, a device, a folder or a socket.
    bool notAFile() const { return notAFile_; }
    const QString& error() const { return error_; }
    int64_t size() const { return size_; }
    // The file as it was opened.
    const FileStamp& stamp() const { return stamp_; }

    // Up to n bytes from offset; fewer at the end of the file or on a read error. The file
    // is read in whole pages, each at most once: what TagLib looks at of a small file (its
    // ID3v2 tag, the start and the end of the window after it, its last 128 bytes) takes one
    // or two reads in all. A reading that goes on where the last one ended (TagLib walking
    // through the window in search of a frame) reads twice as far each time.
    TagLib::ByteVector readAt(int64_t offset, int64_t n) const {
        if (offset >= size_ || n <= 0) return {};
        n = std::min(n, size_ - offset);
        for (const Chunk& c : chunks_)
            if (offset >= c.offset && offset + n <= c.offset + int64_t(c.bytes.size()))
                return TagLib::ByteVector(c.bytes, unsigned(offset - c.offset), unsigned(n));
        const bool onward = !chunks_.empty() && offset >= chunks_.back().offset &&
                            offset <= chunks_.back().offset + int64_t(chunks_.back().bytes.size());
        ahead_ = onward ? std::min(2 * ahead_, kFrameWindow) : kPageBytes;
        const int64_t begin = offset / kPageBytes * kPageBytes;
        const int64_t end = std::min(size_, (std::max(offset + n, begin + ahead_) + kPageBytes - 1) / kPageBytes * kPageBytes);
        Chunk c{begin, pread(begin, end - begin)};
        if (offset + n > c.offset + int64_t(c.bytes.size())) return pread(offset, n);  // a read error within
        chunks_.push_back(c);
        return TagLib::ByteVector(c.bytes, unsigned(offset - c.offset), unsigned(n));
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
    static constexpr int64_t kPageBytes = 4096;
    // Up to n bytes from offset, straight from the file.
    TagLib::ByteVector pread(int64_t offset, int64_t n) const {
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
    struct Chunk {
        int64_t offset;
        TagLib::ByteVector bytes;
    };
    int fd_ = -1;
    int64_t size_ = 0;
    bool notAFile_ = false;
    QString error_;
    FileStamp stamp_;
    mutable std::vector<Chunk> chunks_;  // what was read, by offset
    mutable int64_t ahead_ = kPageBytes;  // how far the last read went
};

// 01 in the layer bits of an MPEG audio frame header is Layer III (10 is II, 11 is I).
bool isLayer3(unsigned char secondHeaderByte) { return ((secondHeaderByte >> 1) & 0x03) == 0x01; }

// The bytes of a span that are never read: from begin up to end, both from the span's start.
struct Gap {
    int64_t begin = 0;
    int64_t end = 0;
};

// length bytes of an opened file from begin, as a TagLib stream that behaves as TagLib's
// stream over those bytes in memory would (reads past either end give nothing), but reads
// only the parts TagLib looks at. A read that reaches into the gap gives nothing and is
// noted: what TagLib then found is not what the bytes hold.
class FileSpan : public TagLib::IOStream {
public:
    FileSpan(const RegularFile& file, int64_t begin, int64_t length, Gap gap = {})
        : file_(file), begin_(begin), length_(unsigned(std::max<int64_t>(0, length))), gap_(gap) {}
    // Whether a read reached into the gap.
    bool gapReached() const { return gapReached_; }
    TagLib::FileName name() const override { return ""; }
    TagLib::ByteVector readBlock(unsigned long length) override {
        if (length == 0) return {};
        const unsigned index = std::min(static_cast<unsigned>(position_), length_);
        const unsigned n = std::min(static_cast<unsigned>(length), length_ - index);
        if (n > 0 && int64_t(index) < gap_.end && int64_t(index) + n > gap_.begin) {
            gapReached_ = true;
            return {};
        }
        TagLib::ByteVector v = file_.readAt(begin_ + index, n);
        position_ += long(v.size());
        return v;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position p) override {
        if (p == Beginning) position_ = offset;
        else if (p == Current) position_ += offset;
        else position_ = long(length_) + offset;
    }
    long tell() const override { return position_; }
    long length() override { return long(length_); }
    void truncate(long) override {}

private:
    const RegularFile& file_;
    const int64_t begin_;
    const unsigned length_;
    const Gap gap_;
    long position_ = 0;
    bool gapReached_ = false;
};

// TagLib's MPEG reader over a part of a file; audio properties only when asked for, in
// TagLib's fast read style.
struct SpanMpeg {
    SpanMpeg(const RegularFile& f, int64_t begin, int64_t length, bool properties = false, Gap gap = {})
        : stream(f, begin, length, gap),
          file(&stream, TagLib::ID3v2::FrameFactory::instance(), properties, TagLib::MPEG::Properties::Fast) {}
    FileSpan stream;
    TagLib::MPEG::File file;
};

// The two tag sets of an opened file whose ID3v2 tag is id3v2Length bytes long.
Mp3Tags tagsOf(const RegularFile& f, int64_t id3v2Length) {
    Mp3Tags tags;
    if (id3v2Length > 0) {
        SpanMpeg head(f, 0, std::min({id3v2Length, kMaxId3v2Bytes, f.size()}));
        if (head.file.isValid()) tags.first = textsOf(head.file.ID3v2Tag(false));
    }
    if (f.size() >= kId3v1Bytes && f.readAt(f.size() - kId3v1Bytes, 3).startsWith("TAG")) {
        SpanMpeg last(f, f.size() - kId3v1Bytes, kId3v1Bytes);
        if (last.file.isValid()) tags.second = textsOf(last.file.ID3v1Tag(false));
    }
    return tags;
}

// The MPEG check of an opened file: TagLib's MPEG reader looks for a frame (with a second
// one where the first says it ends) in the window that follows the ID3v2 tag.
Mp3Probe probeOf(const RegularFile& f, int64_t id3v2Length) {
    const int64_t window = std::min(kFrameWindow, f.size() - id3v2Length);
    if (window <= 0) return {Mp3Probe::Kind::NotMpeg, {}};
    SpanMpeg start(f, id3v2Length, window);
    if (!start.file.isValid()) return {Mp3Probe::Kind::NotMpeg, {}};
    const auto frame = start.file.firstFrameOffset();
    // MPEG audio of Layer I or II (".mp2", but some encoders name it ".mp3") is no MP3 file:
    // the player plays Layer III only. The layer is bits 2 and 1 of the header's second byte.
    if (frame < 0 || frame + 1 >= window) return {Mp3Probe::Kind::NotMpeg, {}};
    const TagLib::ByteVector second = f.readAt(id3v2Length + frame + 1, 1);
    if (second.isEmpty() || !isLayer3(static_cast<unsigned char>(second[0]))) return {Mp3Probe::Kind::NotMpeg, {}};
    return {Mp3Probe::Kind::Mpeg, {}};
}

// The playing time of an opened file whose ID3v2 tag is id3v2Length bytes long, when it is
// MP3 audio (Layer III). TagLib takes it from the first frame after the ID3v2 tag and its VBR
// header, or without one from the bit rate and the distance to the last frame before the tags
// at the end; only the window after the ID3v2 tag and the last kEndWindow bytes are read. A
// file whose first frame lies beyond the window, or whose last one ends further from the
// end, tells no time.
Mp3Time timeOf(const RegularFile& f, int64_t id3v2Length) {
    Mp3Time time;
    time.stamp = f.stamp();
    const int64_t length = f.size() - id3v2Length;
    // TagLib's streams count in 32 bits.
    if (length <= 0 || length > int64_t(INT32_MAX)) return time;
    const Gap gap{kFrameWindow, length - kEndWindow};
    SpanMpeg all(f, id3v2Length, length, true, gap.begin < gap.end ? gap : Gap{});
    const TagLib::MPEG::Properties* p = all.file.audioProperties();
    if (all.stream.gapReached() || !all.file.isValid() || !p || p->layer() != 3 || p->lengthInMilliseconds() <= 0)
        return time;
    time.ms = p->lengthInMilliseconds();
    return time;
}

Mp3Probe refusal(const RegularFile& f) {
    return {f.notAFile() ? Mp3Probe::Kind::NotAFile : Mp3Probe::Kind::Unreadable, f.error()};
}

}

TagLibReader::TagLibReader(SingleByteDecoder singleByte) {
    // TagLib keeps one string handler for all files: the decoder is the program's one too.
    // They are set once, before any reader reads: a reader made later, while another one
    // reads on its thread, changes nothing TagLib looks at.
    static std::once_flag once;
    std::call_once(once, [singleByte] {
        singleByteDecoder = singleByte;
        static Id3v2Latin1Handler v2;
        static Id3v1Handler v1;
        TagLib::ID3v2::Tag::setLatin1StringHandler(&v2);
        TagLib::ID3v1::Tag::setStringHandler(&v1);
    });
}

Result<Mp3Tags> TagLibReader::read(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return Outcome::failure(f.error());
    return tagsOf(f, f.id3v2Length());
}

Mp3Probe TagLibReader::probe(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return refusal(f);
    return probeOf(f, f.id3v2Length());
}

Mp3Time TagLibReader::playingTime(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return {};
    return timeOf(f, f.id3v2Length());
}

Mp3Reading TagLibReader::readAndProbe(const QString& path) {
    const RegularFile f(path);
    if (!f.ok()) return {Outcome::failure(f.error()), refusal(f)};
    const int64_t length = f.id3v2Length();
    Mp3Probe probe = probeOf(f, length);
    return {tagsOf(f, length), std::move(probe)};
}
