#include "content/MusicContent.h"
#include "support/TestCore.h"

#include <functional>
#include <gtest/gtest.h>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Music : public ::testing::Test {
protected:
    TestCore t;
    MusicControls& m = t.f().music;
    Project& p = t.p();

    void addList(const QString& name) { m.txtNewMuList.setText(name); t->music->buttAddMuList_Click(); }
    void addTrack(const QString& name) { m.txtNewMuTrack.setText(name); t->music->buttAddMuTrack_Click(); }
    void selectList(const QString& name) { p.lstMuList.setListIndex(p.lstMuList.indexOf(name)); }
    ListBox& shown() { return p.lstMuTrack(p.curMuList); }
    void selectTrack(const QString& name) { shown().setListIndex(shown().indexOf(name)); }
    // Assigns a file of the given size to the selected track through "Browse...".
    QString assign(const QString& file, qint64 bytes = 1000) {
        const QString path = t.makeFile(file, bytes);
        t.dialogs.files.push_back(path);
        m.buttAddMuFile.click();
        return path;
    }
    CardRecord& record(std::vector<CardRecord>& v, const char* kind, const char* name, const char* group) {
        CardRecord r;
        r.kind = CardValue(kind); r.name = CardValue(name); r.group = CardValue(group);
        v.push_back(r);
        return v.back();
    }
    void setTrigger(int i, const char* value, const char* name, const char* group) {
        p.triggers[size_t(i)].value = CardValue(value);
        p.triggers[size_t(i)].name = CardValue(name);
        p.triggers[size_t(i)].group = CardValue(group);
    }
};

TEST_F(Music, AddingAListTwiceGivesEachItsOwnTrackList) {
    addList(QStringLiteral("Rock"));
    EXPECT_EQ(p.lstMuList.listIndex(), 0);
    EXPECT_EQ(p.curMuList, 0);
    addTrack(QStringLiteral("Song"));
    addList(QStringLiteral("Rock"));
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"Rock", "01 Rock"}));
    EXPECT_EQ(p.muListNames, (std::vector<QString>{"Rock", "01 Rock", ""}));
    EXPECT_EQ(p.muTrackCount(), 3);
    EXPECT_EQ(p.lstMuList.listIndex(), 1);
    EXPECT_EQ(p.curMuList, 1);
    EXPECT_TRUE(p.lstMuTrack(1).visible());
    EXPECT_FALSE(p.lstMuTrack(0).visible());
    EXPECT_FALSE(p.lstMuTrack(2).visible());
    addTrack(QStringLiteral("Song"));  // the same name in another list
    addTrack(QStringLiteral("Song"));
    EXPECT_EQ(p.lstMuTrack(0).rows(), QStringList{"Song"});
    EXPECT_EQ(p.lstMuTrack(1).rows(), (QStringList{"Song", "01 Song"}));
    EXPECT_EQ(p.lastTrackName, "01 Song");
    EXPECT_EQ(m.txtNewMuList.text(), "");
    EXPECT_TRUE(m.buttEditMuList.enabled());
    EXPECT_TRUE(m.buttDelMuList.enabled());
    EXPECT_TRUE(p.changed);
}

TEST_F(Music, EntryBoxesSetTheButtons) {
    addList(QStringLiteral("Rock"));
    m.txtNewMuList.setText(QStringLiteral("Jazz"));
    EXPECT_TRUE(m.buttAddMuList.enabled());
    EXPECT_TRUE(m.buttAddMuList.isDefault());
    EXPECT_EQ(p.lstMuList.listIndex(), -1);
    EXPECT_FALSE(m.buttEditMuList.enabled());
    EXPECT_FALSE(m.buttDelMuList.enabled());
    m.txtNewMuList.setText(QString());
    EXPECT_FALSE(m.buttAddMuList.enabled());
    EXPECT_FALSE(m.buttAddMuList.isDefault());

    // An emptied track box still allows Add, which adds a track without a name.
    m.txtNewMuTrack.setText(QStringLiteral("x"));
    m.txtNewMuTrack.setText(QString());
    EXPECT_TRUE(m.buttAddMuTrack.enabled());
    EXPECT_TRUE(m.buttAddMuTrack.isDefault());
    m.buttAddMuTrack.click();
    EXPECT_EQ(shown().rows(), QStringList{""});
    EXPECT_FALSE(m.buttAddMuTrack.enabled());
}

