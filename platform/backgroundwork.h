// davaro2000 - engineering calculator for process plant design.
// Long work (an export, a PDF, printing) on a thread of its own while the event loop goes on: the
// windows repaint and answer, the part of the window the work reads from takes no input, and a
// progress dialog with a cancel button comes up once the work has taken 300 ms.
#pragma once

#include "core/workprogress.h"

#include <QString>

#include <functional>

class QWidget;

// Shown this long after the start when the work has not ended by then.
inline constexpr int kProgressDelayMs = 300;

// Runs work on a worker thread and returns when it has ended. owner (a page or a dialog) is disabled
// meanwhile; the progress dialog, under owner's window, says label and "done / total unit" from
// what work reports to its WorkProgress, whose cancellation the dialog's button asks for. Returns
// false when the work was cancelled, or not started because other work runs; an exception work
// throws is thrown again here.
bool RunInBackground(
    QWidget *owner, const QString &label, const QString &unit, const std::function<void(WorkProgress &)> &work);
// True while RunInBackground runs (one at a time).
bool BackgroundWorkRunning();
