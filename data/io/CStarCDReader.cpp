#include "data/io/CStarCDReader.h"

#include "data/grid/IGrid.h"
#include "data/io/CDecimalText.h"
#include "framework/CDebugger.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{
// Character columns of the x, y and z fields of a vertex record.
const int g_nFieldStart[3] = {15, 31, 47};
const int g_nFieldWidth = 16;

// Field value of one column range of a record, within the bytes actually read.
double field(const QByteArray& record, int start)
{
    if (start >= record.size())
        return 0.0;
    const int end = qMin(start + g_nFieldWidth, record.size());
    return CDecimalText::atof(record.constData() + start, record.constData() + end);
}
}

TaskStatus_e CStarCDReader::load(IGrid* grid)
{
    const QString fileName = grid->getFileName();
    const QFileInfo info(fileName);
    const QString basePath = QStringLiteral("%1/%2").arg(info.absolutePath(), info.completeBaseName());

    QFile vertexFile(fileName);
    if (!vertexFile.open(QIODevice::ReadOnly)) {
        Debugger()->Debug(QStringLiteral("Failed to open grid file for reading"), DebugLevelError);
        return TaskFailed;
    }
    const qint64 size = vertexFile.size();
    const qint64 recordLength = size % 64 == 0 ? 64 : 65;
    const qint64 count = size / recordLength;
    if (!grid->allocateMemory(count)) {
        Debugger()->Debug(QStringLiteral("failed to assign memory of %1").arg(count), DebugLevelDetail);
        return TaskMemoryRefused;
    }
    grid->setDimension(IVector3D(count, 1, 1));
    double* coordinates[3] = {grid->getDoubleVec(X), grid->getDoubleVec(Y), grid->getDoubleVec(Z)};

    QVector<qint64> referenced;
    QFile boundaryFile(basePath + QStringLiteral(".bnd"));
    if (boundaryFile.exists() && boundaryFile.open(QIODevice::ReadOnly)) {
        QStringList& names = grid->getBCNameList(false);
        BCPolygonList& polygons = grid->getBCPolygonList(false);
        names.clear();
        polygons.clear();
        const QByteArray text = boundaryFile.readAll();
        boundaryFile.close();
        for (const QByteArray& rawLine : text.split('\n')) {
            const QList<QByteArray> fields = rawLine.trimmed().split(' ');
            QList<QByteArray> used;
            for (const QByteArray& f : fields) {
                if (!f.isEmpty())
                    used.append(f);
            }
            if (used.size() < 6)
                continue;
            const QString name = QString::fromUtf8(used.last());
            int position = names.indexOf(name);
            if (position < 0) {
                names.append(name);
                polygons.append(QVector<QVector<qint64>>());
                position = names.size() - 1;
            }
            QVector<qint64> face;
            bool parsed = true;
            for (int f = 1; f <= 4; ++f) {
                bool ok = false;
                const qint64 v = used.at(f).toLongLong(&ok, 10);
                if (!ok) {
                    parsed = false;
                    break;
                }
                if (v >= 1 && v <= count) {
                    face.append(v - 1);
                    referenced.append(v - 1);
                }
            }
            if (parsed && face.size() >= 3)
                polygons[position].append(face);
        }
    }

    std::sort(referenced.begin(), referenced.end());
    referenced.erase(std::unique(referenced.begin(), referenced.end()), referenced.end());
    for (qint64 k : referenced) {
        if (!vertexFile.seek(k * recordLength))
            continue;
        // A record may be short or damaged: fields are cut only from the bytes read.
        const QByteArray record = vertexFile.readLine(100);
        if (record.isEmpty())
            continue;
        for (int c = 0; c < 3; ++c) {
            if (coordinates[c])
                coordinates[c][k] = field(record, g_nFieldStart[c]);
        }
    }
    return TaskDone;
}
