#pragma once

class QApplication;

// The batch path of the program: the modules are made and initialised, the
// module named by the first argument (exactly, letter case included) runs
// with the whole command line and its result is the exit code. An unknown
// name writes "Failed to locate the given module" to standard error and
// gives 1; an exception that leaves the module's run is reported there too
// and gives 1.
int runBatchMode(QApplication& application, int argc, char** argv);
