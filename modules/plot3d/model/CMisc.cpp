/*
 * Sorts out what a chosen file is and what can be read from it before an import starts. Both the
 * file facts and the user's error text ask the grid detection first and fall back on the solution
 * detection, so they agree on a file that both might accept. The facts travel as a data pack whose
 * lists the simulation's rebuild later reads. Naming function variables is a separate path that
 * may stop to ask the user. The methods are static and keep no state between calls.
 */
#include "modules/plot3d/model/CMisc.h"

#include "core/RegularFile.h"
#include "data/io/CGridIO.h"
#include "data/io/CPlot3DFile.h"
#include "data/io/CSolutionIO.h"
#include "data/io/CTransientSeries.h"
#include "framework/IPrompt.h"
#include "ui/dialogs/CMultipleRenamingDialog.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

namespace
{
// Both ends are included: 2147483647 passes and 2147483648 does not.
bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// Whether the text from the last dash of the complete base name on reads as a 32-bit integer.
bool hasSeriesNumber(const QString& fileName)
{
    // Only the last suffix is cut, so "flow.v-12.q" gives "flow.v-12".
    const QString base = QFileInfo(fileName).completeBaseName();
    const int dash = base.lastIndexOf(QLatin1Char('-'));
    bool ok = false;
    // The dash stays in the text and reads as a minus sign: "wing-0012" is tried as "-0012" and
    // passes. "wing-" and "wing-a12" fail, as does a number too large for 32 bits.
    if (dash >= 0)
        base.mid(dash).toInt(&ok, 10);
    return ok;
}
} // namespace

CDataPack CMisc::getFileInfo(const QString& fileName)
{
    CDataPack info;
    info.setParameter("FileName", fileName, QString());
    const FileType_e gridType = CGridIO::getFileType(fileName, true, true);
    const FileType_e solutionType = CSolutionIO::getFileType(fileName);
    const FileType_e type = gridType != FileType_Unknown ? gridType : solutionType;
    info.setParameter("FileType", qint64(type), qint64(999999));
    info.setParameter("IsValid", type != FileType_Unknown, true);
    // An unknown file leaves without "GridDimList". The rebuild reads that as an empty list and
    // keeps the simulation as it was.
    if (type == FileType_Unknown)
        return info;

    const QVector<IVector3D> dimensions = gridType != FileType_Unknown ? CGridIO::getGridDimensionList(fileName)
                                                                       : CSolutionIO::getGridDimensionList(fileName);
    info.setParameter("GridDimList", dimensions, QVector<IVector3D>());

    // The series finder reads numbers as 64-bit; a number beyond 32 bits makes no series here.
    QStringList files;
    QVector<long long> timeCodes;
    // The name alone decides the flag, so it can be true even when the list built below holds a
    // single file.
    const bool transient = hasSeriesNumber(fileName);
    if (transient) {
        const CTransientSeries series = CTransientSeries::find(fileName);
        for (int n = 0; n < series.fileList().size(); ++n) {
            const qint64 code = series.timeCodeList().at(n);
            // File and number are skipped together, which keeps both lists the same length with
            // matching positions.
            if (!fitsInt32(code))
                continue;
            files.append(series.fileList().at(n));
            timeCodes.append(code);
        }
    }
    info.setParameter("IsTransient", transient, true);
    info.setParameter("TransientFileList", files, QStringList());
    info.setParameter("TransientTimeCodeList", timeCodes, QVector<long long>());
    return info;
}

QString CMisc::fileProblem(const QString& fileName, int kind)
{
    const QString kinds[3] = {QStringLiteral("a PLOT3D grid file"), QStringLiteral("a PLOT3D Q file"),
                              QStringLiteral("a PLOT3D function file")};
    // Kinds outside 0 to 2 are clamped, so -1 asks for a grid file and 7 for a function file; both
    // arrays stay within bounds.
    const int asked = qBound(0, kind, 2);
    const FileType_e gridType = CGridIO::getFileType(fileName, true, true);
    const FileType_e solutionType = CSolutionIO::getFileType(fileName);
    QString found;
    // The two unstructured kinds must be tested before the general grid branch, which would
    // otherwise claim them as PLOT3D grids.
    if (gridType == FileType_UnstructuredASCII)
        found = QStringLiteral("a STAR-CD grid file");
    else if (gridType == FileType_UnstructuredBinary)
        found = QStringLiteral("a CGNS grid file");
    else if (gridType != FileType_Unknown)
        found = kinds[0];
    else if (CSolutionIO::isQFile(solutionType))
        found = kinds[1];
    else if (CSolutionIO::isFFile(solutionType))
        found = kinds[2];
    else if (solutionType != FileType_Unknown)
        found = kinds[0];
    // A file of the right kind, or of no known kind, goes on to the layout check for the detailed
    // reason.
    if (!found.isEmpty() && found != kinds[asked])
        return QStringLiteral("it is %1, not %2").arg(found, kinds[asked]);
    // The order must match that of the kind names, as one index serves both arrays.
    const CPlot3DFile::Kind_e layouts[3] = {CPlot3DFile::GridKind, CPlot3DFile::QKind, CPlot3DFile::FunctionKind};
    return CPlot3DFile::fileProblem(fileName, layouts[asked]);
}

QStringList CMisc::getFunctionVariableNameList(const QString& fileName, const QStringList& names)
{
    const qint64 count = CSolutionIO::getSolutionCount(fileName);
    if (count <= 0)
        return QStringList();
    // Only an exact match counts: five names for four variables are discarded and rebuilt.
    if (names.size() == count)
        return names;

    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    QStringList result;
    for (qint64 n = 1; n <= count; ++n)
        result.append(QStringLiteral("%1-F%2").arg(base).arg(n));
    QFile nameFile(info.dir().filePath(base + QStringLiteral(".nam")));
    if (RegularFile::open(nameFile, QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream stream(&nameFile);
        // A short name file replaces just the leading defaults, and lines beyond the variable
        // count stay unread. A blank line gives an empty name.
        for (int n = 0; n < count && !stream.atEnd(); ++n)
            result[n] = stream.readLine();
    }

    CMultipleRenamingDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Function %1 Variables").arg(base));
    dialog.setHeadline(QStringLiteral("Set variable names"));
    dialog.setNameList(result);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return QStringList();
    return dialog.getNameList();
}
