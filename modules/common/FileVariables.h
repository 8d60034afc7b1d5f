#pragma once

#include "data/variable/VariablePosition.h"

#include <QString>

// The variables that files of a simulation carry (grid coordinates, Q and
// function values), shared by name: every block that reads "R" uses the one
// variable "R" of its simulation.
namespace FileVariables
{
// The id of the simulation's variable of the name and position; when there is none, a new
// file variable of that name and position with the hole mark as given (made set true).
qint64 findOrMake(qint64 simulationId, const QString& name, VariablePosition_e position, bool isHole,
                  bool* made = nullptr);
// Marks the variable as the grid coordinate of the axis (0 x, 1 y, 2 z): its values follow an item's placement.
void setCoordinateAxis(qint64 variableId, int axis);
}
