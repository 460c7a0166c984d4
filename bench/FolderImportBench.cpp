// "Add Folder..." over 1,000 real tagged MP3 files, paired in every iteration with a bare
// loop that lists the same folder and opens each file once with TagLib for its title and
// artist. The files (one lame encoding, then TagLib's tags on each copy) are made once and
// kept under the build folder.
#include "content/FolderImport.h"
#include "form/Core.h"
#include "model/Cp1252.h"
#include "platform/FileSystem.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TagReader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <string>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFiles = 1000;

// The build folder: the parent of the folder that holds this program.
QString buildDir() {
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return QDir::currentPath();
    exe[n] = '\0';
    return QFileInfo(QFileInfo(QString::fromLocal8Bit(exe)).path()).path();
}

// Three seconds of a 440 Hz tone, 16-bit stereo at 44.1 kHz, as a WAV file.
QByteArray toneWav() {
    const int rate = 44100, seconds = 3, channels = 2;
    const int frames = rate * seconds;
    QByteArray pcm;
    pcm.reserve(frames * channels * 2);
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c) {
            pcm.append(char(v & 0xFF));
            pcm.append(char((v >> 8) & 0xFF));
        }
    }
    auto le32 = [](uint32_t x) {
        const char b[] = {char(x), char(x >> 8), char(x >> 16), char(x >> 24)};
        return QByteArray(b, 4);
    };
    auto le16 = [](uint16_t x) {
        const char b[] = {char(x), char(x >> 8)};
        return QByteArray(b, 2);
    };
    QByteArray w = "RIFF" + le32(uint32_t(36 + pcm.size())) + "WAVEfmt " + le32(16) + le16(1) + le16(channels) +
                   le32(rate) + le32(rate * channels * 2) + le16(channels * 2) + le16(16) + "data" + le32(uint32_t(pcm.size()));
    return w + pcm;
}

// The folder of kFiles tagged MP3 files, made on the first run. Titles come in pairs
// ("Song 7" twice), so half the tracks are numbered as the list grows; every file has an
// ID3v2 tag and every fourth an ID3v1 tag too.
QString taggedFolder() {
    const QString root = buildDir() + QStringLiteral("/bench-data/tagged-mp3");
    const QString folder = root + QStringLiteral("/Thousand");
    const QString done = root + QStringLiteral("/complete-%1").arg(kFiles);
    if (QFile::exists(done)) return folder;
    QDir(root).removeRecursively();
    QDir().mkpath(folder);
    const QString wav = root + QStringLiteral("/tone.wav");
    const QString base = root + QStringLiteral("/tone.mp3");
    {
        QFile f(wav);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(toneWav());
    }
    const std::string cmd = "lame --quiet -b 128 '" + wav.toStdString() + "' '" + base.toStdString() + "'";
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "lame could not encode %s\n", qPrintable(wav));
        std::abort();
    }
    for (int i = 0; i < kFiles; ++i) {
        const QString path = folder + QStringLiteral("/%1 Track %2.mp3").arg(i / 12 + 1).arg(i, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(base, path)) std::abort();
        const QByteArray name = QFile::encodeName(path);
        TagLib::MPEG::File file(name.constData(), false);
        const auto title = TagLib::String(QStringLiteral("Song %1").arg(i / 2).toStdString(), TagLib::String::UTF8);
        const auto artist = TagLib::String(QStringLiteral("Artist %1").arg(i % 37).toStdString(), TagLib::String::UTF8);
        file.ID3v2Tag(true)->setTitle(title);
        file.ID3v2Tag(true)->setArtist(artist);
        file.ID3v2Tag(true)->setAlbum("Benchmark Album");
        int which = TagLib::MPEG::File::ID3v2;
        if (i % 4 == 0) {
            file.ID3v1Tag(true)->setTitle(title);
            file.ID3v1Tag(true)->setArtist(artist);
            which |= TagLib::MPEG::File::ID3v1;
        }
        if (!file.save(which, TagLib::File::StripOthers)) std::abort();
    }
    QFile::remove(wav);
    QFile f(done);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    return folder;
}

// What a plain program does: list the folder, then for each MP3 file open it once with
// TagLib and take its title and artist.
size_t bareTagLibLoop(const QString& folder) {
    const QByteArray dir = QFile::encodeName(folder);
    DIR* d = ::opendir(dir.constData());
    if (!d) std::abort();
    std::vector<std::string> paths;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0) paths.push_back(dir.toStdString() + "/" + name);
    }
    ::closedir(d);
    size_t chars = 0;
    for (const std::string& p : paths) {
        TagLib::MPEG::File file(p.c_str(), false);
        if (const TagLib::Tag* tag = file.tag()) chars += tag->title().size() + tag->artist().size();
    }
    return chars;
}

struct ImportCore {
    ScriptedDialogs dialogs;
    PosixFileSystem fs;
    TagLibReader tags{cp1252::decode};
    TagLibReader playTimes{cp1252::decode};  // the playing times, read in the background as in the window
    Core core{Platform{dialogs, fs, tags, nullptr, QString(), nullptr, &playTimes}};
    ImportCore() {
        core.p.resetToStartup();
        core.p.firmwareVersion = QStringLiteral("3.04");
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The iteration's time is the import's; "bare_ms" is the paired bare loop, "ratio" the
// median of the paired ratios (import / bare loop). The two run in turn, first one then the
// other, so that neither always finds the caches as the other left them.
void BM_FolderImportVsBareTagLib(benchmark::State& state) {
    const QString folder = taggedFolder();
    bareTagLibLoop(folder);  // both find the files in the page cache
    std::vector<double> ratios, bare;
    int tracks = 0;
    bool importFirst = false;
    for (auto _ : state) {
        auto c = std::make_unique<ImportCore>();
        double importTime = 0, bareTime = 0;
        auto runImport = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            c->core.folderImport->importFolder(folder);
            importTime = seconds(std::chrono::steady_clock::now() - t0);
            c->core.settlePlayTimes();  // read after the import; the bare loop then runs alone
        };
        auto runBare = [&] {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(bareTagLibLoop(folder));
            bareTime = seconds(std::chrono::steady_clock::now() - t0);
        };
        if (importFirst) { runImport(); runBare(); }
        else { runBare(); runImport(); }
        importFirst = !importFirst;
        state.SetIterationTime(importTime);
        ratios.push_back(importTime / bareTime);
        bare.push_back(bareTime);
        tracks = int(c->core.p.lstMuTrack(c->core.p.curMuList).count());
        c.reset();
    }
    state.counters["ratio"] = median(ratios);
    state.counters["bare_ms"] = median(bare) * 1000;
    state.counters["tracks"] = tracks;
}
BENCHMARK(BM_FolderImportVsBareTagLib)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);

}

BENCHMARK_MAIN();
