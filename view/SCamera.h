#pragma once

#include <QByteArray>
#include <QMatrix4x4>
#include <QMetaType>
#include <QPointF>
#include <QRect>
#include <QSizeF>

// The camera of a 3-D view: the orthographic window (centre and size in eye
// units), the view matrix, and the widget rectangle it was taken on. Stored
// in simulation files and pane layouts as 304 bytes: projection and view
// matrices (16 big-endian doubles each, row by row), the viewport as four
// 32-bit integers left, top, right, bottom, the centre and the size as two
// doubles each.
struct SCamera
{
    // The 304 bytes of the camera.
    QByteArray saveToByteArray() const;
    // Reads 304 bytes; false (camera unchanged) for bytes of another length, a
    // non-finite number, a size or viewport without extent, or a window or
    // viewport the view cannot show.
    bool loadFromByteArray(const QByteArray& bytes);

    // Projection when the camera was taken (kept, not applied).
    QMatrix4x4 m_projectionMatrix;
    QMatrix4x4 m_viewMatrix;
    // Centre of the window in eye units.
    QPointF m_center{0.0, 0.0};
    // Width and height of the window in eye units.
    QSizeF m_size{1.0, 1.0};
    // The widget rectangle (0, 0, width, height).
    QRect m_viewport{0, 0, 1, 1};
};

Q_DECLARE_METATYPE(SCamera)

// Length of the camera's bytes.
constexpr int CameraByteCount = 304;
