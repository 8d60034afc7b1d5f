#pragma once

#include <QObject>

class QEvent;
class QWidget;

// The one rule by which the fields of a panel write: a line edit, a spin box
// or a table cell's editor writes its text on focus-out only when the user
// changed it since the panel last set it (a refresh, the refresh after an
// undo) or since it last wrote; for a spin box, whose arrows and wheel change
// the value as typing does, when its value moved since it took the focus or
// last wrote. The focus-out of an untouched field reaches
// none of the panel's handlers, so a refresh or an undo is never written back
// when the focus moves on; an untouched cell editor closes without committing.
// A changed field writes as the toolkit has it (Return, focus-out), once;
// Return in an untouched field still reaches the panel, which may act on it.
// A line edit whose text its own check refuses (a CLineEdit's kind and range,
// a validator) never writes: Return there does nothing, leaving it tells no
// one, and the text stays as typed, marked, until it is mended or set anew.
// A spin box (not a cell's editor) takes typed text when it is left or Return
// is pressed, so that typing a number is one write, one undo step; a step of
// its arrows, wheel or arrow keys writes at once. What a field shows is written
// before any command acts: a keyboard shortcut, or a click on a widget that
// leaves the focus where it is (a tool button), first writes the changed field
// that has the focus, as leaving it would. Undo and redo keys in a spin box are
// the window's: its typed value is written as one step, then undone or redone.
class CFieldWriteRule : public QObject
{
    Q_OBJECT

public:
    // Puts the line edits, spin boxes and cell editors under the widget, now and later, under the rule.
    static void apply(QWidget* panel);
    // Whether the user changed the field's text since it was last set or written (a spin box:
    // typed into, or its value moved since it took the focus or last wrote).
    static bool isChangedByUser(const QWidget* field);
    // Writes now, as leaving it would, every line edit and spin box under the panel that the user
    // changed and has not written yet, so that a panel's OK takes what its fields show; a refused
    // text stays unwritten.
    static void writePending(QWidget* panel);
    // Writes now the field with the keyboard focus (a line edit, a spin box or a cell's editor)
    // when it lies in a panel and the user changed it since it was last written.
    static void writeFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CFieldWriteRule(QObject* parent);

    // The event the rule hands on itself, let through when it comes back.
    QEvent* m_pPassing = nullptr;
};
