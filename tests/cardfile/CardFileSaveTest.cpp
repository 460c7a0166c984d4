// What Save says of music lists the file cannot hold, and the track order through Save,
// Open and the card image after tracks were moved.
#include "CardBytes.h"
#include "PageActions.h"
#include "cardfile/CardFileCommands.h"
#include "cardfile/CardFileReader.h"
#include "cardimage/CardImageBuilder.h"
#include "cardimage/ImageLayout.h"
#include "model/RecordKinds.h"

#include <map>
#include <gtest/gtest.h>

namespace {

namespace L = imagelayout;

using Tracks = std::vector<std::pair<QString, QString>>;  // track name, MP3 file
using Lists = std::vector<std::pair<QString, Tracks>>;    // list name, its tracks in play order

// The track blocks of the card image, each entry with the file its reference numbers.
Lists imageOrder(Desk& d) {
    CardImageBuilder b = d.t->imageBuilder();
    b.numberFiles();
    const QByteArray img = b.layoutImage(1);
    auto u16 = [&](int at) { return unsigned(uchar(img[at])) << 8 | uchar(img[at + 1]); };
    std::map<int, QString> files;
    for (const CardRecord& r : d.p.mediaItems)
        if (records::isMusic(r)) files[r.tag.trimmed().toInt()] = r.value.toText();
    Lists out;
    int off = int(u16(L::TrackTablesAt));
    for (const QString& list : d.p.lstMuList.rows()) {
        const int entries = int(u16(off));
        Tracks tracks;
        for (int e = L::TrackPlaceholders; e < entries; ++e) {
            const int at = off + L::TrackCountSize + L::TrackEntrySize * e;
            const QString name = QString::fromLatin1(img.mid(at, L::NameWidth)).trimmed();
            tracks.emplace_back(name, files[int(u16(at + L::NameWidth) & L::FileNumberMask)]);
        }
        out.emplace_back(list, tracks);
        off += L::trackBlockSize(entries);
    }
    return out;
}

// The lists and tracks as the music page shows them, with each track's file.
Lists windowOrder(Desk& d) {
    Lists out;
    for (const QString& list : d.p.lstMuList.rows()) {
        d.selectList(list);
        Tracks tracks;
        for (const QString& track : d.t->music->shownTracks().rows()) {
            QString file;
            for (const CardRecord& r : d.p.mediaItems)
                if (records::isMusic(r) && r.group == list && r.name == track) file = r.value.toText();
            tracks.emplace_back(track, file);
        }
        out.emplace_back(list, tracks);
    }
    return out;
}

// "Jazz: J3 (J3.mp3), J1 (J1.mp3) | Rock: ...", for comparisons that print readably.
std::string text(const Lists& lists) {
    QStringList parts;
    for (const auto& [list, tracks] : lists) {
        QStringList entries;
        for (const auto& [track, file] : tracks)
            entries << QStringLiteral("%1 (%2)").arg(track, file.section(u'/', -1));
        parts << list + QStringLiteral(": ") + entries.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" | ")).toStdString();
}

QStringList names(const Tracks& tracks) {
    QStringList n;
    for (const auto& t : tracks) n << t.first;
    return n;
}

// The "music" records of a card file, as "list/track".
QStringList musicRecords(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    CardFileReader reader(bytes);
    CardRecord r;
    QStringList out;
    while (reader.next(r) == CardFileReader::Status::Record)
        if (r.kind == records::kMusic) out << r.group.toText() + u'/' + r.name.toText();
    return out;
}

