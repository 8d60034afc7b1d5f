#pragma once

#include "view/CAnnotation.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QVector>

#include <memory>
#include <optional>

class CColormap;
class CDrawable;

// The colour legend a drawable owns: it shows the colormap, value range,
// variable name and item name of the drawable whose id it is bound to.
class CAnnotationColormap : public CAnnotation
{
public:
    // Default settings, bound to no drawable, layout pending.
    CAnnotationColormap();
    // A copy of every setting and rectangle; its layout is pending.
    CAnnotationColormap(const CAnnotationColormap& other);
    // Copies every setting and rectangle, not the pending flag nor the shown subtitle.
    CAnnotationColormap& operator=(const CAnnotationColormap& other);

    // The legend's settings as bytes: the base bytes nested, then its own fields. Its rectangles
    // and size, laid out when it is painted, are written as a comparison of displays has them
    // (DisplayComparison::coverLaidOut).
    QByteArray saveToByteArray() const override;
    // Reads them back; false (nothing changed) for damaged bytes.
    bool loadFromByteArray(const QByteArray& bytes, double version) override;
    // What saveToByteArray gives for a legend of default settings bound to the drawable, from bytes
    // shared by every drawable whose legend was never made (a drawable makes it at first use): what
    // is laid out as a default legend has it, or with a cover each of its numbers written as the
    // cover (as bytes a comparison wrote have them, and a legend loaded from those keeps).
    static QByteArray defaultBytes(qint64 drawableId, std::optional<qint32> cover = std::nullopt);
    // Whether a legend's bytes, whatever drawable id they hold, are default bytes, and with which
    // cover; a cover is only taken where a legend loads its bytes.
    static bool isDefaultBytes(const QByteArray& bytes, std::optional<qint32>& cover);
    // Where a comparison's writing put its count in a legend's bytes saveToByteArray or
    // defaultBytes gave: the runs (start, length) of the drawable id and of what was laid out, one
    // count each.
    static QVector<QPair<int, int>> countRuns(const QByteArray& bytes);
    // Gives a legend of default settings what a load of default bytes with the cover gives.
    void coverDefault(qint32 cover);
    // Moves the legend (placing it apart starts from there) and lays it out again.
    void setPosition(const QPoint& position) override;
    // Where the legend is shown: its position, moved by placeApart.
    QPoint getShownPosition() const { return m_Position + m_PlacedShift; }
    // Paints the legend, scaled by the drawing scale; hides it when its
    // drawable shows no colormapped scalar.
    void renderSelf(QPainter* painter) override;
    // The frame around the whole legend.
    QRect getRect() const override { return m_FrameRect; }
    // Selects the drawable's owner alone and runs the colormap dialog on its
    // legend; false when something is missing or the dialog was cancelled.
    bool Modify(COpenGLDrawer* view) override;

    // Binds the legend to a drawable and marks the layout pending.
    void DrawableId(qint64 drawableId);
    // The drawable the legend shows, -1 for none.
    qint64 getDrawableId() const { return m_nDrawableId; }
    // Lays the legend out from its drawable; nothing while the drawable is missing.
    void UpdateSize();
    // Whether its drawable colours by a scalar the variable manager knows (no geometric
    // colour); a legend whose drawable does not hides itself when it paints.
    bool isColouring() const;
    // Lays the legend out again when the layout is pending or what it shows (title,
    // subtitle, range, whether values are shown) changed since it was laid out.
    void layOut();
    // The texts beside the bar, the lowest value first (one, the value, for a range whose
    // ends meet); "No values shown" alone while the drawable's variable has no values.
    // Empty without a drawable.
    QStringList getLabelTexts() const;
    // Moves legends apart: each, in order, that meets a legend placed before it moves to the
    // right of that one at its own height; one that would pass the right edge (width) goes
    // below that one instead. The first keeps its place; each is laid out first. A legend moves
    // from where it is shown, its position moved by the earlier placings (kept while it meets no
    // other); its position, a setting, stays: where placing shows it is no setting of the legend.
    static void placeApart(const QVector<CAnnotationColormap*>& legends, int width);

