/*
 * Works out what kind of grid a file holds, reads its block dimensions and coordinates, and hands
 * saving over to tasks. Nearly every path starts at getFileType, which takes the kind from
 * FileCaches or probes the possible codes through IsType. Code tests such as isUnformatted, is3D
 * and Precision then steer how the file is read. The structured loaders combine the kind with the
 * cached dimension list to find a block's place, while unstructured files go on to the Star-CD or
 * CGNS readers. Saving reports back through m_eStatus.
 */
#include "data/io/CGridIO.h"

#include "core/CDataPack.h"
#include "core/RegularFile.h"
#include "data/ReadFilesUtils.h"
#include "data/task/CTaskManager.h"
#include "data/grid/CUnstructuredGrid.h"
#include "data/grid/IGrid.h"
#include "data/io/CASCIIFiles.h"
#include "data/io/CCGNSCellTable.h"
#include "data/io/CCGNSFile.h"
#include "data/io/CCGNSReader.h"
#include "data/io/CCGNSLock.h"
#include "data/io/CFileCaches.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSaveGridTask.h"
#include "data/io/CSaveRevolveGridTask.h"
#include "data/io/CStarCDReader.h"
#include "data/io/CTextGridScanner.h"
#include "data/io/CTransientSeries.h"
#include "framework/CDebugger.h"
#include "framework/FileChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>


namespace
{
bool inSet(FileType_e type, std::initializer_list<int> codes)
{
    for (int code : codes) {
        if (int(type) == code)
            return true;
    }
    return false;
}

bool between(FileType_e type, int low, int high)
{
    return int(type) >= low && int(type) <= high;
}
}

CDataPack CGridIO::getFileInfo(const QString& fileName)
{
    CDataPack info;
    const FileType_e type = getFileType(fileName, true, true);
    info.setParameter("FileType", (long long)type, 999999LL);
    info.setParameter("IsValid", type != FileType_Unknown, true);
    // An unknown file gets only the two entries above, so a reader of the pack should look at
    // IsValid first.
    if (type == FileType_Unknown)
        return info;
    // Only structured kinds carry a dimension list; for the others the entry is left out rather
    // than set to an empty list.
    if (isStructured(type))
        info.setParameter("GridDimList", getGridDimensionList(fileName), QVector<IVector3D>());
    const CTransientSeries series = CTransientSeries::find(fileName);
    // Copied one by one because the pack is given a list of long long, not of qint64.
    QVector<long long> timeCodes;
    for (qint64 code : series.timeCodeList())
        timeCodes.append(code);
    info.setParameter("IsTransient", series.isTransient(), true);
    info.setParameter("TransientFileList", series.fileList(), QStringList());
    info.setParameter("TransientTimeCodeList", timeCodes, QVector<long long>());
    return info;
}

void CGridIO::TaskFinished(qint64, TaskStatus_e status)
{
    // The saving tasks are given this object when they are made, and writeRevolved takes its
    // result from the status kept here.
    m_eStatus = status;
}

QStringList CGridIO::getGridFileList(const QString& fileName)
{
    if (IsFvlayoutFile(fileName)) {
        QStringList files{fileName};
        QStringList entries;
        // A layout that cannot be read still yields its own name; gridFileListProblem is what puts
        // the reason into words.
        if (ReadFilesUtils::readLayoutEntries(fileName, entries)) {
            const QDir folder = QFileInfo(fileName).absoluteDir();
            // Entries are taken relative to the layout's folder, not to the working directory. In
            // /data/run the entry ../a.cgns becomes /data/a.cgns, and an absolute entry stays as
            // it is.
            for (const QString& entry : qAsConst(entries))
                files.append(QDir::cleanPath(folder.absoluteFilePath(entry)));
        }
        return files;
    }
    if (getFileType(fileName, false, true) != FileType_UnstructuredASCII)
        return {fileName};
    // The cell and boundary files are optional: only those that are there belong to the grid.
    QStringList files{fileName};
    // The first name is skipped because the list already begins with fileName.
    for (const QString& companion : CStarCDReader::gridFileNames(fileName).mid(1))
        if (QFileInfo(companion).isFile())
            files.append(companion);
    return files;
}

