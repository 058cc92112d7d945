// davaro2000 - engineering calculator for process plant design.
// Runs the sheet as the program runs it, in exec(), with the test's steps queued one after another
// inside its loop. A flow that hides or re-creates the window and so ends the run early fails here
// at once, without an X server.
#pragma once

#include "app/call.h"

#include <QList>
#include <QTimer>
#include <functional>
#include <memory>

using SheetStep = std::function<void()>;

struct SheetRun
{
    int result = 0;
    int stepsRun = 0; // steps that ran before exec() returned
};

inline SheetRun RunSheet(CAll &sheet, QList<SheetStep> steps, int boundMs = 20000)
{
    struct State
    {
        QList<SheetStep> steps;
        int run = 0;
        std::function<void()> next;
    };
    auto state = std::make_shared<State>();
    state->steps = std::move(steps);
    std::weak_ptr<State> weak = state;
    CAll *target = &sheet;
    state->next = [weak, target]() {
        const std::shared_ptr<State> s = weak.lock();
        if (!s || s->run >= s->steps.size())
            return;
        s->steps.at(s->run++)();
        if (s->run < s->steps.size())
            QTimer::singleShot(0, target, s->next);
    };
    QTimer::singleShot(0, &sheet, state->next);
    // A run the steps do not end is ended here, so the test fails instead of hanging.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &sheet, [target]() { target->done(-2); });
    bound.start(boundMs);
    SheetRun run;
    run.result = sheet.exec();
    run.stepsRun = state->run;
    return run;
}
