/*
 * Turns a display extension into a list of matrices that starts with the identity, so input that
 * fails a check still leaves the simulation drawn once. A mirror adds one matrix, and n sectors
 * add n - 1.
 */
#include "framework/CDisplayExtension.h"

#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"

#include <cmath>

namespace
{
const int g_nMaxSectors = 360;

DVector3D axisVector(int axis, double length)
{
    return DVector3D(axis == 0 ? length : 0.0, axis == 1 ? length : 0.0, axis == 2 ? length : 0.0);
}
}

QVector<QMatrix4x4> CDisplayExtension::transformationList(const DVector3D& extension)
{
    QVector<QMatrix4x4> list{QMatrix4x4()};
    if (!std::isfinite(extension.y) || !std::isfinite(extension.z))
        return list;
    // The range is checked before the cast, since converting a double that int cannot hold is
    // undefined. Fractions are dropped, so 1.9 means axis 1.
    const double axisValue = std::trunc(extension.y);
    if (axisValue < 0.0 || axisValue > 2.0)
        return list;
    const int axis = int(axisValue);

    if (extension.x == 1.0) {
        // Translate by -c, scale by -1 along the axis, translate back by +c (each on the left).
        const double c = extension.z;
        // With c = 2, a coordinate of 5 becomes 3, then -3, then -1, which is 2c - 5.
        DMatrix4x4 matrix;
        matrix.Translate(axisVector(axis, -c));
        DVector3D scale(1.0, 1.0, 1.0);
        (axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z) = -1.0;
        matrix.Scale(scale);
        matrix.Translate(axisVector(axis, c));
        list.append(matrix.toQMatrix4x4());
    } else if (extension.x == 2.0) {
        const double sectors = std::trunc(extension.z);
        if (sectors < 2.0 || sectors > g_nMaxSectors)
            return list;
        const int n = int(sectors);
        const double angle = 2.0 * M_PI / n;
        DMatrix4x4 matrix;
        for (int copy = 1; copy < n; ++copy) {
            // The rotation accumulates: 4 sectors give 90, 180 and 270 degrees beside the
            // identity.
            matrix.Rotate(angle, axisVector(axis, 1.0));
            list.append(matrix.toQMatrix4x4());
        }
    }
    return list;
}
