#include "cardfile/CardFileData.h"

#include "cardfile/CardFileWriter.h"
#include "model/RecordKinds.h"
#include "platform/FileSystem.h"
#include "platform/TagReader.h"
#include "triggers/SetupControls.h"

using namespace records;

CardFileData::CardFileData() {
    project.resetToStartup();
    // The display-text dialog is loaded at start-up: its boxes and the project's display
    // texts hold the original texts.
    settings = startUpCardSettings();
    for (int i = 0; i < CardSettings::DisplayTextCount; ++i) {
        CardRecord& r = project.systemTexts[size_t(i)];
        r.kind = CardValue(kDisplayText);
        r.group = CardValue(settings.displayTexts[size_t(i)]);
        r.name = CardValue::integer(int16_t(i));
    }
}

CardFileData::Opened CardFileData::open(FileSystem& fs, TagReader& tags, const QString& path) {
    QStringList notices;
    const CardFileResult result =
        records_.open(fs, path, [this] { clearProject(); }, [&] { notices = shownTrackNotices(fs, tags); });
    Opened opened;
    static_cast<CardFileResult&>(opened) = result;
    opened.notices = notices;
    return opened;
}

void CardFileData::clearProject() {
    project.clear();
    project.lstDefaultLangs.clear();
}

void CardFileData::beginReading() {
    clearProject();
    records_.resetReadState();
}

Outcome CardFileData::dispatchRecord(const CardRecord& r) { return records_.dispatchRecord(r); }

void CardFileData::finishReading() {
    // Read from elsewhere than a card file of this program: not saved as one yet.
    project.changed = true;
}

QStringList CardFileData::shownTrackNotices(FileSystem& fs, TagReader& tags) const {
    // The window shows the music list added last, and no track of it is selected: it shows
    // the file of the list's first item whose track name is empty.
    if (project.lstMuList.count() == 0) return {};
    const QString list = project.lstMuList.selectedText();
    for (const CardRecord& item : project.mediaItems) {
        if (item.kind.toText() != kMusic || !item.name.toText().isEmpty() || item.group != list) continue;
        const QString file = item.value.toText();
        const FsSize size = fs.fileSize(file);
        if (!size.ok()) return {size.error + QStringLiteral("\r\n") + file};
        if (file.isEmpty()) return {};
        const Result<Mp3Tags> read = tags.read(file);
        if (!read) return {read.why + QStringLiteral("\r\n") + file};
        return {};
    }
    return {};
}

QString CardFileData::unsavedListsMessage() const { return cardfile::unsavedListsMessage(project); }

CardFileResult CardFileData::save(FileSystem& fs, const QString& path) const {
    return cardfile::writeCardFile(fs, path, project, settings);
}
