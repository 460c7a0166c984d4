#pragma once
class Core;

// The readiness checks of the Create Card page.
class CardChecks {
public:
    explicit CardChecks(Core& core);
    void refreshCardChecks();

private:
    Core& c;
};
