// The scatter chart's two value axes: round ticks, typed ranges, fitting the
// points and writing the visible ranges back into the item.

#include "analysis/widgets/CScatter2DChart.h"

#include "analysis/item/CAnalyzeItem.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <cmath>
#include <limits>

using QtCharts::QCategoryAxis;
using QtCharts::QScatterSeries;
using QtCharts::QValueAxis;

namespace
{
// A typed range bound: the text as a finite number, else the axis's current value.
double typedBound(const QString& text, double current)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : current;
}

// "%.<digits><letter>": G (Concise), f (Numerical) or E (Scientific).
QString labelFormat(qint64 format, qint64 digits)
{
    const QString letter = format == 1 ? QStringLiteral("f") : format == 2 ? QStringLiteral("E") : QStringLiteral("G");
    return QStringLiteral("%.") + QString::number(digits) + letter;
}

// Tick k of a step: for a step of 1, 2 or 5 times 10^e the double nearest to the
// decimal k * m * 10^e (the integer k * m scaled by an exact power of ten), so
// that 3 * 0.1 is 0.3; other steps give k * step. Tick 0 is exactly 0.
double tickValue(qint64 k, double step)
{
    const double exponent = std::floor(std::log10(step));
    if (std::fabs(exponent) <= 22)
    {
        const double power = std::pow(10.0, std::fabs(exponent));
        const double mantissa = std::round(exponent < 0 ? step * power : step / power);
        const double nice = exponent < 0 ? mantissa / power : mantissa * power;
        if ((mantissa == 1 || mantissa == 2 || mantissa == 5 || mantissa == 10) && nice == step)
            return exponent < 0 ? double(k) * mantissa / power : double(k) * mantissa * power;
    }
    return double(k) * step;
}

// The text of a tick in the axis's printf-style format ("%.3G" and the like).
QString tickText(const QString& format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 6);
    return QString::asprintf(format.toLatin1().constData(), value);
}

// At most this many ticks are labelled; an interval that would give more is not a stepped one.
constexpr qint64 MaximumTickCount = 1000;
} // namespace

QValueAxis* CScatter2DChart::createValueAxis()
{
    auto* axis = new QCategoryAxis(this);
    // Each label stands at its tick's value, not between two ticks.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The labels follow every number format the axis is given.
    connect(axis, &QValueAxis::labelFormatChanged, this, [this, axis] { updateTickLabels(axis); });
    return axis;
}

void CScatter2DChart::updateTickLabels(QValueAxis* axis)
{
    auto* ticks = qobject_cast<QCategoryAxis*>(axis);
    if (!ticks)
        return;
    for (const QString& label : ticks->categoriesLabels())
        ticks->remove(label);
    const double step = axis->tickInterval();
    const double min = axis->min();
    const double max = axis->max();
    if (!(step > 0) || !std::isfinite(step) || !std::isfinite(min) || !std::isfinite(max) || !(min < max))
        return;
    // A tick within a millionth of a step of an end still counts as inside.
    const double first = std::ceil(min / step - 1e-6);
    const double last = std::floor(max / step + 1e-6);
    if (!(last - first < double(MaximumTickCount)) || !(first <= last))
        return;
    const qint64 k0 = qint64(first);
    const qint64 k1 = qint64(last);
    ticks->setStartValue(tickValue(k0 - 1, step));
    const QString format = axis->labelFormat();
    QStringList used;
    for (qint64 k = k0; k <= k1; ++k)
    {
        const double value = tickValue(k, step);
        QString label = tickText(format, value);
        // Categories are found by their label: a repeated text gets an invisible mark of its own.
        while (used.contains(label))
            label += QChar(0x200B);
        used.append(label);
        ticks->append(label, value);
    }
}

double CScatter2DChart::getNiceNumber(double value, bool round)
{
    if (!(value > 0) || !std::isfinite(value))
        return 0.25;
    const double exponent = std::floor(std::log10(value));
    const double power = std::pow(10.0, exponent);
    const double fraction = value / power;
    double nice = 10;
    if (round)
        nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
    else
        nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

void CScatter2DChart::applyNiceRange(QValueAxis* axis, double min, double max)
{
    if (!axis || min == max || (min == axis->min() && max == axis->max()))
        return;
    const double step = getNiceNumber((max - min) / 5, true);
    const double anchor = std::floor(min / step) * step;
    // The coarser step first, so that a growing range is never laid out with the old fine one.
    axis->setTickInterval(std::max(step, axis->tickInterval()));
    axis->setRange(min, max);
    axis->setTickInterval(step);
    axis->setTickAnchor(anchor);
    updateTickLabels(axis);
}

void CScatter2DChart::applyNiceNumbers(QValueAxis* axis)
{
    for (QValueAxis* each : {m_pAxisX, m_pAxisY})
    {
        if (axis && axis != each)
            continue;
        double step = getNiceNumber((each->max() - each->min()) / 5, true);
        each->setTickAnchor(std::floor(each->min() / step) * step);
        if (step <= 0)
            step = 1;
        each->setTickInterval(step);
        updateTickLabels(each);
    }
}

void CScatter2DChart::updateDirection(bool xAxis)
{
    const CAnalyzeItem* analyzeItem = item();
    const QString key = xAxis ? QStringLiteral("FlipX") : QStringLiteral("FlipY");
    const bool reverse = analyzeItem ? analyzeItem->getPropertyValueBool(key, true) : false;
    (xAxis ? m_pAxisX : m_pAxisY)->setReverse(reverse);
}

void CScatter2DChart::updateLabelFormats()
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem)
        return;
    m_pAxisX->setLabelFormat(
        labelFormat(analyzeItem->getPropertyValueInt("XFormat", 999999), analyzeItem->getPropertyValueInt("XDigits", 999999)));
    m_pAxisY->setLabelFormat(
        labelFormat(analyzeItem->getPropertyValueInt("YFormat", 999999), analyzeItem->getPropertyValueInt("YDigits", 999999)));
}

