#pragma once

// What every fuzz target shares. A target is written once with
// TAVLO_FUZZ_TARGET(name) { ... data, size ... } and built two ways: as a
// libFuzzer program of its own (scripts/fuzz.sh), and into the replay
// program of the test build, which runs its corpus
// (tests/fuzz/corpus/<name>/) as one test. A target returns 0; a broken
// promise of the code under test ends the process through Fuzz::fail.

#include "common/CScriptedPrompt.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using FuzzEntry = int (*)(const uint8_t* data, size_t size);

class CModuleInterface;
class ISimulation;
class CTestSimulation;

// Enters a target in the replay program's table; gives true.
bool registerFuzzTarget(const char* name, FuzzEntry entry);
// The replay program's entry of a target; null for an unknown name.
FuzzEntry findFuzzTarget(const QString& name);

#ifdef TAVLO_FUZZ_REPLAY
#define TAVLO_FUZZ_TARGET(name)                                                                                        \
    static int fuzz_##name(const uint8_t* data, size_t size);                                                          \
    [[maybe_unused]] static const bool g_bRegistered_##name = registerFuzzTarget(#name, fuzz_##name);                 \
    static int fuzz_##name(const uint8_t* data, size_t size)
#else
#define TAVLO_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#endif

namespace Fuzz
{
// Sets the process up once: an application object on the offscreen platform, a private home,
// the data services installed, a prompt that answers every question with a cancel, the
// toolkit's and the debug log's messages dropped. Called at the start of every input.
void setUp();
// The input as bytes.
QByteArray bytes(const uint8_t* data, size_t size);
// Writes the bytes to a file of the name in a private folder and gives its path.
QString writeFile(const QString& name, const QByteArray& bytes);
// The path of a name in the private folder.
QString path(const QString& name);
// Ends the process as a crash does, so the fuzzer keeps the input.
[[noreturn]] void fail(const char* what);
// Loads variables 0 to 6 (at most the file's count) of the first three blocks of a PLOT3D solution
// file of the kind.
void loadSolutionVariables(const QString& name, int type);

// Answers the dialog of blocks or zones whose grid files are missing (shown until accepted) with an
// accept, every other question with a cancel.
class CAcceptingPrompt : public CScriptedPrompt
{
public:
    int dialog(QDialog*) override;
};
// The accepting prompt, installed and cleared.
CAcceptingPrompt& acceptingPrompt();
// Opens the bytes as a simulation file with the module, as the program opens a file; what
// opens is saved and the saved file opens again. The opened simulation, or null when the
// file was refused; the caller resets the simulations.
ISimulation* openSimulationFile(const CModuleInterface& module, const QByteArray& bytes);
// Writes the input file of a Pelmo or Corvu simulation into a text, as "Export > Input File..." does.
void writeInputFile(ISimulation* simulation);
// Reads the Dravo solver's help lists, once.
void readDravoHelpLists();
// Fails unless the simulation's own ids find each of its items.
void checkItemsFindable(const ISimulation& simulation);
// Adds four items, of types 0, 1, 1 and 2, each named "item<type>".
void addNamedItems(CTestSimulation& simulation);
}
