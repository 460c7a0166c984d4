#pragma once
class Core;

// The "Setup Items" page: chime, card title, default languages.
class SetupPage {
public:
    explicit SetupPage(Core& core);
    // The selection of lstDefaultLangs changed: rebuild defaultLangs in row order.
    void lstDefaultLangs_Click();

private:
    Core& c;
};
