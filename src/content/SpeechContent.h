#pragma once
class Core;

// Languages, speech titles and the speech file of each title in each language.
class SpeechContent {
public:
    explicit SpeechContent(Core& core);
    void showSpeechFile();

private:
    Core& c;
};
