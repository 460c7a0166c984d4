#pragma once
// The operator's actions on the projects at the card's limits, one at a time: the same table
// drives the headless benchmarks (the control's own click or selection) and those in the
// window (a mouse click on the widget).
#include "BenchCore.h"
#include "LimitProjects.h"

#include <functional>
#include <vector>

namespace benchmark { class State; }
class Button;
class ListBox;

namespace limits {

enum class Kind { Speech, Music };

// The card file of the project at the card's limits of that kind.
QString cardOf(Kind kind);

// A core with the program's tag reader on the real file system.
struct Session {
    LimitCore b;
    Core& core = b.core;
    // File > Open of the card file of kind, with the file dialog answered; false (with the
    // reason in error) when it could not be made or opened whole.
    bool open(Kind kind, QString& error);
};

// What the operator clicks: a row of a list, or a button.
struct Target {
    ListBox* list = nullptr;
    int row = -1;
    Button* button = nullptr;
};

struct Action {
    const char* name;
    Kind kind;
    bool reopen;  // the action changes the project for good: each time on a project opened anew
    // Run once after each Open, not timed: what is selected before the action.
    std::function<void(Core&)> setUp;
    // Run before the i-th action, not timed (answers for dialogs, a box's text).
    std::function<void(Session&, int i)> prepare;
    // What the i-th action clicks.
    std::function<Target(Core&, int i)> target;
    // Whether the project shows what `done` actions (at least one) leave: a benchmark of an
    // action that did nothing would time nothing.
    std::function<bool(Core&, int done)> took;
};

// A benchmark's error when the actions did not take; "" when they did.
QString checkTaken(const Action& a, Core& c, int done);

// main() of a benchmark program of the actions: one benchmark per action, named
// prefix/<action>, timed on the wall clock and run by run; the files are made before any
// benchmark runs. Returns main's exit code.
int runActionBenchmarks(int argc, char** argv, const char* prefix, void (*run)(benchmark::State&, const Action&));

// Selections, moves, a rename, removing a speech title and adding a music list.
const std::vector<Action>& actions();

}  // namespace limits
