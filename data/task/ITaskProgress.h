#pragma once

#include <QString>

#include <functional>

// Busy or counting progress indicator with an abort button that a task can
// show while it runs. The widget implementation lives above the data layer and
// is installed with setTaskProgressFactory; calls may come from any thread.
class ITaskProgress
{
public:
    virtual ~ITaskProgress() = default;

    // Sets the text of the abort button.
    virtual void setCancelButtonText(const QString& text) = 0;
    // Sets the text above the bar.
    virtual void setLabelText(const QString& text) = 0;
    // Sets the range of the bar; 0-0 shows a busy indicator.
    virtual void setRange(int minimum, int maximum) = 0;
    // Sets the largest value of the bar.
    virtual void setMaximum(int maximum) = 0;
    // Sets the current value of the bar.
    virtual void setValue(int value) = 0;
    // The current value of the bar.
    virtual int value() const = 0;
    // Sets what pressing the abort button does; an empty function disconnects it.
    virtual void setCancelHandler(std::function<void()> handler) = 0;
    // Shows the indicator application-modal and returns once close() was called.
    virtual void exec() = 0;
    // Closes and hides the indicator.
    virtual void close() = 0;
};

// Makes a new progress indicator (owned by the caller).
using TaskProgressFactory = std::function<ITaskProgress*()>;

// Installs the maker of progress indicators; an empty function removes it.
void setTaskProgressFactory(TaskProgressFactory factory);
// A new progress indicator, or null when none is installed.
ITaskProgress* createTaskProgress();
