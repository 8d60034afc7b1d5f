#pragma once

#include <QBrush>
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

class COpenGLDrawer;
class QPainter;

// Base of the flat annotations painted over a 3-D view in view pixels:
// position, size, visibility, background and frame, and their bytes.
class CAnnotation
{
public:
    CAnnotation();
    CAnnotation(const CAnnotation& other);
    CAnnotation& operator=(const CAnnotation& other);
    virtual ~CAnnotation();

    // The base fields as bytes; the size, laid out when the annotation is painted, as a comparison
    // of displays writes it (DisplayComparison::coverLaidOut).
    virtual QByteArray saveToByteArray() const;
    // Reads the base fields; false (nothing changed) for damaged bytes.
    virtual bool loadFromByteArray(const QByteArray& bytes, double version);
    // Whether the annotation is shown.
    virtual bool getVisible() const { return m_bVisible; }
    // Moves the top-left corner of the content.
    virtual void setPosition(const QPoint& position) { m_Position = position; }
    virtual QPoint getPosition() const { return m_Position; }
    // Paints the annotation with the view's painter; the base paints nothing.
    virtual void renderSelf(QPainter* painter);
    // The annotation's rectangle in view pixels.
    virtual QRect getRect() const { return QRect(m_Position, m_Size); }
    // Opens the annotation's editor; the base has none.
    virtual bool Modify(COpenGLDrawer* view);

    void setVisible(bool visible) { m_bVisible = visible; }
    // The second switch the view requires besides visibility.
    bool getEnabled() const { return m_bEnabled; }

    bool m_bVisible = false;
    bool m_bSelected = false;
    bool m_bBackground = false;
    bool m_bFrame = false;
    QBrush m_Brush;
    QPoint m_Position;
    QSize m_Size;
    bool m_bEnabled = true;
    QImage m_Image;

protected:
    // The base fields as bytes, the size as laid out.
    QByteArray writeBase() const;
    // The base bytes end with the size (two 32-bit numbers) and the enabled flag (one byte).
    static constexpr int SizeBeforeEnd = 9;
    // Reads the base fields from their nested bytes into this object; false when damaged.
    bool readBase(const QByteArray& bytes);
};
