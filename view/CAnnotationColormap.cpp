#include "view/CAnnotationColormap.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "view/CColormap.h"
#include "view/CDrawable.h"
#include "view/ILegendEditor.h"
#include "view/ViewExtent.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The editors' ranges, kept by loaded bytes too.
constexpr qint64 MaxLabelCount = 100;
constexpr qint64 MaxDigits = 99;
constexpr int MaxBarSize = 5000;

// A rectangle with each corner multiplied by the scale and rounded, halves upward.
QRect scaled(const QRect& rect, double scale)
{
    return QRect(QPoint(qRound(rect.left() * scale), qRound(rect.top() * scale)),
                 QPoint(qRound(rect.right() * scale), qRound(rect.bottom() * scale)));
}

QFont scaled(QFont font, double scale)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * scale)));
    return font;
}

// The kept pen with its width times the scale, drawing solid lines.
QPen scaledPen(const QPen& pen, double scale)
{
    QPen result(pen);
    result.setWidthF(pen.widthF() * scale);
    result.setStyle(Qt::SolidLine);
    return result;
}

void drawEdges(QPainter* painter, const QRect& r)
{
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomRight(), r.bottomLeft());
    painter->drawLine(r.bottomLeft(), r.topLeft());
}

// The variable with that id when the variable manager knows it, else null.
const IVariable* knownVariable(qint64 variableId)
{
    return variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
}

// Whether the range's ends meet as the shader compares them: the surface then draws a step at
// their value, below it the table's lowest colour, at and above it the highest.
bool isStep(const QPointF& range)
{
    return float(range.x()) == float(range.y());
}

// The lowest (top false) or highest entry of the colormap's table, as the shader's texture holds it.
QColor tableEnd(const CColormap& colormap, bool top)
{
    const unsigned char* texture = colormap.getTexture();
    const qint64 count = colormap.getEntryCount();
    if (!texture || count < 1)
        return QColor(Qt::black);
    const qint64 entry = top ? count - 1 : 0;
    return QColor(texture[3 * entry], texture[3 * entry + 1], texture[3 * entry + 2]);
}
} // namespace

CAnnotationColormap::CAnnotationColormap() = default;

CAnnotationColormap::CAnnotationColormap(const CAnnotationColormap& other) : CAnnotation(other)
{
    copyFields(other);
}

CAnnotationColormap& CAnnotationColormap::operator=(const CAnnotationColormap& other)
{
    CAnnotation::operator=(other);
    copyFields(other);
    // The rectangles taken over were laid out from what the other legend showed.
    m_bLaidOut = false;
    return *this;
}

void CAnnotationColormap::copyFields(const CAnnotationColormap& other)
{
    m_nDrawableId = other.m_nDrawableId;
    m_FrameRect = other.m_FrameRect;
    m_ColorbarRect = other.m_ColorbarRect;
    m_TitleRect = other.m_TitleRect;
    m_SubTitleRect = other.m_SubTitleRect;
    m_LabelRectList = other.m_LabelRectList;
    m_bTitleVisible = other.m_bTitleVisible;
    m_sTitle = other.m_sTitle;
    m_TitleFont = other.m_TitleFont;
    m_TitleColor = other.m_TitleColor;
    m_bSubTitleVisible = other.m_bSubTitleVisible;
    m_sSubTitle = other.m_sSubTitle;
    m_SubTitleFont = other.m_SubTitleFont;
    m_SubTitleColor = other.m_SubTitleColor;
    m_bLabelVisible = other.m_bLabelVisible;
    m_nLabelCount = other.m_nLabelCount;
    m_LabelFont = other.m_LabelFont;
    m_LabelColor = other.m_LabelColor;
    m_nNumericalFormat = other.m_nNumericalFormat;
    m_nFloatingPoint = other.m_nFloatingPoint;
    m_ColorbarSize = other.m_ColorbarSize;
    // Kept bytes are given back only while every setting they were written from is the same.
    m_pSavedBytes = other.m_pSavedBytes;
}

void CAnnotationColormap::DrawableId(qint64 drawableId)
{
    m_nDrawableId = drawableId;
    m_bUpdateSize = true;
}

