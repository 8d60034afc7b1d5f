#pragma once

#include <QString>
#include <QVector>
#include <Qt>

// One mouse-and-key binding of a 3-D view action: the buttons that must be
// pressed, the drag (0 none, 1 any direction, 2 up, 3 down), the keys that
// must be held (toolkit key codes, modifiers as Key_Shift, Key_Control,
// Key_Alt) and the keys that may be held besides.
struct SKeyAccelerator
{
    SKeyAccelerator() = default;
    SKeyAccelerator(bool left, bool middle, bool right, qint32 drag);
    SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key);
    SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key1, int key2);
    SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, int key1, int key2, int key3);
    SKeyAccelerator(bool left, bool middle, bool right, qint32 drag, const QVector<int>& keys);

    // The display text of the binding ("Shift+ Right Mouse Button + Drag").
    QString getName() const;

    // Whether the binding matches the buttons down, the drag direction (0 none,
    // 2 up, 3 down), the held keys and the application's current modifiers.
    bool isActive(bool left, bool middle, bool right, int drag, const QVector<int>& heldKeys) const;
    // The same with the modifiers given.
    bool isActive(bool left, bool middle, bool right, int drag, const QVector<int>& heldKeys,
                  Qt::KeyboardModifiers modifiers) const;

    bool m_bLeftButton = false;
    bool m_bMiddleButton = false;
    bool m_bRightButton = false;
    qint32 m_nDrag = 0;
    QVector<int> m_Keys;
    QVector<int> m_OptionalKeys;
};
