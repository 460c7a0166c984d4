// The readiness checks of the Create Card page and the choice of the drive, over a
// scripted card volume.
#include "cardcreate/CardChecks.h"
#include "cardcreate/CardCreator.h"
#include "cardcreate/CardProject.h"
#include "content/Mp3Info.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

CardVolume ready(int64_t bytes) {
    CardVolume v;
    v.state = CardVolume::State::Ready;
    v.totalBytes = bytes;
    v.mount.mountPoint = QStringLiteral("/media/card");
    return v;
}

CardVolume notReady() {
    CardVolume v;
    v.reason = QStringLiteral("/media/card is not the root of a mounted volume.");
    return v;
}

CardVolume refused() {
    CardVolume v;
    v.state = CardVolume::State::Refused;
    v.reason = QStringLiteral("/ is the system's own volume, not a card.");
    v.mount.mountPoint = QStringLiteral("/");
    return v;
}

// Refused for holding the folder at index kept of the folders kept off cards.
CardVolume holding(int kept) {
    CardVolume v;
    v.state = CardVolume::State::Refused;
    v.reason = QStringLiteral("The volume at /media/disk holds /somewhere, so it is never written as a card.");
    v.mount.mountPoint = QStringLiteral("/media/disk");
    v.keptFolder = kept;
    return v;
}

// The project's total as the status bar counts it.
int64_t total(CardProject& cp) {
    cp.t->mp3->refreshCardTotals();
    return cp.p.totalBytes.toText().toLongLong();
}

}  // namespace

TEST(CardChecks, APassingProjectEnablesCreation) {
    CardProject cp;
    const CreateCardControls& k = cp.t.f().create;
    cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
    cp.t.fs.volume = ready(64 << 20);
    cp.t.f().Tabs.select(5);

    EXPECT_EQ(k.crcMuListCheck.color(), Indicator::Green);
    EXPECT_EQ(k.lblMuListCheck.caption(), QStringLiteral("Music Lists OK - All Music Lists contain at least one track."));
    EXPECT_EQ(k.lblLangCheck.caption(), QStringLiteral("Languages OK - All languages contain at least one speech title."));
    EXPECT_EQ(k.lblSpTitleCheck.caption(), QStringLiteral("Speech Titles OK - All speech titles are present in all languages."));
    EXPECT_EQ(k.lblSelectCF.caption(), QStringLiteral("CF Card Drive is /media/card"));
    EXPECT_EQ(k.lblCFCardPresent.caption(), QStringLiteral("CF Card detected"));
    EXPECT_EQ(k.lblCFCardBigEnough.caption(), QStringLiteral("CF Card can hold selected tracks."));
    EXPECT_EQ(k.lblCheckTrackCount.caption(), QStringLiteral("Number of tracks is within limit"));
    for (const Indicator* i : {&k.crcLangCheck, &k.crcSpTitleCheck, &k.crcSelectCF, &k.crcCFCardPresent,
                               &k.crcCFCardBigEnough, &k.crcCheckTrackCount})
        EXPECT_EQ(i->color(), Indicator::Green) << i->name().toStdString();
    for (const ComboBox* l : {&k.lstBadMuLists, &k.lstBadLangs, &k.lstBadSpTitles}) EXPECT_FALSE(l->visible());
    EXPECT_TRUE(cp.t->checks->creationAllowed());
    EXPECT_TRUE(k.buttCreateXD3.enabled());
    EXPECT_TRUE(k.buttUpdateFirmware.enabled());
    EXPECT_FALSE(k.fraCCnone.visible());
    EXPECT_FALSE(k.Bar1.visible());
}