TEST(CardFileSave, MusicListsTheFileCannotHoldAreNamedBeforeItIsWritten) {
    Desk d;
    d.addList(QStringLiteral("Rock"));
    d.addTrack(QStringLiteral("One"));
    d.trackFile(QStringLiteral("One"), d.t.makeFile(QStringLiteral("one.mp3"), 1000));
    d.addList(QStringLiteral("Empty"));
    d.addList(QStringLiteral("Bare"));
    d.addTrack(QStringLiteral("No file yet"));
    const QString both = QStringLiteral(
        "These music lists have no track with an MP3 file, so the card file has no place for them: "
        "they will be missing when the file is opened again.  Add a track with an MP3 file to each list to keep it."
        "\r\n\r\n\"Empty\"\r\n\"Bare\"");

    // Said before the file is written: a write that fails comes after it.
    d.t.dialogs.files.push_back(d.t.path(QStringLiteral("no such folder/tour.crd3")));
    d.t.f().mnuFileSaveAs.click();
    ASSERT_EQ(d.t.dialogs.messages.size(), 2u);
    EXPECT_EQ(d.t.dialogs.messages[0].request.text, both);
    EXPECT_EQ(d.t.dialogs.messages[0].request.icon, MsgIcon::Exclamation);
    EXPECT_TRUE(d.t.dialogs.messages[1].request.text.contains(QLatin1String("could not be saved")));

    // The file is still written, with the list it can hold.
    const QString file = d.t.path(QStringLiteral("tour.crd3"));
    d.t.dialogs.messages.clear();
    d.t.dialogs.files.push_back(file);
    d.t.f().mnuFileSaveAs.click();
    ASSERT_EQ(d.t.dialogs.messages.size(), 1u);
    EXPECT_EQ(d.t.dialogs.lastText(), both);
    EXPECT_FALSE(d.p.changed);
    Desk e;
    e.open(file);
    EXPECT_EQ(e.p.lstMuList.rows(), QStringList({"Rock"}));

    // One list left out; then none, and Save says nothing.
    d.t.dialogs.messages.clear();
    d.selectList(QStringLiteral("Empty"));
    d.m.buttDelMuList.click();
    d.save();
    ASSERT_EQ(d.t.dialogs.messages.size(), 1u);
    EXPECT_EQ(d.t.dialogs.lastText(),
              QStringLiteral("The music list \"Bare\" has no track with an MP3 file, so the card file has no place for it: "
                             "it will be missing when the file is opened again.  Add a track with an MP3 file to keep it."));
    d.t.dialogs.messages.clear();
    d.selectTrack(QStringLiteral("No file yet"));
    d.trackFile(QStringLiteral("No file yet"), d.t.makeFile(QStringLiteral("late.mp3"), 1000));
    d.save();
    EXPECT_TRUE(d.t.dialogs.messages.empty());
    EXPECT_EQ(musicRecords(file), QStringList({"Rock/One", "Bare/No file yet"}));
}

