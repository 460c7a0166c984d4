#pragma once
class Core;

// The "Triggers && Attributes" page.
class TriggerPage {
public:
    explicit TriggerPage(Core& core);
    void setAttributePanelsEnabled(bool e);
    void selectSpeechMode();
    void selectMusicMode();
    void refreshJogMode();

private:
    Core& c;
};
