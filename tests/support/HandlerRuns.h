#pragma once
// A record of handler runs: wrap a control's handler, and while on each run is added to runs
// (by the name given) before the handler itself runs.
#include <QString>
#include <QStringList>
#include <functional>

class HandlerRuns {
public:
    QStringList runs;
    bool on = false;

protected:
    void wrap(std::function<void()>& handler, const QString& what) {
        handler = [this, inner = handler, what] {
            if (on) runs << what;
            if (inner) inner();
        };
    }
};
