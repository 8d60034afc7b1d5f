// The force distribution filter: its property sheet, buttons and edits, and
// the segment planes drawn as the subjects' cut points in the 3-D view.

#include "analysis/filter/CForceDistributionDataFilter.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CSelectable.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <QColor>
#include <QDialog>
#include <QPointer>

namespace
{
// Categories are matched by their text, so a property joins its group only if it is created with
// exactly the same string.
const QString SourceCategory = QStringLiteral("Sample Source");
const QString OptionCategory = QStringLiteral("Sample Options");
const QString DataCategory = QStringLiteral("Sample Data");
const QString TimeCategory = QStringLiteral("Sample Time");
const QString PickIcon = QStringLiteral(":/Icons/pick.png");
const QColor DefaultColor(0, 170, 255);

// The position in this list is the position in m_nForceDataIdList and in ForceCaptions, and the
// choice dialog receives the same order. Moving an entry would make stored lists name other
// coordinates.
const QStringList ForceProperties{"Pressure", "U", "V", "W", "Temperature", "Factor"};
const QStringList ForceCaptions{"Pressure Coordinate", "U Coordinate",           "V Coordinate",
                                "W Coordinate",        "Temperature Coordinate", "Factor Coordinate"};
// The empty fourth word belongs to the Custom direction: index 3 turns the name patterns below
// into "SegmentStart" and "SegmentEnd", while index 1 gives "SegmentYStart" and "SegmentYEnd".
const QStringList AxisWords{"X", "Y", "Z", ""};

// Must equal the constant of the same name in CForceDistributionDataFilter.cpp, which looks for
// exactly this value when it puts the subjects' box in place of a component. A user who types
// 999999 therefore gets the box limit too.
constexpr double BoxValue = 999999.0;

// Takes 0 to 3; a larger axis would run past AxisWords, so directionEdited checks its range before
// it asks for a name.
QString startName(int axis)
{
    return QStringLiteral("Segment%1Start").arg(AxisWords.at(axis));
}

QString endName(int axis)
{
    return QStringLiteral("Segment%1End").arg(AxisWords.at(axis));
}

// Gives a reference, so an assignment changes the vector itself. An axis other than 0 or 1 means
// z.
double& component(DVector3D& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}
} // namespace

