#pragma once
// A project with speech titles, languages, music lists and tracks made through the content
// pages, and helpers to drive the trigger page as an operator would.
#include "model/RecordKinds.h"
#include "support/TestCore.h"
#include "triggers/TriggerPage.h"

#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TriggerFixture {
    TestCore t;
    Project& p = t.p();
    TriggerControls& tc = t.f().trig;

    void title(const QString& name) {
        t.f().speech.txtNewSpTitle.setText(name);
        t.f().speech.buttAddSpTitle.click();
    }
    void language(const QString& name) {
        t.f().speech.txtNewLang.setText(name);
        t.f().speech.buttAddLang.click();
    }
    void list(const QString& name, const QStringList& tracks) {
        t.f().music.txtNewMuList.setText(name);
        t.f().music.buttAddMuList.click();
        for (const QString& track : tracks) {
            t.f().music.txtNewMuTrack.setText(track);
            t.f().music.buttAddMuTrack.click();
        }
    }
    // An item with its attributes (-1 / 0), as a file assignment leaves it.
    CardRecord& item(const QString& kind, const QString& name, const QString& group, int16_t loud = 0,
                     int16_t cancel = -1, int16_t endless = 0) {
        CardRecord r;
        r.kind = CardValue(kind);
        r.name = CardValue(name);
        r.group = CardValue(group);
        r.value = CardValue(QStringLiteral("/mp3/") + name + QStringLiteral(".mp3"));
        r.loudVolume = loud;
        r.cancelOnInt = cancel;
        r.endlessLoop = endless;
        p.mediaItems.push_back(r);
        return p.mediaItems.back();
    }
    // Titles Hello and Bye in EN and DE, the list Rock with R1 and R2, the list Jazz
    // without tracks; every title and track has its file.
    void standardProject() {
        language(QStringLiteral("EN"));
        language(QStringLiteral("DE"));
        title(QStringLiteral("Hello"));
        title(QStringLiteral("Bye"));
        list(QStringLiteral("Rock"), {QStringLiteral("R1"), QStringLiteral("R2")});
        list(QStringLiteral("Jazz"), {});
        for (const char* lang : {"EN", "DE"}) {
            item(records::kSpeech, QStringLiteral("Hello"), QString::fromLatin1(lang));
            item(records::kSpeech, QStringLiteral("Bye"), QString::fromLatin1(lang));
        }
        item(records::kMusic, QStringLiteral("R1"), QStringLiteral("Rock"));
        item(records::kMusic, QStringLiteral("R2"), QStringLiteral("Rock"));
    }

    void enterPage() { t.f().Tabs.select(3); }
    void speechMode() { tc.Label1.click(); }
    void musicMode() { tc.Label3.click(); }
    void left(const QString& row) { p.lstTrigLeft.setListIndex(p.lstTrigLeft.indexOf(row)); }
    void right(const QString& row) { p.lstTrigRight.setListIndex(p.lstTrigRight.indexOf(row)); }
    CheckBox& box(int i) { return tc.buttTrig[size_t(i)]; }
    Button& view(int i) { return tc.buttViewTrig[size_t(i)]; }
    CardRecord& trigger(int i) { return p.triggers[size_t(i)]; }
};