TEST(CardChecks, OffendersAreListedAndBlockOnlyWhereTheyMust) {
    CardProject cp;
    const CreateCardControls& k = cp.t.f().create;
    cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
    cp.t.fs.volume = ready(64 << 20);
    // A title without its file in a second language: a warning only.
    cp.p.lstLangs.addItem(QStringLiteral("Deutsch"));
    cp.p.lstSpTitles.addItem(QStringLiteral("Goodbye"));
    cp.item(records::kSpeech, QStringLiteral("Goodbye"), QStringLiteral("Deutsch"), 10, 'x');
    cp.t->checks->refreshCardChecks();
    EXPECT_EQ(k.crcSpTitleCheck.color(), Indicator::Yellow);
    EXPECT_EQ(k.lblSpTitleCheck.caption(),
              QStringLiteral("The following Speech Title - Language pairs have no corresponding MP3 file.  This IS "
                             "allowable, just make sure it's what you want!"));
    EXPECT_EQ(k.lstBadSpTitles.rows(), (QStringList{QStringLiteral("Welcome - Deutsch"), QStringLiteral("Goodbye - English")}));
    EXPECT_TRUE(k.lstBadSpTitles.visible());
    EXPECT_EQ(k.lstBadSpTitles.listIndex(), 0);
    EXPECT_TRUE(cp.t->checks->creationAllowed());

    // A language without titles and a list without tracks block creation.
    cp.p.lstLangs.addItem(QStringLiteral("Suomi"));
    cp.list(QStringLiteral("Jazz"), {});
    cp.t->checks->refreshCardChecks();
    EXPECT_EQ(k.crcLangCheck.color(), Indicator::Red);
    EXPECT_EQ(k.lblLangCheck.caption(), QStringLiteral("The following Language(s) contain no Speech Titles:"));
    EXPECT_EQ(k.lstBadLangs.rows(), QStringList{QStringLiteral("Suomi")});
    EXPECT_EQ(k.crcMuListCheck.color(), Indicator::Red);
    EXPECT_EQ(k.lblMuListCheck.caption(), QStringLiteral("The following Music List(s) contain no music tracks:"));
    EXPECT_EQ(k.lstBadMuLists.rows(), QStringList{QStringLiteral("Jazz")});
    EXPECT_FALSE(cp.t->checks->creationAllowed());
    EXPECT_FALSE(k.buttCreateXD3.enabled());
    EXPECT_TRUE(k.buttUpdateFirmware.enabled());
}

