#pragma once

#include "data/task/TaskStatus.h"

class CCollarGrid;
class IGrid;

// The load of a collar grid's storage, shared by both precisions: the point
// storage of the collar dimension and, in passing, the segment array.
TaskStatus_e loadCollar(CCollarGrid& collar, IGrid& storage);
