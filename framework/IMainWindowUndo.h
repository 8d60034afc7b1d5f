#pragma once

// The main window's undo hooks: after a recorded step the simulation asks the
// registered main window to enable its Undo and Redo actions anew. The main
// window implements it beside IMainWindow.
class IMainWindowUndo
{
public:
    virtual ~IMainWindowUndo() = default;

    // Enables Undo and Redo from the active simulation's undo and redo lists.
    virtual void refreshUndoRedoActions() = 0;
};