// Builds the sheet in display order and then computes and draws once. The constructor calls it
// before there are subjects or chosen variables, so the calls made from here must cope with both
// lists being empty.
void CForceDistributionDataFilter::initializeProperties()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // Without a simulation one time code is assumed, which keeps the spin box ranges at 1 to 1 and
    // hides the time properties below.
    const qint64 codes = simulation ? simulation->getTimeCodeCount() : 1;
    const auto text = [this](const QString& category, const QString& name, const QString& caption, bool readOnly,
                             const QString& placeHolder, const QString& value, qint64 validator) {
        setDataProperty(CDataProperty::TextProperty(category, name, caption, readOnly, placeHolder, value, validator));
    };
    const auto pick = [this](const QString& category, const QString& name, const QString& caption,
                             const QString& placeHolder, qint64 validator) {
        setDataProperty(CDataProperty::TextButtonProperty(category, name, caption, placeHolder, PickIcon, QString(),
                                                          false, validator));
    };
    setCategoryIcon(SourceCategory, QString());
    text(SourceCategory, "SimulationName", "Simulation", true, "Not Set", simulation ? simulation->getName() : QString(),
         Validator_None);
    setDataProperty(CDataProperty::TextButtonProperty(SourceCategory, "EvaluatedItems", "Evaluated Items", "Not Set",
                                                      QString(), QString::number(getSubjectIdList().size()), true,
                                                      Validator_None));
    setDataProperty(
        CDataProperty(SourceCategory, "EvaluateIndividually", "Evaluate Individually", PropertyCheckBox, "0"));
    // The value is the index in this list and also the axis number used by directionEdited: 0 to 2
    // for X, Y and Z, 3 for Custom. The default 1 is Y.
    setDataProperty(CDataProperty::ComboBoxProperty(SourceCategory, "DistributionDirection", "Distribution Direction",
                                                    {"X", "Y", "Z", "Custom"}, "1"));
    for (int axis = 0; axis < 3; ++axis) {
        // The fields start empty, and an empty field stands for the subjects' box limit, as the
        // place holders say.
        pick(SourceCategory, startName(axis), QStringLiteral("%1 Start").arg(AxisWords.at(axis)), "Minimum",
             Validator_Double);
        pick(SourceCategory, endName(axis), QStringLiteral("%1 End").arg(AxisWords.at(axis)), "Maximum",
             Validator_Double);
    }
    pick(SourceCategory, "SegmentStart", "Segment Start", "0, 0, 0", Validator_DVector);
    pick(SourceCategory, "SegmentEnd", "Segment End", "1, 0, 0", Validator_DVector);
    // segmentCount() clamps to the same limits of 1 and 300; change both together.
    setDataProperty(CDataProperty::SpinBoxProperty(SourceCategory, "SegmentCount", "Segment Count", QPoint(1, 300),
                                                   QString(), "5", false));

    pick(OptionCategory, "PivotPoint", "Pivot Point", "0, 0, 0", Validator_DVector);
    text(OptionCategory, "ProjectDirection", "Project Direction", false, "1, 0, 0", QString(), Validator_DVector);
    text(OptionCategory, "StaticPressure", "Static Pressure", false, "0", QString(), Validator_Double);

    setCategoryIcon(DataCategory, QString());
    setDataProperty(CDataProperty(DataCategory, "SelectData", "Select Data", PropertyButton, QString()));
    // Read only, because the names follow the chosen list: setForceDataIdList and
    // loadFromByteArray rewrite them whenever that list is replaced.
    for (int k = 0; k < ForceProperties.size(); ++k)
        text(DataCategory, ForceProperties.at(k), ForceCaptions.at(k), true, "Not Set",
             getForceDataIdName(forceVariable(k)), Validator_None);
    setDataProperty(CDataProperty(DataCategory, "NormalizeByArea", "Normalize By Area", PropertyCheckBox, "0"));

    setCategoryIcon(TimeCategory, ":/Icons/time.png");
    setDataProperty(CDataProperty(TimeCategory, "BindToCurrentTime", "Current Time Step", PropertyCheckBox, "1"));
    // The indices shown to the user begin at 1, so the last one equals the number of time codes.
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMin", "Start Index",
                                                   QPoint(1, int(codes)), QString(), "1", false));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMax", "End Index", QPoint(1, int(codes)),
                                                   QString(), QString::number(codes), false));
    // With fewer than two time codes there is nothing to choose between.
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsHiddenData", codes < 2, false);
    // Matches the default direction Y: only SegmentYStart and SegmentYEnd stay visible among the
    // segment limits. directionEdited swaps them later, so another default direction needs another
    // list here.
    for (const char* name : {"TimeIndexMin", "TimeIndexMax", "SegmentXStart", "SegmentXEnd", "SegmentZStart",
                             "SegmentZEnd", "SegmentStart", "SegmentEnd", "EvaluateIndividually"})
        getDataProperty(name).setParameter("IsVisible", false, true);
    // The samples come first, since the drawing uses the actual segment ends and the time codes
    // that updateBaseSamples sets.
    updateBaseSamples();
    update3DDisplay();
}

// Serves the buttons of the sheet. Subjects and variables are chosen in dialogs, points and limits
// are picked by a mouse click in the view, and other names go to the base class.
void CForceDistributionDataFilter::modifyProperty(QString name)
{
    if (name == "EvaluatedItems") {
        chooseSubjects("CanIntegrateForce");
        return;
    }
    if (name == "SelectData") {
        CDataSourceDialog dialog(nullptr);
        dialog.setTitle("Select force coordinates");
        dialog.initializeTree(getForceDataIdList(), getForceDataIdNameList(), getForceDataIdIconList(),
                              ForceProperties, QPoint(1, 6), m_nForceDataIdList);
        // The dialog runs its own event loop, in which this filter may be deleted. The guarded
        // pointer is then null and no member is touched after the dialog closes.
        QPointer<CForceDistributionDataFilter> self(this);
        if (Prompt().dialog(&dialog) == QDialog::Accepted && self)
            setForceDataIdList(dialog.getSelectedDataIdList(0));
        return;
    }
    // -2 means the property cannot be picked, -1 that the whole point is wanted, and 0 to 2 that
    // one axis of it is.
    qint64 pickComponent = -2;
    if (name == "SegmentStart" || name == "SegmentEnd" || name == "PivotPoint")
        pickComponent = -1;
    // Stops before index 3, because the Custom names take a whole point and were handled above.
    // "SegmentZEnd", for example, gives component 2.
    for (int axis = 0; axis < 3; ++axis)
        if (name == startName(axis) || name == endName(axis))
            pickComponent = axis;
    if (pickComponent != -2) {
        // Property and component are stored before the signal goes out, so they are in place for
        // whoever reacts to it.
        m_sPickPropertyName = name;
        m_nPickComponent = pickComponent;
        emit SignalMouseClickReceiver(this);
        return;
    }
    CDataFilter::modifyProperty(name);
}

// For settings that change the integrals themselves. Pass redraw only when the cutting planes move
// too; the pivot changes the moments but not the planes.
void CForceDistributionDataFilter::recomputeAll(bool redraw)
{
    m_Cache.invalidateAll();
    updateBaseSamples();
    if (redraw)
        update3DDisplay();
}

