#include "LimitProjects.h"
#include "BenchCore.h"
#include "ForgedCardFiles.h"
#include "cardfile/CardFileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <map>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace limits {

namespace {

// Bump when the generated files change: a folder without this mark is made again.
const QString kCompleteMark = QStringLiteral("complete-2");

QString& error() {
    static QString e;
    return e;
}

QString cached(const QString& relative) { return QStringLiteral(LW_BENCH_CACHE "/") + relative; }

QString speechFile(int title, int language) {
    return cached(QStringLiteral("speech/T%1-L%2.mp3").arg(title, 3, 10, QLatin1Char('0')).arg(language, 2, 10, QLatin1Char('0')));
}
QString musicFile(int list, int track) {
    return cached(QStringLiteral("music/List %1/%2 Track.mp3").arg(list, 3, 10, QLatin1Char('0')).arg(track, 2, 10, QLatin1Char('0')));
}
QString importFile(int i) { return cached(QStringLiteral("import/%1 Song.mp3").arg(i, 4, 10, QLatin1Char('0'))); }

// One second of a 440 Hz tone: 16-bit mono PCM at 44.1 kHz, little-endian.
QByteArray tone() {
    QByteArray pcm;
    for (int i = 0; i < 44100; ++i) {
        const auto v = int16_t(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        pcm += char(v & 0xFF);
        pcm += char((v >> 8) & 0xFF);
    }
    return pcm;
}

// MPEG-1 Layer III at 32 kbit/s, 44.1 kHz, mono: a second of frames of 104 bytes whose side
// information is all zero (silence), for a machine without lame.
QByteArray silentFrames() {
    QByteArray out;
    for (int i = 0; i < 39; ++i) {
        QByteArray frame(104, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x10);
        frame[3] = char(0xC0);
        out += frame;
    }
    return out;
}

// The audio every file holds: the tone encoded by lame, else the silent frames.
QByteArray audio() {
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("tone.raw"));
    const QString mp3 = dir.filePath(QStringLiteral("tone.mp3"));
    if (!forged::writeFile(raw, tone())) return silentFrames();
    const QString command = QStringLiteral("lame --quiet -r -s 44.1 -m m --bitwidth 16 --signed --little-endian -b 32 --resample 44.1 '%1' '%2' 2>/dev/null")
                                .arg(raw, mp3);
    QFile encoded(mp3);
    if (std::system(command.toLocal8Bit().constData()) != 0 || !encoded.open(QIODevice::ReadOnly)) return silentFrames();
    const QByteArray bytes = encoded.readAll();
    return bytes.isEmpty() ? silentFrames() : bytes;
}

TagLib::String tagText(const QString& s) { return TagLib::String(s.toStdString(), TagLib::String::UTF8); }

// Writes the audio to path with title and artist in an ID3v2 and an ID3v1 tag.
bool writeTagged(const QString& path, const QByteArray& audio, const QString& title, const QString& artist) {
    if (!QDir().mkpath(QFileInfo(path).path()) || !forged::writeFile(path, audio)) return false;
    TagLib::MPEG::File f(QFile::encodeName(path).constData());
    if (!f.isValid()) return false;
    for (TagLib::Tag* tag : {static_cast<TagLib::Tag*>(f.ID3v2Tag(true)), static_cast<TagLib::Tag*>(f.ID3v1Tag(true))}) {
        tag->setTitle(tagText(title));
        tag->setArtist(tagText(artist));
    }
    return f.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2);
}

bool makeFiles() {
    QFile mark(cached(kCompleteMark));
    if (mark.exists()) return true;
    QDir(QStringLiteral(LW_BENCH_CACHE)).removeRecursively();
    const QByteArray bytes = audio();
    auto fail = [](const QString& path) {
        error() = QStringLiteral("cannot write ") + path;
        return false;
    };
    for (int t = 0; t < kSpeechTitles; ++t)
        for (int l = 0; l < kLanguages; ++l)
            if (!writeTagged(speechFile(t, l), bytes, QStringLiteral("Speech %1 in L%2").arg(t).arg(l),
                             QStringLiteral("Speaker %1").arg(l)))
                return fail(speechFile(t, l));
    for (int m = 0; m < kMusicLists; ++m)
        for (int k = 0; k < kTracksPerList; ++k)
            if (!writeTagged(musicFile(m, k), bytes, QStringLiteral("Song %1 of list %2").arg(k).arg(m),
                             QStringLiteral("Band %1").arg(m)))
                return fail(musicFile(m, k));
    for (int i = 0; i < kImportFiles; ++i)
        if (!writeTagged(importFile(i), bytes, QStringLiteral("Imported song %1").arg(i), QStringLiteral("Artist %1").arg(i % 37)))
            return fail(importFile(i));
    if (!mark.open(QIODevice::WriteOnly)) return fail(mark.fileName());
    return true;
}

// The project of shape opened from a card file of the record codec and saved by Save as
// name in the cache (every run: the card file is what this build's Save writes).
QString savedCard(const QString& name, forged::Shape shape) {
    if (!makeFiles()) return {};
    QTemporaryDir dir;
    const QString forgedCard = dir.filePath(QStringLiteral("forged.crd3"));
    if (!forged::writeFile(forgedCard, forged::cardFile(shape))) {
        error() = QStringLiteral("cannot write ") + forgedCard;
        return {};
    }
    LimitCore b;
    const auto opened = b.core.cardFile->openPath(forgedCard);
    const int items = shape.speechTitles * shape.languages + shape.musicLists * shape.tracksPerList;
    if (!opened.ok || opened.damaged || int(b.core.p.mediaItems.size()) - 1 != items) {
        error() = QStringLiteral("the project of %1 did not open whole: %2").arg(name, opened.why);
        return {};
    }
    const QString card = cached(QStringLiteral("cards/") + name);
    QDir().mkpath(QFileInfo(card).path());
    const auto saved = b.core.cardFile->savePath(card);
    if (!saved.ok) {
        error() = saved.why;
        return {};
    }
    return card;
}

}  // namespace

QString speechCard(int titles) {
    static std::map<int, QString> cards;
    if (const auto it = cards.find(titles); it != cards.end()) return it->second;
    forged::Shape s;
    s.speechTitles = titles;
    s.languages = kLanguages;
    s.pathOf = [](int i) { return speechFile(i / kLanguages, i % kLanguages); };
    return cards[titles] = savedCard(QStringLiteral("speech-%1.crd3").arg(titles), s);
}

QString musicCard() {
    static const QString card = [] {
        forged::Shape s;
        s.musicLists = kMusicLists;
        s.tracksPerList = kTracksPerList;
        s.pathOf = [](int i) { return musicFile(i / kTracksPerList, i % kTracksPerList); };
        return savedCard(QStringLiteral("music.crd3"), s);
    }();
    return card;
}

QString importFolder() { return makeFiles() ? cached(QStringLiteral("import")) : QString(); }

QStringList importFiles() {
    QStringList files;
    if (!makeFiles()) return files;
    for (int i = 0; i < kImportFiles; ++i) files << importFile(i);
    return files;
}

QString why() { return error(); }

void prepare() {
    for (const int titles : {64, 128, kSpeechTitles}) speechCard(titles);
    musicCard();
}

}  // namespace limits
