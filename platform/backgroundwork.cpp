// davaro2000 - engineering calculator for process plant design.
#include "platform/backgroundwork.h"

#include <QEventLoop>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <vector>

namespace {

bool g_running = false;

// The widgets that stop taking input: the owner, or the contents of a window (a dialog), which must
// stay enabled itself so that the progress dialog under it is not disabled with it.
std::vector<QPointer<QWidget>> DisableInputs(QWidget *owner)
{
    std::vector<QPointer<QWidget>> disabled;
    if (!owner)
        return disabled;
    const auto disable = [&](QWidget *widget) {
        if (widget->isEnabled()) {
            widget->setEnabled(false);
            disabled.emplace_back(widget);
        }
    };
    if (!owner->isWindow()) {
        disable(owner);
        return disabled;
    }
    for (QWidget *child : owner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            disable(child);
    }
    return disabled;
}

QString Count(std::int64_t n)
{
    return QLocale::c().toString(static_cast<qlonglong>(n));
}

} // namespace

bool BackgroundWorkRunning()
{
    return g_running;
}

bool RunInBackground(
    QWidget *owner, const QString &label, const QString &unit, const std::function<void(WorkProgress &)> &work)
{
    if (g_running)
        return false;
    g_running = true;
    WorkProgress progress;
    std::exception_ptr failure;
    const std::vector<QPointer<QWidget>> disabled = DisableInputs(owner);

    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);

    // The bar is set directly: QProgressDialog::setValue would run the event loop from inside it.
    QProgressDialog dialog(owner ? owner->window() : nullptr);
    dialog.setObjectName(QStringLiteral("backgroundProgress"));
    dialog.setWindowTitle(label);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(24 * 3600 * 1000);
    auto *bar = new QProgressBar(&dialog);
    bar->setRange(0, 1000);
    bar->setValue(0);
    dialog.setBar(bar);
    dialog.setCancelButtonText(QStringLiteral("取消"));
    const auto update = [&] {
        const std::int64_t total = progress.total();
        const std::int64_t done = progress.done();
        bar->setValue(total > 0 ? static_cast<int>(std::min<std::int64_t>(done, total) * 1000 / total) : 0);
        dialog.setLabelText(
            total > 0 ? QStringLiteral("%1\n%2 / %3 %4").arg(label, Count(done), Count(total), unit) : label);
    };
    update();
    dialog.hide();
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
        progress.Cancel();
        dialog.hide();
    });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &dialog, [&] {
        if (!progress.cancelled()) {
            update();
            dialog.show();
        }
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        // Also a cancel() that did not come through the button.
        if (dialog.wasCanceled())
            progress.Cancel();
        if (dialog.isVisible())
            update();
    });
    show.start(kProgressDelayMs);
    poll.start(100);
    thread->start();
    loop.exec();
    // The loop ended before the work: the program is ending (a signal, a session's end). The work
    // is cancelled as the button does, between its blocks, and what it wrote beside goes with it.
    if (!thread->isFinished())
        progress.Cancel();
    thread->wait();
    show.stop();
    poll.stop();
    dialog.hide();

    for (const QPointer<QWidget> &widget : disabled) {
        if (widget)
            widget->setEnabled(true);
    }
    g_running = false;
    if (failure)
        std::rethrow_exception(failure);
    return !progress.cancelled();
}
