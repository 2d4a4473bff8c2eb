/*
 * Makes DBMaintenance run its work on a new QThread behind a modal progress dialog.
 * RunWithProgress only installs a runner in maintenance.runWork. Each later call builds the
 * dialog, points maintenance.progress at it for the length of the call, starts the thread and
 * spins a local event loop until the thread finishes. maintenance is captured by reference, so it
 * must outlive its runWork calls.
 */
#include "maintenance/WorkProgress.h"

#include "backup/DBMaintenance.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>

#include <memory>

void RunWithProgress(DBMaintenance &maintenance, QWidget *window, const QString &label)
{
    maintenance.runWork = [&maintenance, window, label](const std::function<void()> &work) {
        QProgressDialog dialog(label, QString(), 0, 0, window); // no cancel: a copy runs to its end
        dialog.setWindowModality(Qt::ApplicationModal);
        // A copy shorter than this does not flash a dialog up.
        dialog.setMinimumDuration(300);
        dialog.setAutoReset(false);
        // Called on the worker thread: the dialog is updated on its own.
        maintenance.progress = [&dialog](int done, int total) {
            // With the dialog as context, the update is queued onto the GUI thread, where the
            // local loop runs it; a worker thread must not touch widgets.
            QMetaObject::invokeMethod(&dialog, [&dialog, done, total] {
                dialog.setMaximum(total);
                dialog.setValue(done);
            });
        };
        QEventLoop loop;
        const std::unique_ptr<QThread> thread(QThread::create(work));
        // The signal is connected before start, so a thread that ends at once still stops the
        // loop.
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        // Painting and timers keep running; clicks and keys wait until the work is over.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // Waiting for the thread lets the unique_ptr delete it safely, and the dialog outlives the
        // work.
        thread->wait();
        // The callback holds the dialog by reference and is cleared before the dialog goes out of
        // scope.
        maintenance.progress = nullptr;
    };
}
