/*
 * Decides whether a mouse and keyboard state fits a binding, and builds the binding's display
 * text. The constructors with one to three keys hand them on as a list; the optional keys stay
 * empty until they are set on the object. Matching tests buttons, drag, needed keys and modifiers
 * before it looks at other held keys, and the first mismatch ends it. Modifiers are stored among
 * the keys but compared with the separate modifier flags.
 */
#include "framework/SKeyAccelerator.h"

#include <QChar>
#include <QGuiApplication>
#include <QKeySequence>

#include <algorithm>

namespace
{
// Whether the key is a character other than a letter: on some keyboards it is typed with Shift
// (the main keyboard's "+" is Shift and "="), so a held Shift is part of the key itself.
bool isShiftTypedCharacter(int key)
{
    // Digits count too. Space, letters and the toolkit's special keys such as Key_Escape, whose
    // codes lie above 0xffff, do not, so with them a held Shift has to be part of the binding or
    // optional.
    return key > Qt::Key_Space && key <= 0xffff && !QChar(key).isLetter();
}
} // namespace

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, qint32 drag)
    : m_bLeftButton(left), m_bMiddleButton(middle), m_bRightButton(right), m_nDrag(drag)
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key1, int key2)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key1, key2})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key1, int key2, int key3)
    : SKeyAccelerator(left, middle, right, drag, QVector<int>{key1, key2, key3})
{
}

SKeyAccelerator::SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, const QVector<int>& keys)
    : m_bLeftButton(left), m_bMiddleButton(middle), m_bRightButton(right), m_nDrag(drag), m_Keys(keys)
{
}

// The modifiers are read at the time of the call, so equal arguments can give different answers.
bool SKeyAccelerator::isActive(bool left, bool middle, bool right, int drag, const QVector<int>& heldKeys) const
{
    return isActive(left, middle, right, drag, heldKeys, QGuiApplication::keyboardModifiers());
}

bool SKeyAccelerator::isActive(bool left, bool middle, bool right, int drag, const QVector<int>& heldKeys,
                               Qt::KeyboardModifiers modifiers) const
{
    // Buttons have to agree both ways: a binding for the left button fails while the right one is
    // down too.
    if (left != m_bLeftButton || middle != m_bMiddleButton || right != m_bRightButton)
        return false;
    // A binding with drag 1 takes any movement, so an upward 2 or a downward 3 fits it. One with 2
    // fits only 2, and one with 0 fails as soon as there is a drag.
    if (drag != m_nDrag && !(m_nDrag == 1 && drag != 0))
        return false;
    for (int key : m_Keys) {
        // Modifiers are passed over here because looking for them among the held keys would fail
        // the binding; the loop over modifierKeys tests them.
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && !heldKeys.contains(key))
            return false;
    }
    // Modifiers come from the keyboard state; held keys never hold them.
    const struct
    {
        Qt::KeyboardModifier modifier;
        int key;
    } modifierKeys[] = {{Qt::AltModifier, Qt::Key_Alt},
                        {Qt::ControlModifier, Qt::Key_Control},
                        {Qt::ShiftModifier, Qt::Key_Shift}};
    // A binding for "+" also fits while Shift is held to type it. Only Shift is excused this way:
    // a held Ctrl still has to be among the needed or optional keys.
    const bool shiftTyped = std::any_of(m_Keys.begin(), m_Keys.end(), isShiftTypedCharacter);
    for (const auto& entry : modifierKeys) {
        if (modifiers.testFlag(entry.modifier)) {
            const bool typing = entry.key == Qt::Key_Shift && shiftTyped;
            if (!typing && !m_Keys.contains(entry.key) && !m_OptionalKeys.contains(entry.key))
                return false;
        } else if (m_Keys.contains(entry.key)) {
            // A needed modifier that is up ends the match, whereas an optional one may be missing.
            return false;
        }
    }
    if (heldKeys.size() != m_Keys.size()) {
        for (int key : heldKeys) {
            if (!m_Keys.contains(key) && !m_OptionalKeys.contains(key))
                return false;
        }
    }
    return true;
}

QString SKeyAccelerator::getName() const
{
    // Once a modifier has been seen, later parts join with a blank instead of " + ".
    bool modifier = false;
    QString text;
    for (int key : m_Keys) {
        // Only the loop's copy is changed to the modifier flag; m_Keys keeps Key_Shift, which
        // isActive() compares with.
        if (key == Qt::Key_Shift)
            key = Qt::ShiftModifier;
        else if (key == Qt::Key_Control)
            key = Qt::ControlModifier;
        else if (key == Qt::Key_Alt)
            key = Qt::AltModifier;
        if (key == Qt::ShiftModifier || key == Qt::ControlModifier || key == Qt::AltModifier)
            modifier = true;
        // A modifier flag alone is written with its own plus, "Shift+", which is why a blank is
        // enough after it: Shift, A and the left button give "Shift+ A Left Mouse Button".
        const QString keyText = QKeySequence(key).toString(QKeySequence::PortableText);
        if (text.isEmpty())
            text = keyText;
        else
            text = QString(modifier ? "%1 %2" : "%1 + %2").arg(text, keyText);
    }

    const struct
    {
        bool pressed;
        const char* name;
    } buttons[] = {{m_bLeftButton, "Left Mouse Button"},
                   {m_bMiddleButton, "Middle Mouse Button"},
                   {m_bRightButton, "Right Mouse Button"}};
    for (const auto& button : buttons) {
        if (!button.pressed)
            continue;
        if (text.isEmpty())
            text = button.name;
        else
            text = QString(modifier ? "%1 %2" : "%1 + %2").arg(text, button.name);
    }

    if (m_nDrag == 2)
        text = text.isEmpty() ? QString("Drag") : QString("%1 + Drag Up").arg(text);
    else if (m_nDrag == 3)
        text = text.isEmpty() ? QString("Drag") : QString("%1 + Drag Down").arg(text);
    else if (m_nDrag == 1)
        text = text.isEmpty() ? QString("Drag") : QString("%1 + Drag").arg(text);

#ifdef Q_OS_MACOS
    // The toolkit's Control modifier is the Command key there.
    text.replace("Ctrl", QString::fromUtf8("\u2318"));
#endif
    // A binding of Shift alone would end as "Shift+" and becomes "Shift"; the length test keeps a
    // lone "+" key from vanishing.
    if (text.length() > 1 && text.endsWith('+'))
        text.chop(1);
    return text;
}
