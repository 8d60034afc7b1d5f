#pragma once

// Ids of the tables of the Pelmo solver dock, passed with a table's delete
// signal and its drops; the scope dialog gets the id of the parameter table it fills.
enum PelmoSolverTables_e : int
{
    PelmoSolverTableOutputFiles = 0,
    PelmoSolverTableOutputParameters = 1,
    PelmoSolverTableLogFiles = 2,
    PelmoSolverTableLogParameters = 3,
    PelmoSolverTableTableFiles = 4,
    PelmoSolverTableTableParameters = 5,
    PelmoSolverTableComponents = 6
};