QString CGridIO::gridFileListProblem(const QString& fileName)
{
    // An empty string means no problem, which is also the answer for every file that is not a
    // layout.
    if (!IsFvlayoutFile(fileName))
        return QString();
    const QString layout = QDir::toNativeSeparators(fileName);
    QStringList entries;
    if (!ReadFilesUtils::readLayoutEntries(fileName, entries))
        return QString("The layout file %1 cannot be read").arg(layout);
    const QDir folder = QFileInfo(fileName).absoluteDir();
    for (const QString& entry : qAsConst(entries)) {
        // Cleaning comes before the test so that a detour cannot hide the way out:
        // sub/../../a.cgns turns into ../a.cgns and is refused, while sub/../a.cgns turns into
        // a.cgns and passes. The slash in the prefix keeps a plain name such as ..a.cgns allowed.
        const QString relative = QDir::cleanPath(entry);
        if (QDir::isAbsolutePath(entry) || relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")))
            return QString("The layout file %1 names the CGNS file %2 outside its folder, where a copy of the layout "
                           "would not find it")
                .arg(layout, entry);
        // Only the first entry at fault is reported.
        if (!QFileInfo(folder.absoluteFilePath(relative)).isFile())
            return QString("The layout file %1 names the CGNS file %2, which is not there").arg(layout, entry);
    }
    return QString();
}

FileType_e CGridIO::getFileType(const QString& fileName, bool structured, bool unstructured)
{
    // The cached kind is returned whatever the two flags say, so a caller that asks only for
    // unstructured kinds can still get a structured one and has to test the answer.
    const FileType_e known = FileCaches().gridType(fileName);
    if (known != FileType_Unknown)
        return known;
    if (!RegularFile::problem(fileName.trimmed()).isEmpty())
        return FileType_Unknown;
    if (structured) {
        // An unformatted layout is checked marker by marker, a binary one by its size alone, which an
        // unformatted file can match by chance: the unformatted codes are probed first.
        // A file that begins as an unformatted one but fits none of their layouts (a dimension
        // below 1, a cut) is of no binary layout either.
        const bool unformattedOnly = CPlot3DFile::hasUnformattedHeader(fileName);
        // Text codes are neither unformatted nor skipped: they are tried in the second pass, mixed
        // with the binary ones in order of their numbers.
        for (bool unformatted : {true, false}) {
            if (unformattedOnly && !unformatted)
                break;
            // The first code that fits wins, so the order of the numbers decides between layouts
            // that both match.
            for (int code = FileType_StructuredGridFirst; code <= FileType_StructuredGridLast; ++code) {
                if (isUnformatted(FileType_e(code)) == unformatted && IsType(fileName, FileType_e(code))) {
                    // Code 9 is reached before 40, so without this test a file of kind 40 that
                    // also fits 9 would be reported as 9.
                    FileType_e type = FileType_e(code);
                    // 9: binary 3-D single-block single precision; 40: its 2-D multi-block twin with blanking.
                    if (code == 9 && CPlot3DFile::isBlanked2DBinaryGrid(fileName))
                        type = FileType_e(40);
                    // Stored so that the next question about this file skips the probing. An
                    // unknown result is not stored, and such a file is probed again each time.
                    FileCaches().setGridType(fileName, type);
                    return type;
                }
            }
        }
    }
    // With both flags set, this is reached only after no structured layout has matched.
    if (unstructured) {
        for (FileType_e code : {FileType_UnstructuredASCII, FileType_UnstructuredBinary}) {
            if (IsType(fileName, code)) {
                FileCaches().setGridType(fileName, code);
                return code;
            }
        }
    }
    return FileType_Unknown;
}

bool CGridIO::IsType(const QString& fileName, FileType_e type)
{
    // The two unstructured kinds come first because isStructured is false for them and would end
    // the test.
    if (type == FileType_UnstructuredASCII)
        return IsFileUnstructuredASCII(fileName);
    if (type == FileType_UnstructuredBinary)
        return IsFileUnstructuredBinary(fileName, Precision(type));
    if (!isStructured(type))
        return false;
    if (isASCII(type))
        return IsFileStructuredASCII(fileName, isMultiZone(type), is3D(type));
    if (isUnformatted(type))
        return IsFileStructuredUnformatted(fileName, Precision(type), isMultiZone(type), is3D(type), isIBlank(type));
    // What remains is binary: codes 2 to 41 are each exactly one of text, unformatted or binary.
    return IsFileStructuredBinary(fileName, Precision(type), isMultiZone(type), is3D(type), isIBlank(type));
}

bool CGridIO::IsFileStructuredBinary(const QString& fileName, Precision_e precision, bool multiBlock, bool is3D,
                                     bool blanking)
{
    return CPlot3DFile::isGridLayout(fileName, false, precision == Precision_Double ? 8 : 4, multiBlock, is3D,
                                     blanking);
}

bool CGridIO::IsFileStructuredUnformatted(const QString& fileName, Precision_e precision, bool multiBlock,
                                          bool is3D, bool blanking)
{
    return CPlot3DFile::isGridLayout(fileName, true, precision == Precision_Double ? 8 : 4, multiBlock, is3D,
                                     blanking);
}

bool CGridIO::IsFileStructuredASCII(const QString& fileName, bool multiBlock, bool is3D)
{
    if (ASCIIFiles().contains(fileName))
        return true;
    QVector<long long> offsets;
    // The same scan that decides on the layout yields the offsets. Keeping them lets the next call
    // answer from the table without reading the text again.
    if (!CTextGridScanner::scan(fileName, multiBlock, is3D, &offsets, nullptr))
        return false;
    ASCIIFiles().Offset(fileName, offsets);
    return true;
}

bool CGridIO::IsFileUnstructuredASCII(const QString& fileName)
{
    QFile file(fileName);
    if (!RegularFile::open(file, QIODevice::ReadOnly) || !CStarCDReader::beginsAsVertexFile(file))
        return false;
    // Records of 64 or 65 bytes make the size; only a file with blank lines among its records is
    // read whole here.
    const qint64 size = file.size();
    // A file of 6400 bytes passes as 100 records of 64, and one of 650 bytes as 10 of 65. One of
    // 6401 bytes divides by neither, so its records are read to decide.
    if (size % 64 == 0 || size % 65 == 0)
        return true;
    SStarCDRecords records;
    return CStarCDReader::vertexRecords(file, records);
}

bool CGridIO::IsFileUnstructuredBinary(const QString& fileName, Precision_e)
{
    // The precision plays no part: a CGNS file or a layout that names CGNS files is recognised by
    // its content.
    return IsCGNSFile(fileName) || IsFvlayoutFile(fileName);
}

bool CGridIO::IsFileUnstructuredUnformatted(const QString&, Precision_e)
{
    return false;
}

bool CGridIO::isStructured(FileType_e type)
{
    return between(type, 2, 41);
}

bool CGridIO::isUnformatted(FileType_e type)
{
    // Together with isBinary and isASCII this splits codes 2 to 41 without gap or overlap. A code
    // missing from all three lists would be probed as binary by IsType, so the lists must change
    // together.
    return inSet(type, {2, 3, 6, 7, 14, 15, 18, 19, 26, 27, 30, 31, 34, 35, 38, 39});
}

bool CGridIO::isBinary(FileType_e type)
{
    return inSet(type, {4, 5, 8, 9, 16, 17, 20, 21, 28, 29, 32, 33, 36, 37, 40, 41, 45});
}

bool CGridIO::isASCII(FileType_e type)
{
    return between(type, 10, 13) || between(type, 22, 25) || type == FileType_UnstructuredASCII;
}

bool CGridIO::is3D(FileType_e type)
{
    // The structured codes left out, 14 to 25 and 34 to 41, are the 2-D ones, for which the
    // loaders read two coordinates instead of three.
    return between(type, 2, 13) || between(type, 26, 33);
}

bool CGridIO::isMultiZone(FileType_e type)
{
    // Within the structured codes an even number means multi-block and the odd one after it the
    // single-block twin: 8 and 9 differ in nothing else.
    return between(type, 2, 40) && int(type) % 2 == 0;
}

bool CGridIO::isIBlank(FileType_e type)
{
    // No text code lies in this range, which is why IsFileStructuredASCII takes no blanking
    // argument.
    return between(type, 26, 41);
}

Precision_e CGridIO::Precision(FileType_e type)
{
    // Every code not listed counts as single, including FileType_Unknown and the unstructured
    // kinds. Single as an answer therefore does not prove that the file was recognised.
    const bool isDouble = between(type, 2, 5) || inSet(type, {10, 11}) || between(type, 14, 17) ||
                          inSet(type, {22, 23}) || between(type, 26, 29) || between(type, 34, 37);
    return isDouble ? Precision_Double : Precision_Single;
}

QVector<IVector3D> CGridIO::getGridDimensionList(const QString& fileName)
{
    const QVector<IVector3D> known = FileCaches().gridDimensions(fileName);
    // An empty list means that nothing is known, so it cannot serve as a cached answer and the
    // file is looked at again.
    if (!known.isEmpty())
        return known;
    const FileType_e type = getFileType(fileName, true, true);
    if (type == FileType_Unknown)
        return {};
    QVector<IVector3D> dimensions;
    if (isStructured(type) && isASCII(type)) {
        // A header that cannot be read returns at once, before the store below, so a failure is
        // not remembered.
        if (!CTextGridScanner::readHeader(fileName, isMultiZone(type), is3D(type), &dimensions))
            return {};
    } else if (isStructured(type)) {
        QFile file(fileName);
        if (!RegularFile::open(file, QIODevice::ReadOnly) || !CPlot3DFile::readGridHeader(file, type, dimensions))
            return {};
    } else if (type == FileType_UnstructuredASCII) {
        QFile file(fileName);
        SStarCDRecords records;
        if (!RegularFile::open(file, QIODevice::ReadOnly) || !CStarCDReader::vertexRecords(file, records))
            return {};
        // A Star-CD grid has no IJK structure and is described as one line of nodes: 5000 vertices
        // give 5000 x 1 x 1.
        dimensions.append(IVector3D(records.count, 1, 1));
    }
    FileCaches().setGridDimensions(fileName, dimensions);
    return dimensions;
}

QString CGridIO::fileAccessProblem(const QString& fileName)
{
    const QString kind = RegularFile::problem(fileName);
    if (!kind.isEmpty())
        return kind;
    // The size is asked for only once the file has passed the check above; an empty string means
    // no problem.
    if (QFileInfo(fileName).size() == 0)
        return QStringLiteral("the file is empty");
    return QString();
}

IVector3D CGridIO::getGridDimension(const QString& fileName, long long block)
{
    return CPlot3DFile::blockOf(getGridDimensionList(fileName), block);
}

qint64 CGridIO::getBlockPosition(FileType_e type, const QVector<IVector3D>& dimensions, qint64 block)
{
    return CPlot3DFile::gridBlockPosition(type, dimensions, block);
}

QVector<DVector3D> CGridIO::loadStructuredGrid(const QString& fileName, long long block,
                                               const QVector<IVector3D>& points, bool& ok) const
{
    QVector<DVector3D> result;
    // Set to true only after the last point was read. A failure halfway returns the points read so
    // far, so callers must go by ok and not by the size of the result.
    ok = false;
    const FileType_e type = getFileType(fileName, true, true);
    if (!isStructured(type) || isASCII(type))
        return result;
    const bool isDouble = Precision(type) == Precision_Double;
    const qint64 realSize = isDouble ? 8 : 4;
    const QVector<IVector3D> dimensions = getGridDimensionList(fileName);
    // Blocks count from 0 here, while the message counts from 1.
    if (block < 0 || block >= dimensions.size()) {
        Debugger()->Debug(QStringLiteral("Invalid File Index: %1 of %2").arg(block + 1).arg(dimensions.size()));
        return result;
    }
    const IVector3D d = dimensions.at(int(block));
    // Points count from 1 in each direction. All of them are checked before the file is opened, so
    // one bad point yields an empty result.
    for (const IVector3D& p : points) {
        if (p.i < 1 || p.i > d.i || p.j < 1 || p.j > d.j || p.k < 1 || p.k > d.k) {
            Debugger()->Debug(QStringLiteral("Grid Dimensions dont match"));
            return result;
        }
    }
    QFile file(fileName);
    if (!RegularFile::open(file, QIODevice::ReadOnly)) {
        Debugger()->Debug(QStringLiteral("Unable to open file %1").arg(fileName));
        return result;
    }
    const qint64 start = CPlot3DFile::gridBlockPosition(type, dimensions, block);
    const qint64 n = CPlot3DFile::pointCount(d);
    const int ncoord = is3D(type) ? 3 : 2;
    result.reserve(points.size());
    for (const IVector3D& p : points) {
        // Nodes are stored with i fastest, then j, then k. In a single precision block of 10 x 5 x
        // 3 the point (3,2,2) has index 2 + (1 * 5 + 1) * 10 = 62, so its X lies 248 bytes after
        // start.
        qint64 position = start + ((p.i - 1) + ((p.k - 1) * d.j + (p.j - 1)) * d.i) * realSize;
        double xyz[3] = {0.0, 0.0, 0.0};
        // Each coordinate is an array of n values, so the same node's Y lies n * realSize bytes
        // after its X, 600 bytes on for 150 nodes. For a 2-D kind the loop stops after Y and Z
        // stays 0.
        for (int c = 0; c < ncoord; ++c, position += n * realSize) {
            if (!file.seek(position)) {
                Debugger()->Debug(QStringLiteral("failed to seek file"));
                return result;
            }
            bool read = false;
            if (isDouble) {
                read = file.read(reinterpret_cast<char*>(&xyz[c]), 8) == 8;
            } else {
                float value = 0.0f;
                // Read into a float first, as xyz holds doubles and the 4 bytes have to be widened
                // by value.
                read = file.read(reinterpret_cast<char*>(&value), 4) == 4;
                xyz[c] = value;
            }
            if (!read) {
                Debugger()->Debug(QStringLiteral("Failed to read from file"));
                return result;
            }
        }
        result.append(DVector3D(xyz[0], xyz[1], xyz[2]));
    }
    ok = true;
    return result;
}

DVector3D CGridIO::loadStructuredGrid(const QString& fileName, long long block, const IVector3D& point,
                                      bool& ok) const
{
    const QVector<DVector3D> points = loadStructuredGrid(fileName, block, QVector<IVector3D>{point}, ok);
    // A default point stands in when nothing was read, so only ok tells a failure from a real
    // point.
    return points.isEmpty() ? DVector3D() : points.first();
}

TaskStatus_e CGridIO::loadStructuredGrid(IGrid* grid) const
{
    const QString name = grid->getFileName();
    // A load that fails tells the grid why, for the user.
    const auto fail = [grid](const QString& logged, const QString& problem) {
        // The log gets the technical text and the grid the one meant for the user; both are set in
        // one place so that a failing path cannot forget one of them.
        Debugger()->Debug(logged);
        grid->setLoadProblem(problem);
        return TaskFailed;
    };
    const FileType_e type = getFileType(name, true, true);
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(name), DebugLevelDetail);
    if (isASCII(type))
        return LoadStructuredASCII(grid);
    // An unknown file counts as single precision. A double precision grid therefore fails here and
    // a single precision one at the block test below, which is why both places ask for
    // FileType_Unknown before choosing their message.
    if (Precision(type) != grid->getPrecision())
        return fail(QStringLiteral("Invalid grid precision"),
                    type == FileType_Unknown
                        ? CPlot3DFile::fileProblem(name, CPlot3DFile::GridKind)
                        : QStringLiteral("its coordinates are of %1 precision, not of the precision they were listed "
                                         "with")
                              .arg(QLatin1String(Precision(type) == Precision_Double ? "double" : "single")));
    // An unstructured kind gets an empty list, so the block test refuses it whatever its index.
    const QVector<IVector3D> dimensions = isStructured(type) ? getGridDimensionList(name) : QVector<IVector3D>();
    const qint64 block = grid->getFileIndex();
    if (block < 0 || block >= dimensions.size())
        return fail(QStringLiteral("Invalid File Index: %1 of %2)").arg(block + 1).arg(dimensions.size()),
                    type == FileType_Unknown
                        ? CPlot3DFile::fileProblem(name, CPlot3DFile::GridKind)
                        : QStringLiteral("it holds no block %1, only %2").arg(block + 1).arg(dimensions.size()));
    const IVector3D d = dimensions.at(int(block));
    const IVector3D own = grid->getDimension();
    if (d != own) {
        // The grid takes over the dimension found in the file, yet the load still fails. own was
        // copied before, so the message can name both the old and the new size.
        grid->setDimension(d);
        return fail(QStringLiteral("Grid Dimensions dont match %1 %2")
                        .arg(name, QStringLiteral("%1 %2 %3").arg(own.i).arg(own.j).arg(own.k)),
                    QStringLiteral("its block %1 has %2 nodes, not the %3 it was listed with")
                        .arg(block + 1)
                        .arg(CPlot3DFile::nodesText(d), CPlot3DFile::nodesText(own)));
    }
    Debugger()->Debug(QStringLiteral("use fopen to open file %1").arg(name), DebugLevelDetail);
    // Has to live until the last read, since the pointer returned below may point to it.
    QFile ownFile;
    QString why;
    // Each coordinate is read whole at its place: a buffer would read ahead of a small block
    // what is not used. A load of many blocks of the file opens it once.
    QFile* opened = FileChecks::openForReading(name, QIODevice::ReadOnly | QIODevice::Unbuffered, ownFile, &why);
    if (!opened)
        return fail(QStringLiteral("Unable to open file"), why);
    QFile& file = *opened;
    const qint64 n = CPlot3DFile::pointCount(d);
    // The memory must be there before the loop asks for the arrays to read into. A refusal has its
    // own status, so that it is not taken for a damaged file.
    if (!grid->allocateMemory(n)) {
        Debugger()->Debug(QStringLiteral("failed to assign location of %1").arg(n), DebugLevelDetail);
        return TaskMemoryRefused;
    }
    // Written only for a file that is cut short.
    const auto cut = [block] {
        return QStringLiteral("it is cut short: it ends before the coordinates of its block %1").arg(block + 1);
    };
    // One seek is enough: the coordinate arrays of a block lie one after the other, and each read
    // leaves the file at the start of the next.
    if (!file.seek(CPlot3DFile::gridBlockPosition(type, dimensions, block)))
        return fail(QStringLiteral("failed to seek file"), cut());
    const bool isDouble = Precision(type) == Precision_Double;
    const qint64 bytes = n * (isDouble ? 8 : 4);
    // A 2-D file fills X and Y only; the third array is not written here.
    for (int a = 0; a < (is3D(type) ? 3 : 2); ++a) {
        char* target = isDouble ? reinterpret_cast<char*>(grid->getDoubleVec(Axis_e(a)))
                                : reinterpret_cast<char*>(grid->getFloatVec(Axis_e(a)));
        // A short read counts as failure. For 1000 nodes in double precision each read must
        // deliver all 8000 bytes.
        if (!target || file.read(target, bytes) != bytes)
            return fail(QStringLiteral("Failed to read from file"), cut());
    }
    return TaskDone;
}