// The settings a save wrote and its bytes; copies of the settings share their data with the legend's.
struct CAnnotationColormap::SSavedBytes
{
    explicit SSavedBytes(const CAnnotationColormap& legend)
        : visible(legend.m_bVisible), selected(legend.m_bSelected), background(legend.m_bBackground),
          frame(legend.m_bFrame), brush(legend.m_Brush), position(legend.m_Position), size(legend.m_Size),
          enabled(legend.m_bEnabled), frameRect(legend.m_FrameRect), colorbarRect(legend.m_ColorbarRect),
          titleRect(legend.m_TitleRect), subTitleRect(legend.m_SubTitleRect), labelRects(legend.m_LabelRectList),
          titleVisible(legend.m_bTitleVisible), title(legend.m_sTitle), titleFont(legend.m_TitleFont),
          titleColor(legend.m_TitleColor), subTitleVisible(legend.m_bSubTitleVisible), subTitle(legend.m_sSubTitle),
          subTitleFont(legend.m_SubTitleFont), subTitleColor(legend.m_SubTitleColor),
          labelVisible(legend.m_bLabelVisible), labelCount(legend.m_nLabelCount), labelFont(legend.m_LabelFont),
          labelColor(legend.m_LabelColor), format(legend.m_nNumericalFormat), digits(legend.m_nFloatingPoint),
          colorbarSize(legend.m_ColorbarSize)
    {
    }
    // Gives the legend these settings.
    void applyTo(CAnnotationColormap& legend) const
    {
        legend.m_bVisible = visible;
        legend.m_bSelected = selected;
        legend.m_bBackground = background;
        legend.m_bFrame = frame;
        legend.m_Brush = brush;
        legend.m_Position = position;
        legend.m_Size = size;
        legend.m_bEnabled = enabled;
        legend.m_FrameRect = frameRect;
        legend.m_ColorbarRect = colorbarRect;
        legend.m_TitleRect = titleRect;
        legend.m_SubTitleRect = subTitleRect;
        legend.m_LabelRectList = labelRects;
        legend.m_bTitleVisible = titleVisible;
        legend.m_sTitle = title;
        legend.m_TitleFont = titleFont;
        legend.m_TitleColor = titleColor;
        legend.m_bSubTitleVisible = subTitleVisible;
        legend.m_sSubTitle = subTitle;
        legend.m_SubTitleFont = subTitleFont;
        legend.m_SubTitleColor = subTitleColor;
        legend.m_bLabelVisible = labelVisible;
        legend.m_nLabelCount = labelCount;
        legend.m_LabelFont = labelFont;
        legend.m_LabelColor = labelColor;
        legend.m_nNumericalFormat = format;
        legend.m_nFloatingPoint = digits;
        legend.m_ColorbarSize = colorbarSize;
    }
    // Whether bytes equal the kept ones in all but the drawable id.
    bool isSameButId(const QByteArray& other) const
    {
        const int idEnd = idAt + int(sizeof(qint64));
        return other.size() == bytes.size() && idEnd <= bytes.size() &&
               std::memcmp(other.constData(), bytes.constData(), size_t(idAt)) == 0 &&
               std::memcmp(other.constData() + idEnd, bytes.constData() + idEnd, size_t(bytes.size() - idEnd)) == 0;
    }
    bool isSame(const CAnnotationColormap& legend) const
    {
        return visible == legend.m_bVisible && selected == legend.m_bSelected && background == legend.m_bBackground &&
               frame == legend.m_bFrame && brush == legend.m_Brush && position == legend.m_Position &&
               size == legend.m_Size && enabled == legend.m_bEnabled && frameRect == legend.m_FrameRect &&
               colorbarRect == legend.m_ColorbarRect && titleRect == legend.m_TitleRect &&
               subTitleRect == legend.m_SubTitleRect && labelRects == legend.m_LabelRectList &&
               titleVisible == legend.m_bTitleVisible && title == legend.m_sTitle && titleFont == legend.m_TitleFont &&
               titleColor == legend.m_TitleColor && subTitleVisible == legend.m_bSubTitleVisible &&
               subTitle == legend.m_sSubTitle && subTitleFont == legend.m_SubTitleFont &&
               subTitleColor == legend.m_SubTitleColor && labelVisible == legend.m_bLabelVisible &&
               labelCount == legend.m_nLabelCount && labelFont == legend.m_LabelFont &&
               labelColor == legend.m_LabelColor && format == legend.m_nNumericalFormat &&
               digits == legend.m_nFloatingPoint && colorbarSize == legend.m_ColorbarSize;
    }