// Two lists with a track of the same name, each with a file, and every kind of
// assignment of them.
class MusicRefs : public Music {
protected:
    void SetUp() override {
        addList(QStringLiteral("Rock"));
        addTrack(QStringLiteral("Song"));
        addTrack(QStringLiteral("Other"));
        selectTrack(QStringLiteral("Song"));
        rockSong = assign(QStringLiteral("rock-song.mp3"));
        addList(QStringLiteral("Jazz"));
        addTrack(QStringLiteral("Song"));
        selectTrack(QStringLiteral("Song"));
        jazzSong = assign(QStringLiteral("jazz-song.mp3"));
        ASSERT_EQ(p.mediaItems.size(), 3u);
        setTrigger(0, "music", "Song", "Rock");
        setTrigger(1, "music", "<Play Full List>", "Rock");
        setTrigger(2, "music", "Song", "Jazz");
        setTrigger(3, "speech", "Song", "");
        record(p.gpsTriggers, "gtrigs", "Song", "Rock");
        record(p.gpsTriggers, "gtrigs", "<Play Full List>", "Rock");
        record(p.gpsTriggers, "gtrigs", "Song", "Jazz");
        record(p.gpsTriggers, "empty", "Song", "Rock");
        p.powerUp.kind = CardValue("music");
        p.powerUp.name = CardValue("Song");
        p.powerUp.group = CardValue("Rock");
        selectList(QStringLiteral("Rock"));
        selectTrack(QStringLiteral("Song"));
    }
    QString rockSong, jazzSong;
};

TEST_F(MusicRefs, RenamingATrackTouchesOnlyItsOwnList) {
    t.dialogs.inputs.push_back(QStringLiteral("Tune"));
    m.buttEditMuTrack.click();
    ASSERT_EQ(t.dialogs.prompts.size(), 1u);
    EXPECT_EQ(t.dialogs.prompts[0].prompt, "Enter new text for Music Track:");
    EXPECT_EQ(t.dialogs.prompts[0].proposed, "Song");
    EXPECT_EQ(p.lstMuTrack(0).rows(), (QStringList{"Tune", "Other"}));
    EXPECT_EQ(p.lstMuTrack(0).listIndex(), 0);  // selected again
    EXPECT_EQ(p.lstMuTrack(1).rows(), QStringList{"Song"});
    EXPECT_EQ(p.mediaItems[1].name, "Tune");
    EXPECT_EQ(p.mediaItems[2].name, "Song");
    EXPECT_EQ(p.triggers[0].name, "Tune");
    EXPECT_EQ(p.triggers[1].name, "<Play Full List>");
    EXPECT_EQ(p.triggers[2].name, "Song");
    EXPECT_EQ(p.triggers[3].name, "Song");
    EXPECT_EQ(p.gpsTriggers[1].name, "Tune");
    EXPECT_EQ(p.gpsTriggers[3].name, "Song");
    EXPECT_EQ(p.gpsTriggers[4].name, "Song");  // deleted GPS triggers are left alone
    EXPECT_EQ(p.powerUp.name, "Tune");
    EXPECT_EQ(m.txtMuFile.text(), rockSong);   // the track keeps its file
}

