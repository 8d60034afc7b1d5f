#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CBlockSimulation;
struct SStarCDReport;

// Grid imports of the block solvers: a STAR-CD case (".inp" command file with
// "RDEF,<n>,<name>" region lines beside its ".vrt" vertex file) and a results
// folder of layout root files ("*.fvlayout", one per saved step, each listing
// the CGNS files of the step; "<name>-t<step>.fvlayout" carries the step).
namespace BlockImport
{
// The order in which a results folder's layout files are taken.
enum LayoutOrder_e
{
    LayoutOrderByName,  // by file name, letter case ignored
    LayoutOrderAsListed, // as the directory lists them
    LayoutOrderByStep    // by step number, then by file name
};

// The region names of the "RDEF" lines (letter case significant): the text after the
// last comma, untrimmed, each name once in order of first appearance; false when the
// file is no regular file or cannot be opened (why, when asked).
bool readStarCDRegionNames(const QString& path, QStringList* names, QString* why = nullptr);
// "<absolute folder>/<complete base name>.vrt" of an ".inp" file.
QString starCDVertexFile(const QString& inpPath);
// The file name up to its first dot: the name of a block made from the file.
QString blockName(const QString& path);

// The step of a layout file name ".*-t(\d+)\.fvlayout"; 0 when it does not match or overflows.
qint64 layoutTimeStep(const QString& fileName);
// The absolute paths of the folder's "*.fvlayout" files in the order asked.
QStringList layoutFiles(const QString& folder, LayoutOrder_e order);
// The names sorted by UTF-16 code units, letter case significant.
QStringList sortedNames(const QSet<QString>& names);
// The type an imported condition gets: 0 (wall) when the name holds "WALL" in any letter case, else 4 (none yet).
qint64 importedBCType(const QString& name);

// Why the file cannot be the grid of a block, as the program would read it (a STAR-CD vertex
// file with its boundary file, a CGNS file or a layout root file): "the file does not exist",
// "the file is empty", ..., naming the boundary file when that is cut; empty when it reads.
// The file is read whole. A CGNS grid must hold volume cells, unless it is a part of a layout's
// grid (the parts hold them between them). A STAR-CD grid's report, read for the check, is
// given to starCD when asked for.
QString gridFileProblem(const QString& path, bool part = false, SStarCDReport* starCD = nullptr);
// "Failed to read the grid file <path>: <problem>."
QString gridFileProblemText(const QString& path, const QString& problem);
// That text in a critical box with the title.
void reportGridFileProblem(const QString& title, const QString& path, const QString& problem);

// A new block at the end of the simulation with the grid file and name; its grid is
// registered when the file exists. The block id, -1 when none could be made.
qint64 createBlock(CBlockSimulation& simulation, const QString& gridFile, const QString& name);
// Adds one condition per name (type by importedBCType when typed, else 4) and the
// block's selectables in every view; gives the new condition ids in name order.
QVector<qint64> createConditions(CBlockSimulation& simulation, qint64 blockId, const QStringList& names, bool typed);
// Wall conditions get the wall display in every view, every other listed condition is hidden.
void drawBC(CBlockSimulation& simulation, const QVector<qint64>& bcIds, qint64 blockId);

// The whole STAR-CD import: asks for the file, makes the block with one untyped condition
// per region; false (nothing made) when cancelled, when the file cannot be opened or when the
// vertex file beside it cannot be read ("Import QDLT" box).
bool importStarCDFile(CBlockSimulation& simulation);

// Registers "X", "Y", "Z" and the first grid file's vertex scalars (variables found or made
// by name) as solutions of the block at the step's time code (none for block -1); always true.
// A step whose values cannot be read (unreadable says why, as a clause: "it names ...") takes its
// names from the files namesFrom lists instead; its solutions give no values and tell why.
bool updateComputationalData(CBlockSimulation& simulation, const QStringList& gridFiles, const QString& layoutFile,
                             qint64 timeStep, qint64 blockId = 1, const QStringList& namesFrom = QStringList(),
                             const QString& unreadable = QString());
// The whole results-folder import: asks for the folder (remembered in "IO.RecentDirectory"),
// names the simulation "<folder name><nameSuffix>", makes the block from the first layout that
// is a file and registers every layout's step and solutions. The process's current folder is
// left alone: the block and solutions keep absolute paths. Every layout is looked at before
// anything is made. True when cancelled or loaded; false after an "Analyze Error" box naming
// the file: no folder, no layout file, no layout that is a file, or a block's layout that cannot
// be opened, lacks its header line, lists no grid file or one outside its folder, or whose grid
// files cannot be read (nothing is made or renamed). Every other layout the folder names is a
// step, also one that is no file to read (a pipe, a directory, a dangling link), that lists no
// grid file or one that is not there or cannot be read onto the block: such a step shows no
// values, and one "Analyze Simulation" warning names each with its layout file and why.
bool importLayoutFolder(CBlockSimulation& simulation, const QString& nameSuffix, LayoutOrder_e order);
// For an opened case: the steps of the results folder each block was made from (a block whose grid
// is a layout of a folder whose layouts read onto it as the analysis read them) as time codes and
// solutions again, without a message; a step whose values cannot be read tells why when it is
// shown. Whether any block's folder was there.
bool registerLayoutResults(CBlockSimulation& simulation, LayoutOrder_e order);
} // namespace BlockImport