    bool visible, selected, background, frame;
    QBrush brush;
    QPoint position;
    QSize size;
    bool enabled;
    QRect frameRect, colorbarRect, titleRect, subTitleRect;
    QVector<QRect> labelRects;
    bool titleVisible;
    QString title;
    QFont titleFont;
    QColor titleColor;
    bool subTitleVisible;
    QString subTitle;
    QFont subTitleFont;
    QColor subTitleColor;
    bool labelVisible;
    qint64 labelCount;
    QFont labelFont;
    QColor labelColor;
    qint32 format;
    qint64 digits;
    QSize colorbarSize;
    // The bytes written, and where in them the drawable id stands (after the nested base bytes).
    QByteArray bytes;
    int idAt = 0;

    // The bytes a legend last loaded on this thread with the settings read from them, and whether
    // a save of those settings writes the same bytes: legends are loaded by the thousand (undo
    // steps, reopening) with the same settings, only their drawable ids differing; the same bytes
    // but for the id give those settings without reading them again.
    struct SLoaded
    {
        std::shared_ptr<const SSavedBytes> settings;
        bool writtenAgain = false;
    };
    static SLoaded& lastLoaded()
    {
        thread_local SLoaded last;
        return last;
    }
};

namespace
{
// Where the drawable id stands in a legend's bytes: after the nested base bytes (a 32-bit
// length and the bytes); -1 where the bytes hold no id there.
int idPosition(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return -1;
    const quint32 baseLength = qFromBigEndian<quint32>(bytes.constData());
    if (baseLength == 0xFFFFFFFFu || qint64(baseLength) + 4 + qint64(sizeof(qint64)) > bytes.size())
        return -1;
    return int(baseLength) + 4;
}
} // namespace

QVarLengthArray<QPair<int, int>, 3> CAnnotationColormap::coveredNumbers(const QByteArray& bytes, int idAt)
{
    // The base's size before the id; after it the four rectangles (four 32-bit numbers each),
    // then the label rectangles as the stream writes a vector: a 32-bit count, the rectangles.
    const int rectsAt = idAt + int(sizeof(qint64));
    const int labelsAt = rectsAt + 4 * 16 + 4;
    if (idAt < SizeBeforeEnd || labelsAt > bytes.size())
        return {};
    QVarLengthArray<QPair<int, int>, 3> runs;
    runs.append({idAt - SizeBeforeEnd, 2});
    runs.append({rectsAt, 16});
    const quint32 labels = qFromBigEndian<quint32>(bytes.constData() + labelsAt - 4);
    if (labels <= quint32(MaxLabelCount))
        runs.append({labelsAt, 4 * int(labels)});
    return runs;
}

void CAnnotationColormap::coverLaidOut(QByteArray& bytes, int idAt)
{
    for (const auto& run : coveredNumbers(bytes, idAt))
        DisplayComparison::coverLaidOut(bytes, run.first, run.second);
}

QVector<QPair<int, int>> CAnnotationColormap::countRuns(const QByteArray& bytes)
{
    // The id where savedBytes wrote it, then the numbers as DisplayComparison::coverLaidOut covers
    // them; none where a cover could reach the base's length the id's place is read from.
    const int idAt = idPosition(bytes);
    if (idAt < SizeBeforeEnd + int(sizeof(quint32)))
        return {};
    QVector<QPair<int, int>> runs{{idAt, int(sizeof(qint64))}};
    for (const auto& run : coveredNumbers(bytes, idAt))
        if (run.first >= 0 && run.second > 0 && qint64(run.first) + 4 * qint64(run.second) <= bytes.size())
            runs.append({run.first, 4 * run.second});
    return runs;
}

const QByteArray& CAnnotationColormap::writtenBytes() const
{
    if (m_pSavedBytes && m_pSavedBytes->isSame(*this))
        return m_pSavedBytes->bytes;
    const QByteArray base = writeBase();
    CByteWriter writer;
    // The label rectangles go as the stream form of a vector: a 32-bit count, then the rectangles.
    writer << base << m_nDrawableId << m_FrameRect << m_ColorbarRect << m_TitleRect << m_SubTitleRect
           << m_LabelRectList << m_bTitleVisible << m_sTitle << m_TitleFont << m_TitleColor << m_bSubTitleVisible
           << m_sSubTitle << m_SubTitleFont << m_SubTitleColor << m_bLabelVisible << m_nLabelCount << m_LabelFont
           << m_LabelColor << qint64(quint32(m_nNumericalFormat)) << m_nFloatingPoint << m_ColorbarSize;
    auto saved = std::make_shared<SSavedBytes>(*this);
    saved->bytes = writer.bytes();
    // The nested base bytes go as a 32-bit length and the bytes.
    saved->idAt = int(sizeof(quint32)) + base.size();
    m_pSavedBytes = std::move(saved);
    return m_pSavedBytes->bytes;
}