TaskStatus_e CGridIO::LoadStructuredASCII(IGrid*) const
{
    return TaskFailed;
}

TaskStatus_e CGridIO::loadUnstructuredGrid(IGrid* grid) const
{
    const QString name = grid->getFileName();
    const FileType_e type = getFileType(name, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(name), DebugLevelDetail);
    if (type == FileType_UnstructuredASCII)
        return LoadUnstructuredStarCDASCII(grid);
    // The CGNS path needs the concrete class. A grid of another class gives null and ends in
    // TaskInvalid, while the Star-CD path above accepts any IGrid.
    CUnstructuredGrid* unstructured = dynamic_cast<CUnstructuredGrid*>(grid);
    if (type == FileType_UnstructuredBinary && unstructured)
        return LoadUnstructuredCGNS(unstructured);
    return TaskInvalid;
}

TaskStatus_e CGridIO::LoadUnstructuredStarCDASCII(IGrid* grid) const
{
    return CStarCDReader::load(grid);
}

TaskStatus_e CGridIO::LoadUnstructuredCGNS(CUnstructuredGrid* grid) const
{
    // Wraps the grid for the length of this one load, so it must not be kept by anything that
    // outlives the call.
    CCGNSCellTable cells(grid);
    return CCGNSReader().load(grid, cells, grid->getBCNameList(false), grid->getBCPolygonList(false));
}

