/*
 * Implements the common part of a flow variable: identification across a save and a load, walks
 * along references to other variables, upkeep of the drawables that show it, and its value range.
 * References are held as ids and looked up in the variable manager at each use. Walks go up
 * through the reference list or down through the registered variables that name this one, and
 * per-thread sets of visited variables end them in a ring. Value ranges are cached by getRange()
 * until clearRange(); updateDrawables() does not drop them, so after a change of values
 * clearRange() has to come first.
 */
#include "data/variable/IVariable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/grid/GridLimits.h"
#include "data/solution/CUnstructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/solution/ISolutionRegistry.h"
#include "data/solution/IStructredSolution.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/CWidgetManager.h"
#include "framework/IDrawable.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Marks a variable as being visited by one recursive walk on this thread, so
// that variables that reference each other in a ring end the walk.
class CVisit
{
public:
    // Records at construction whether the variable was absent from the set. The answer stays fixed
    // for the life of the object, so the caller can ask first() repeatedly although the variable
    // is in the set by then.
    CVisit(QSet<const IVariable*>& visiting, const IVariable* variable)
        : m_Visiting(visiting), m_pVariable(variable), m_bFirst(!visiting.contains(variable))
    {
        if (m_bFirst)
            m_Visiting.insert(variable);
    }
    ~CVisit()
    {
        // The entry belongs to the visit that inserted it. If a nested second visit removed it,
        // the outer walk would lose its mark and a ring could be entered again.
        if (m_bFirst)
            m_Visiting.remove(m_pVariable);
    }
    // False when the variable is already being visited further up.
    bool first() const { return m_bFirst; }

private:
    QSet<const IVariable*>& m_Visiting;
    const IVariable* m_pVariable;
    bool m_bFirst;
};

// Callers must test the result for null, since a reference may hold an id that no longer names a
// variable.
IVariable* variableOf(qint64 id)
{
    return VariableManager()->getVariable(id);
}

// Whether a simulation with that id is open.
bool isOpenSimulation(qint64 simulationId)
{
    return SimulationManager()->getSimulation(simulationId) != nullptr;
}

// The identity of an open simulation: what names it whatever it is saved as.
QByteArray simulationIdentity(qint64 simulationId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? simulation->getIdentity() : QByteArray();
}

// Whether identity bytes (or the identification bytes of an earlier version) name the open simulation.
bool simulationMatches(qint64 simulationId, const QByteArray& bytes)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->isMatchIdentification(bytes);
}

// Widens (minimum, maximum) by a non-empty range; an empty one adds nothing.
void merge(double low, double high, double& minimum, double& maximum)
{
    // An inverted pair stands for "no values". Ranges start as (largest, -largest), so the first
    // non-empty one replaces both ends; merging 2..5 into 3..9 then gives 2..9.
    if (high < low)
        return;
    minimum = qMin(minimum, low);
    maximum = qMax(maximum, high);
}

// Widens (minimum, maximum) by a value; a value that is not finite (NaN, an infinity) changes neither.
void widen(double value, double& minimum, double& maximum)
{
    if (!std::isfinite(value))
        return;
    // Two separate tests, not an else: starting from the inverted range, a first value of 4 has to
    // become both the minimum and the maximum.
    if (value < minimum)
        minimum = value;
    if (value > maximum)
        maximum = value;
}

// Views of the drawables that show a variable, each drawable handed to the action. A variable of
// no id (one never registered, as a formula tried before it is made) is shown by none: the
// drawables that show no variable are not its.
QVector<qint64> forEachDrawable(qint64 variableId, const std::function<void(IDrawable*)>& action)
{
    QVector<qint64> views;
    if (variableId == -1)
        return views;
    for (IDrawable* drawable : DrawableManager()->getVariableDrawables(variableId))
    {
        if (!drawable)
            continue;
        // A view is listed once however many drawables in it show the variable, so it is redrawn
        // once per call of redrawViews().
        if (!views.contains(drawable->getViewId()))
            views.append(drawable->getViewId());
        action(drawable);
    }
    return views;
}