// Takes over a Custom end point. False means that nothing changed, and propertyParameterChanged
// then stops without telling the base class.
bool CForceDistributionDataFilter::segmentPointEdited(const QString& name)
{
    const bool start = name == "SegmentStart";
    DVector3D& setting = start ? m_SegmentStart : m_SegmentEnd;
    DVector3D point;
    const QString text = getPropertyValueString(name, QString());
    // Text that cannot be read falls back to the current setting, so the comparison below ends the
    // call. Empty text skips this and leaves the default-constructed point.
    if (!text.trimmed().isEmpty() && !CTextValidator::readDVector(text, &point))
        point = setting;
    if (point == setting)
        return false;
    setting = point;
    recomputeAll(true);
    return true;
}

// Takes over one limit along the chosen axis. The component comes from DistributionDirection, not
// from the property name, which works because directionEdited shows only the two fields of that
// axis.
bool CForceDistributionDataFilter::segmentComponentEdited(const QString& name)
{
    const qint64 axis = getPropertyValueInt("DistributionDirection", 999999);
    // In the Custom direction the single limits do not count. The edit is still passed on, but the
    // segment stays as it is.
    if (axis < 0 || axis > 2)
        return true;
    DVector3D& setting = name.endsWith("Start") ? m_SegmentStart : m_SegmentEnd;
    double& target = component(setting, int(axis));
    // Starting from BoxValue lets text that is neither invalid nor a number select the box limit.
    // Invalid text takes the old value instead and so ends as unchanged.
    double value = BoxValue;
    const FiniteText_e kind = readFiniteNumber(getPropertyValueString(name, QString()), &value);
    if (kind == FiniteTextInvalid)
        value = target;
    if (value == target)
        return false;
    target = value;
    recomputeAll(true);
    return true;
}

// Shows the two fields of the new direction and rebuilds both ends from their texts, so limits
// typed earlier for that axis come back into force.
bool CForceDistributionDataFilter::directionEdited()
{
    const qint64 axis = getPropertyValueInt("DistributionDirection", 999999);
    for (int a = 0; a < 4; ++a) {
        setPropertyVisible(startName(a), a == axis);
        setPropertyVisible(endName(a), a == axis);
    }
    if (axis < 0 || axis > 3)
        return false;
    // Start and end keep the same default in the two components that are not set below, so the
    // segment runs parallel to the chosen axis.
    DVector3D start;
    DVector3D end;
    const QString startText = getPropertyValueString(startName(int(axis)), QString());
    const QString endText = getPropertyValueString(endName(int(axis)), QString());
    if (axis < 3) {
        // Empty text selects the box limit. Unreadable text gives 0 for the start and 1 for the
        // end, which keeps the ends apart. With direction Z, an empty start and an end of "2.5",
        // the z components become 999999 and 2.5, and the first is later replaced by the lower box
        // limit.
        const auto read = [](const QString& text, double def) {
            if (text.trimmed().isEmpty())
                return BoxValue;
            double value = def;
            return readFiniteNumber(text, &value) == FiniteTextNumber ? value : def;
        };
        component(start, int(axis)) = read(startText, 0.0);
        component(end, int(axis)) = read(endText, 1.0);
    } else {
        if (!startText.trimmed().isEmpty())
            CTextValidator::readDVector(startText, &start);
        if (!endText.trimmed().isEmpty())
            CTextValidator::readDVector(endText, &end);
    }
    // The same segment needs no new integration.
    if (start == m_SegmentStart && end == m_SegmentEnd)
        return false;
    m_SegmentStart = start;
    m_SegmentEnd = end;
    recomputeAll(true);
    return true;
}

// Gives each edit the least work it needs, from a mere signal to a full integration. The base
// class hears of the change last, when the samples are up to date, and not at all when an edit
// changed nothing.
void CForceDistributionDataFilter::propertyParameterChanged(QString name, QString key)
{
    if (key == "Value" && !changeTimeProperty(name)) {
        if (name == "Color") {
            update3DDisplay();
        } else if (name == "IsVisible") {
            showHide3DDisplay();
        } else if (name == "StaticPressure" || name == "ProjectDirection" || name == "NormalizeByArea") {
            // These three enter only when a value is read, in readSettings and valueOf. The stored
            // integrals stay valid and only the listeners have to read again.
            emit SignalSampleDataChanged(m_nId);
        } else if (name == "SegmentStart" || name == "SegmentEnd") {
            // Must be tested before the prefix match below, which "SegmentStart" and "SegmentEnd"
            // would pass as well.
            if (!segmentPointEdited(name))
                return;
        } else if (name.startsWith("Segment") && (name.endsWith("Start") || name.endsWith("End"))) {
            if (!segmentComponentEdited(name))
                return;
        } else if (name == "DistributionDirection") {
            if (!directionEdited())
                return;
        } else if (name == "EvaluateIndividually") {
            // The cache keeps records per subject, so switching between single and summed subjects
            // only regroups them and needs no invalidation.
            updateBaseSamples();
        } else if (name == "PivotPoint") {
            recomputeAll(false);
        } else if (name == "SegmentCount") {
            recomputeAll(true);
        }
    }
    CDataFilter::propertyParameterChanged(name, key);
}

