/*
 * Fills m_matrix with an axis-aligned view or a quarter turn of a given one.
 */
#include "view/SCameraOperator.h"

#include <QDebug>
#include <QVector3D>

void SCameraOperator::AlignAxis(Axis_e axis, qint64 sign)
{
    // The sign scales the first and third rows together, so -1 reverses right and depth but keeps
    // up, and the determinant stays +1.
    const float s = float(sign);
    m_matrix.fill(0.0f);
    m_matrix(3, 3) = 1.0f;
    auto setRows = [this](const QVector3D& r0, const QVector3D& r1, const QVector3D& r2) {
        const QVector3D rows[3] = {r0, r1, r2};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_matrix(r, c) = rows[r][c];
    };
    switch (axis) {
    case X:
        setRows({0, s, 0}, {0, 0, 1}, {s, 0, 0});
        break;
    case Y:
        setRows({0, 0, s}, {1, 0, 0}, {0, s, 0});
        break;
    case Z:
        setRows({s, 0, 0}, {0, 1, 0}, {0, 0, s});
        break;
    }
}

void SCameraOperator::RotateView(QMatrix4x4& matrix, int direction)
{
    if (direction != 1 && direction != -1) {
        qWarning("Invalid rotation direction. Must be +1 or -1.");
        return;
    }
    // Row 2 is the eye z axis in model coordinates, as rotate needs, since it multiplies from the
    // right.
    const QVector3D viewing(matrix(2, 0), matrix(2, 1), matrix(2, 2));
    matrix.rotate(90.0f * float(direction), viewing);
    m_matrix = matrix;
    qDebug() << m_matrix;
}
