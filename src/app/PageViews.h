#pragma once
// Each page of the main window, built over its headless controls.
class Core;
class QWidget;

QWidget* buildSpeechPage(Core& core, QWidget* parent);
QWidget* buildMusicPage(Core& core, QWidget* parent);
QWidget* buildTriggerPage(Core& core, QWidget* parent);
QWidget* buildSetupPage(Core& core, QWidget* parent);
QWidget* buildCreateCardPage(Core& core, QWidget* parent);
// The modeless "Change System Text" window.
QWidget* buildSystemTextWindow(Core& core, QWidget* parent);
// The modal About box.
QWidget* buildAboutBox(Core& core, QWidget* parent);