QByteArray CAnnotationColormap::savedBytes(QByteArray bytes, int idAt, qint64 drawableId)
{
    char id[sizeof(qint64)];
    // The id as the stream writes a 64-bit integer: eight bytes, big-endian.
    qToBigEndian<qint64>(DisplayComparison::drawableId(drawableId), id);
    if (std::memcmp(bytes.constData() + idAt, id, sizeof id) != 0)
        std::memcpy(bytes.data() + idAt, id, sizeof id);
    coverLaidOut(bytes, idAt);
    return bytes;
}

QByteArray CAnnotationColormap::saveToByteArray() const
{
    // Drawables are saved often (undo steps, comparisons) with legends that did not change: the
    // bytes are kept and written again while the settings are the same, only the drawable id anew
    // and what was laid out as a comparison writes it.
    const QByteArray& bytes = writtenBytes();
    return savedBytes(bytes, m_pSavedBytes->idAt, m_nDrawableId);
}

struct CAnnotationColormap::SDefault
{
    QFont font;
    QByteArray bytes;
    int idAt = -1;
    // The same bytes with each laid-out number written as a cover (a comparison's count), and
    // whether a legend loads them: the last few covers asked for.
    struct SCovered
    {
        qint32 cover = 0;
        QByteArray bytes;
        bool loads = false;
    };
    QVector<SCovered> covered;

    // Whether bytes equal these in all but the drawable id.
    bool isSameButId(const QByteArray& other, const QByteArray& own) const
    {
        const int idEnd = idAt + int(sizeof(qint64));
        return other.size() == own.size() && std::memcmp(other.constData(), own.constData(), size_t(idAt)) == 0 &&
               std::memcmp(other.constData() + idEnd, own.constData() + idEnd, size_t(own.size() - idEnd)) == 0;
    }
    const SCovered& withCover(qint32 cover)
    {
        for (const SCovered& c : qAsConst(covered))
            if (c.cover == cover)
                return c;
        SCovered made;
        made.cover = cover;
        made.bytes = bytes;
        // As DisplayComparison::coverLaidOut writes them: the base's size, the four rectangles (a
        // default legend has no label rectangles).
        char number[4];
        qToBigEndian<qint32>(cover, number);
        const int rectsAt = idAt + int(sizeof(qint64));
        for (int at : {idAt - SizeBeforeEnd, idAt - SizeBeforeEnd + 4})
            std::memcpy(made.bytes.data() + at, number, sizeof number);
        for (int i = 0; i < 16; ++i)
            std::memcpy(made.bytes.data() + rectsAt + 4 * i, number, sizeof number);
        CAnnotationColormap probe;
        made.loads = probe.loadFromByteArray(made.bytes, 1.0);
        if (covered.size() >= 4)
            covered.removeFirst();
        covered.append(made);
        return covered.last();
    }
};

CAnnotationColormap::SDefault& CAnnotationColormap::defaultWritten()
{
    thread_local SDefault kept;
    const QFont font;
    if (kept.idAt < 0 || !(font == kept.font)) {
        const CAnnotationColormap legend;
        kept.font = font;
        kept.bytes = legend.writtenBytes();
        kept.idAt = legend.m_pSavedBytes->idAt;
        kept.covered.clear();
    }
    return kept;
}

QByteArray CAnnotationColormap::defaultBytes(qint64 drawableId, std::optional<qint32> cover)
{
    SDefault& kept = defaultWritten();
    return savedBytes(cover ? kept.withCover(*cover).bytes : kept.bytes, kept.idAt, drawableId);
}

bool CAnnotationColormap::isDefaultBytes(const QByteArray& bytes, std::optional<qint32>& cover)
{
    SDefault& kept = defaultWritten();
    if (kept.isSameButId(bytes, kept.bytes)) {
        cover.reset();
        return true;
    }
    // Covered bytes give their cover in each laid-out number, the first rectangle's left the first.
    const int rectsAt = kept.idAt + int(sizeof(qint64));
    if (bytes.size() != kept.bytes.size() || rectsAt + 4 > bytes.size())
        return false;
    const qint32 candidate = qFromBigEndian<qint32>(bytes.constData() + rectsAt);
    const SDefault::SCovered& covered = kept.withCover(candidate);
    if (!covered.loads || !kept.isSameButId(bytes, covered.bytes))
        return false;
    cover = candidate;
    return true;
}