// Cuts the subjects with the planes that bound the segments and joins the points. n segments have
// n + 1 planes: for n = 5 they lie at 0, 0.2, 0.4, 0.6, 0.8 and 1 of the way from start to end.
// The intersectors are kept between calls and belong to the filter.
QVector<DVector3D> CForceDistributionDataFilter::getSegmentXYZList()
{
    QVector<DVector3D> points;
    if (!m_bSegmentValid)
        return points;
    const qint64 n = segmentCount();
    const DVector3D normal = getPlaneNormal();
    // Of several time codes only the first is drawn; -1 is passed when there is none.
    const double timeCode = m_dTimeCodeList.isEmpty() ? -1.0 : m_dTimeCodeList.first();
    const QVector<qint64>& subjects = getSubjectIdList();
    for (qint64 c = 0; c <= n; ++c) {
        // segmentCount() is at least 1, so the division is defined.
        const DVector3D point = m_ActualStart + (m_ActualEnd - m_ActualStart) * (double(c) / double(n));
        // c rises by one from 0, so one new entry is always enough to make index c exist.
        if (c >= m_PlaneIntersectors.size())
            m_PlaneIntersectors.append(new CPlaneIntersector(m_nSimulationId, m_nViewId, -1));
        CPlaneIntersector* intersector = m_PlaneIntersectors.at(int(c));
        intersector->setTimeCode(timeCode);
        // The plane is given by its unit normal and the dot product of that normal with a point on
        // it.
        intersector->setPlane(normal, normal.x * point.x + normal.y * point.y + normal.z * point.z);
        intersector->setSubjectIdList(subjects);
        // Time code, plane and subjects must be set before this call, as the clouds read below are
        // meant to be those of this plane.
        intersector->refreshPointClouds();
        // One cloud per cut selectable: a subject that is not cut itself is cut through its parts.
        for (const QVector<DVector3D>& cloud : intersector->getPointCloudList())
            points += cloud;
    }
    // A smaller segment count leaves intersectors over, which are deleted here because the list
    // owns them.
    while (m_PlaneIntersectors.size() > n + 1)
        delete m_PlaneIntersectors.takeLast();
    return points;
}

void CForceDistributionDataFilter::refreshDisplayView(qint64 viewId) const
{
    WidgetManager()->refreshView(viewId, false, true);
}

// Does nothing while a display id is held, so a filter has at most one cloud. Only the id is kept
// and not the pointer; later calls look the cloud up again and can find that it is gone.
void CForceDistributionDataFilter::create3DDisplay()
{
    if (m_nDisplaySelectableId != -1)
        return;
    auto* cloud = new CPointCloudSelectable(0, m_nSimulationId, m_nViewId, -1, getSegmentXYZList(), true);
    cloud->setWireframeColor(getPropertyValueColor("Color", DefaultColor), false);
    cloud->setVisible(true, false);
    m_nDisplaySelectableId = cloud->getSelectableId();
    refreshDisplayView(cloud->getViewId());
}

void CForceDistributionDataFilter::update3DDisplay()
{
    // A hidden display is neither created nor recalculated, which saves cutting the subjects.
    if (!getPropertyValueBool("IsVisible", true))
        return;
    if (m_nDisplaySelectableId == -1) {
        create3DDisplay();
        return;
    }
    auto* cloud =
        dynamic_cast<CPointCloudSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId));
    // The lookup fails if the cloud was removed elsewhere. The id is kept, so no second cloud is
    // created.
    if (!cloud)
        return;
    cloud->setXYZList(getSegmentXYZList());
    cloud->setWireframeColor(getPropertyValueColor("Color", DefaultColor), false);
    refreshDisplayView(cloud->getViewId());
}

void CForceDistributionDataFilter::showHide3DDisplay()
{
    const bool visible = getPropertyValueBool("IsVisible", true);
    // The first showing creates the cloud; the code below then handles a new and an existing one
    // alike.
    if (visible && m_nDisplaySelectableId == -1)
        create3DDisplay();
    // Still no cloud means that it is to be hidden and was never made.
    if (m_nDisplaySelectableId == -1)
        return;
    auto* cloud = dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId));
    if (!cloud)
        return;
    cloud->setVisible(visible, false);
    refreshDisplayView(cloud->getViewId());
}
