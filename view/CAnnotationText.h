#pragma once

#include "view/CAnnotation.h"

#include <QColor>
#include <QFont>
#include <QString>

// A free one-line text painted over a 3-D view, with an optional filled or
// outlined frame 5 pixels around it.
class CAnnotationText : public CAnnotation
{
public:
    // The given text in the application's default font, black; laid out at once.
    explicit CAnnotationText(const QString& text);
    CAnnotationText(const CAnnotationText& other);
    CAnnotationText& operator=(const CAnnotationText& other);

    // The base bytes nested, then text, font, colour and both rectangles.
    QByteArray saveToByteArray() const override;
    // Reads them back; false (nothing changed) for damaged bytes.
    bool loadFromByteArray(const QByteArray& bytes, double version) override;
    // Moves the text and lays it out again.
    void setPosition(const QPoint& position) override;
    // Paints frame and text, unscaled.
    void renderSelf(QPainter* painter) override;
    // The frame rectangle.
    QRect getRect() const override { return m_FrameRect; }
    // Runs the text editor on this annotation; true when it was accepted.
    bool Modify(COpenGLDrawer* view) override;

    // Recomputes size, text box and frame from text and font.
    void UpdateSize();

    QString m_sText;
    QFont m_Font;
    QColor m_TextColor = Qt::black;
    QRect m_FrameRect;
    QRect m_TextRect;
};
