#pragma once

#include "core/Axis.h"
#include "core/DVector3D.h"

#include <QMatrix4x4>
#include <QMetaType>
#include <QPointF>
#include <QRect>

// One camera operation, as a view sends it to the views linked with it.
enum CameraOperator_e : int
{
    // The view matrix becomes m_matrix.
    CameraMatrix = 1,
    // Pan by m_delta.
    CameraPan = 2,
    // Rotate by m_dAngle about an axis built from m_delta, through m_center.
    CameraRotate = 3,
    // Rotate by m_dAngle about the screen axis m_axis, through m_center.
    CameraRotateAxis = 4,
    // Zoom by m_dZoom steps about m_zoomPoint.
    CameraZoom = 5,
    // Fit all drawables.
    CameraZoomToFit = 6,
    // Fit the selection.
    CameraZoomToSelection = 7,
    // Fit the rubber band m_rect.
    CameraZoomBox = 8,
    // Rotate by m_dScreenAngle about screen axis m_nScreenAxis through the receiver's rotation centre.
    CameraRotateScreen = 9
};

// The values of one camera operation (which fields count depends on the operation).
struct SCameraOperator
{
    // Sets m_matrix to a view along the axis: the viewer on the sign * axis side.
    void AlignAxis(Axis_e axis, qint64 sign);
    // Turns the matrix by 90 degrees times direction (+1 or -1) about its viewing
    // direction and keeps the result in m_matrix; any other direction only warns.
    void RotateView(QMatrix4x4& matrix, int direction);

    QMatrix4x4 m_matrix;
    // Drag distance as fractions of the widget width and height (x right, y down).
    QPointF m_delta{0.0, 0.0};
    double m_dAngle = 0.0;
    DVector3D m_center;
    Axis_e m_axis = X;
    double m_dScreenAngle = 0.0;
    // 0 screen x, 1 screen up, 2 viewing direction.
    qint32 m_nScreenAxis = 2;
    // Zoom steps (truncated); positive zooms in.
    double m_dZoom = 1.0;
    // Eye point that keeps its place; 999999 in a coordinate means the window centre.
    QPointF m_zoomPoint{999999.0, 999999.0};
    // Rubber band in widget pixels.
    QRect m_rect{0, 0, 1, 1};
};

Q_DECLARE_METATYPE(CameraOperator_e)
Q_DECLARE_METATYPE(SCameraOperator)
