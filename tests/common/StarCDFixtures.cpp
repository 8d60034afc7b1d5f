/*
 * Writes tiny STAR-CD grids as text files. Both grid writers number their vertices from 1 through
 * starCDRecord, and the face and cell lines refer to those numbers. The files are written one
 * after another, so a failure returns false and leaves the earlier ones on disk.
 */
#include "common/StarCDFixtures.h"

#include <QFile>

QByteArray starCDRecord(qint64 number, double x, double y, double z, int length)
{
    // 15 columns for the number and 3 x 16 for the coordinates make 63, so the default length of
    // 64 adds no padding, and a smaller one cuts nothing off.
    QByteArray line = QByteArray::number(number).rightJustified(15, ' ');
    for (double v : {x, y, z})
        line += QByteArray::number(v, 'E', 6).rightJustified(16, ' ');
    return line.leftJustified(length - 1, ' ') + "\n";
}

bool writeStarCDSquare(const QString& base, const QString& region, double offset)
{
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    QByteArray vertices;
    for (int n = 0; n < 4; ++n)
        vertices += starCDRecord(n + 1, corners[n][0] + offset, corners[n][1], 0.0);
    QFile vrt(base + ".vrt");
    QFile bnd(base + ".bnd");
    const QByteArray face = "1 1 2 3 4 0 " + region.toUtf8() + "\n";
    return vrt.open(QIODevice::WriteOnly | QIODevice::Truncate) && vrt.write(vertices) == vertices.size() &&
           bnd.open(QIODevice::WriteOnly | QIODevice::Truncate) && bnd.write(face) == face.size();
}

bool writeStarCDCube(const QString& base, const QString& region, double x0)
{
    const double corners[4][2] = {{0, -1}, {2, -1}, {2, 1}, {0, 1}};
    QByteArray vertices;
    // n = 6 takes corner 2 at z = 2: vertex 7 at (x0 + 2, 1, 2).
    for (int n = 0; n < 8; ++n)
        vertices += starCDRecord(n + 1, x0 + corners[n % 4][0], corners[n % 4][1], n < 4 ? 0.0 : 2.0);
    QFile vrt(base + ".vrt");
    QFile cel(base + ".cel");
    QFile bnd(base + ".bnd");
    const QByteArray cell = "1 1 2 3 4 5 6 7 8 1\n";
    const QByteArray face = "1 1 2 3 4 0 " + region.toUtf8() + "\n";
    return vrt.open(QIODevice::WriteOnly | QIODevice::Truncate) && vrt.write(vertices) == vertices.size() &&
           cel.open(QIODevice::WriteOnly | QIODevice::Truncate) && cel.write(cell) == cell.size() &&
           bnd.open(QIODevice::WriteOnly | QIODevice::Truncate) && bnd.write(face) == face.size();
}