TEST_F(MusicRefs, RemovingATrackKeepsFullListAssignments) {
    m.buttDelMuTrack.click();
    EXPECT_EQ(p.lstMuTrack(0).rows(), QStringList{"Other"});
    EXPECT_EQ(p.lstMuTrack(0).listIndex(), 0);
    EXPECT_EQ(p.mediaItems[1].kind, "empty");
    EXPECT_EQ(p.mediaItems[2].kind, "music");
    EXPECT_EQ(p.triggers[0].value, "empty");
    EXPECT_EQ(p.triggers[0].name, "Song");
    EXPECT_EQ(p.triggers[1].value, "music");
    EXPECT_EQ(p.triggers[2].value, "music");
    EXPECT_EQ(p.triggers[3].value, "speech");
    EXPECT_EQ(p.gpsTriggers[1].kind, "empty");
    EXPECT_EQ(p.gpsTriggers[2].kind, "gtrigs");
    EXPECT_EQ(p.gpsTriggers[3].kind, "gtrigs");
    EXPECT_EQ(p.powerUp.kind, "empty");

    m.buttDelMuTrack.click();
    EXPECT_EQ(p.lstMuTrack(0).count(), 0);
    EXPECT_FALSE(m.buttDelMuTrack.enabled());
    EXPECT_FALSE(m.buttEditMuTrack.enabled());
    EXPECT_FALSE(m.buttAddMuFile.enabled());
    EXPECT_EQ(m.txtMuFile.text(), "");
}

TEST_F(MusicRefs, TrackEditsFollowTheShownListWhenItsRowIsNotSelected) {
    // Typing a new list name clears the list selection; the shown tracks stay.
    m.txtNewMuList.setText(QStringLiteral("N"));
    ASSERT_EQ(p.lstMuList.listIndex(), -1);
    t.dialogs.inputs.push_back(QStringLiteral("Tune"));
    m.buttEditMuTrack.click();
    EXPECT_EQ(p.mediaItems[1].name, "Tune");
    EXPECT_EQ(p.triggers[0].name, "Tune");
    selectTrack(QStringLiteral("Tune"));
    m.buttDelMuTrack.click();
    EXPECT_EQ(p.mediaItems[1].kind, "empty");
    EXPECT_EQ(p.triggers[0].value, "empty");
}

TEST_F(MusicRefs, RenamingAListCarriesIntoEveryRecordThatNamesIt) {
    t.dialogs.inputs.push_back(QStringLiteral("Metal"));
    m.buttEditMuList.click();
    EXPECT_EQ(t.dialogs.prompts.at(0).prompt, "Enter new name of Music List:");
    EXPECT_EQ(t.dialogs.prompts.at(0).proposed, "Rock");
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"Metal", "Jazz"}));
    EXPECT_EQ(p.lstMuList.listIndex(), -1);
    EXPECT_EQ(p.curMuList, 0);  // the shown track list stays
    EXPECT_EQ(p.muListNames, (std::vector<QString>{"Metal", "Jazz", ""}));
    EXPECT_EQ(p.mediaItems[1].group, "Metal");
    EXPECT_EQ(p.mediaItems[2].group, "Jazz");
    EXPECT_EQ(p.triggers[0].group, "Metal");
    EXPECT_EQ(p.triggers[1].group, "Metal");
    EXPECT_EQ(p.triggers[2].group, "Jazz");
    EXPECT_EQ(p.gpsTriggers[1].group, "Metal");
    EXPECT_EQ(p.gpsTriggers[2].group, "Metal");
    EXPECT_EQ(p.gpsTriggers[3].group, "Jazz");
    EXPECT_EQ(p.gpsTriggers[4].group, "Rock");
    EXPECT_EQ(p.powerUp.group, "Metal");
    // Selecting the renamed list finds its tracks by the new name.
    selectList(QStringLiteral("Metal"));
    EXPECT_EQ(p.curMuList, 0);
}

