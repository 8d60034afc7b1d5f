/*
 * Recognises PLOT3D solution files by their layout, loads one variable of one block into a
 * solution, and passes unstructured loads on to CGridIO. A file's kind is one code that packs
 * dimension, precision, content, record format and block count; the small predicates take it apart
 * again. getFileType finds the code by probing, getGridDimensionList and getSolutionCount build on
 * it, and LoadStructred checks the solution against all three before it seeks and reads. Type,
 * dimensions and function counts are kept in FileCaches under the file name and asked for there
 * first.
 */
#include "data/io/CSolutionIO.h"

#include "data/solution/CSolutionCGNS.h"
#include "data/solution/IStructredSolution.h"
#include "data/io/CFileCaches.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "framework/CDebugger.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <new>

namespace
{
// Position of a code inside 48-111, or -1.
int relative(FileType_e type)
{
    // The offset is a sum: 32 for 2-D, 16 for single precision, 4 times the kind, 2 for binary, 1
    // for single-block. Code 79 gives 31, so 3-D, single, kind 3, binary, one block; code 106
    // gives 58 = 32 + 16 + 8 + 2, so 2-D, single, kind 2, binary, multi-block.
    const int r = int(type) - FileType_SolutionFirst;
    return r >= 0 && int(type) <= FileType_SolutionLast ? r : -1;
}

// 0 Q, 1 F, 2 B, 3 G; -1 outside the solution codes.
int kindOf(FileType_e type)
{
    const int r = relative(type);
    return r < 0 ? -1 : (r % 16) / 4;
}

int realSizeOf(Precision_e precision)
{
    return precision == Precision_Double ? 8 : 4;
}

// G is what remains when no flag is set, which is why the two callers leave their G parameter
// unnamed. The result is the kind argument of isSolutionLayout.
int kindOf(bool qFile, bool fFile, bool bFile)
{
    return qFile ? 0 : fFile ? 1 : bFile ? 2 : 3;
}
}

// Within one record format the lowest fitting code wins, so 3-D is tried before 2-D and, within
// each, double before single. An unknown result is not stored here, so such a file is probed again
// on the next call.
FileType_e CSolutionIO::getFileType(const QString& fileName)
{
    const FileType_e known = FileCaches().solutionType(fileName);
    if (known != FileType_Unknown)
        return known;
    if (!QFileInfo::exists(fileName))
        return FileType_Unknown;
    // An unformatted layout is checked marker by marker, a binary one by its size alone, which an
    // unformatted file can match by chance: the unformatted codes are probed first, and a file that
    // begins as an unformatted one but fits none of their layouts is of no binary layout either.
    const bool unformattedOnly = CPlot3DFile::hasUnformattedHeader(fileName);
    for (bool unformatted : {true, false}) {
        if (unformattedOnly && !unformatted)
            break;
        for (int code = FileType_SolutionFirst; code <= FileType_SolutionLast; ++code) {
            // The format test is plain arithmetic and comes first, so codes of the other format
            // cost no file access.
            if (isUnformatted(FileType_e(code)) == unformatted && IsType(fileName, FileType_e(code))) {
                FileType_e type = FileType_e(code);
                // 79: binary 3-D single-block single-precision grid; 106: its 2-D multi-block twin with blanking.
                if (code == 79 && CPlot3DFile::isBlanked2DBinaryGrid(fileName))
                    type = FileType_e(106);
                // The type is stored after the swap from 79 to 106, so later calls get the
                // corrected code without probing.
                FileCaches().setSolutionType(fileName, type);
                return type;
            }
        }
    }
    return FileType_Unknown;
}

bool CSolutionIO::IsType(const QString& fileName, FileType_e type)
{
    if (relative(type) < 0)
        return false;
    if (isUnformatted(type)) {
        return IsFileUnformatted(fileName, Precision(type), isMultiZone(type), isQFile(type), isFFile(type),
                                 isBFile(type), isGFile(type), is3DFile(type));
    }
    return IsFileBinary(fileName, Precision(type), isMultiZone(type), isQFile(type), isFFile(type), isBFile(type),
                        isGFile(type), is3DFile(type));
}

bool CSolutionIO::IsFileUnformatted(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile,
                                    bool fFile, bool bFile, bool, bool is3D)
{
    return CPlot3DFile::isSolutionLayout(fileName, true, realSizeOf(precision), multiBlock,
                                         kindOf(qFile, fFile, bFile), is3D);
}

bool CSolutionIO::IsFileBinary(const QString& fileName, Precision_e precision, bool multiBlock, bool qFile,
                               bool fFile, bool bFile, bool, bool is3D)
{
    return CPlot3DFile::isSolutionLayout(fileName, false, realSizeOf(precision), multiBlock,
                                         kindOf(qFile, fFile, bFile), is3D);
}