// Drawables coloured by the variable whose colormap range came from its values
// take it again from the new values: a range of shown values becomes the new
// range of the values the drawables that shared it show (same view, simulation
// and range), a whole range the variable's new whole range there. Typed ranges stay,
// and awaited ones still wait for the first values shown.
void retakeColormapRanges(IVariable& variable)
{
    struct SGroup
    {
        qint64 viewId;
        qint64 simulationId;
        ColormapRangeSource_e source;
        QPointF range;
        QVector<IDrawable*> members;
    };
    // Groups are completed before any range is set, because the old range is part of what makes
    // drawables belong together. Example: two drawables sharing 0..10 now show 1..4 and 3..8; both
    // receive 1..8 and so keep a common scale.
    QVector<SGroup> groups;
    for (IDrawable* drawable : DrawableManager()->getVariableDrawables(variable.getVariableId()))
    {
        // A null drawable is given the typed source, so the next test skips it before it is
        // dereferenced.
        const ColormapRangeSource_e source = drawable ? drawable->getColormapRangeSource() : ColormapRangeTyped;
        // The drawable may show this variable as its vector or threshold only; its colours then
        // come from another scalar, whose range must not be touched.
        if (source == ColormapRangeTyped || source == ColormapRangeAwaited ||
            drawable->getScalarVariable() != variable.getVariableId())
            continue;
        const QPointF range = drawable->getColormapBaseRange();
        auto group = std::find_if(groups.begin(), groups.end(), [&](const SGroup& g) {
            return g.viewId == drawable->getViewId() && g.simulationId == drawable->getSimulationId() &&
                   g.source == source && g.range == range;
        });
        if (group == groups.end())
            groups.append({drawable->getViewId(), drawable->getSimulationId(), source, range, {drawable}});
        else
            group->members.append(drawable);
    }
    for (const SGroup& group : qAsConst(groups))
    {
        double minimum = std::numeric_limits<double>::max();
        double maximum = -std::numeric_limits<double>::max();
        if (group.source == ColormapRangeWholeVariable)
        {
            // Item -1 asks for all items. The answer may come from the range cache, and it is
            // inverted when there are no values, which merge() ignores.
            const QPointF whole = variable.getRange(group.viewId, group.simulationId, -1);
            merge(whole.x(), whole.y(), minimum, maximum);
        }
        else
        {
            for (IDrawable* drawable : group.members)
            {
                const QPointF shown = drawable->updateColormapRange();
                merge(shown.x(), shown.y(), minimum, maximum);
            }
        }
        // Without values now, the range stays as it was.
        if (maximum < minimum)
            continue;
        // The source is handed back unchanged, so the next change of values treats the range in
        // the same way again.
        for (IDrawable* drawable : group.members)
            drawable->setColormapValueRange(QPointF(minimum, maximum), group.source);
    }
}

void redrawViews(const QVector<qint64>& views)
{
    for (qint64 view : views)
        WidgetManager()->refreshView(view, false, true);
}
}

IVariable::IVariable(qint64 simulationId, bool registerIt) : m_nSimulationId(simulationId)
{
    // While this constructor runs, virtual calls on the object reach the versions of IVariable,
    // not those of a subclass that is still to be constructed.
    if (registerIt)
        VariableManager()->addVariable(this);
}

IVariable::~IVariable()
{
    if (VariableManager()->isShuttingDown())
        return;
    // Named with its class because virtual dispatch no longer reaches a subclass from here.
    // Drawables of this variable and its dependants let go of the ids before the manager forgets
    // the variable.
    IVariable::clearDrawableUsage();
    // Normally the manager has taken the variable out already; one destroyed
    // otherwise is taken out here, without a second destruction.
    VariableManager()->forgetVariable(this);
}

// Writes no variable ids: a parent is described by its own identification, nested as a byte array,
// so the bytes do not depend on how ids are given out. The order of the fields is a contract with
// isMatchIdentification(); a field added or moved here must change there too.
QByteArray IVariable::saveIdentification() const
{
    // The set belongs to this one function on this thread, so a walk of another method started
    // from within it does not see these marks.
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    CByteWriter writer;
    // The casts through quint32 make negative values large positive ones: -1 is written as
    // 4294967295. The reading side applies the same casts before it compares.
    writer << m_bIsFileVariable << m_Name << qint64(quint32(m_nOrderIndex)) << qint64(quint32(m_nVariableType))
           << qint64(quint32(m_ePosition)) << m_bIsHole << m_bIsFlagE << qint64(m_QualifierList.size());
    for (const QPointF& reference : m_QualifierList)
    {
        // An unknown parent and a second visit in a ring both give empty bytes. The entry is still
        // written, so the number of entries agrees with the count before them.
        const IVariable* parent = visit.first() ? variableOf(qint64(reference.x())) : nullptr;
        writer << (parent ? parent->saveIdentification() : QByteArray()) << reference.y();
    }
    const QVector<qint64> simulations = getSimulationIdList();
    writer << qint64(simulations.size());
    for (qint64 simulation : simulations)
        writer << simulationIdentity(simulation);
    return writer.bytes();
}