TEST_F(MusicRefs, RemovingAListEmptiesEveryAssignmentOfIt) {
    m.buttDelMuList.click();
    EXPECT_EQ(p.lstMuList.rows(), QStringList{"Jazz"});
    EXPECT_EQ(p.lstMuList.listIndex(), 0);
    EXPECT_EQ(p.curMuList, 1);
    EXPECT_EQ(p.muListNames, (std::vector<QString>{"", "Jazz", ""}));
    EXPECT_EQ(p.lstMuTrack(0).count(), 2);  // kept, unreachable
    EXPECT_EQ(p.mediaItems[1].kind, "empty");
    EXPECT_EQ(p.mediaItems[2].kind, "music");
    EXPECT_EQ(p.triggers[0].value, "empty");
    EXPECT_EQ(p.triggers[1].value, "empty");  // "<Play Full List>" too
    EXPECT_EQ(p.triggers[2].value, "music");
    EXPECT_EQ(p.gpsTriggers[1].kind, "empty");
    EXPECT_EQ(p.gpsTriggers[2].kind, "empty");
    EXPECT_EQ(p.gpsTriggers[3].kind, "gtrigs");
    EXPECT_EQ(p.powerUp.kind, "empty");

    // A new list gets a new slot.
    addList(QStringLiteral("Pop"));
    EXPECT_EQ(p.muListNames, (std::vector<QString>{"", "Jazz", "Pop", ""}));
    EXPECT_EQ(p.curMuList, 2);

    // Removing every list leaves no row selected and an empty track list shown.
    m.buttDelMuList.click();
    m.buttDelMuList.click();
    EXPECT_EQ(p.lstMuList.count(), 0);
    EXPECT_EQ(p.lstMuList.listIndex(), -1);
    EXPECT_EQ(shown().count(), 0);
    EXPECT_TRUE(shown().visible());
    EXPECT_EQ(m.txtMuFile.text(), "");
}

TEST_F(Music, EditWithoutASelectedRowDoesNothing) {
    addList(QStringLiteral("Rock"));
    addTrack(QStringLiteral("Song"));
    shown().setListIndex(-1);                      // Add selected the track
    m.txtNewMuList.setText(QStringLiteral("x"));  // clears the list selection
    t.dialogs.inputs.push_back(QStringLiteral("New"));
    t.dialogs.inputs.push_back(QStringLiteral("New"));
    m.buttEditMuList.click();
    m.buttEditMuTrack.click();  // no track selected either
    EXPECT_TRUE(t.dialogs.prompts.empty());
    EXPECT_EQ(p.lstMuList.rows(), QStringList{"Rock"});
    EXPECT_EQ(shown().rows(), QStringList{"Song"});
}

TEST_F(Music, AssigningTwiceKeepsOneItem) {
    addList(QStringLiteral("Rock"));
    addTrack(QStringLiteral("Song"));
    addTrack(QStringLiteral("Bare"));
    selectTrack(QStringLiteral("Song"));
    EXPECT_TRUE(m.buttAddMuFile.enabled());
    assign(QStringLiteral("a.mp3"), 3460000);
    const FileDialogRequest& r = t.dialogs.fileRequests.at(0);
    EXPECT_EQ(r.filter, "MP3 files (*.mp3)|*.mp3");
    EXPECT_TRUE(r.fileMustExist && r.pathMustExist && r.hideReadOnly);
    EXPECT_EQ(m.lblMuFileSize.caption(), "3.5 MB");
    const QString second = assign(QStringLiteral("b.mp3"), 100);
    ASSERT_EQ(p.mediaItems.size(), 2u);
    const CardRecord& it = p.mediaItems[1];
    EXPECT_EQ(it.kind, "music");
    EXPECT_EQ(it.name, "Song");
    EXPECT_EQ(it.group, "Rock");
    EXPECT_EQ(it.value, second);
    EXPECT_EQ(it.cancelOnInt, -1);
    EXPECT_EQ(it.loudVolume, 0);
    EXPECT_EQ(it.endlessLoop, 0);
    EXPECT_EQ(m.txtMuFile.text(), second);

    // A cancelled dialog stores nothing.
    selectTrack(QStringLiteral("Bare"));
    t.dialogs.files.push_back(std::nullopt);
    m.buttAddMuFile.click();
    EXPECT_EQ(p.mediaItems.size(), 2u);
}

class MusicMoves : public Music {
protected:
    void SetUp() override {
        addList(QStringLiteral("Rock"));
        for (const char* n : {"A", "B", "C"}) addTrack(QString::fromLatin1(n));
        // Files assigned in list order.
        for (const char* n : {"A", "B", "C"}) {
            selectTrack(QString::fromLatin1(n));
            assign(QString::fromLatin1(n) + QStringLiteral(".mp3"));
        }
    }
    QStringList itemOrder() const {
        QStringList names;
        for (const CardRecord& r : p.mediaItems) names << r.name.toText();
        return names;
    }
};

