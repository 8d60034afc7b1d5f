#include "ui/dialogs/CTaskProgressDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QMutex>
#include <QPointer>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QThread>

#include <atomic>

// What the calls share with the GUI thread, which may carry them out after
// the indicator itself is gone.
struct CTaskProgressDialog::SState
{
    QPointer<QProgressDialog> dialog; // GUI thread only
    std::function<void()> cancel;     // GUI thread only
    std::atomic<int> value{0};
    QMutex mutex;                     // guards closed and waitLoop
    bool closed = false;
    QEventLoop* waitLoop = nullptr;   // the loop exec() waits in off the GUI thread
};

namespace
{
using State = std::shared_ptr<CTaskProgressDialog::SState>;

bool onGuiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Runs a function on the GUI thread: at once there, queued from any other thread.
void runOnGui(std::function<void()> function)
{
    if (onGuiThread())
        function();
    else if (qApp)
        QMetaObject::invokeMethod(qApp, std::move(function), Qt::QueuedConnection);
}

// Runs a call on the dialog on the GUI thread; nothing once the dialog is gone.
void onDialog(const State& state, std::function<void(QProgressDialog*)> call)
{
    runOnGui([state, call = std::move(call)] {
        if (state->dialog)
            call(state->dialog);
    });
}
}

CTaskProgressDialog::CTaskProgressDialog() : m_pState(std::make_shared<SState>())
{
    const State state = m_pState;
    runOnGui([state] {
        auto* dialog = new QProgressDialog;
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setWindowIcon(QIcon(QStringLiteral(":Icons/sandglass.ico")));
        // Shown by exec() alone and hidden by close() alone: not after a delay, not when the bar is full.
        dialog->setAutoReset(false);
        dialog->setAutoClose(false);
        dialog->reset();
        // The abort button asks the task to stop; the dialog stays until the task reported.
        QObject::disconnect(dialog, SIGNAL(canceled()), dialog, SLOT(cancel()));
        QObject::connect(dialog, &QProgressDialog::canceled, dialog, [state] {
            if (state->cancel)
                state->cancel();
        });
        state->dialog = dialog;
    });
}

CTaskProgressDialog::~CTaskProgressDialog()
{
    onDialog(m_pState, [](QProgressDialog* dialog) { dialog->deleteLater(); });
}

void CTaskProgressDialog::setCancelButtonText(const QString& text)
{
    onDialog(m_pState, [text](QProgressDialog* dialog) { dialog->setCancelButtonText(text); });
}

void CTaskProgressDialog::setLabelText(const QString& text)
{
    onDialog(m_pState, [text](QProgressDialog* dialog) { dialog->setLabelText(text); });
}

void CTaskProgressDialog::setRange(int minimum, int maximum)
{
    onDialog(m_pState, [minimum, maximum](QProgressDialog* dialog) { dialog->setRange(minimum, maximum); });
}

void CTaskProgressDialog::setMaximum(int maximum)
{
    onDialog(m_pState, [maximum](QProgressDialog* dialog) { dialog->setMaximum(maximum); });
}

void CTaskProgressDialog::setValue(int value)
{
    m_pState->value = value;
    onDialog(m_pState, [value](QProgressDialog* dialog) { dialog->setValue(value); });
}

int CTaskProgressDialog::value() const
{
    return m_pState->value;
}

void CTaskProgressDialog::setCancelHandler(std::function<void()> handler)
{
    const State state = m_pState;
    runOnGui([state, handler = std::move(handler)] { state->cancel = handler; });
}

void CTaskProgressDialog::exec()
{
    const State state = m_pState;
    if (onGuiThread())
    {
        // A dialog the user closed (Escape, the window's close button) comes back until close().
        while (true)
        {
            {
                QMutexLocker lock(&state->mutex);
                if (state->closed)
                    return;
            }
            QProgressDialog* dialog = state->dialog;
            if (!dialog)
                return;
            dialog->exec();
        }
    }
    // Off the GUI thread the dialog shows there, and this thread waits in an
    // event loop of its own until close().
    QEventLoop loop;
    {
        QMutexLocker lock(&state->mutex);
        if (state->closed)
            return;
        state->waitLoop = &loop;
    }
    onDialog(state, [state](QProgressDialog* dialog) {
        QMutexLocker lock(&state->mutex);
        if (!state->closed)
            dialog->show();
    });
    loop.exec();
    QMutexLocker lock(&state->mutex);
    state->waitLoop = nullptr;
}

void CTaskProgressDialog::close()
{
    const State state = m_pState;
    {
        QMutexLocker lock(&state->mutex);
        state->closed = true;
        if (state->waitLoop)
            QMetaObject::invokeMethod(state->waitLoop, "quit", Qt::QueuedConnection);
    }
    onDialog(state, [](QProgressDialog* dialog) {
        // Closing a progress dialog announces a cancel; this close is no abort.
        const QSignalBlocker blocker(dialog);
        dialog->cancel();
        dialog->close();
        dialog->hide();
    });
}