void CScatter2DChart::initializeData()
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem)
        return;
    updateDirection(true);
    updateDirection(false);
    updateLabelFormats();
    setTheme(QtCharts::QChart::ChartTheme(analyzeItem->getPropertyValueInt("Theme", 0)));
    // A chart opened shows the stored ranges, also those of locked axes.
    updateAxesRange(true);
}

void CScatter2DChart::updateAxesRange(bool lockedToo)
{
    const CAnalyzeItem* analyzeItem = item();
    if (m_bBusy || !analyzeItem)
        return;
    // Flags read with the pack's default, true: a set flag is stored as that default.
    const bool lock[2] = {analyzeItem->getPropertyValueBool("LockX", true),
                          analyzeItem->getPropertyValueBool("LockY", true)};
    m_bBusy = true;
    QValueAxis* axes[2] = {m_pAxisX, m_pAxisY};
    const char* names[2] = {"X", "Y"};
    for (int a = 0; a < 2; ++a)
    {
        QValueAxis* axis = axes[a];
        const QString name = QString::fromLatin1(names[a]);
        const double min = typedBound(analyzeItem->getPropertyValueString(name + "Min", QString()), axis->min());
        const double max = typedBound(analyzeItem->getPropertyValueString(name + "Max", QString()), axis->max());
        if (min < max && (min != axis->min() || max != axis->max()) && (lockedToo || !lock[a]))
            applyNiceRange(axis, min, max);
    }
    m_bBusy = false;
}

void CScatter2DChart::zoomToFit()
{
    if (!m_bFitAllowed)
        return;
    m_bBusy = true;
    CAnalyzeItem* analyzeItem = item();
    const bool lockX = analyzeItem ? analyzeItem->getPropertyValueBool("LockX", true) : false;
    const bool lockY = analyzeItem ? analyzeItem->getPropertyValueBool("LockY", true) : false;
    const double largest = std::numeric_limits<double>::max();
    double minX = largest;
    double maxX = -largest;
    double minY = largest;
    double maxY = -largest;
    for (int i = m_pMainSeriesList.size() - 1; i >= 0; --i)
    {
        const QScatterSeries* series = m_pMainSeriesList.at(i);
        if (!series)
            continue;
        for (const QPointF& point : series->pointsVector())
        {
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
        }
    }
    const auto fit = [this](QValueAxis* axis, double min, double max, const QPointF& empty) {
        const double d = max - min;
        if (d > 1e-10)
        {
            const double margin = 0.05 * d;
            applyNiceRange(axis, min - margin, max + margin);
        }
        else if (d >= 0)
        {
            const double half = min == 0 ? 0.5 : std::fabs(min) * 0.5;
            applyNiceRange(axis, min - half, min + half);
        }
        else
        {
            // No point left: the range of a chart without points, not the last one drawn.
            applyNiceRange(axis, empty.x(), empty.y());
        }
    };
    if (!lockX)
    {
        fit(m_pAxisX, minX, maxX, m_EmptyRange[0]);
        if (analyzeItem)
        {
            analyzeItem->setPropertyValue("XMin", double(m_pAxisX->min()));
            analyzeItem->setPropertyValue("XMax", double(m_pAxisX->max()));
        }
    }
    if (!lockY)
    {
        fit(m_pAxisY, minY, maxY, m_EmptyRange[1]);
        if (analyzeItem)
        {
            analyzeItem->setPropertyValue("YMin", double(m_pAxisY->min()));
            analyzeItem->setPropertyValue("YMax", double(m_pAxisY->max()));
        }
    }
    m_bBusy = false;
}

void CScatter2DChart::SlotRangeChanged(qreal dMin, qreal dMax)
{
    auto* axis = qobject_cast<QValueAxis*>(sender());
    // The labels follow every range, also one the chart sets itself.
    updateTickLabels(axis);
    CAnalyzeItem* analyzeItem = item();
    if (m_bBusy || !analyzeItem)
        return;
    m_bBusy = true;
    applyNiceNumbers(axis ? axis : nullptr);
    m_bBusy = false;
    const bool xAxis = axis == m_pAxisX;
    analyzeItem->setPropertyValue(xAxis ? "XMin" : "YMin", double(dMin));
    analyzeItem->setPropertyValue(xAxis ? "XMax" : "YMax", double(dMax));
}
