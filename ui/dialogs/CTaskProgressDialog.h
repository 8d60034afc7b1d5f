#pragma once

#include "data/task/ITaskProgress.h"

#include <memory>

// The progress indicator of background tasks: an application-modal progress
// dialog with an abort button. Every call may come from any thread; the
// dialog itself lives on the GUI thread, which carries out each call in the
// order the calls were made.
class CTaskProgressDialog : public ITaskProgress
{
public:
    CTaskProgressDialog();
    ~CTaskProgressDialog() override;
    CTaskProgressDialog(const CTaskProgressDialog&) = delete;
    CTaskProgressDialog& operator=(const CTaskProgressDialog&) = delete;

    // Sets the text of the abort button.
    void setCancelButtonText(const QString& text) override;
    // Sets the text above the bar.
    void setLabelText(const QString& text) override;
    // Sets the range of the bar; 0-0 shows a busy indicator.
    void setRange(int minimum, int maximum) override;
    // Sets the largest value of the bar.
    void setMaximum(int maximum) override;
    // Sets the current value of the bar.
    void setValue(int value) override;
    // The value last set.
    int value() const override;
    // Sets what pressing the abort button does; an empty function disconnects it.
    void setCancelHandler(std::function<void()> handler) override;
    // Shows the dialog application-modal and returns once close() was called
    // (at once when it already was).
    void exec() override;
    // Closes and hides the dialog without calling the abort handler.
    void close() override;

    struct SState;

private:
    std::shared_ptr<SState> m_pState;
};
