#include "view/SCamera.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "view/ViewExtent.h"

#include <cmath>

namespace
{
// The view projects in single precision: every edge of the window within this magnitude leaves
// room for the pane's aspect, and a side shorter than this part of its centre's magnitude would
// put both edges on one float.
constexpr double MaxWindowEdge = 1e30;
constexpr double MinRelativeSide = 1e-6;
constexpr double MinSide = 1e-30;

bool isFinite(const QMatrix4x4& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix.constData()[i]))
            return false;
    return true;
}

// Whether a window side about a centre can be shown.
bool showable(double centre, double side)
{
    if (!std::isfinite(centre) || !std::isfinite(side) || side < MinSide || side > MaxWindowEdge ||
        std::fabs(centre) > MaxWindowEdge - side / 2.0)
        return false;
    return side >= MinRelativeSide * std::fabs(centre);
}

// Whether a viewport read as its four edges is a rectangle a pane can have.
bool showable(const QRect& viewport)
{
    const qint64 width = qint64(viewport.right()) - qint64(viewport.left()) + 1;
    const qint64 height = qint64(viewport.bottom()) - qint64(viewport.top()) + 1;
    return withinViewExtent(viewport) && width > 0 && height > 0 && width <= MaxViewExtent &&
           height <= MaxViewExtent;
}
} // namespace

QByteArray SCamera::saveToByteArray() const
{
    CByteWriter writer;
    writer << m_projectionMatrix << m_viewMatrix << m_viewport << m_center << m_size;
    return writer.bytes();
}

bool SCamera::loadFromByteArray(const QByteArray& bytes)
{
    if (bytes.size() != CameraByteCount)
        return false;
    CByteReader reader(bytes);
    SCamera camera;
    if (!reader.read(camera.m_projectionMatrix) || !reader.read(camera.m_viewMatrix) ||
        !reader.read(camera.m_viewport) || !reader.read(camera.m_center) || !reader.read(camera.m_size))
        return false;
    // Every field is checked before any arithmetic on it.
    if (!isFinite(camera.m_projectionMatrix) || !isFinite(camera.m_viewMatrix) ||
        !showable(camera.m_center.x(), camera.m_size.width()) ||
        !showable(camera.m_center.y(), camera.m_size.height()) || !showable(camera.m_viewport))
        return false;
    *this = camera;
    return true;
}
