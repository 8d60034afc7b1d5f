/*
 * Checks the progress dialog behind ITaskProgress, both as a task uses it and when it is driven
 * from worker threads. Calls made off the GUI thread reach the dialog only when the GUI thread
 * handles events, so the tests poll with waitFor after such calls and check directly after calls
 * made on the GUI thread. The fixture installs the UI services before a test and afterwards clears
 * the progress factory, destroys dialogs awaiting deletion and resets the task manager.
 */
#include "common/CTestCreator.h"
#include "common/CTestTask.h"
#include "common/WaitFor.h"
#include "data/task/CTask.h"
#include "data/task/CTaskManager.h"
#include "data/task/ITaskProgress.h"
#include "ui/window/UiServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtConcurrent>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace
{
// The progress dialogs that exist now.
QList<QProgressDialog*> progressDialogs()
{
    // Hidden dialogs are listed too, so a dialog counts from its creation and not from its first
    // showing.
    QList<QProgressDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            dialogs.append(dialog);
    }
    return dialogs;
}

class TaskProgressDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Dialogs that an earlier test left for deferred deletion would still be counted by
        // progressDialogs, so they are destroyed first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        installUiServices();
    }
    void TearDown() override
    {
        setTaskProgressFactory({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TaskManager()->reset();
    }
};
}

TEST_F(TaskProgressDialogTest, TaskShowsItModalUntilTheReportAndItsButtonAborts)
{
    CTestCreator creator;
    QSemaphore release;
    // The work blocks until the test releases it, for five seconds at most, so that a failing test
    // still ends.
    auto* task = new CTestTask(&creator, [&] {
        release.tryAcquire(1, 5000);
        return TaskDone;
    });
    task->EnableProgressDialog();
    ASSERT_EQ(progressDialogs().size(), 1);
    // The guarded pointer turns null when the dialog is destroyed, which the end of the test
    // relies on.
    QPointer<QProgressDialog> dialog = progressDialogs().first();
    EXPECT_EQ(dialog->labelText(), "Task Progress Dialog");
    QPushButton* button = dialog->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Abort");
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog->isVisible());

    // While the work runs, a busy indicator is up; its button aborts the task
    // and leaves the dialog up until the task reported.
    bool shownBusy = false;
    bool upAfterAbort = false;
    // Queued before Start, because it has to run in the event loop that turns while Start waits on
    // the dialog.
    QTimer::singleShot(0, [&] {
        shownBusy = dialog->isVisible() && dialog->isModal() && dialog->minimum() == 0 && dialog->maximum() == 0;
        button->click();
        // Read before the release, so the work cannot have finished yet and a hidden dialog could
        // only come from the click.
        upAfterAbort = dialog->isVisible();
        release.release();
    });
    // Never left waiting on the dialog.
    QTimer::singleShot(5000, dialog, &QWidget::hide);
    task->setWaitForFinished(false);
    task->Start();
    EXPECT_TRUE(shownBusy);
    EXPECT_TRUE(upAfterAbort);
    EXPECT_TRUE(task->getIsAborted());
    ASSERT_EQ(creator.reports.size(), 1);
    // The work itself returns TaskDone, but the abort takes precedence in the report.
    EXPECT_EQ(creator.reports[0].second, TaskAborted);
    // Closed by the report, destroyed with the task.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(waitFor([&] { return dialog.isNull(); }));
}

TEST_F(TaskProgressDialogTest, CallsFromAnotherThreadReachTheDialogInOrder)
{
    std::unique_ptr<ITaskProgress> progress(createTaskProgress());
    ASSERT_NE(progress, nullptr);
    ASSERT_EQ(progressDialogs().size(), 1);
    QPointer<QProgressDialog> dialog = progressDialogs().first();
    int cancels = 0;
    progress->setCancelHandler([&] { ++cancels; });

    // This wait blocks the GUI thread without running its events, so the calls queue up. value()
    // must therefore be answered without the dialog: the worker reads 3 and sets 4.
    QtConcurrent::run([&] {
        progress->setLabelText("Reading");
        progress->setCancelButtonText("Stop");
        progress->setRange(0, 10);
        progress->setMaximum(20);
        progress->setValue(3);
        progress->setValue(progress->value() + 1);
    }).waitForFinished();
    EXPECT_EQ(progress->value(), 4);
    // The 4 is the last call made, so once it shows, the earlier ones have arrived as well.
    ASSERT_TRUE(waitFor([&] { return dialog->value() == 4; }));
    EXPECT_EQ(dialog->labelText(), "Reading");
    QPushButton* button = dialog->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Stop");
    // This also proves the order: had setRange(0, 10) come after setMaximum(20), the maximum would
    // be 10.
    EXPECT_EQ(dialog->maximum(), 20);
    // A full bar neither resets nor hides the dialog.
    progress->setValue(20);
    EXPECT_EQ(dialog->value(), 20);

    // The button calls the abort handler; closing does not.
    button->click();
    EXPECT_EQ(cancels, 1);
    progress->close();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog->isVisible());
    // Once closed, exec returns at once.
    progress->exec();

    // Destroyed on another thread, the dialog goes on the GUI thread.
    QtConcurrent::run([&] { progress.reset(); }).waitForFinished();
    EXPECT_TRUE(waitFor([&] { return dialog.isNull(); }));
}

TEST_F(TaskProgressDialogTest, ExecOffTheGuiThreadWaitsForClose)
{
    std::unique_ptr<ITaskProgress> progress;
    // Made on another thread, the dialog is made on the GUI thread.
    QtConcurrent::run([&] { progress.reset(createTaskProgress()); }).waitForFinished();
    // The worker has ended, but the dialog appears only once the GUI thread runs its events.
    ASSERT_TRUE(waitFor([] { return progressDialogs().size() == 1; }));
    QPointer<QProgressDialog> dialog = progressDialogs().first();

    QFuture<void> waiting = QtConcurrent::run([&] { progress->exec(); });
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    // The dialog is up and exec has not returned, so the worker is really waiting.
    EXPECT_FALSE(waiting.isFinished());
    progress->close();
    // The worker uses progress by reference, so it has to be finished before the test ends and
    // destroys it.
    EXPECT_TRUE(waitFor([&] { return waiting.isFinished(); }));
    EXPECT_FALSE(dialog->isVisible());
}
