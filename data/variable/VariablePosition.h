#pragma once

// Where the values of a variable sit.
enum VariablePosition_e : int
{
    VariablePosition_Constant = 0,
    VariablePosition_Nodes = 1,
    VariablePosition_CellCentres = 2
};
