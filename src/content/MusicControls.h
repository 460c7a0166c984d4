#pragma once
#include "controls/ControlMacros.h"
#include "controls/Controls.h"

// Controls of the Music page (lstMuList and the track lists belong to the project).
struct MusicControls {
    MusicControls();
    LW_CONTROL(Label, lblMuStep1);
    LW_CONTROL(Label, lblMuStep2);
    LW_CONTROL(Label, lblMuStep3);
    LW_CONTROL(TextBox, txtNewMuList);
    LW_CONTROL(TextBox, txtNewMuTrack);
    LW_CONTROL(Button, buttAddMuList);
    LW_CONTROL(Button, buttAddMuTrack);
    LW_CONTROL(Button, buttEditMuList);
    LW_CONTROL(Button, buttEditMuTrack);
    LW_CONTROL(Button, buttDelMuList);
    LW_CONTROL(Button, buttDelMuTrack);
    LW_CONTROL(Button, imgMuListUp);
    LW_CONTROL(Button, imgMuListDn);
    LW_CONTROL(Button, imgMuTrackUp);
    LW_CONTROL(Button, imgMuTrackDn);
    LW_CONTROL(TextBox, txtMuFile);
    LW_CONTROL(Button, buttAddMuFile);
    LW_CONTROL(Label, lblMuFileSizeCaption);
    LW_CONTROL(Label, lblMuFileSize);
    LW_CONTROL(Label, lblMuPlayTimeCaption);
    LW_CONTROL(Label, lblMuPlayTime);
    LW_CONTROL(Label, lblMP3tagTitleCaption);
    LW_CONTROL(Label, lblMP3tagArtistCaption);
    LW_CONTROL(Label, lblMP3tagAlbumCaption);
    LW_CONTROL(Label, lblMP3tagTitle);
    LW_CONTROL(Label, lblMP3tagArtist);
    LW_CONTROL(Label, lblMP3tagAlbum);
    // The imports that make a whole list at once.
    LW_CONTROL(Button, buttAddMuItunesPlaylist);
    LW_CONTROL(Button, buttAddMuListDir);
};