void CAnnotationColormap::coverDefault(qint32 cover)
{
    loadFromByteArray(defaultWritten().withCover(cover).bytes, 1.0);
}

bool CAnnotationColormap::loadFromByteArray(const QByteArray& bytes, double version)
{
    Q_UNUSED(version);
    // The same bytes as the last load, but for the drawable id, give the settings read then.
    const SSavedBytes::SLoaded& last = SSavedBytes::lastLoaded();
    if (last.settings && last.settings->isSameButId(bytes)) {
        last.settings->applyTo(*this);
        m_nDrawableId = qFromBigEndian<qint64>(bytes.constData() + last.settings->idAt);
        if (last.writtenAgain)
            m_pSavedBytes = last.settings;
        m_bLaidOut = false;
        m_bUpdateSize = true;
        return true;
    }
    CByteReader reader(bytes);
    CAnnotationColormap read(*this);
    QByteArray base;
    qint32 labelCount = 0;
    if (!reader.read(base) || !read.readBase(base) || !reader.read(read.m_nDrawableId) ||
        !reader.read(read.m_FrameRect) || !reader.read(read.m_ColorbarRect) || !reader.read(read.m_TitleRect) ||
        !reader.read(read.m_SubTitleRect) || !reader.readCount(labelCount, 16))
        return false;
    read.m_LabelRectList.clear();
    read.m_LabelRectList.reserve(labelCount);
    for (qint32 i = 0; i < labelCount; ++i) {
        QRect rect;
        if (!reader.read(rect) || !withinViewExtent(rect))
            return false;
        read.m_LabelRectList.append(rect);
    }
    qint64 format = 0;
    if (!reader.read(read.m_bTitleVisible) || !reader.read(read.m_sTitle) || !reader.read(read.m_TitleFont) ||
        !reader.read(read.m_TitleColor) || !reader.read(read.m_bSubTitleVisible) || !reader.read(read.m_sSubTitle) ||
        !reader.read(read.m_SubTitleFont) || !reader.read(read.m_SubTitleColor) || !reader.read(read.m_bLabelVisible) ||
        !reader.read(read.m_nLabelCount) || !reader.read(read.m_LabelFont) || !reader.read(read.m_LabelColor) ||
        !reader.read(format) || !reader.read(read.m_nFloatingPoint) || !reader.read(read.m_ColorbarSize))
        return false;
    for (const QRect& rect : {read.m_FrameRect, read.m_ColorbarRect, read.m_TitleRect, read.m_SubTitleRect})
        if (!withinViewExtent(rect))
            return false;
    // The format keeps the low 32 bits; counts and sizes stay within what the editors allow.
    read.m_nNumericalFormat = qint32(quint32(quint64(format) & 0xffffffffu));
    read.m_nLabelCount = qBound<qint64>(1, read.m_nLabelCount, MaxLabelCount);
    read.m_nFloatingPoint = qBound<qint64>(0, read.m_nFloatingPoint, MaxDigits);
    read.m_ColorbarSize = QSize(qBound(1, read.m_ColorbarSize.width(), MaxBarSize),
                                qBound(1, read.m_ColorbarSize.height(), MaxBarSize));
    *this = read;
    m_bUpdateSize = true;
    const int idAt = idPosition(bytes);
    if (idAt >= 0) {
        auto loaded = std::make_shared<SSavedBytes>(*this);
        loaded->bytes = bytes;
        loaded->idAt = idAt;
        // Kept as this legend's last save too when a save of what was read writes the same bytes.
        const bool writtenAgain = loaded->isSameButId(writtenBytes());
        SSavedBytes::SLoaded& last = SSavedBytes::lastLoaded();
        last.settings = std::move(loaded);
        last.writtenAgain = writtenAgain;
        if (writtenAgain)
            m_pSavedBytes = last.settings;
    }
    return true;
}

void CAnnotationColormap::setPosition(const QPoint& position)
{
    CAnnotation::setPosition(position);
    m_PlacedShift = QPoint();
    UpdateSize();
}

void CAnnotationColormap::setPlacedShift(const QPoint& shift)
{
    if (shift == m_PlacedShift)
        return;
    m_PlacedShift = shift;
    UpdateSize();
}

CDrawable* CAnnotationColormap::getDrawable() const
{
    if (m_nDrawableId == -1)
        return nullptr;
    return dynamic_cast<CDrawable*>(DrawableManager()->getDrawable(m_nDrawableId));
}