// Reads the fields in the order saveIdentification() writes them and gives up at the first
// difference. Parents are matched through their own isMatchIdentification(), so a subclass can
// apply its own format at any level.
bool IVariable::isMatchIdentification(const QByteArray& bytes) const
{
    // Inside a ring of references the identification was written with empty
    // references on the second visit; it is read back the same way.
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);

    CByteReader reader(bytes);
    bool fileVariable = false, hole = false, flagE = false;
    QString name;
    qint64 order = 0, type = 0, position = 0;
    // Each value is compared only after its read succeeded; the short circuit makes truncated
    // bytes end in false.
    if (!reader.read(fileVariable) || fileVariable != m_bIsFileVariable || !reader.read(name) || name != m_Name ||
        !reader.read(order) || order != qint64(quint32(m_nOrderIndex)) || !reader.read(type) ||
        type != qint64(quint32(m_nVariableType)) || !reader.read(position) ||
        position != qint64(quint32(m_ePosition)) || !reader.read(hole) || hole != m_bIsHole ||
        !reader.read(flagE) || flagE != m_bIsFlagE)
        return false;

    // Counts are compared with the variable's own before any entry is read.
    qint64 count = 0;
    if (!reader.read(count) || count != m_QualifierList.size())
        return false;
    for (const QPointF& reference : m_QualifierList)
    {
        QByteArray parentBytes;
        double time = 0.0;
        if (!reader.read(parentBytes) || !reader.read(time) || time != reference.y())
            return false;
        const IVariable* parent = visit.first() ? variableOf(qint64(reference.x())) : nullptr;
        // Without a parent to ask, the stored bytes must be empty as well; with one, the parent
        // decides.
        if (!parent ? !parentBytes.isEmpty() : !parent->isMatchIdentification(parentBytes))
            return false;
    }

    const QVector<qint64> simulations = getSimulationIdList();
    if (!reader.read(count) || count != simulations.size())
        return false;
    // Simulations are compared by position, so the order that getSimulationIdList() returns is
    // part of the identification.
    for (qint64 simulation : simulations)
    {
        QByteArray simulationBytes;
        if (!reader.read(simulationBytes) || !simulationMatches(simulation, simulationBytes))
            return false;
    }
    return true;
}

bool IVariable::getIsConstant() const
{
    if (m_bIsFileVariable)
        return false;
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    // True is the neutral answer in a ring: the outer visit still checks the remaining parents,
    // and one that is not constant decides the result.
    if (!visit.first())
        return true;
    for (qint64 id : getParentVariableIdList(false))
    {
        const IVariable* parent = variableOf(id);
        if (parent && !parent->getIsConstant())
            return false;
    }
    return true;
}

void IVariable::updateDrawables()
{
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    if (!visit.first())
        return;
    // Drawables are marked outdated before their ranges are taken again, and the dependants follow
    // before this variable's views are redrawn, so that redraw comes after the new ranges are set.
    const QVector<qint64> views =
        forEachDrawable(m_nVariableId, [](IDrawable* drawable) { drawable->setAllOutdated(); });
    retakeColormapRanges(*this);
    for (qint64 childId : getChildrenVariableIdList(false))
    {
        if (IVariable* child = variableOf(childId))
            child->updateDrawables();
    }
    redrawViews(views);
}

void IVariable::clearDrawableUsage()
{
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    if (!visit.first() || m_nVariableId == -1)
        return;
    // A drawable can show the variable in several roles at once, so each of the three is tested
    // and cleared on its own.
    const qint64 id = m_nVariableId;
    const QVector<qint64> views = forEachDrawable(id, [id](IDrawable* drawable) {
        if (drawable->getScalarVariable() == id)
            drawable->setScalarVariable(-1);
        if (drawable->getVectorVariable() == id)
            drawable->setVectorVariable(-1);
        if (drawable->getThresholdVariable() == id)
            drawable->setThresholdVariable(-1);
    });
    for (qint64 childId : getChildrenVariableIdList(false))
    {
        if (IVariable* child = variableOf(childId))
            child->clearDrawableUsage();
    }
    redrawViews(views);
}

bool IVariable::getIsCompareTime() const
{
    // A time other than -1 is a fixed one: a reference (12, 0.5) gives true at once, while (12,
    // -1) leaves the answer to the parents.
    for (const QPointF& reference : m_QualifierList)
    {
        if (reference.y() != -1.0)
            return true;
    }
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    // False is neutral here: this variable's own references were tested just above, and the outer
    // visit goes on with the others.
    if (!visit.first())
        return false;
    for (qint64 id : getParentVariableIdList(false))
    {
        const IVariable* parent = variableOf(id);
        if (parent && parent->getIsCompareTime())
            return true;
    }
    return false;
}