void CGridIO::GetBCNamesForUnstructured(const QString& fileName, QSet<QString>& names) const
{
    const FileType_e type = getFileType(fileName, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load grid from %1").arg(fileName), DebugLevelDetail);
    // For any other kind the set is left as the caller passed it, without a sign that nothing was
    // read.
    if (type == FileType_UnstructuredBinary)
        ReadBCNames(fileName, names);
}

TaskStatus_e CGridIO::ReadBCNames(const QString& fileName, QSet<QString>& names) const
{
    return CCGNSReader().ReadBCNames(fileName, names);
}

QStringList CGridIO::GetScalarNamesForUnstructured(const QString& fileName) const
{
    getFileType(fileName, false, true);
    Debugger()->Debug(QStringLiteral("Trying to load scalar names from %1").arg(fileName), DebugLevelDetail);
    return ReadScalarNames(fileName);
}

QStringList CGridIO::ReadScalarNames(const QString& fileName) const
{
    return CCGNSReader().ReadScalarNames(fileName);
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values, long& count) const
{
    return ReadScalarValues(files, name, values, count, nullptr);
}

bool CGridIO::ReadScalarValues(const QStringList& files, const QString& name, double** values, long& count,
                               IGrid* grid) const
{
    // The reader counts in qint64 while this interface has a long. count is assigned even when
    // reading fails, so callers must test the returned value first.
    qint64 wide = 0;
    const bool ok = CCGNSReader().ReadScalarValues(files, name, values, wide, grid);
    count = long(wide);
    return ok;
}

bool CGridIO::Write(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids,
                    const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum)
{
    // Reset first, so that the outcome of an earlier save cannot be taken for this one.
    m_eStatus = TaskNotFinished;
    CSaveGridTask* task = new CSaveGridTask(this, fileName, type, grids, minimum, maximum);
    // The status comes straight from StartNow, so unlike writeRevolved this does not depend on
    // TaskFinished having been called.
    m_eStatus = task->StartNow();
    TaskManager()->RemoveTask(task);
    return m_eStatus == TaskDone;
}

bool CGridIO::writeRevolved(const QString& fileName, FileType_e type, const QVector<IGrid*>& grids, Axis_e axis,
                            long long sections)
{
    m_eStatus = TaskNotFinished;
    CSaveRevolveGridTask* task = new CSaveRevolveGridTask(this, fileName, type, grids, axis, sections);
    task->EnableProgressDialog();
    task->setTaskState(true);
    task->Start();
    // Start gives no status here. The answer is what m_eStatus holds once Start has returned, and
    // TaskNotFinished counts as failure.
    return m_eStatus == TaskDone;
}

bool IsCGNSFile(const QString& fileName)
{
    // Held for the whole test and released on return, so probing a file can wait here while
    // another thread is inside the CGNS code.
    QMutexLocker lock(&CCGNSLock::mutex());
    return CCGNSFile::isCGNS(fileName);
}

bool IsFvlayoutFile(const QString& fileName)
{
    QFile file(fileName);
    if (!RegularFile::open(file, QIODevice::ReadOnly))
        return false;
    // The limit keeps a large binary file without line breaks from being read whole. The 18
    // characters looked for and their line end fit well within it.
    QByteArray line = file.readLine(64);
    // Files with either kind of line end are accepted, as is one that stops right after the text.
    // The carriage return is removed only when a newline followed it.
    if (line.endsWith('\n')) {
        line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // The match is exact: a trailing blank or another number at the end makes it no layout.
    return line == "FIELDVIEW LAYOUT 1";
}
