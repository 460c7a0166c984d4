#include "content/MusicControls.h"
#include "content/SpeechControls.h"

SpeechControls::SpeechControls() {
    lblSpStep1.setCaption(QStringLiteral("1) Select or add a new Speech title:"));
    lblSpStep2.setCaption(QStringLiteral("2) Select or add a new Language:"));
    lblSpStep3.setCaption(QStringLiteral("3) File to play for this title && language:"));
    buttAddLang.setCaption(QStringLiteral("Add"));
    buttAddLang.setEnabled(false);
    buttEditLang.setCaption(QStringLiteral("Edit"));
    buttEditLang.setEnabled(false);
    buttDelLang.setCaption(QStringLiteral("Remove"));
    buttDelLang.setEnabled(false);
    imgLangsUp.setToolTip(QStringLiteral("Raise the selected language one position in the list order.  The ZEV-100 displays languages in this order."));
    imgLangsDn.setToolTip(QStringLiteral("Lower the selected language one position in the list order.  The ZEV-100 displays languages in this order."));
    buttAddSpTitle.setCaption(QStringLiteral("Add"));
    buttAddSpTitle.setEnabled(false);
    buttEditSpTitle.setCaption(QStringLiteral("Edit"));
    buttEditSpTitle.setEnabled(false);
    buttDelSpTitle.setCaption(QStringLiteral("Remove"));
    buttDelSpTitle.setEnabled(false);
    imgSpUp.setToolTip(QStringLiteral("Raise the selected title one position in the list order.  The ZEV-100 displays speech titles in this order."));
    imgSpDn.setToolTip(QStringLiteral("Lower the selected title one position in the list order.  The ZEV-100 displays speech titles in this order."));
    for (Button* b : {&imgLangsUp, &imgLangsDn, &imgSpUp, &imgSpDn}) b->picture = true;
    txtSpeechFile.setToolTip(QStringLiteral("MP3 file to play.  Use BROWSE to select."));
    txtSpeechFile.readOnly = true;
    buttAddSpFile.setCaption(QStringLiteral("Browse..."));
    buttAddSpFile.setEnabled(false);
    lblSpFileSizeCaption.setCaption(QStringLiteral("File Size:"));
    lblSpFilesize.setCaption(QStringLiteral("0 MB"));
    lblSpPlayTimeCaption.setCaption(QStringLiteral("Playing Time:"));
}

MusicControls::MusicControls() {
    lblMuStep1.setCaption(QStringLiteral("1) Select or add a new Music List:"));
    lblMuStep2.setCaption(QStringLiteral("2) Select or add a new Music Track:"));
    lblMuStep3.setCaption(QStringLiteral("3) File to play for this Music List and Track:"));
    for (Button* b : {&buttAddMuList, &buttAddMuTrack}) { b->setCaption(QStringLiteral("Add")); b->setEnabled(false); }
    for (Button* b : {&buttEditMuList, &buttEditMuTrack}) { b->setCaption(QStringLiteral("Edit")); b->setEnabled(false); }
    for (Button* b : {&buttDelMuList, &buttDelMuTrack}) { b->setCaption(QStringLiteral("Remove")); b->setEnabled(false); }
    imgMuListUp.setToolTip(QStringLiteral("Raise the selected Music List one position in the list order.  The ZEV-100 displays music lists in this order."));
    imgMuListDn.setToolTip(QStringLiteral("Lower the selected Music List one position in the list order.  The ZEV-100 displays speech music lists in this order."));
    imgMuTrackUp.setToolTip(QStringLiteral("Raise the selected Music Track one position in the list order.  The ZEV-100 displays music tracks in this order."));
    imgMuTrackDn.setToolTip(QStringLiteral("Lower the selected Music Track one position in the list order.  The ZEV-100 displays music tracks in this order."));
    for (Button* b : {&imgMuListUp, &imgMuListDn, &imgMuTrackUp, &imgMuTrackDn}) b->picture = true;
    txtMuFile.setToolTip(QStringLiteral("MP3 file to play.  Use BROWSE to select."));
    txtMuFile.readOnly = true;
    buttAddMuFile.setCaption(QStringLiteral("Browse..."));
    buttAddMuFile.setEnabled(false);
    lblMuFileSizeCaption.setCaption(QStringLiteral("File Size:"));
    lblMuFileSize.setCaption(QStringLiteral("0 MB"));
    lblMuPlayTimeCaption.setCaption(QStringLiteral("Playing Time:"));
    lblMP3tagTitleCaption.setCaption(QStringLiteral("Title:"));
    lblMP3tagArtistCaption.setCaption(QStringLiteral("Artist:"));
    lblMP3tagAlbumCaption.setCaption(QStringLiteral("Album:"));
    buttAddMuItunesPlaylist.setCaption(QStringLiteral("Add Exported Playlist..."));
    buttAddMuListDir.setCaption(QStringLiteral("Add Folder..."));
}
