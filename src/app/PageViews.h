#pragma once
// Each page of the main window, built over its headless controls and the lists of the
// project it shows.

class CardCreator;
class Dialogs;
class DropHandlers;
class Project;
class QWidget;
class StartUp;
struct AboutForm;
struct CreateCardControls;
struct MusicControls;
struct SetupControls;
struct SpeechControls;
struct SystemTextForm;
struct TriggerControls;

QWidget* buildSpeechPage(SpeechControls& controls, Project& project, DropHandlers& drops, QWidget* parent);
QWidget* buildMusicPage(MusicControls& controls, Project& project, DropHandlers& drops, QWidget* parent);
QWidget* buildTriggerPage(TriggerControls& controls, Project& project, QWidget* parent);
QWidget* buildSetupPage(SetupControls& controls, Project& project, QWidget* parent);
// The page takes no input while the creator runs; its messages go through dialogs.
QWidget* buildCreateCardPage(CreateCardControls& controls, CardCreator& creator, Dialogs& dialogs, QWidget* parent);
// The modeless "Change System Text" window.
QWidget* buildSystemTextWindow(SystemTextForm& form, QWidget* parent);
// The modal About box; its OK button runs the start-up's handler.
QWidget* buildAboutBox(AboutForm& form, StartUp& startUp, QWidget* parent);