TEST_F(MusicMoves, TrackMovesExchangeTheRowsAndTheItems) {
    selectTrack(QStringLiteral("B"));
    p.changed = false;
    m.imgMuTrackUp.click();
    EXPECT_EQ(shown().rows(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(shown().listIndex(), 0);
    EXPECT_EQ(itemOrder(), (QStringList{"", "B", "A", "C"}));
    EXPECT_TRUE(m.txtMuFile.text().endsWith("B.mp3"));

    selectTrack(QStringLiteral("A"));
    m.imgMuTrackDn.click();
    EXPECT_EQ(shown().rows(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(itemOrder(), (QStringList{"", "B", "C", "A"}));
    EXPECT_EQ(shown().listIndex(), 2);

    // At the ends (and with no selection) only a beep.
    int beeps = t.dialogs.beeps;
    m.imgMuTrackDn.click();
    EXPECT_EQ(t.dialogs.beeps, ++beeps);
    selectTrack(QStringLiteral("B"));
    m.imgMuTrackUp.click();
    EXPECT_EQ(t.dialogs.beeps, ++beeps);
    shown().setListIndex(-1);
    m.imgMuTrackUp.click();
    m.imgMuTrackDn.click();
    EXPECT_EQ(t.dialogs.beeps, beeps + 2);
    EXPECT_EQ(shown().rows(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(itemOrder(), (QStringList{"", "B", "C", "A"}));
}

TEST_F(MusicMoves, AnItemInTheLastSlotOnlyMovesItsRow) {
    // Rows A B C with A's item in the last slot: items "", B, C, A.
    std::swap(p.mediaItems[1], p.mediaItems[3]);  // "", C, B, A
    std::swap(p.mediaItems[1], p.mediaItems[2]);  // "", B, C, A
    selectTrack(QStringLiteral("A"));
    m.imgMuTrackDn.click();
    EXPECT_EQ(shown().rows(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(itemOrder(), (QStringList{"", "B", "C", "A"}));
}

TEST_F(MusicMoves, ListMovesExchangeRowsAndKeepTheTrackLists) {
    addList(QStringLiteral("Jazz"));
    addTrack(QStringLiteral("J"));
    m.imgMuListUp.click();
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"Jazz", "Rock"}));
    EXPECT_EQ(p.lstMuList.listIndex(), 0);
    EXPECT_EQ(shown().rows(), QStringList{"J"});
    const int beeps = t.dialogs.beeps;
    m.imgMuListUp.click();
    EXPECT_EQ(t.dialogs.beeps, beeps + 1);
    m.imgMuListDn.click();
    EXPECT_EQ(p.lstMuList.rows(), (QStringList{"Rock", "Jazz"}));
    EXPECT_EQ(shown().rows(), QStringList{"J"});
    m.imgMuListDn.click();
    EXPECT_EQ(t.dialogs.beeps, beeps + 2);
}

}

namespace {

// The adds by name do what the name typed into the entry box and Add do, but for the track
// Add's selection of the new row: the same handlers run in the same order and leave the same
// page, wherever the page stood before.
struct AddTrace {
    QStringList runs;
    explicit AddTrace(TestCore& t) {
        MusicControls& m = t.f().music;
        wrap(m.txtNewMuList.onChange, "txtNewMuList.Change");
        wrap(m.txtNewMuTrack.onChange, "txtNewMuTrack.Change");
        wrap(t.p().lstMuList.onClick, "lstMuList.Click");
        wrap(t.p().onMuTrackClick, "lstMuTrack.Click");
    }
    void wrap(std::function<void()>& handler, const QString& what) {
        handler = [this, inner = handler, what] {
            runs << what;
            if (inner) inner();
        };
    }
};

QStringList musicPage(TestCore& t) {
    const MusicControls& m = t.f().music;
    const Project& p = t.p();
    QStringList out{"txtNewMuList=" + m.txtNewMuList.text(), "txtNewMuTrack=" + m.txtNewMuTrack.text(),
                    QStringLiteral("lists=%1 @%2 shown=%3").arg(p.lstMuList.rows().join(',')).arg(p.lstMuList.listIndex()).arg(p.curMuList)};
    for (int k = 0; k < p.muTrackCount(); ++k)
        out << QStringLiteral("tracks(%1)=%2 @%3 %4").arg(k).arg(p.lstMuTrack(k).rows().join(','))
                   .arg(p.lstMuTrack(k).listIndex()).arg(p.lstMuTrack(k).visible());
    for (const Button* b : {&m.buttAddMuList, &m.buttAddMuTrack, &m.buttEditMuList, &m.buttDelMuList, &m.buttEditMuTrack,
                            &m.buttDelMuTrack, &m.buttAddMuFile})
        out << QStringLiteral("%1 enabled=%2 default=%3").arg(b->name()).arg(b->enabled()).arg(b->isDefault());
    const Button* holder = t.f().defaultRole.holder;
    out << "default button=" + (holder ? holder->name() : QString());
    out << QStringLiteral("muListNames=%1 lastTrackName=%2 changed=%3")
               .arg(QStringList(p.muListNames.begin(), p.muListNames.end()).join(','), p.lastTrackName.toText())
               .arg(p.changed);
    return out;
}

TEST(MusicAdds, ByNameAsByTheEntryBoxAndAdd) {
    using Step = std::function<void(TestCore&)>;
    const auto typed = [](TestCore& t, TextBox& box, const char* name, void (MusicContent::*add)()) {
        box.setText(QString::fromUtf8(name));
        (*t->music.*add)();
    };
    const struct { const char* what; Step before; } cases[] = {
        {"a fresh page", [](TestCore&) {}},
        {"names taken and half-typed boxes",
         [&](TestCore& t) {
             typed(t, t.f().music.txtNewMuList, "Rock", &MusicContent::buttAddMuList_Click);
             typed(t, t.f().music.txtNewMuTrack, "Song", &MusicContent::buttAddMuTrack_Click);
             t.f().music.txtNewMuList.setText(QStringLiteral("Ja"));
             t.f().music.txtNewMuTrack.setText(QStringLiteral("Bl"));
         }},
        {"another button holding the default", [](TestCore& t) { t.f().speech.txtNewLang.setText(QStringLiteral("EN")); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        TestCore byBox, byName;
        k.before(byBox);
        k.before(byName);
        byBox.p().changed = byName.p().changed = false;
        AddTrace boxRuns(byBox), nameRuns(byName);

        for (const char* list : {"Rock", "Jazz"}) {
            typed(byBox, byBox.f().music.txtNewMuList, list, &MusicContent::buttAddMuList_Click);
            const QString listName = byBox.p().lstMuList.selectedText();
            EXPECT_EQ(byName->music->addMusicList(QString::fromUtf8(list)), listName);
            for (const char* track : {"Song", "Song", ""}) {
                typed(byBox, byBox.f().music.txtNewMuTrack, track, &MusicContent::buttAddMuTrack_Click);
                EXPECT_EQ(byName->music->addTrack(listName, QString::fromUtf8(track)), byBox.p().lastTrackName.toText());
                // Add then selects the new row, as a click on it does.
                ListBox& shown = byName->music->shownTracks();
                shown.setListIndex(shown.count() - 1);
            }
        }
        EXPECT_FALSE(boxRuns.runs.isEmpty());
        EXPECT_EQ(nameRuns.runs, boxRuns.runs);
        EXPECT_EQ(musicPage(byName), musicPage(byBox));
    }
}

TEST_F(Music, ATrackAddedToAListNotShownSelectsItFirst) {
    addList(QStringLiteral("Rock"));
    addList(QStringLiteral("Jazz"));
    EXPECT_EQ(t->music->addTrack(QStringLiteral("Rock"), QStringLiteral("Song")), QStringLiteral("Song"));
    EXPECT_EQ(p.lstMuList.selectedText(), QStringLiteral("Rock"));
    EXPECT_EQ(p.lstMuTrack(0).rows(), QStringList{"Song"});
    EXPECT_EQ(p.lstMuTrack(1).rows(), QStringList{});
    EXPECT_EQ(t->music->addTrack(QStringLiteral("Rock"), QStringLiteral("Song")), QStringLiteral("01 Song"));

    // A list that is not there gets nothing, and the page stays as it was.
    const QStringList before = musicPage(t);
    EXPECT_EQ(t->music->addTrack(QStringLiteral("Blues"), QStringLiteral("Song")), QString());
    EXPECT_EQ(musicPage(t), before);
}

}  // namespace

namespace {

class MusicShown : public Music {
protected:
    void SetUp() override {
        addList(QStringLiteral("Rock"));
        addTrack(QStringLiteral("Song"));
        song = assign(QStringLiteral("song.mp3"), 2500000);
        t.tags.table[song] = Mp3Tags{{QStringLiteral("Title"), QStringLiteral("Artist"), QStringLiteral("Album")}, {}};
        selectTrack(QStringLiteral("Song"));
        addList(QStringLiteral("Jazz"));
        addTrack(QStringLiteral("Blue"));
        selectList(QStringLiteral("Rock"));
    }
    QStringList page() const {
        return {m.txtMuFile.text(), m.lblMuFileSize.caption(), m.lblMP3tagTitle.caption(),
                m.lblMP3tagArtist.caption(), m.lblMP3tagAlbum.caption(),
                m.buttAddMuFile.enabled() ? "Browse" : "no Browse"};
    }
    QStringList songShown() const { return {song, "2.5 MB", "Title", "Artist", "Album", "Browse"}; }
    const QStringList nothingShown{"", "0 MB", "", "", "", "no Browse"};
    QString song;
};

// A track added by Add is selected, as a click on it selects it: its file can be browsed for
// at once.
TEST_F(MusicShown, AddSelectsTheNewTrack) {
    ASSERT_EQ(page(), songShown());
    int clicks = 0;
    p.onMuTrackClick = [this, &clicks, inner = p.onMuTrackClick] { ++clicks; inner(); };
    addTrack(QStringLiteral("Song"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shown().rows(), (QStringList{"Song", "01 Song"}));
    EXPECT_EQ(shown().listIndex(), 1);
    EXPECT_TRUE(m.buttEditMuTrack.enabled());
    EXPECT_TRUE(m.buttDelMuTrack.enabled());
    EXPECT_EQ(m.txtMuFile.text(), "");
    EXPECT_TRUE(m.buttAddMuFile.enabled());
    const QString other = assign(QStringLiteral("other.mp3"), 1500000);
    EXPECT_EQ(p.mediaItems.back().name, "01 Song");
    EXPECT_EQ(m.txtMuFile.text(), other);
    EXPECT_EQ(m.lblMuFileSize.caption(), "1.5 MB");

    // An empty list: its first track is selected too.
    addList(QStringLiteral("Pop"));
    addTrack(QStringLiteral("First"));
    EXPECT_EQ(shown().listIndex(), 0);
    EXPECT_TRUE(m.buttAddMuFile.enabled());
    EXPECT_EQ(clicks, 2);
}

// Where no track is selected, the page shows no file, size or tags of the track shown before.
TEST_F(MusicShown, NoTrackSelectedShowsNothingOfTheTrackBefore) {
    using Step = std::function<void()>;
    const struct { const char* what; Step act; bool song; } steps[] = {
        {"a list with no track selected", [&] { p.lstMuTrack(1).setListIndex(-1); selectList(QStringLiteral("Jazz")); }, false},
        {"back to the list whose track stays selected", [&] { selectList(QStringLiteral("Rock")); }, true},
        {"a new list", [&] { addList(QStringLiteral("Empty")); }, false},
        {"back again", [&] { selectList(QStringLiteral("Rock")); }, true},
        {"a track clicked while no list is selected", [&] {
             m.txtNewMuList.setText(QStringLiteral("N"));  // clears the list selection
             m.txtNewMuList.setText(QString());
             selectTrack(QStringLiteral("Song"));
         }, false},
        {"back again", [&] { selectList(QStringLiteral("Rock")); }, true},
        {"every list removed", [&] { while (p.lstMuList.count() > 0) m.buttDelMuList.click(); }, false},
    };
    ASSERT_EQ(page(), songShown());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(page(), step.song ? songShown() : nothingShown);
    }
    EXPECT_TRUE(t.dialogs.messages.empty());
}

}  // namespace