// Lists direct references first, then deeper ones, each id once. In a ring where A refers to B and
// B to A, the recursive list of A is B, A, so a variable can appear among its own parents.
QVector<qint64> IVariable::getParentVariableIdList(bool recursive) const
{
    QVector<qint64> ids;
    for (const QPointF& reference : m_QualifierList)
    {
        const qint64 id = qint64(reference.x());
        if (!ids.contains(id))
            ids.append(id);
    }
    if (!recursive)
        return ids;
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    if (!visit.first())
        return ids;
    // The bound is fixed before the loop because ids grows inside it. The appended ids need no
    // turn of their own, as the recursive call already brought back what lies below them.
    const int direct = ids.size();
    for (int n = 0; n < direct; ++n)
    {
        const IVariable* parent = variableOf(ids[n]);
        if (!parent)
            continue;
        for (qint64 id : parent->getParentVariableIdList(true))
        {
            if (!ids.contains(id))
                ids.append(id);
        }
    }
    return ids;
}

QVector<qint64> IVariable::getSimulationIdList() const
{
    QVector<qint64> simulations;
    // The own simulation comes first, and one that is not open is left out.
    if (m_nSimulationId != -1 && isOpenSimulation(m_nSimulationId))
        simulations.append(m_nSimulationId);
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    if (!visit.first())
        return simulations;
    // In a ring this list can contain the variable itself; the visit mark then makes the nested
    // call return just its own simulation.
    for (qint64 id : getParentVariableIdList(true))
    {
        const IVariable* parent = variableOf(id);
        if (!parent)
            continue;
        for (qint64 simulation : parent->getSimulationIdList())
        {
            if (!simulations.contains(simulation))
                simulations.append(simulation);
        }
    }
    return simulations;
}

void IVariable::variableIdChanged(qint64 oldId, qint64 newId)
{
    for (QPointF& reference : m_QualifierList)
    {
        // Ids are stored as doubles in the x of the pair and converted back for the comparison.
        // The time in y is kept.
        if (qint64(reference.x()) == oldId)
            reference.setX(double(newId));
    }
}

void IVariable::variableIdDeleted(qint64) {}

QVector<qint64> IVariable::getChildrenVariableIdList(bool recursive) const
{
    QVector<qint64> ids;
    // No child links are stored: the manager's whole list is searched at each call, so a variable
    // that was not registered is not found as a child.
    for (const IVariable* variable : VariableManager()->getVariableList())
    {
        if (variable && variable->getParentVariableIdList(recursive).contains(m_nVariableId))
            ids.append(variable->getVariableId());
    }
    return ids;
}

bool IVariable::isParentVariableId(qint64 id) const
{
    return getParentVariableIdList(true).contains(id);
}

void IVariable::clearRange()
{
    // Cleared ahead of the ring test, so the own cache is emptied even on a repeated visit.
    // Dependants follow because their values are computed from this variable.
    m_RangeCache.clear();
    static thread_local QSet<const IVariable*> s_Visiting;
    CVisit visit(s_Visiting, this);
    if (!visit.first())
        return;
    for (qint64 childId : getChildrenVariableIdList(false))
    {
        if (IVariable* child = variableOf(childId))
            child->clearRange();
    }
}

bool IVariable::setFormula(const QString&, bool, bool)
{
    return false;
}

QString IVariable::getFormula(bool, bool) const
{
    return QString();
}

double IVariable::getScalar() const
{
    return 0.0;
}

double IVariable::getScalar(const double*, qint64, bool) const
{
    return 0.0;
}

void IVariable::getVec(double* out) const
{
    // The caller provides room for three doubles.
    out[0] = out[1] = out[2] = 0.0;
}

void IVariable::getVec(const double*, qint64, bool, double* out) const
{
    out[0] = out[1] = out[2] = 0.0;
}

DVector3D IVariable::getVec() const
{
    double out[3];
    // Goes through the virtual pointer form, so a subclass that overrides that one changes this
    // result too.
    getVec(out);
    return DVector3D(out[0], out[1], out[2]);
}

DVector3D IVariable::getVec(const double* values, qint64 count, bool vectorInputs) const
{
    double out[3];
    getVec(values, count, vectorInputs, out);
    return DVector3D(out[0], out[1], out[2]);
}