QString CAnnotationColormap::getShownTitle(const CDrawable* drawable) const
{
    const IVariable* variable = knownVariable(drawable->getScalarVariable());
    return variable && m_sTitle.isEmpty() ? variable->getName() : m_sTitle;
}

QString CAnnotationColormap::getShownSubTitle(const CDrawable* drawable) const
{
    if (!m_sSubTitle.isEmpty())
        return m_sSubTitle;
    const ISelectable* selectable = drawable->getSelectable();
    if (!selectable || selectable->getSimulationId() == -1 || selectable->getItemId() == -1)
        return m_sSubTitle;
    const ISimulation* simulation = SimulationManager()->getSimulation(selectable->getSimulationId());
    const CItem* item = simulation ? simulation->getItem(selectable->getItemId(), -1) : nullptr;
    return item ? item->getFullName() : m_sSubTitle;
}

double CAnnotationColormap::getLabelValue(qint64 index, qint64 count, const QPointF& range)
{
    if (count == 1)
        return (range.x() + range.y()) / 2.0;
    return range.x() + (range.y() - range.x()) * double(index) / double(count - 1);
}

QString CAnnotationColormap::getLabelText(double value) const
{
    return QString::number(value, m_nNumericalFormat == 0 ? 'f' : 'E', int(m_nFloatingPoint));
}

qint64 CAnnotationColormap::shownLabelCount(const QPointF& range) const
{
    // A step has one value to name, at the step.
    return isStep(range) ? qMin<qint64>(m_nLabelCount, 1) : m_nLabelCount;
}

QStringList CAnnotationColormap::labelTexts(const QPointF& range, const QString& note) const
{
    if (!note.isEmpty())
        return {note};
    QStringList texts;
    const qint64 count = shownLabelCount(range);
    for (qint64 i = 0; i < count; ++i)
        texts.append(getLabelText(getLabelValue(i, count, range)));
    return texts;
}

QString CAnnotationColormap::noteOf(const CDrawable* drawable)
{
    // Values none of which is finite have no range to show.
    if (drawable->getNoFiniteValues())
        return QStringLiteral("No finite values shown");
    // A range not had yet was taken from no values shown.
    if (drawable->getValuesMissing() || !CColormap::isRangeHad(drawable->getColormapRange()))
        return QStringLiteral("No values shown");
    return QString();
}

QStringList CAnnotationColormap::getLabelTexts() const
{
    const CDrawable* drawable = getDrawable();
    return drawable ? labelTexts(drawable->getColormapRange(), noteOf(drawable)) : QStringList();
}

bool CAnnotationColormap::isColouring() const
{
    const CDrawable* drawable = getDrawable();
    return drawable && knownVariable(drawable->getScalarVariable()) && !drawable->getGeometricColor();
}

void CAnnotationColormap::layOut()
{
    const CDrawable* drawable = getDrawable();
    if (!drawable)
        return;
    if (m_bUpdateSize || !m_bLaidOut || getShownTitle(drawable) != m_sLaidOutTitle ||
        getShownSubTitle(drawable) != m_sShownSubTitle || drawable->getColormapRange() != m_LaidOutRange ||
        noteOf(drawable) != m_sLaidOutNote)
        UpdateSize();
}

void CAnnotationColormap::placeApart(const QVector<CAnnotationColormap*>& legends, int width)
{
    constexpr int gap = 10;
    QVector<QRect> placed;
    for (CAnnotationColormap* legend : legends) {
        legend->layOut();
        // The frame at the legend's own position (the layout moves with the position), and where
        // it is shown now, which it keeps unless it meets a placed one.
        const QRect own = legend->getRect().translated(-legend->m_PlacedShift);
        QPoint shift = legend->m_PlacedShift;
        const int left = own.left() + shift.x();
        // Each move goes right or down past a placed frame, so the frame comes free;
        // the bound only guards against frames the layout left empty.
        for (int round = 0; round <= 2 * placed.size() * (placed.size() + 1); ++round) {
            const QRect frame = own.translated(shift);
            const auto hit = std::find_if(placed.cbegin(), placed.cend(), [&](const QRect& other) {
                return other.adjusted(-gap, -gap, gap, gap).intersects(frame);
            });
            if (hit == placed.cend())
                break;
            QPoint step(hit->right() + gap + 1 - frame.left(), 0);
            if (frame.right() + step.x() >= width)
                step = QPoint(left - frame.left(), hit->bottom() + gap + 1 - frame.top());
            shift += step;
        }
        legend->setPlacedShift(shift);
        placed.append(legend->getRect());
    }
}