// Names and texts with characters that the card's code page lacks reach the player as "?":
// a warning that names each of them, which never blocks creation. Only the characters that
// reach the image count (8 of a language, 16 of the others).
TEST(CardChecks, TextsWithCharactersThePlayerCannotShowAreAWarning) {
    const QString warning = QStringLiteral(
        "The following names and texts contain characters the player cannot display; it shows each such character as \"?\".  "
        "This IS allowable, just make sure it's what you want!");
    struct Case { const char* what; std::function<void(CardProject&)> edit; QStringList offenders; };
    const Case cases[] = {
        {"Windows-1252 characters only",
         [](CardProject& cp) {
             cp.t.f().setup.txtCardTitle1.setText(QStringLiteral("Caf\u00E9 \u20AC5 \u0152uvre"));
             cp.p.lstSpTitles.setItemText(0, QStringLiteral("Fran\u00E7ais"));
         },
         {}},
        {"card titles",
         [](CardProject& cp) {
             cp.t.f().setup.txtCardTitle1.setText(QStringLiteral("\u6771\u4EAC"));
             cp.t.f().setup.txtCardTitle2.setText(QStringLiteral("Tour \U0001F68C"));
         },
         {QStringLiteral("Card Title 1: \u6771\u4EAC"), QStringLiteral("Card Title 2: Tour \U0001F68C")}},
        {"a language, and one whose ninth character never reaches the card",
         [](CardProject& cp) {
             for (const QString& lang : {QStringLiteral("\u65E5\u672C\u8A9E"), QStringLiteral("Deutsch-\u65E5")}) {
                 cp.p.lstLangs.addItem(lang);
                 cp.item(records::kSpeech, QStringLiteral("Welcome"), lang, 10, 'x');
             }
         },
         {QStringLiteral("Language: \u65E5\u672C\u8A9E")}},
        {"a speech title",
         [](CardProject& cp) { cp.p.lstSpTitles.setItemText(0, QStringLiteral("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1")); },
         {QStringLiteral("Speech Title: \u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1")}},
        {"a music list and its tracks",
         [](CardProject& cp) {
             const QString greek = QStringLiteral("\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC");
             cp.list(greek, {QStringLiteral("Syrtos \U0001F3B5"), QStringLiteral("Plain")});
             cp.item(records::kMusic, QStringLiteral("Plain"), greek, 10, 'y');
         },
         {QStringLiteral("Music List: \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"),
          QStringLiteral("Track: \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC - Syrtos \U0001F3B5")}},
        {"a track, and one whose 17th character never reaches the card",
         [](CardProject& cp) {
             cp.p.lstMuTrack(0).addItem(QStringLiteral("\u3055\u304F\u3089"));
             cp.p.lstMuTrack(0).addItem(QStringLiteral("Wolfgang Amadeus \U0001F3B5"));
         },
         {QStringLiteral("Track: Pop - \u3055\u304F\u3089")}},
        {"two lists of one name: each row shows the tracks of the first",
         [](CardProject& cp) {
             cp.p.lstMuTrack(0).addItem(QStringLiteral("\u3055\u304F\u3089"));
             cp.list(QStringLiteral("Pop"), {QStringLiteral("\u6771\u4EAC")});
         },
         {QStringLiteral("Track: Pop - \u3055\u304F\u3089"),
          QStringLiteral("Track: Pop - \u3055\u304F\u3089")}},
        {"a display text",
         [](CardProject& cp) { cp.t.f().systemText.txtSystemText[3].setText(QStringLiteral("\u039C\u03AF\u03BE")); },
         {QStringLiteral("Display Text 4: \u039C\u03AF\u03BE")}},
        {"control characters, which the player shows as \"?\" too",
         [](CardProject& cp) {
             cp.t.f().setup.txtCardTitle2.setText(QStringLiteral("Line\u007F"));
             cp.p.lstMuTrack(0).addItem(QStringLiteral("Intro\tLive"));
             cp.p.lstMuTrack(0).addItem(QStringLiteral("Bell\u0007"));
             cp.p.lstMuTrack(0).addItem(QStringLiteral("Undefined \u0081"));
         },
         {QStringLiteral("Card Title 2: Line\u007F"), QStringLiteral("Track: Pop - Intro\tLive"),
          QStringLiteral("Track: Pop - Bell\u0007"), QStringLiteral("Track: Pop - Undefined \u0081")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardProject cp;
        const CreateCardControls& k = cp.t.f().create;
        cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
        cp.t.fs.volume = ready(64 << 20);
        c.edit(cp);
        cp.t->checks->refreshCardChecks();
        EXPECT_TRUE(k.fraCC7.visible());
        EXPECT_EQ(k.fraCC7.caption(), QStringLiteral("Character Check"));
        EXPECT_EQ(k.lstBadCharacters.rows(), c.offenders);
        EXPECT_EQ(k.lstBadCharacters.visible(), !c.offenders.isEmpty());
        if (c.offenders.isEmpty()) {
            EXPECT_EQ(k.crcCharacterCheck.color(), Indicator::Green);
            EXPECT_EQ(k.lblCharacterCheck.caption(), QStringLiteral("Characters OK - The player can display every name and text."));
        } else {
            EXPECT_EQ(k.crcCharacterCheck.color(), Indicator::Yellow);
            EXPECT_EQ(k.lblCharacterCheck.caption(), warning);
            EXPECT_EQ(k.lstBadCharacters.listIndex(), 0);
        }
        EXPECT_TRUE(cp.t->checks->creationAllowed());
    }
}

TEST(CardChecks, AMissingFileBlocksWithoutAMessage) {
    CardProject cp;
    cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
    cp.t.fs.volume = ready(64 << 20);
    QFile::remove(cp.sources[1]);
    cp.t->checks->refreshCardChecks();
    EXPECT_FALSE(cp.t->checks->creationAllowed());
    EXPECT_TRUE(cp.t.dialogs.messages.empty());
}

TEST(CardChecks, DriveStates) {
    struct Case {
        const char* what;
        QString drive;
        std::function<CardVolume(int64_t total)> volume;
        int present, bigEnough;
        QString presentText, bigEnoughText;
        bool allowed, firmware;
    };
    const QString tooSmall = QStringLiteral("CF card too small - delete tracks");
    const Case cases[] = {
        {"no drive", QString(), [](int64_t) { return ready(1 << 30); }, Indicator::Grey, Indicator::Grey, {}, {}, false, false},
        {"no card", QStringLiteral("/media/card"), [](int64_t) { return notReady(); }, Indicator::Red, Indicator::Grey,
         QStringLiteral("CF Card not inserted"), {}, false, false},
        {"not a card", QStringLiteral("/media/card"), [](int64_t) { return refused(); }, Indicator::Red, Indicator::Grey,
         QStringLiteral("/ is the system's own volume, not a card."), {}, false, false},
        {"the home folder's volume", QStringLiteral("/media/disk"), [](int64_t) { return holding(1); }, Indicator::Red,
         Indicator::Grey,
         QStringLiteral("The volume at /media/disk holds the home folder (%1), so it is never written as a card.")
             .arg(QDir::homePath()),
         {}, false, false},
        {"exactly the total and the spare", QStringLiteral("/media/card"), [](int64_t t) { return ready(t + 500000); },
         Indicator::Green, Indicator::Red, QStringLiteral("CF Card detected"), tooSmall, false, true},
        {"one byte more", QStringLiteral("/media/card"), [](int64_t t) { return ready(t + 500001); }, Indicator::Green,
         Indicator::Green, QStringLiteral("CF Card detected"), QStringLiteral("CF Card can hold selected tracks."), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardProject cp;
        const CreateCardControls& k = cp.t.f().create;
        cp.p.cfDrive = CardValue(c.drive);
        cp.t.fs.volume = c.volume(total(cp));
        cp.t->checks->refreshCardChecks();
        EXPECT_EQ(k.crcCFCardPresent.color(), c.present);
        EXPECT_EQ(k.crcCFCardBigEnough.color(), c.bigEnough);
        if (!c.presentText.isEmpty()) { EXPECT_EQ(k.lblCFCardPresent.caption(), c.presentText); }
        if (!c.bigEnoughText.isEmpty()) { EXPECT_EQ(k.lblCFCardBigEnough.caption(), c.bigEnoughText); }
        EXPECT_EQ(k.lblCFCardBigEnough.enabled(), c.bigEnough != Indicator::Grey);
        EXPECT_EQ(cp.t->checks->creationAllowed(), c.allowed);
        EXPECT_EQ(k.buttUpdateFirmware.enabled(), c.firmware);
        if (c.drive.isEmpty()) {
            EXPECT_EQ(k.crcSelectCF.color(), Indicator::Red);
            EXPECT_EQ(k.lblSelectCF.caption(), QStringLiteral("CF Card Drive is NOT SELECTED"));
            EXPECT_FALSE(k.lblCFCardPresent.enabled());
        }
    }
}

TEST(CardChecks, WithoutContentOnlyTheDrivePanelShows) {
    TestCore t;
    const CreateCardControls& k = t.f().create;
    t->checks->refreshCardChecks();
    for (const Frame* f : {&k.fraCC1, &k.fraCC2, &k.fraCC3, &k.fraCC5, &k.fraCC6, &k.fraCC7}) EXPECT_FALSE(f->visible());
    EXPECT_TRUE(k.fraCC4.visible());
    EXPECT_TRUE(k.fraCCnone.visible());
    EXPECT_EQ(k.lblEmpty.caption(), QStringLiteral("There are no Speech or Music files selected."));
    EXPECT_FALSE(k.buttCreateCard.visible());
    EXPECT_FALSE(k.buttCreateXD3.visible());
    EXPECT_TRUE(k.buttSelectCF.enabled());
}

TEST(CardChecks, TrackLimit) {
    for (int tracks : {65500, 65501}) {
        CardProject cp(0);
        cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
        cp.t.fs.volume = ready(1 << 30);
        cp.p.lstMuList.clear();
        // Every track plays the same small file.
        CardRecord r = cp.p.mediaItems[1];
        cp.p.mediaItems.resize(1);
        cp.p.mediaItems.resize(size_t(tracks) + 1, r);
        cp.t->checks->refreshCardChecks();
        const CreateCardControls& k = cp.t.f().create;
        EXPECT_EQ(k.crcCheckTrackCount.color(), tracks > 65500 ? Indicator::Red : Indicator::Green) << tracks;
        EXPECT_EQ(k.lblCheckTrackCount.caption(), tracks > 65500 ? QStringLiteral("Too many tracks, limit is 65,500")
                                                                 : QStringLiteral("Number of tracks is within limit"));
        EXPECT_EQ(cp.t->checks->creationAllowed(), tracks <= 65500) << tracks;
    }
}

TEST(CardChecks, SelectingTheDrive) {
    const QString notACard = QStringLiteral("That drive is not a CompactFlash card!");
    struct Case {
        const char* what;
        std::optional<QString> picked;
        std::optional<CardVolume> volume;
        QString message;  // "" when none
        QString drive;    // cfDrive afterwards
    };
    const int64_t limit = 19000000LL * 1024;
    const Case cases[] = {
        {"cancelled", std::nullopt, ready(1 << 30), {}, QStringLiteral("/old")},
        {"a card", QStringLiteral("/media/card"), ready(1 << 30), {}, QStringLiteral("/media/card")},
        {"exactly the largest card", QStringLiteral("/media/card"), ready(limit), {}, QStringLiteral("/media/card")},
        {"larger", QStringLiteral("/media/disk"), ready(limit + 1024), notACard, QStringLiteral("/old")},
        // A volume that is never a card says why.
        {"the system's volume", QStringLiteral("/"), refused(), QStringLiteral("/ is the system's own volume, not a card."),
         QStringLiteral("/old")},
        {"the home folder's volume", QStringLiteral("/media/disk"), holding(1),
         QStringLiteral("The volume at /media/disk holds the home folder (%1), so it is never written as a card.")
             .arg(QDir::homePath()),
         QStringLiteral("/old")},
        {"the working folder's volume", QStringLiteral("/media/disk"), holding(2),
         QStringLiteral("The volume at /media/disk holds the working folder (%1), so it is never written as a card.")
             .arg(QDir::currentPath()),
         QStringLiteral("/old")},
        {"no card in the drive", QStringLiteral("/media/card"), notReady(), {}, QStringLiteral("/media/card")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardProject cp;
        cp.p.cfDrive = CardValue(QStringLiteral("/old"));
        cp.t.fs.volume = c.volume;
        cp.t.dialogs.drives = {c.picked};
        cp.t.f().create.buttSelectCF.click();
        EXPECT_EQ(cp.t.dialogs.drivePrompts, QStringList{QStringLiteral("Select the CompactFlash Card Drive:")});
        EXPECT_EQ(cp.t.dialogs.lastText(), c.message);
        if (!c.message.isEmpty()) { EXPECT_EQ(cp.t.dialogs.messages.back().request.icon, MsgIcon::Exclamation); }
        EXPECT_EQ(cp.p.cfDrive.toText(), c.drive);
        // Only another drive is an edit.
        EXPECT_EQ(cp.p.changed, c.drive != QStringLiteral("/old"));
        // The checks ran after a pick, with the drive kept or taken.
        if (c.picked) { EXPECT_EQ(cp.t.f().create.lblSelectCF.caption(), QStringLiteral("CF Card Drive is ") + c.drive); }
    }
}

TEST(CardChecks, EjectAsksTheDiskServiceOrSaysHowToRemove) {
    struct Case { EjectResult::State state; QString text; bool stillEnabled; };
    const Case cases[] = {
        {EjectResult::State::Ejected, QStringLiteral("The CF card at /media/card was unmounted.  It can be removed now."), false},
        {EjectResult::State::NoService,
         QStringLiteral("The CF card at /media/card can be removed once it is unmounted (for example with \"umount /media/card\")."), true},
        {EjectResult::State::Failed, QStringLiteral("The CF card at /media/card could not be ejected: busy"), true},
    };
    for (const Case& c : cases) {
        CardProject cp;
        cp.p.cfDrive = CardValue(QStringLiteral("/media/card/"));
        cp.t.fs.volume = ready(1 << 30);
        cp.t.fs.eject = EjectResult{c.state, QStringLiteral("busy")};
        cp.t.f().create.buttEject.setEnabled(true);
        cp.t.f().create.buttEject.click();
        EXPECT_EQ(cp.t.fs.ejectRequests, QStringList{QStringLiteral("/media/card")});
        EXPECT_EQ(cp.t.dialogs.lastText(), c.text);
        EXPECT_EQ(cp.t.f().create.buttEject.enabled(), c.stillEnabled);
    }
}

TEST(CardChecks, OverlappingGpsTriggersAreAWarningListedByPair) {
    const QString warning = QStringLiteral("The following GPS trigger circles overlap: both triggers of a pair fire at "
                                           "the same place.  This IS allowable, just make sure it's what you want!");
    const struct {
        const char* what;
        std::vector<std::pair<const char*, const char*>> triggers;  // position, tag
        QStringList offenders;
    } cases[] = {
        {"no GPS trigger", {}, {}},
        {"two apart", {{"05130.00000007.000", "002"}, {"05132.00000007.000", "001"}}, {}},
        {"two overlapping", {{"05130.00000007.000", "002"}, {"05131.00000007.000", "002"}},
         {QStringLiteral("Welcome - Pop/One: 1.00 nm apart, distances 1 and 1 nm")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardProject cp;
        const CreateCardControls& k = cp.t.f().create;
        cp.p.cfDrive = CardValue(QStringLiteral("/media/card"));
        cp.t.fs.volume = ready(64 << 20);
        const std::pair<const char*, const char*> plays[] = {{"!speech!", "Welcome"}, {"Pop", "One"}};
        for (size_t i = 0; i < c.triggers.size(); ++i)
            cp.t.addGpsTrigger(QString::fromLatin1(plays[i].first), QString::fromLatin1(plays[i].second),
                               QString::fromLatin1(c.triggers[i].first), QString::fromLatin1(c.triggers[i].second));
        cp.t.f().Tabs.select(5);
        EXPECT_TRUE(k.fraCC8.visible());
        EXPECT_EQ(k.fraCC8.caption(), QStringLiteral("GPS Trigger Check"));
        EXPECT_EQ(k.lstGpsOverlaps.rows(), c.offenders);
        EXPECT_EQ(k.lstGpsOverlaps.visible(), !c.offenders.isEmpty());
        if (c.offenders.isEmpty()) {
            EXPECT_EQ(k.crcGpsCheck.color(), Indicator::Green);
            EXPECT_EQ(k.lblGpsCheck.caption(), QStringLiteral("GPS Triggers OK - No two GPS trigger circles overlap."));
        } else {
            EXPECT_EQ(k.crcGpsCheck.color(), Indicator::Yellow);
            EXPECT_EQ(k.lblGpsCheck.caption(), warning);
            EXPECT_EQ(k.lstGpsOverlaps.listIndex(), 0);
        }
        // A warning only.
        EXPECT_TRUE(cp.t->checks->creationAllowed());
    }
}
