#pragma once

// A pane of the main window's view area: a 3-D view pane or an analysis item pane.
class IViewer
{
public:
    virtual ~IViewer() = default;

    // The pane kind: 0 a 3-D view pane, 1 an analysis item pane.
    virtual int getViewerType() const = 0;
};