void CAnnotationColormap::UpdateSize()
{
    const CDrawable* drawable = getDrawable();
    if (!drawable)
        return;
    const QPointF range = drawable->getColormapRange();
    const QString note = noteOf(drawable);
    const bool missing = !note.isEmpty();
    m_sLaidOutTitle = getShownTitle(drawable);
    m_LaidOutRange = range;
    m_sLaidOutNote = note;
    m_bLaidOut = true;

    const QFontMetrics titleMetrics(m_TitleFont);
    const int titleH = m_bTitleVisible ? titleMetrics.height() : 0;
    const int titleW = m_bTitleVisible ? titleMetrics.horizontalAdvance(m_sLaidOutTitle) : 0;

    m_sShownSubTitle = getShownSubTitle(drawable);
    const QFontMetrics subMetrics(m_SubTitleFont);
    const int subH = m_bSubTitleVisible ? subMetrics.height() : 0;
    const int subW = m_bSubTitleVisible ? subMetrics.horizontalAdvance(m_sShownSubTitle) : 0;

    const QFontMetrics labelMetrics(m_LabelFont);
    const QStringList texts = labelTexts(range, note);
    const int titleGap = m_bTitleVisible ? 8 : 0;
    const int subGap = m_bSubTitleVisible ? 8 : 0;
    const QPoint p = getShownPosition();
    if (missing) {
        // The note takes the place of bar and labels, in the label font whatever the labels' switch.
        const int noteH = labelMetrics.height();
        const int noteW = boundedViewLength(qint64(labelMetrics.horizontalAdvance(texts.first())) + 3);
        const int w = boundedViewLength(qMax<qint64>(qMax<qint64>(noteW, titleW), subW));
        const int h = boundedViewLength(qint64(titleH) + titleGap + subH + subGap + noteH);
        const int noteTop = p.y() + titleH + titleGap + subH + subGap;
        m_Size = QSize(w, h);
        m_TitleRect = QRect(p.x(), p.y(), w, titleH);
        m_SubTitleRect = QRect(p.x(), p.y() + titleH + titleGap, w, subH);
        m_ColorbarRect = QRect(QPoint(p.x(), noteTop), QSize(0, 0));
        m_FrameRect = QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + w + 4, p.y() + h + 4));
        m_LabelRectList = {QRect(QPoint(p.x(), noteTop), QPoint(p.x() + noteW + 2, noteTop + noteH - 1))};
        m_bUpdateSize = false;
        return;
    }
    const int labelH = m_bLabelVisible ? labelMetrics.height() : 0;
    int labelW = 0;
    for (int i = 0; m_bLabelVisible && i < texts.size(); ++i)
        labelW = qMax(labelW, boundedViewLength(qint64(labelMetrics.horizontalAdvance(texts.at(i))) + 3));

    const int labelGap = m_bLabelVisible ? 5 : 0;
    const int barW = m_ColorbarSize.width();
    const int barH = m_ColorbarSize.height();
    // Long texts in big fonts are held to what a view can show.
    const int w = boundedViewLength(qMax<qint64>(qMax<qint64>(qint64(barW) + labelGap + labelW, titleW), subW));
    const int h = boundedViewLength(qint64(titleH) + titleGap + subH + subGap + labelH / 2 + barH);

    m_Size = QSize(w, h);
    const int barTop = p.y() + titleH + titleGap + subH + subGap;
    m_TitleRect = QRect(p.x(), p.y(), w, titleH);
    m_SubTitleRect = QRect(p.x(), p.y() + titleH + titleGap, w, subH);
    m_ColorbarRect = QRect(QPoint(p.x(), barTop), m_ColorbarSize);
    m_FrameRect = QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + w + 4, p.y() + h + 4));

    // Label 0 is centred on the bottom of the bar, the last on its top, a single one (and a step's)
    // on its middle.
    m_LabelRectList.clear();
    const qint64 count = shownLabelCount(range);
    if (count >= 1) {
        const int labelX = p.x() + barW + labelGap;
        const int top = barTop - labelH / 2;
        const int lowest = top + barH;
        for (qint64 i = 0; i < count; ++i) {
            const int labelTop = count == 1 ? (lowest + top) / 2
                                            : lowest - int(std::trunc(double(i) / double(count - 1) * barH));
            m_LabelRectList.append(QRect(QPoint(labelX, labelTop), QPoint(labelX + labelW + 2, labelTop + labelH - 1)));
        }
    }
    m_bUpdateSize = false;
}