    // The value of label i among n over a range, the lowest first.
    static double getLabelValue(qint64 index, qint64 count, const QPointF& range);
    // A label value as the legend writes it, in its number format and digits.
    QString getLabelText(double value) const;

    bool m_bUpdateSize = true;
    qint64 m_nDrawableId = -1;
    QRect m_FrameRect;
    QRect m_ColorbarRect;
    QRect m_TitleRect;
    QRect m_SubTitleRect;
    QVector<QRect> m_LabelRectList;
    bool m_bTitleVisible = true;
    QString m_sTitle;
    QFont m_TitleFont;
    QColor m_TitleColor = Qt::black;
    bool m_bSubTitleVisible = true;
    QString m_sSubTitle;
    QString m_sShownSubTitle;
    QFont m_SubTitleFont;
    QColor m_SubTitleColor = Qt::black;
    bool m_bLabelVisible = true;
    qint64 m_nLabelCount = 2;
    QFont m_LabelFont;
    QColor m_LabelColor = Qt::black;
    qint32 m_nNumericalFormat = 0;
    qint64 m_nFloatingPoint = 3;
    QSize m_ColorbarSize = QSize(40, 200);

private:
    // Copies the legend's own settings and rectangles.
    void copyFields(const CAnnotationColormap& other);
    // The bytes of the settings as they are, with the drawable id and the rectangles as they
    // are: kept while the settings stay the same.
    const QByteArray& writtenBytes() const;
    // Covers what was laid out (the base's size, the rectangles) in a legend's bytes whose
    // drawable id stands at idAt, as DisplayComparison::coverLaidOut does.
    static void coverLaidOut(QByteArray& bytes, int idAt);
    // The runs (start, count) of 32-bit numbers coverLaidOut covers there: three at most, held in place.
    static QVarLengthArray<QPair<int, int>, 3> coveredNumbers(const QByteArray& bytes, int idAt);
    // Written bytes as a save gives them: the drawable id at idAt, what was laid out covered.
    static QByteArray savedBytes(QByteArray bytes, int idAt, qint64 drawableId);
    // The written bytes of a legend of default settings bound to no drawable, made again when the
    // application's font (which a default legend's fonts take) changed; one for each thread.
    struct SDefault;
    static SDefault& defaultWritten();
    // Shows the legend moved from its position by the shift, laid out again when it changes.
    void setPlacedShift(const QPoint& shift);
    // The bound drawable, null when it is gone.
    CDrawable* getDrawable() const;
    // The title shown: the scalar variable's name while the title text is empty.
    QString getShownTitle(const CDrawable* drawable) const;
    // The subtitle shown: the item's full name while the subtitle text is empty.
    QString getShownSubTitle(const CDrawable* drawable) const;
    // The label texts over a range, or the note shown in their place.
    QStringList labelTexts(const QPointF& range, const QString& note) const;
    // The note the legend shows in place of its bar and labels: no values shown (none at the step,
    // or the range not had yet), none of them finite; empty when it shows a range.
    static QString noteOf(const CDrawable* drawable);
    // The labels shown over a range: the label count, but one for a range whose ends meet.
    qint64 shownLabelCount(const QPointF& range) const;

    // The bar's picture at a length, made again only when its table, length or kind changed: the
    // view's painter uploads a picture it has not seen before. A step (a range whose ends meet)
    // shows what the surface draws: the table's highest colour above the middle, its lowest below.
    const QPixmap& barPixmap(const CColormap& colormap, qint64 length, bool step);

    // The bar's picture and what it was made from (not copied, not stored).
    QPixmap m_BarPixmap;
    qint64 m_nBarTable = -1;
    bool m_bBarStep = false;
    // The bytes the last save wrote and the settings it wrote them from (not copied, not
    // stored): while the settings are the same, a save writes them again with its drawable id.
    struct SSavedBytes;
    mutable std::shared_ptr<const SSavedBytes> m_pSavedBytes;

    // How far placeApart moved the legend from its position (not copied, not stored).
    QPoint m_PlacedShift;
    // What the layout was made from (not copied, not stored): title, range and the note shown.
    bool m_bLaidOut = false;
    QString m_sLaidOutTitle;
    QPointF m_LaidOutRange;
    QString m_sLaidOutNote;
};
