#pragma once

class QDropEvent;
class QKeyEvent;

// What a key released over one of the program's trees or tables asks for.
enum ReleasedKey_e
{
    ReleasedKeyNone,
    ReleasedKeyDelete,
    ReleasedKeyReturn
};

// Delete and Backspace ask to delete, Return to enter (the keypad's Enter asks
// nothing); nothing is asked while an item editor is open.
ReleasedKey_e getReleasedKey(const QKeyEvent* event, bool editing);
// Whether a drop comes from a widget of this process (other applications give no source).
bool getIsDropFromThisProcess(const QDropEvent* event);