QString IVariable::getFormulaDisplayName(const QPointF& reference, bool withSimulation, bool withTime)
{
    const IVariable* variable = variableOf(qint64(reference.x()));
    if (!variable)
        return QString();
    QString simulationPart;
    if (withSimulation)
    {
        // A variable that spans several simulations, or has none of its own, is shown with
        // simulation 0.
        qint64 simulation = variable->getSimulationIdList().size() > 1 ? -1 : variable->getSimulationId();
        if (simulation == -1)
            simulation = 0;
        simulationPart = QStringLiteral("%1@").arg(simulation);
    }
    QString timePart;
    if (withTime && reference.y() != -1.0)
        timePart = QStringLiteral("@%1").arg(reference.y(), 0, 'g', 6);
    return QStringLiteral("<%1%2%3>").arg(simulationPart, variable->getName(), timePart);
}

// Combines the ranges of the items, reading single values just for those whose solution holds no
// range yet. With no finite value at all the result is inverted, x greater than y, and callers
// have to test for that.
QPointF IVariable::getRange(qint64 viewId, qint64 simulationId, qint64 itemId)
{
    const double time = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
    const QString key = QStringLiteral("%1@%2@%3").arg(simulationId).arg(time, 0, 'g', 6).arg(itemId);
    // An inverted entry does not count as a hit, so a range that found no values is worked out
    // again at the next call.
    const auto cached = m_RangeCache.constFind(key);
    if (cached != m_RangeCache.constEnd() && cached->y() >= cached->x())
        return *cached;

    // The items come from the variable's own simulation; a variable of no open
    // simulation (a user formula) takes those of the simulation asked about.
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    if (!simulation)
        simulation = SimulationManager()->getSimulation(simulationId);
    const QVector<qint64> items =
        !simulation ? QVector<qint64>() : itemId == -1 ? simulation->getItemIdList(-1) : QVector<qint64>{itemId};
    // Asked for at this variable's own position, so that the same i, j, k can index both the
    // values and the blanking.
    const IVariable* hole = VariableManager()->getHoleVariable(simulationId, getPosition());
    const IVector3D first(1, 1, 1);
    const IVector3D last = wholeBlockMaximum();

    const double largest = std::numeric_limits<double>::max();
    double minimum = largest;
    double maximum = -largest;
    for (qint64 id : items)
    {
        const CItem* item = simulation->getItem(id, -1);
        if (!item || item->getGridType() == 0)
            continue;
        ISolution* solution = SolutionRegistry().getSolution(m_nVariableId, simulationId, id, time, first, last);
        if (!solution)
            continue;
        const QPair<double, double> held = solution->getRange(X, false);
        // A range already held by the solution spares the pass over its values. This path leaves
        // the loop early and therefore has its own Dispose().
        if (held.second >= held.first)
        {
            merge(held.first, held.second, minimum, maximum);
            solution->Dispose();
            continue;
        }

        double itemMinimum = largest;
        double itemMaximum = -largest;
        ISolution* blanking = nullptr;
        if (item->getGridType() == 1)
        {
            if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
            {
                if (hole)
                    blanking =
                        SolutionRegistry().getSolution(hole->getVariableId(), simulationId, id, -1.0, first, last);
                // The cast of a null pointer gives null, so without a hole variable or its
                // solution no point is skipped.
                auto* holes = dynamic_cast<IStructredSolution*>(blanking);
                const IVector3D d = item->getGridDimension();
                // Storage order (i fastest): the order does not change the extremes.
                for (qint64 k = 1; k <= d.k; ++k)
                    for (qint64 j = 1; j <= d.j; ++j)
                        for (qint64 i = 1; i <= d.i; ++i)
                        {
                            // A blanking value of 0 marks a point that does not count, so its
                            // value cannot stretch the range.
                            if (holes && holes->getScalar(i, j, k) == 0.0)
                                continue;
                            widen(structured->getScalar(i, j, k), itemMinimum, itemMaximum);
                        }
            }
        }
        else if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution))
        {
            // The first read loads the values, and with them their count.
            unstructured->getScalar(qint64(0));
            const qint64 count = unstructured->getValueCount();
            for (qint64 n = 0; n < count; ++n)
                widen(unstructured->getScalar(n), itemMinimum, itemMaximum);
        }
        // Stored before the solution is given back, so that a later call can take the held range.
        // If no value counted, the pair is still inverted and the test above treats it as not
        // held.
        solution->setRange(X, itemMinimum, itemMaximum);
        solution->Dispose();
        if (blanking)
            blanking->Dispose();
        merge(itemMinimum, itemMaximum, minimum, maximum);
    }
    const QPointF range(minimum, maximum);
    m_RangeCache.insert(key, range);
    return range;
}