void CAnnotationColormap::renderSelf(QPainter* painter)
{
    CDrawable* drawable = getDrawable();
    if (!drawable)
        return;
    layOut();
    // A legend whose colouring variable is not there yet (named by loaded bytes) keeps its state
    // until that variable comes: it is not shown meanwhile.
    if (!isColouring()) {
        if (!drawable->getHasKeptScalarVariable())
            m_bVisible = false;
        return;
    }
    const QString note = noteOf(drawable);
    const bool missing = !note.isEmpty();
    const QStringList texts = labelTexts(drawable->getColormapRange(), note);
    const CColormap colormap = drawable->getColormap();
    const QString title = getShownTitle(drawable);
    const double s = Preferences()->m_dDrawingScale;

    const QFont keptFont = painter->font();
    const QBrush keptBrush = painter->brush();
    const QPen keptPen = painter->pen();
    painter->setFont(scaled(keptFont, s));

    const bool selected = m_bSelected && m_bVisible;
    QPen framePen = scaledPen(keptPen, s);
    framePen.setColor(selected ? Preferences()->m_SelectColor : m_Brush.color());
    painter->setPen(framePen);
    const QRect frame = scaled(m_FrameRect, s);
    if (m_bBackground) {
        painter->setBrush(m_Brush);
        painter->drawRect(frame);
    }
    if ((m_bFrame && !m_bBackground) || selected)
        drawEdges(painter, frame);

    // Without values there is no bar to show: the note says so.
    if (!missing) {
        const QRect bar = scaled(m_ColorbarRect, s);
        const int barH = bar.bottom() - bar.top() + 1;
        painter->drawPixmap(QRect(bar.left(), bar.top(), bar.right() - bar.left() + 1, barH),
                            barPixmap(colormap, qint64(barH * s), isStep(drawable->getColormapRange())));
    }

    QPen textPen = scaledPen(keptPen, s);
    const int topLeft = Qt::AlignLeft | Qt::AlignTop;
    if (m_bTitleVisible) {
        textPen.setColor(m_TitleColor);
        painter->setPen(textPen);
        painter->setFont(scaled(m_TitleFont, s));
        painter->drawText(scaled(m_TitleRect, s), topLeft, title);
    }
    if (m_bSubTitleVisible) {
        textPen.setColor(m_SubTitleColor);
        painter->setPen(textPen);
        painter->setFont(scaled(m_SubTitleFont, s));
        painter->drawText(scaled(m_SubTitleRect, s), topLeft, m_sShownSubTitle);
    }
    if (m_bLabelVisible || missing) {
        textPen.setColor(m_LabelColor);
        painter->setPen(textPen);
        painter->setFont(scaled(m_LabelFont, s));
        for (int i = 0; i < m_LabelRectList.size() && i < texts.size(); ++i)
            painter->drawText(scaled(m_LabelRectList.at(i), s), topLeft, texts.at(i));
    }

    painter->setFont(keptFont);
    painter->setBrush(keptBrush);
    painter->setPen(keptPen);
}

const QPixmap& CAnnotationColormap::barPixmap(const CColormap& colormap, qint64 length, bool step)
{
    const qint64 table = qint64(colormap.m_nColormap);
    if (table != m_nBarTable || step != m_bBarStep || length != qint64(m_BarPixmap.height()) ||
        m_BarPixmap.isNull()) {
        m_BarPixmap = colormap.getPixmap(length);
        m_nBarTable = table;
        m_bBarStep = step;
        if (step && !m_BarPixmap.isNull()) {
            // The upper half in the highest colour, the lower half in the lowest, meeting at the label.
            const int upper = int(length / 2);
            QPainter painter(&m_BarPixmap);
            painter.fillRect(QRect(0, 0, m_BarPixmap.width(), upper), tableEnd(colormap, true));
            painter.fillRect(QRect(0, upper, m_BarPixmap.width(), int(length) - upper), tableEnd(colormap, false));
        }
    }
    return m_BarPixmap;
}

bool CAnnotationColormap::Modify(COpenGLDrawer* view)
{
    Q_UNUSED(view);
    CDrawable* drawable = getDrawable();
    ISelectable* selectable = drawable ? drawable->getSelectable() : nullptr;
    if (!selectable)
        return false;
    const qint64 viewId = selectable->getViewId();
    const qint64 simulationId = selectable->getSimulationId();
    if (!SimulationManager()->getSimulation(simulationId))
        return false;
    SelectableManager()->selectOnly(viewId, simulationId, selectable);
    return LegendEditor().editLegend(viewId, simulationId);
}
