#pragma once

class IPrompt;
class QApplication;
class QString;
class QStringList;

// The batch path of the program: the modules are made and initialised, the
// module named by the first argument (exactly, letter case included) runs
// with the whole command line and its result is the exit code. An unknown
// name writes "Failed to locate the given module" and the usage text to
// standard error and gives 1; an exception that leaves the module's run is
// reported there too and gives 1.
int runBatchMode(QApplication& application, int argc, char** argv);

// The prompt of batch mode, which the program installs before the batch path:
// every message goes to standard error and every question gets the answer of
// a closed dialog, so no command waits for a user.
IPrompt& batchPrompt();
// For a batch command that shows a window: while the batch prompt is installed
// and the platform has a screen, the window's questions are shown as dialogs.
void promptInWindow();

// The program's usage text: how to start the window and each module's batch
// commands with their arguments (the README's "Using Tavlo" quotes it).
QString programUsage();
// Writes the usage text to standard error.
void writeProgramUsage();

// The command line (program name first) without the options QApplication
// takes for itself ("-platform offscreen", "-style=fusion", "-reverse", ...);
// *namesPlatform tells whether "-platform" was among them.
QStringList withoutQtOptions(const QStringList& arguments, bool* namesPlatform = nullptr);

// What the command line (program name first), Qt's own options left out,
// settles before the application object exists: -1 to go on, else the exit
// code, with the text for standard error in *message; "-platform" counts as a
// display. "--help" and "-h" give the usage and 0; another option
// or a module name alone (naming no file) gives the usage and 2; the window
// without a display gives one line and 1.
int commandLineExitCode(const QStringList& arguments, bool hasDisplay, QString* message);
// Whether the environment names a display or a platform to draw on.
bool environmentHasDisplay();
