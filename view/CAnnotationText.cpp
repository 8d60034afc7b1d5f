/*
 * Lays out, paints, stores and edits a text annotation. UpdateSize turns position, text and font
 * into a size, a text box and a frame, and renderSelf paints from those stored rectangles without
 * measuring again. Code that writes m_sText or m_Font directly therefore has to call UpdateSize
 * before the next repaint, as the editor dialog does.
 */
#include "view/CAnnotationText.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "view/CAnnotationTextModify.h"
#include "view/ViewExtent.h"

#include <QDialog>
#include <QFontMetrics>
#include <QPainter>

CAnnotationText::CAnnotationText(const QString& text) : m_sText(text)
{
    UpdateSize();
}

// Fields are copied by hand, so a new one has to be added here and in the assignment. Loading and
// the editor's Cancel both work through these copies.
CAnnotationText::CAnnotationText(const CAnnotationText& other)
    : CAnnotation(other), m_sText(other.m_sText), m_Font(other.m_Font), m_TextColor(other.m_TextColor),
      m_FrameRect(other.m_FrameRect), m_TextRect(other.m_TextRect)
{}

CAnnotationText& CAnnotationText::operator=(const CAnnotationText& other)
{
    CAnnotation::operator=(other);
    m_sText = other.m_sText;
    m_Font = other.m_Font;
    m_TextColor = other.m_TextColor;
    m_FrameRect = other.m_FrameRect;
    m_TextRect = other.m_TextRect;
    return *this;
}

QByteArray CAnnotationText::saveToByteArray() const
{
    CByteWriter writer;
    writer << CAnnotation::saveToByteArray() << m_sText << m_Font << m_TextColor << m_FrameRect << m_TextRect;
    // The two rectangles at the end are laid out from the font.
    QByteArray bytes = writer.bytes();
    // Two rectangles of four 4-byte coordinates fill the last 32 bytes, so they have to stay the
    // last fields written.
    DisplayComparison::coverLaidOut(bytes, bytes.size() - 32, 8);
    return bytes;
}

bool CAnnotationText::loadFromByteArray(const QByteArray& bytes, double version)
{
    Q_UNUSED(version);
    CByteReader reader(bytes);
    // Reading goes into a copy that replaces this object only once everything has passed, in the
    // order saveToByteArray wrote it.
    CAnnotationText read(*this);
    QByteArray base;
    if (!reader.read(base) || !read.readBase(base) || !reader.read(read.m_sText) || !reader.read(read.m_Font) ||
        !reader.read(read.m_TextColor) || !reader.read(read.m_FrameRect) || !reader.read(read.m_TextRect) ||
        !withinViewExtent(read.m_FrameRect) || !withinViewExtent(read.m_TextRect))
        return false;
    *this = read;
    return true;
}

void CAnnotationText::setPosition(const QPoint& position)
{
    CAnnotation::setPosition(position);
    UpdateSize();
}

void CAnnotationText::UpdateSize()
{
    const QFontMetrics metrics(m_Font);
    const int w = boundedViewLength(metrics.horizontalAdvance(m_sText));
    const int h = boundedViewLength(metrics.height());
    m_Size = QSize(w + 3, h);
    const QPoint p = getPosition();
    // QRect's bottom-right corner is inclusive, hence the uneven offsets. At (100, 50) with w 40
    // and h 16 the text box ends at (142, 65) and the frame at (147, 70), five pixels out on each
    // side.
    m_FrameRect = QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + w + 7, p.y() + h + 4));
    m_TextRect = QRect(p, m_Size);
}

void CAnnotationText::renderSelf(QPainter* painter)
{
    const QFont keptFont = painter->font();
    const QBrush keptBrush = painter->brush();
    const QPen keptPen = painter->pen();
    painter->setFont(m_Font);

    QPen textPen(keptPen);
    textPen.setColor(m_TextColor);
    const bool selected = m_bSelected && m_bVisible;
    QPen framePen(keptPen);
    framePen.setColor(selected ? Preferences()->m_SelectColor : m_Brush.color());

    painter->setPen(framePen);
    if (m_bBackground) {
        painter->setBrush(m_Brush);
        painter->drawRect(m_FrameRect);
    }
    // drawRect has already outlined a filled frame, but a selected text gets its outline even when
    // it has no frame.
    if ((m_bFrame && !m_bBackground) || selected) {
        const QRect& r = m_FrameRect;
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomRight(), r.bottomLeft());
        painter->drawLine(r.bottomLeft(), r.topLeft());
    }
    painter->setPen(textPen);
    painter->drawText(m_TextRect, Qt::AlignCenter, m_sText);

    painter->setFont(keptFont);
    painter->setBrush(keptBrush);
    painter->setPen(keptPen);
}

bool CAnnotationText::Modify(COpenGLDrawer* view)
{
    CAnnotationTextModify editor(nullptr);
    editor.SetData(view, this);
    return Prompt().dialog(&editor) == QDialog::Accepted;
}
