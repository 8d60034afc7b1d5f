#include "view/SCamera.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <cmath>

namespace
{
bool isFinite(const QMatrix4x4& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix.constData()[i]))
            return false;
    return true;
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
    if (!isFinite(camera.m_projectionMatrix) || !isFinite(camera.m_viewMatrix) || !std::isfinite(camera.m_center.x()) ||
        !std::isfinite(camera.m_center.y()) || !std::isfinite(camera.m_size.width()) ||
        !std::isfinite(camera.m_size.height()))
        return false;
    if (camera.m_size.width() <= 0.0 || camera.m_size.height() <= 0.0 || camera.m_viewport.width() <= 0 ||
        camera.m_viewport.height() <= 0)
        return false;
    *this = camera;
    return true;
}
