// The computational line filter: reactions to property edits and the point cloud in the 3-D view.

#include "analysis/filter/CCoordinateLineDataFilter.h"

#include "framework/CSelectableManager.h"
#include "framework/CWidgetManager.h"
#include "selection/CPointCloudSelectable.h"

#include <QColor>

namespace
{
// Routes property edits to the reaction they need and keeps one point cloud in the 3-D view in
// step with the samples. An edited value first resets which properties show, then leads by
// property name to new samples, a new filter pass or a change of the cloud alone. Sampling and
// filtering end in the cloud update, which creates the cloud on first use and later swaps its
// points. The cloud is held by id, with -1 for none, and looked up anew when needed.
const char* const Letters[3] = {"I", "J", "K"};

QString key(const char* pattern, int d)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(Letters[d]));
}

// The other property of a spin/slider pair; empty for other names.
QString partnerOf(const QString& name)
{
    for (int d = 0; d < 3; ++d) {
        if (name == key("%1RangeSpin", d))
            return key("%1RangeSlider", d);
        if (name == key("%1RangeSlider", d))
            return key("%1RangeSpin", d);
    }
    return QString();
}
} // namespace

// The mode is the index of "SampleOn": 0 samples a point, 1 a line. With mode 1 and direction 2,
// IValue and JValue show as the fixed indices and K shows its range pair and skip; with mode 0 all
// three values show. The fallback 999999 fits neither mode and hides them all.
void CCoordinateLineDataFilter::applyVisibilityRule(qint64 mode, qint64 lineDirection)
{
    setPropertyVisible("LineDirection", mode == 1);
    setPropertyVisible("RangeDirection", false);
    for (int d = 0; d < 3; ++d) {
        const bool along = mode == 1 && d == lineDirection;
        setPropertyVisible(key("%1Value", d), mode == 0 || (mode == 1 && d != lineDirection));
        for (const char* pattern : {"%1RangeSpin", "%1RangeSlider", "%1SkipValue"})
            setPropertyVisible(key(pattern, d), along);
    }
}

void CCoordinateLineDataFilter::propertyParameterChanged(QString name, QString key)
{
    // Edits of other parameters, such as "Range", go straight to the base class, so the range
    // changes made below start no sampling here.
    if (key == "Value") {
        const qint64 mode = getPropertyValueInt("SampleOn", 999999);
        applyVisibilityRule(mode, getPropertyValueInt("LineDirection", 999999));
        const QString partner = partnerOf(name);
        if (name == "SampleOn" || name == "DataPosition" || name == "IValue" || name == "JValue" || name == "KValue") {
            updateBaseSamples();
        } else if (name == "LineDirection" || name == "RangeDirection") {
            // In point mode no range is read, so a new direction cannot move the sample.
            if (mode != 0)
                updateBaseSamples();
        } else if (!partner.isEmpty()) {
            // Sampling reads only the slider of each pair, so the partner must hold the new range
            // before the samples are rebuilt.
            setPropertyValue(partner, getPropertyValueQPointF(name, QPointF(999999, 999999)));
            updateBaseSamples();
        } else if (name.contains("SkipValue")) {
            updateBaseSamples();
        } else if (name == "IgnoreHoles") {
            // Holes decide which samples are visible, not where they lie, so the samples
            // themselves are kept.
            applyFilter(-1, true);
        } else if (name == "IsVisible") {
            showHide3DDisplay();
        } else if (name == "Color") {
            auto* cloud =
                m_nDisplaySelectableId == -1
                    ? nullptr
                    : dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId));
            if (cloud) {
                cloud->setWireframeColor(getPropertyValueColor("Color", QColor(Qt::black)), false);
                refreshDisplayView(cloud->getViewId());
            }
        } else if (name == "BindToCurrentTime") {
            const bool bound = getPropertyValueBool("BindToCurrentTime", true);
            setPropertyVisible("TimeIndexMin", !bound);
            setPropertyVisible("TimeIndexMax", !bound);
            updateBaseSamples();
        } else if (name == "TimeIndexMin") {
            const QPoint range = getDataProperty("TimeIndexMax").getParameterQPoint("Range", QPoint(999999, 999999));
            const qint64 start = getPropertyValueInt("TimeIndexMin", 999999);
            // The start becomes the lower limit of the end index, as the end below becomes the
            // upper limit of the start: with 10 time codes, a start of 4 leaves 4 to 10 for the
            // end.
            setPropertyParameter("TimeIndexMax", "Range", QPoint(int(start), range.y()));
            updateBaseSamples();
        } else if (name == "TimeIndexMax") {
            const QPoint range = getDataProperty("TimeIndexMin").getParameterQPoint("Range", QPoint(999999, 999999));
            const qint64 end = getPropertyValueInt("TimeIndexMax", 999999);
            setPropertyParameter("TimeIndexMin", "Range", QPoint(range.x(), int(end)));
            updateBaseSamples();
        }
    }
    CDataFilter::propertyParameterChanged(name, key);
}

void CCoordinateLineDataFilter::refreshDisplayView(qint64 viewId) const
{
    WidgetManager()->refreshView(viewId, false, true);
}

void CCoordinateLineDataFilter::create3DDisplay()
{
    if (m_nDisplaySelectableId != -1)
        return;
    auto* cloud = new CPointCloudSelectable(0, m_nSimulationId, m_nViewId, m_nItemId, getSampleXYZ(), true);
    cloud->setWireframeColor(getPropertyValueColor("Color", QColor(Qt::black)), false);
    cloud->setVisible(true, false);
    // Later updates and the destructor find the cloud by this id.
    m_nDisplaySelectableId = cloud->getSelectableId();
    refreshDisplayView(cloud->getViewId());
}

void CCoordinateLineDataFilter::update3DDisplay()
{
    if (!getPropertyValueBool("IsVisible", true))
        return;
    if (m_nDisplaySelectableId == -1) {
        create3DDisplay();
        return;
    }
    auto* cloud =
        dynamic_cast<CPointCloudSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId));
    if (!cloud)
        return;
    cloud->setXYZList(getSampleXYZ());
    refreshDisplayView(cloud->getViewId());
}

void CCoordinateLineDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool("IsVisible", true);
    // A filter that started hidden has no cloud yet, so the first showing makes one from the
    // current samples.
    if (visible && m_nDisplaySelectableId == -1)
        create3DDisplay();
    if (m_nDisplaySelectableId == -1)
        return;
    auto* cloud = dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId));
    if (!cloud)
        return;
    cloud->setVisible(visible, false);
    refreshDisplayView(cloud->getViewId());
}