bool CSolutionIO::isUnformatted(FileType_e type)
{
    // In each group of four codes the first two are unformatted: 48 and 49 are, 50 and 51 are
    // binary. The test of r is needed because -1 % 4 is -1 in C++, which would pass as
    // unformatted.
    const int r = relative(type);
    return r >= 0 && r % 4 <= 1;
}

bool CSolutionIO::isMultiZone(FileType_e type)
{
    const int r = relative(type);
    return r >= 0 && r % 2 == 0;
}

bool CSolutionIO::is3DFile(FileType_e type)
{
    return int(type) >= 48 && int(type) <= 79;
}

bool CSolutionIO::isQFile(FileType_e type)
{
    return kindOf(type) == 0;
}

bool CSolutionIO::isFFile(FileType_e type)
{
    return kindOf(type) == 1;
}

bool CSolutionIO::isBFile(FileType_e type)
{
    return kindOf(type) == 2;
}

bool CSolutionIO::isGFile(FileType_e type)
{
    return kindOf(type) == 3;
}

Precision_e CSolutionIO::Precision(FileType_e type)
{
    // Precision changes every sixteen codes: 48-63 double, 64-79 single, then the same again for
    // 2-D from 80. A code outside the range answers single, so the range has to be checked
    // elsewhere.
    const int code = int(type);
    const bool isDouble = (code >= 48 && code <= 63) || (code >= 80 && code <= 95);
    return isDouble ? Precision_Double : Precision_Single;
}

QVector<IVector3D> CSolutionIO::getGridDimensionList(const QString& fileName)
{
    const QVector<IVector3D> known = FileCaches().solutionDimensions(fileName);
    if (!known.isEmpty())
        return known;
    const FileType_e type = getFileType(fileName);
    if (type == FileType_Unknown)
        return {};
    QFile file(fileName);
    QVector<IVector3D> dimensions;
    // The type may come from the cache, but the header is still tested against it: a file that no
    // longer fits gives an empty list, and nothing is stored.
    if (!file.open(QIODevice::ReadOnly) || !CPlot3DFile::readSolutionHeader(file, type, dimensions, nullptr))
        return {};
    FileCaches().setSolutionDimensions(fileName, dimensions);
    return dimensions;
}

IVector3D CSolutionIO::getGridDimension(const QString& fileName, long long block)
{
    return CPlot3DFile::blockOf(getGridDimensionList(fileName), block);
}

// Q, B and G counts follow from the type alone; only a function file has its header read, and the
// answer is then the count of its first block. 0 means that no count could be found.
long long CSolutionIO::getSolutionCount(const QString& fileName)
{
    const FileType_e type = getFileType(fileName);
    if (type == FileType_Unknown)
        return 0;
    const int ncoord = is3DFile(type) ? 3 : 2;
    if (isQFile(type))
        return is3DFile(type) ? 5 : 4;
    // The blanking values count as one more variable after the coordinates: 4 in 3-D, 3 in 2-D.
    if (isBFile(type))
        return ncoord + 1;
    if (isGFile(type))
        return ncoord;
    const qint64 known = FileCaches().solutionCount(fileName);
    if (known != 0)
        return known;
    QFile file(fileName);
    QVector<IVector3D> dimensions;
    QVector<qint64> counts;
    if (!file.open(QIODevice::ReadOnly) || !CPlot3DFile::readSolutionHeader(file, type, dimensions, &counts) ||
        counts.isEmpty())
        return 0;
    FileCaches().setSolutionCount(fileName, counts.first());
    return counts.first();
}

void CSolutionIO::TaskFinished(qint64, TaskStatus_e status)
{
    m_eStatus = status;
}

