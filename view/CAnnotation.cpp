/*
 * Keeps the state that annotations share and turns it into bytes and back. writeBase and readBase
 * must name the fields in the same order, and SizeBeforeEnd must follow when the last fields
 * change. Saving covers the size for display comparisons, while writeBase gives it as it is.
 * renderSelf and Modify do nothing here and can be overridden.
 */
#include "view/CAnnotation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "view/ViewExtent.h"

namespace
{
// A blank character painted with source composition leaves every pixel transparent. Made once:
// every annotation shares its pixels.
QImage blankImage()
{
    static const QImage blank = [] {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return blank;
}
} // namespace

CAnnotation::CAnnotation()
    : m_Brush(Qt::white, Qt::SolidPattern), m_Position(50, 50), m_Size(0, 0), m_Image(blankImage())
{}

// Assignment leaves m_Image alone, so a new copy must get its blank image here.
CAnnotation::CAnnotation(const CAnnotation& other) : m_Image(blankImage())
{
    *this = other;
}

CAnnotation& CAnnotation::operator=(const CAnnotation& other)
{
    m_bVisible = other.m_bVisible;
    m_bSelected = other.m_bSelected;
    m_bBackground = other.m_bBackground;
    m_bFrame = other.m_bFrame;
    m_Brush = other.m_Brush;
    m_Position = other.m_Position;
    m_Size = other.m_Size;
    m_bEnabled = other.m_bEnabled;
    return *this;
}

CAnnotation::~CAnnotation() = default;

QByteArray CAnnotation::saveToByteArray() const
{
    QByteArray bytes = writeBase();
    // With 60 bytes the cover starts at offset 51 and spans 51 to 58, leaving the enabled flag at
    // 59 as it is.
    DisplayComparison::coverLaidOut(bytes, bytes.size() - SizeBeforeEnd, 2);
    return bytes;
}

QByteArray CAnnotation::writeBase() const
{
    CByteWriter writer;
    writer << m_bVisible << m_bSelected << m_bBackground << m_bFrame << m_Brush << m_Position << m_Size << m_bEnabled;
    return writer.bytes();
}

bool CAnnotation::loadFromByteArray(const QByteArray& bytes, double version)
{
    Q_UNUSED(version);
    return readBase(bytes);
}

bool CAnnotation::readBase(const QByteArray& bytes)
{
    CByteReader reader(bytes);
    // Everything is read into locals first, so a failure at any later field leaves the object as
    // it was.
    bool visible = false, selected = false, background = false, frame = false, enabled = true;
    QBrush brush;
    QPoint position;
    QSize size;
    if (!reader.read(visible) || !reader.read(selected) || !reader.read(background) || !reader.read(frame) ||
        !reader.read(brush) || !reader.read(position) || !reader.read(size) || !reader.read(enabled))
        return false;
    // Bytes that decode well can still hold a position or size beyond the view extent; they are
    // refused before the first member changes.
    if (!withinViewExtent(position) || !withinViewExtent(size))
        return false;
    m_bVisible = visible;
    m_bSelected = selected;
    m_bBackground = background;
    m_bFrame = frame;
    m_Brush = brush;
    m_Position = position;
    m_Size = size;
    m_bEnabled = enabled;
    return true;
}

void CAnnotation::renderSelf(QPainter* painter)
{
    Q_UNUSED(painter);
}

bool CAnnotation::Modify(COpenGLDrawer* view)
{
    Q_UNUSED(view);
    return false;
}
