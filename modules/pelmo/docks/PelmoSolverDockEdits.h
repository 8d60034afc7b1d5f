#pragma once

// Small helpers shared by the edit handlers of the Pelmo solver dock.

#include "modules/pelmo/model/CPelmoSimulation.h"
#include "ui/widgets/FiniteNumber.h"

#include <QString>
#include <QVector>

#include <functional>

namespace PelmoDockEdits
{
// The number the settings store for a value that is not set.
constexpr double NotSet = 999999;

// A change that stores one key of the solver pack.
template <class V, class D>
std::function<void(CPelmoSimulation&)> store(const QString& key, V value, D def)
{
    return [key, value, def](CPelmoSimulation& simulation) { simulation.getSolver().setParameter(key, value, def); };
}

// One undoable step on the simulation, whatever the dock is doing.
inline void step(CPelmoSimulation& simulation, const std::function<void(CPelmoSolver&)>& change)
{
    simulation.startAction();
    change(simulation.getSolver());
    simulation.endAction(false);
}

// The entry of a value list at a combo row; -1 for a row outside the list.
inline qint64 listValue(const QVector<int>& values, int row)
{
    return row >= 0 && row < values.size() ? values.at(row) : -1;
}

// A real typed into a field: false for text that is not one finite number, and
// for empty text unless it stands for the unset value (then 999999).
inline bool readReal(const QString& text, bool emptyUnset, double* value)
{
    switch (readFiniteNumber(text, value))
    {
    case FiniteTextNumber:
        return true;
    case FiniteTextEmpty:
        *value = NotSet;
        return emptyUnset;
    default:
        return false;
    }
}

// True when the text holds a line break or another control character, which must not reach the input file.
inline bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}
} // namespace PelmoDockEdits
