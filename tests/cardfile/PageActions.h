#pragma once
// The operator's actions on the pages, for tests that build a project as a user does.
#include "content/MusicContent.h"
#include "content/SpeechContent.h"
#include "support/TestCore.h"

struct Desk {
    TestCore t;
    SpeechControls& s = t.f().speech;
    MusicControls& m = t.f().music;
    TriggerControls& tc = t.f().trig;
    Project& p = t.p();

    void addLang(const QString& name) { s.txtNewLang.setText(name); t->speech->buttAddLang_Click(); }
    void addTitle(const QString& name) { s.txtNewSpTitle.setText(name); t->speech->buttAddSpTitle_Click(); }
    void speechFile(const QString& title, const QString& lang, const QString& file) {
        p.lstSpTitles.setListIndex(p.lstSpTitles.indexOf(title));
        p.lstLangs.setListIndex(p.lstLangs.indexOf(lang));
        t.dialogs.files.push_back(file);
        s.buttAddSpFile.click();
    }
    void addList(const QString& name) { m.txtNewMuList.setText(name); t->music->buttAddMuList_Click(); }
    void selectList(const QString& name) { p.lstMuList.setListIndex(p.lstMuList.indexOf(name)); }
    void addTrack(const QString& name) { m.txtNewMuTrack.setText(name); t->music->buttAddMuTrack_Click(); }
    void selectTrack(const QString& name) { t->music->shownTracks().setListIndex(t->music->shownTracks().indexOf(name)); }
    void trackFile(const QString& track, const QString& file) {
        selectTrack(track);
        t.dialogs.files.push_back(file);
        m.buttAddMuFile.click();
    }
    void open(const QString& file) {
        t.dialogs.answers = {MsgAnswer::Yes};  // for the question, when there is one
        t.dialogs.files.push_back(file);
        t.f().mnuFileOpen.click();
    }
    void save() { t.f().mnuFileSave.click(); }
    void editTitleLine() { t.f().setup.txtCardTitle1.setText(QStringLiteral("EDITED")); }
    void triggerPageSpeech(const QString& title) {
        t.f().Tabs.select(3);
        tc.buttTrigSpeech.click();
        p.lstTrigLeft.setListIndex(p.lstTrigLeft.indexOf(title));
    }
    void triggerPageTrack(const QString& list, const QString& track) {
        t.f().Tabs.select(3);
        tc.buttTrigMusic.click();
        p.lstTrigLeft.setListIndex(p.lstTrigLeft.indexOf(list));
        p.lstTrigRight.setListIndex(p.lstTrigRight.indexOf(track));
    }
    // The program's own files that a card receives.
    void programFiles() {
        t.makeFile(QStringLiteral("files/9998.mp3"), 3000);
        t.makeFile(QStringLiteral("files/0007.cfg"), 100);
    }
};