// Lists filled in turns and files assigned out of list order: the item table holds the
// tracks of both lists mixed, so no track's neighbour in the table is its neighbour in
// its list. Every move shows in the window, and Save, Open and the image keep it.
TEST(CardFileSave, MovedTracksKeepTheirPlaceThroughSaveOpenAndTheImage) {
    Desk d;
    d.addList(QStringLiteral("Rock"));
    d.addList(QStringLiteral("Jazz"));
    for (const char* pair : {"Rock/R1", "Jazz/J1", "Rock/R2", "Jazz/J2", "Rock/R3", "Jazz/J3", "Rock/R4"}) {
        const QStringList lt = QString::fromLatin1(pair).split(u'/');
        d.selectList(lt[0]);
        d.addTrack(lt[1]);
    }
    for (const char* pair : {"Jazz/J3", "Rock/R2", "Rock/R4", "Jazz/J1", "Rock/R1", "Jazz/J2", "Rock/R3"}) {
        const QStringList lt = QString::fromLatin1(pair).split(u'/');
        d.selectList(lt[0]);
        d.trackFile(lt[1], d.t.makeFile(lt[1] + QStringLiteral(".mp3"), 1000));
    }

    struct Move {
        const char* list;
        const char* track;
        int step;  // -1 up, +1 down
        QStringList after;
    };
    const Move moves[] = {
        {"Rock", "R4", -1, {"R1", "R2", "R4", "R3"}},
        {"Rock", "R4", -1, {"R1", "R4", "R2", "R3"}},
        {"Rock", "R4", -1, {"R4", "R1", "R2", "R3"}},
        {"Jazz", "J1", +1, {"J2", "J1", "J3"}},
        {"Rock", "R2", +1, {"R4", "R1", "R3", "R2"}},
        {"Jazz", "J3", -1, {"J2", "J3", "J1"}},
        {"Jazz", "J3", -1, {"J3", "J2", "J1"}},
        {"Rock", "R1", -1, {"R1", "R4", "R3", "R2"}},
        {"Jazz", "J2", +1, {"J3", "J1", "J2"}},
        {"Rock", "R2", -1, {"R1", "R4", "R2", "R3"}},
    };
    for (const Move& mv : moves) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(mv.list, mv.track, mv.step < 0 ? "up" : "down").toStdString());
        d.selectList(QString::fromLatin1(mv.list));
        d.selectTrack(QString::fromLatin1(mv.track));
        (mv.step < 0 ? d.m.imgMuTrackUp : d.m.imgMuTrackDn).click();
        EXPECT_EQ(d.t->music->shownTracks().rows(), mv.after);
    }
    d.selectList(QStringLiteral("Jazz"));
    d.m.imgMuListUp.click();

    const Lists shown = windowOrder(d);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].first, QStringLiteral("Jazz"));
    EXPECT_EQ(names(shown[0].second), QStringList({"J3", "J1", "J2"}));
    EXPECT_EQ(names(shown[1].second), QStringList({"R1", "R4", "R2", "R3"}));
    for (const auto& [list, tracks] : shown)
        for (const auto& [track, file] : tracks) EXPECT_TRUE(file.endsWith(u'/' + track + QStringLiteral(".mp3"))) << file.toStdString();
    EXPECT_EQ(text(imageOrder(d)), text(shown));

    const QString file = d.t.path(QStringLiteral("moved.crd3"));
    d.t.dialogs.files.push_back(file);
    d.t.f().mnuFileSaveAs.click();
    EXPECT_EQ(musicRecords(file), QStringList({"Jazz/J3", "Jazz/J1", "Jazz/J2", "Rock/R1", "Rock/R4", "Rock/R2", "Rock/R3"}));
    Desk e;
    e.open(file);
    EXPECT_EQ(text(windowOrder(e)), text(shown));
    EXPECT_EQ(text(imageOrder(e)), text(shown));
}

// A file written elsewhere opens in the order of its records, and Save keeps that order,
// also for a list whose records are split into two parts (each part a list of its own).
TEST(CardFileSave, FilesWrittenElsewhereKeepTheirRecordOrder) {
    auto music = [](CardBytes& b, const char* track, const char* list) -> CardBytes& {
        return b.t("music").t(track).t(list).t(QByteArray("/m/") + track + ".mp3").attrs(0, -1, 0).noTag();
    };
    CardBytes b;
    for (const auto& [track, list] : std::vector<std::pair<const char*, const char*>>{
             {"z", "L"}, {"a", "L"}, {"m", "L"}, {"b", "M"}, {"c", "L"}})
        music(b, track, list);
    Desk d;
    const QString file = d.t.path(QStringLiteral("other.crd3"));
    writeFile(file, b.b);
    d.open(file);
    EXPECT_EQ(d.p.lstMuList.rows(), QStringList({"L", "M", "01 L"}));
    d.selectList(QStringLiteral("L"));
    EXPECT_EQ(d.t->music->shownTracks().rows(), QStringList({"z", "a", "m"}));
    d.save();
    EXPECT_EQ(musicRecords(file), QStringList({"L/z", "L/a", "L/m", "L/c", "M/b"}));
}

}  // namespace