TaskStatus_e CSolutionIO::LoadStructred(IStructredSolution* solution)
{
    const QString name = solution->getFileName();
    // A load that fails tells the solution why, for the user.
    const auto fail = [solution](const QString& logged, const QString& problem) {
        if (!logged.isEmpty())
            Debugger()->Debug(logged);
        FileCaches().setLoadProblem(solution->getFileName(), problem);
        return TaskFailed;
    };
    const FileType_e type = getFileType(name);
    if (type == FileType_Unknown) {
        // No layout fits the file as it is now: what is wrong with it as a Q file, which holds five
        // values per node, or as a function file where a value past those five was asked for.
        return fail(QString(),
                    CPlot3DFile::fileProblem(name, solution->getVariableIndex() < 5 ? CPlot3DFile::QKind
                                                                                    : CPlot3DFile::FunctionKind));
    }
    const qint64 block = solution->getFileIndex();
    const qint64 v = solution->getVariableIndex();
    // The target array and byte count below are chosen by the file's precision, so it has to be
    // the one the solution was set up with.
    if (Precision(type) != solution->getPrecision())
        return fail(QStringLiteral("Invalid solution precision"),
                    QStringLiteral("its values are of %1 precision, not of the precision they were listed with")
                        .arg(QLatin1String(Precision(type) == Precision_Double ? "double" : "single")));
    const QVector<IVector3D> dimensions = getGridDimensionList(name);
    if (block < 0 || block >= dimensions.size())
        return fail(QStringLiteral("Invalid File Index: %1 of %2").arg(block + 1).arg(dimensions.size()),
                    QStringLiteral("it holds no block %1, only %2").arg(block + 1).arg(dimensions.size()));
    // Every block is positioned with its own variable count (function files may differ per block).
    QVector<qint64> counts(dimensions.size(), getSolutionCount(name));
    QFile file(name);
    if (isFFile(type)) {
        // Counts and dimensions of a file rewritten since they were kept must agree with it again.
        QVector<IVector3D> header;
        // On any mismatch all counts become 0, so the index test below refuses even variable 0
        // rather than reading at a position worked out from outdated dimensions.
        if (!file.open(QIODevice::ReadOnly) || !CPlot3DFile::readSolutionHeader(file, type, header, &counts) ||
            header != dimensions)
            counts = QVector<qint64>(dimensions.size(), 0);
        // Closed because the common path below opens it again, and QFile refuses to open a file
        // that is already open.
        file.close();
    }
    const qint64 count = counts.at(int(block));
    // Indices start at 0 and messages at 1: v = 5 in a 3-D Q file, which holds 5 variables, is
    // reported as variable 6.
    if (v < 0 || v >= count)
        return fail(QStringLiteral("Invalid Solution Index: %1 of %2").arg(v + 1).arg(count),
                    QStringLiteral("its block %1 holds %2 variables; variable %3 was asked for")
                        .arg(block + 1)
                        .arg(count)
                        .arg(v + 1));
    const IVector3D d = dimensions.at(int(block));
    const IVector3D own = solution->getDimension();
    if (d != own)
        return fail(QStringLiteral("Warning: Solution Dimensions dont match"),
                    QStringLiteral("its block %1 has %2 nodes, the block it is shown on %3")
                        .arg(block + 1)
                        .arg(CPlot3DFile::nodesText(d), CPlot3DFile::nodesText(own)));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Unable to open file"),
                    QStringLiteral("it cannot be opened: %1").arg(file.errorString()));
    const qint64 n = CPlot3DFile::pointCount(d);
    if (!solution->allocateMemory(n))
        return TaskMemoryRefused;
    const QString cut = QStringLiteral("it is cut short: it ends before the values of its block %1").arg(block + 1);
    if (!file.seek(CPlot3DFile::solutionVariablePosition(type, dimensions, counts, block, v)))
        return fail(QStringLiteral("failed to seek file"), cut);
    const int ncoord = is3DFile(type) ? 3 : 2;
    // Blanking values are 4-byte integers even in a double-precision file, so they go through a
    // buffer of their own instead of straight into the solution's real array. In 3-D this is v =
    // 3, after X, Y and Z.
    if (isBFile(type) && v == ncoord) {
        std::unique_ptr<qint32[]> integers(new (std::nothrow) qint32[size_t(qMax<qint64>(n, 1))]);
        if (!integers) {
            file.close();
            solution->FreeMemory();
            return TaskMemoryRefused;
        }
        if (file.read(reinterpret_cast<char*>(integers.get()), n * 4) != n * 4)
            return fail(QString(), cut);
        // The buffer is freed on return, so the solution must not hold on to this pointer.
        solution->copyData(integers.get(), n);
        return TaskDone;
    }
    const bool isDouble = Precision(type) == Precision_Double;
    char* target = isDouble ? reinterpret_cast<char*>(solution->getDoubleData())
                            : reinterpret_cast<char*>(solution->getFloatData());
    // A block of 5 x 4 x 3 nodes has 60 values: 480 bytes in double precision, 240 in single. A
    // shorter read is a failure.
    const qint64 bytes = n * (isDouble ? 8 : 4);
    if (!target || file.read(target, bytes) != bytes)
        return fail(QStringLiteral("Failed to read from file"), cut);
    return TaskDone;
}

TaskStatus_e CSolutionIO::LoadUnstructred(CSolutionCGNS* solution)
{
    return LoadUnstructred(solution, nullptr);
}

TaskStatus_e CSolutionIO::LoadUnstructred(CSolutionCGNS* solution, IGrid* grid)
{
    const QStringList files = solution->getFileNameList();
    if (files.isEmpty())
        return TaskInvalid;
    double* values = nullptr;
    long count = 0;
    // A failed reading gives no values at all, never a partly filled array.
    if (!CGridIO().ReadScalarValues(files, solution->getVariableName(), &values, count, grid))
        return TaskFailed;
    // Takes ownership at once, so the array is released with delete[] on both ways out below,
    // including when the solution refuses the memory.
    std::unique_ptr<double[]> owned(values);
    solution->setValueCount(count);
    if (!solution->allocateMemory(count))
        return TaskMemoryRefused;
    solution->copyData(owned.get(), count);
    return TaskDone;
}
