/*
 * Holds the state and helpers that drawables share: registration and deferred deletion, display
 * settings, colormap and variables, selection state, picking items, limits, display lists and
 * saved bytes. Setters change a field and mark the matching part outdated, and the drawing helpers
 * rebuild it when it is next drawn. State that is seldom changed lives in a separate block made at
 * the first write, and reads before that go to common defaults. Selection and time code are cached
 * while a CFrame is open. The saved bytes carry no field names, so writing and loading must keep
 * the same field order.
 */
#include "view/CDrawable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DisplayComparison.h"
#include "data/grid/GridLimits.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDebugger.h"
#include "framework/CDisposer.h"
#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/SelectableDisposal.h"
#include "view/CGLLine.h"
#include "view/CGLPoint.h"
#include "view/CGLTriangle.h"
#include "view/CGridFetchScope.h"
#include "view/CShaderManager.h"
#include "view/CSharedContextScope.h"
#include "view/CSurfaceRawModel.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <QHash>
#include <QOpenGLContext>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>

// Incremented before use, so the first drawable gets id 1.
qint64 g_nDrawableIdCounter = 0;

namespace
{
// The identity as the default constructor makes it. A model matrix equal to it is stored as a null
// pointer and costs no allocation.
const QMatrix4x4& defaultMatrix()
{
    static const QMatrix4x4 matrix;
    return matrix;
}

// The identity as the sixteen-value constructor makes it (a transform's matrix marked general).
const QMatrix4x4& transformIdentity()
{
    static const QMatrix4x4 matrix(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                                   0.0f, 1.0f);
    return matrix;
}

// The display types every drawable takes, and those with Contour and Vector: lists the drawables share.
const QVector<DisplayType_e>& baseDisplayTypes()
{
    static const QVector<DisplayType_e> list = {DisplayType_Outline, DisplayType_Shaded, DisplayType_Wireframe,
                                                DisplayType_ShadedWireframe, DisplayType_Node};
    return list;
}

const QVector<DisplayType_e>& valueDisplayTypes()
{
    static const QVector<DisplayType_e> list = baseDisplayTypes() + QVector<DisplayType_e>{DisplayType_Contour,
                                                                                            DisplayType_Vector};
    return list;
}

bool sameBytes(const QMatrix4x4& a, const QMatrix4x4& b)
{
    // The comparison covers the matrix's internal type flags as well as its sixteen values. The
    // two identities above can therefore be told apart, and a matrix that is read back keeps the
    // flags it was assigned with.
    return std::memcmp(&a, &b, sizeof(QMatrix4x4)) == 0;
}

qint64 g_nLiveDrawables = 0;

// What getLifetimeToken gives: it knows its drawable. The tokens made, by drawable (a simulation's
// close makes one for each of its drawables, which go soon after).
class CDrawableToken : public QObject
{
public:
    explicit CDrawableToken(CDrawable* drawable) : m_pDrawable(drawable) {}
    CDrawable* m_pDrawable;

    // Never destroyed: drawables deleted while statics are destroyed at exit still reach it.
    static QHash<const CDrawable*, CDrawableToken*>& made()
    {
        // The table is reached through a pointer that is not freed, so no static destructor can
        // take it away before the last drawable removes its entry.
        static auto* tokens = new QHash<const CDrawable*, CDrawableToken*>;
        return *tokens;
    }
};
} // namespace

// Owns drawables whose deletion was started until the event loop takes the deferred delete, as a
// drawable's own deleteLater would have it (the same loop level); forgets one that goes first.
// The drawables whose deletion starts while one selectable disposal runs go in one, in order.
// Each drawable notes its place in its disposal.
class CDrawable::CDisposal : public QObject
{
public:
    ~CDisposal() override
    {
        // The open slot is emptied first, so a drawable whose deletion starts during the loop gets
        // a new disposal instead of being appended to this one.
        if (open() == this)
            open() = nullptr;
        // Read each time: a drawable's deletion may delete one further on.
        for (int at = 0; at < m_pDrawables.size(); ++at) {
            CDrawable* drawable = m_pDrawables.at(at);
            if (!drawable)
                continue;
            // Both links are cut before the delete. The drawable's destructor calls forget, which
            // then finds no disposal and leaves this list alone.
            m_pDrawables[at] = nullptr;
            drawable->m_pDisposal = nullptr;
            delete drawable;
        }
    }
    // Deletes the drawable later.
    static void add(CDrawable* drawable)
    {
        // Group 0 means that no selectable disposal is running. The drawable then gets a disposal
        // of its own, which is not left open for others. With group 7 running, the first drawable
        // makes the disposal and takes place 0, the second joins it at place 1, and a drawable of
        // group 8 starts another one.
        const quint64 group = runningSelectableDisposal();
        CDisposal* disposal = open();
        if (!group || !disposal || disposal->m_nGroup != group) {
            disposal = new CDisposal(group);
            disposal->deleteLater();
            open() = group ? disposal : nullptr;
        }
        drawable->m_pDisposal = disposal;
        drawable->m_nDisposalAt = disposal->m_pDrawables.size();
        disposal->m_pDrawables.append(drawable);
    }
    // A drawable deleted before its disposal is no longer the disposal's to delete.
    static void forget(const CDrawable* drawable)
    {
        // The place is set to null and not removed, because the other drawables have noted their
        // index in the list and it must stay valid.
        if (auto* disposal = drawable->m_pDisposal)
            disposal->m_pDrawables[drawable->m_nDisposalAt] = nullptr;
    }

private:
    explicit CDisposal(quint64 group) : m_nGroup(group) {}
    // The disposal that takes the drawables of the running selectable disposal, or null.
    static CDisposal*& open()
    {
        static CDisposal* disposal = nullptr;
        return disposal;
    }
    const quint64 m_nGroup;
    QVector<CDrawable*> m_pDrawables;
};

CModelMatrix::~CModelMatrix()
{
    // The pointer has three states: null for the default identity, the address of the shared
    // general identity, or a matrix owned by this object. Only the last one may be deleted.
    if (m_pMatrix != &transformIdentity())
        delete m_pMatrix;
}

CModelMatrix& CModelMatrix::operator=(const QMatrix4x4& matrix)
{
    // The new pointer is made before the old matrix is deleted, since the argument may be a
    // reference to that very matrix, obtained through the conversion operator.
    const QMatrix4x4* shared = sameBytes(matrix, defaultMatrix())        ? nullptr
                               : sameBytes(matrix, transformIdentity()) ? &transformIdentity()
                                                                        : new QMatrix4x4(matrix);
    if (m_pMatrix != &transformIdentity())
        delete m_pMatrix;
    m_pMatrix = shared;
    return *this;
}

CModelMatrix::operator const QMatrix4x4&() const
{
    return m_pMatrix ? *m_pMatrix : defaultMatrix();
}

// The value range starts inverted, with DBL_MAX as minimum and -DBL_MAX as maximum, which stands
// for no values seen yet. The line thickness goes through float, so it carries single precision
// only. The drawable is registered while just its base part exists, so the derived part is not yet
// built when the manager receives the pointer.
CDrawable::CDrawable(Shader_e kind, qint64 simulationId, qint64 viewId, qint64 itemId)
    : m_nSimulationId(simulationId), m_nViewId(viewId), m_nItemId(itemId), m_nDrawableId(++g_nDrawableIdCounter),
      m_eShaderType(kind), m_dLineThickness(double(float(Preferences()->m_dLineThickness))), m_dMinimumValue(DBL_MAX),
      m_dMaximumValue(-DBL_MAX)
{
    m_vDisplayTypeList = baseDisplayTypes();
    // The drawing flags start as Outline sets them.
    setAllOutdated();
    DrawableManager()->addDrawable(m_nViewId, m_nSimulationId, this);
    ++g_nLiveDrawables;
}

CDrawable::~CDrawable()
{
    // The disposal has to forget the drawable first, or it would delete it a second time. The
    // token goes next, so whoever watches that object sees it destroyed. The flag spares drawables
    // that have no token the table lookup.
    if (m_bDeleteStarted)
        CDisposal::forget(this);
    if (m_bHasLifetimeToken)
        delete CDrawableToken::made().take(this);
    // Its going changes the views that list it, which its removal tells; one no view lists any
    // more (its deletion started) changes none.
    deleteDisplayLists();
    DrawableManager()->removeDrawable(this);
    --g_nLiveDrawables;
}

void CDrawable::startDelete()
{
    // The drawable leaves the manager's lists at every call, even a repeated one, but it is handed
    // to a disposal only once. The object itself lives on until the event loop runs the deferred
    // delete.
    DrawableManager()->removeDrawable(this);
    if (m_bDeleteStarted)
        return;
    m_bDeleteStarted = true;
    CDisposal::add(this);
}

qint64 CDrawable::getLiveCount()
{
    return g_nLiveDrawables;
}

QObject* CDrawable::getLifetimeToken()
{
    // The token is made at the first request and handed out again later. It is owned by the
    // drawable, whose destructor deletes it, so callers may watch it but must not delete it.
    CDrawableToken*& token = CDrawableToken::made()[this];
    if (!token)
        token = new CDrawableToken(this);
    m_bHasLifetimeToken = true;
    return token;
}

CDrawable* CDrawable::findTokenDrawable(QObject* object)
{
    // An object of another kind, or null, gives null, so the function can be called on a QObject
    // whose kind is not known.
    auto* token = dynamic_cast<CDrawableToken*>(object);
    return token ? token->m_pDrawable : nullptr;
}

const CDrawable::SSeldom& CDrawable::seldomDefaults()
{
    // Read access goes through this one shared block until the drawable has its own, so reading
    // never allocates.
    static const SSeldom defaults;
    return defaults;
}

CDrawable::SSeldom& CDrawable::seldomMade()
{
    // Call this only to write: it gives the drawable its own block for good. Code that merely
    // wants to clear a field tests m_pSeldom first, because the defaults need no clearing.
    if (!m_pSeldom)
        m_pSeldom = std::make_unique<SSeldom>();
    return *m_pSeldom;
}

void CDrawable::setSelectable(ISelectable* selectable)
{
    m_pSelectable = selectable;
    // Frames are numbered from 1, so 0 makes the cached selection bits of the previous owner
    // invalid at once, even in the middle of a frame.
    m_nStateFrame = 0;
    // A drawable on its way to deletion that no view lists any more shows nothing of its owner.
    if (!m_bDeleteStarted || DrawableManager()->lists(this))
        SceneRevision::touch();
}

void CDrawable::clearDisplayLists()
{
    // Unlike deleteDisplayLists, which the destructor uses directly, this also reports that the
    // drawn content changed.
    SceneRevision::touchDrawn();
    deleteDisplayLists();
}

void CDrawable::deleteDisplayLists()
{
    // The value -1 means that a list was not compiled. The context scope is only entered when at
    // least one list exists.
    int* lists[] = {&m_nPointList, &m_nOutlineList, &m_nWireframeList, &m_nShadedList, &m_nContourList, &m_nVectorList};
    bool any = false;
    for (int* list : lists)
        any = any || *list != -1;
    if (any) {
        // The lists may outlive the view that compiled them: reach them through any context of their group.
        CSharedContextScope scope(seldom().displayListGroup);
        QOpenGLFunctions_2_1* gl = scope.isCurrent() ? legacyGL() : nullptr;
        for (int* list : lists)
            if (gl && *list != -1)
                gl->glDeleteLists(GLuint(*list), 1);
    }
    // The ids are dropped even if no context of the group could be made current, so they are not
    // called or deleted later.
    for (int* list : lists)
        *list = -1;
}

int CDrawable::generateDisplayList()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl)
        return -1;
    // The share group is noted because deleteDisplayLists needs it to reach the lists from another
    // context. A null group is written only if the block exists already, as it is not worth making
    // one for.
    QOpenGLContextGroup* group = QOpenGLContext::currentContext()->shareGroup();
    if (m_pSeldom || group)
        seldomMade().displayListGroup = group;
    return int(gl->glGenLists(1));
}

void CDrawable::addValueDisplayTypes()
{
    // A drawable that still has the base list switches to the other shared list, so it needs no
    // copy of its own. A list that was changed before gets the two types appended. Call this once
    // per drawable, as a second call would append them again.
    if (m_vDisplayTypeList == baseDisplayTypes())
        m_vDisplayTypeList = valueDisplayTypes();
    else
        m_vDisplayTypeList << DisplayType_Contour << DisplayType_Vector;
}

bool CDrawable::isDataRefresh() const
{
    return false;
}

bool CDrawable::isPrepareArrays() const
{
    return false;
}

void CDrawable::prepareArrays()
{
    SceneRevision::touch();
}

void CDrawable::setDrawableId(qint64 id)
{
    SceneRevision::touch();
    m_nDrawableId = id;
    // The legend carries the drawable's id too and must follow it. It is looked up without making
    // a legend that nobody has asked for.
    if (CAnnotationColormap* legend = m_pSeldom ? m_pSeldom->annotationColormap.get() : nullptr)
        legend->DrawableId(id);
}

CAnnotationColormap* CDrawable::getAnnotationColormap()
{
    SSeldom& state = seldomMade();
    // The legend is made at the first request. A cover value that was read with default legend
    // bytes has waited in m_LegendCover and is applied now, so the late legend equals the one that
    // was saved.
    if (!state.annotationColormap) {
        SceneRevision::touch();
        state.annotationColormap = std::make_unique<CAnnotationColormap>();
        if (m_LegendCover)
            state.annotationColormap->coverDefault(*m_LegendCover);
        state.annotationColormap->DrawableId(m_nDrawableId);
    }
    return state.annotationColormap.get();
}

QVector<ISelectable*> CDrawable::getSelectableList(qint64 mask, bool force) const
{
    return m_pSelectable ? m_pSelectable->getSelectableAbove(mask, force) : QVector<ISelectable*>();
}

void CDrawable::setDisplayOnNodes(bool onNodes)
{
    if (onNodes == m_bDisplayOnNodes)
        return;
    m_bDisplayOnNodes = onNodes;
    setAllOutdated();
}

void CDrawable::setDisplayType(DisplayType_e type)
{
    // Choosing the present type again returns here, so drawing flags that were changed one by one
    // since then are not reset.
    if (!m_vDisplayTypeList.contains(type) || type == m_eDisplayType)
        return;
    // Contours need a scalar variable and vectors a vector variable; without it the present type
    // stays.
    if ((type == DisplayType_Contour && m_nScalarVariable == -1) ||
        (type == DisplayType_Vector && getVectorVariable() == -1))
        return;
    // Each flag is set from the type, so those of the previous type are switched off.
    // ShadedWireframe, for example, turns on both the wireframe and the shaded flag and turns off
    // the other four.
    setDrawOutline(type == DisplayType_Outline);
    setDrawWireframe(type == DisplayType_Wireframe || type == DisplayType_ShadedWireframe);
    setDrawShaded(type == DisplayType_Shaded || type == DisplayType_ShadedWireframe);
    setDrawContours(type == DisplayType_Contour);
    setDrawVectors(type == DisplayType_Vector);
    setDrawNodes(type == DisplayType_Node);
    SceneRevision::touch();
    m_eDisplayType = type;
    setAllOutdated();
}

DisplayType_e CDrawable::getAlternativeDisplayType() const
{
    // Only the two shaded types have another type as their alternative; the rest return
    // themselves.
    if (m_eDisplayType == DisplayType_Shaded || m_eDisplayType == DisplayType_ShadedWireframe)
        return DisplayType_Wireframe;
    return m_eDisplayType;
}

void CDrawable::setShowHoles(bool show)
{
    if (show == m_bShowHoles)
        return;
    m_bShowHoles = show;
    setAllOutdated();
}

bool CDrawable::isContourDrawn() const
{
    // Contours can be drawn along with another display type through their flag, but not without a
    // scalar variable.
    return m_nScalarVariable != -1 && (m_bDrawContours || m_eDisplayType == DisplayType_Contour);
}

bool CDrawable::isVectorDrawn() const
{
    return seldom().vectorVariable != -1 && (m_bDrawVectors || m_eDisplayType == DisplayType_Vector);
}

void CDrawable::setContourCount(qint64 count)
{
    // The comparison reads the shared defaults if need be, so setting the present count neither
    // allocates nor marks the contours outdated.
    if (count == seldom().contourCount)
        return;
    setSeldom(&SSeldom::contourCount, count);
    setContourOutdated();
}

void CDrawable::setTransformPreview(const CTransform& transform)
{
    std::unique_ptr<CTransform>& preview = seldomMade().transformPreview;
    if (!preview)
        preview = std::make_unique<CTransform>();
    SceneRevision::touch();
    // Only the matrix is copied. The GL matrix and the identity flag are derived from it again, so
    // they must be updated after it.
    preview->m_Matrix = transform.m_Matrix;
    preview->updateGLMatrix();
    preview->m_bIsIdentity = preview->m_Matrix.isIdentity();
}

const CTransform& CDrawable::getTransformPreview() const
{
    static const CTransform identity;
    const CTransform* preview = seldom().transformPreview.get();
    return preview ? *preview : identity;
}

bool CDrawable::isColormapDrawn() const
{
    // Values none of which is finite show as such (their own colour) with no range; finite ones
    // wait for theirs.
    return m_nScalarVariable != -1 && !m_bGeometricColor && !m_bValuesMissing &&
           (CColormap::isRangeHad(getColormapRange()) || m_bNoFiniteValues);
}

void CDrawable::setColormap(const CColormap& colormap)
{
    m_Colormap.m_nColormap = colormap.m_nColormap;
    // The effective range of the other colormap becomes the stored range here. A typed range equal
    // to the present one keeps the present source, since nothing was really typed anew; in the
    // other cases the source is taken over. The test must come before setRange, which overwrites
    // the range it compares with.
    const QPointF range = colormap.getEffectiveRange();
    if (colormap.m_nRangeSource != ColormapRangeTyped || range != m_Colormap.m_Range)
        m_Colormap.m_nRangeSource = colormap.m_nRangeSource;
    m_Colormap.m_nAwaitedGroup = colormap.m_nAwaitedGroup;
    m_Colormap.setRange(range);
    setContourOutdated();
}

void CDrawable::setColormapName(ColormapName_e name)
{
    m_Colormap.m_nColormap = name;
    setContourOutdated();
}

void CDrawable::setColormapRange(const QPointF& range)
{
    // Setting the range that is already there does not turn a computed range into a typed one.
    if (range != m_Colormap.m_Range)
        m_Colormap.m_nRangeSource = ColormapRangeTyped;
    m_Colormap.setRange(range);
    setContourOutdated();
}

void CDrawable::setColormapValueRange(const QPointF& range, ColormapRangeSource_e source)
{
    m_Colormap.setRange(range);
    // The caller names the source here, so it is stored even when the range stays the same.
    m_Colormap.m_nRangeSource = source;
    setContourOutdated();
}

QPointF CDrawable::getColormapRange() const
{
    return m_Colormap.getEffectiveRange();
}

void CDrawable::setValuesMissing(bool missing, bool shown)
{
    SceneRevision::touch();
    m_bValuesMissing = missing;
    // A minimum still at DBL_MAX means that the pass over the values found no finite one. This is
    // recorded only if the values were shown and a scalar variable is chosen.
    m_bNoFiniteValues = shown && !missing && m_nScalarVariable != -1 && m_dMinimumValue == DBL_MAX;
    if (!missing)
        return;
    // Missing values take the inverted empty range, so the extremes of an earlier solution do not
    // linger.
    m_dMinimumValue = DBL_MAX;
    m_dMaximumValue = -DBL_MAX;
}

QPointF CDrawable::updateColormapRange()
{
    // The extremes come from preparing the arrays, so that is done first if the solution is out of
    // date. Without values the result is the inverted pair (DBL_MAX, -DBL_MAX), which the caller
    // has to recognise.
    if (!m_bSolutionUpdated)
        prepareArrays();
    return QPointF(m_dMinimumValue, m_dMaximumValue);
}

void CDrawable::backupColormap()
{
    // One backup is kept: a second call overwrites the first. Restoring does not remove it, so it
    // can be restored again.
    std::unique_ptr<SColormapBackup>& backup = seldomMade().colormapBackup;
    if (!backup)
        backup = std::make_unique<SColormapBackup>();
    backup->colormap = m_Colormap;
    backup->contourCount = seldom().contourCount;
}

void CDrawable::restoreColormap()
{
    const SColormapBackup* kept = seldom().colormapBackup.get();
    // Without a backup the defaults of SColormapBackup are restored.
    const SColormapBackup backup = kept ? *kept : SColormapBackup();
    m_Colormap = backup.colormap;
    setSeldom(&SSeldom::contourCount, backup.contourCount);
    setContourOutdated();
}

void CDrawable::setBindColormapToLocalRange(bool bind)
{
    m_Colormap.m_bBindToLocalRange = bind;
    setContourOutdated();
}

void CDrawable::setScalarVariable(qint64 variableId)
{
    // An explicit choice replaces a variable name still waiting from loaded bytes; otherwise
    // resolveKeptVariables could later overwrite the choice.
    if (m_pSeldom)
        m_pSeldom->keptScalar.clear();
    if (variableId != m_nScalarVariable) {
        m_nScalarVariable = variableId;
        setSolutionOutdated();
        setContourOutdated();
    }
    // This runs even if the variable is unchanged, because choosing one is also the way back from
    // geometric colour to colour by value.
    setGeometricColor(false);
}

qint64 CDrawable::getUsedScalarVariable() const
{
    // With geometric colour the values are needed only for contours; if none are drawn, -1 tells
    // the caller that no scalar has to be fetched.
    return !m_bGeometricColor || isContourDrawn() ? m_nScalarVariable : -1;
}

void CDrawable::setVectorVariable(qint64 variableId)
{
    if (m_pSeldom)
        m_pSeldom->keptVector.clear();
    if (variableId != seldom().vectorVariable) {
        setSeldom(&SSeldom::vectorVariable, variableId);
        setVectorOutdated();
    }
    // The variable must be stored before this call, since setDisplayType refuses Vector while the
    // variable is -1. Passing -1 here thus leaves the display type as it is.
    setDisplayType(DisplayType_Vector);
}

void CDrawable::setThresholdEnabled(bool enabled)
{
    if (enabled == m_bThresholdEnabled)
        return;
    m_bThresholdEnabled = enabled;
    setThresholdOutdated();
}

void CDrawable::setThresholdVariable(qint64 variableId)
{
    if (m_pSeldom)
        m_pSeldom->keptThreshold.clear();
    if (variableId == seldom().thresholdVariable)
        return;
    setSeldom(&SSeldom::thresholdVariable, variableId);
    setThresholdOutdated();
}

bool CDrawable::getHasKeptVariables() const
{
    const SSeldom& state = seldom();
    return !state.keptScalar.isEmpty() || !state.keptVector.isEmpty() || !state.keptThreshold.isEmpty();
}

bool CDrawable::getHasKeptScalarVariable() const
{
    return !seldom().keptScalar.isEmpty();
}

bool CDrawable::resolveKeptVariables()
{
    // Leaving early keeps a drawable without waiting names from getting a block of its own through
    // seldomMade.
    if (!getHasKeptVariables())
        return false;
    SSeldom& state = seldomMade();
    bool found = false;
    // Looks up one waiting name. On success the name is cleared and its id stored; otherwise the
    // name stays and is tried again at the next call. Only the parts whose variable was found are
    // marked outdated below.
    const auto take = [&found](QByteArray& kept, qint64& variable) {
        const qint64 id = kept.isEmpty() ? -1 : VariableManager()->searchVariable(kept);
        if (id == -1)
            return false;
        kept.clear();
        variable = id;
        found = true;
        return true;
    };
    if (take(state.keptScalar, m_nScalarVariable)) {
        setSolutionOutdated();
        setContourOutdated();
    }
    if (take(state.keptVector, state.vectorVariable))
        setVectorOutdated();
    if (take(state.keptThreshold, state.thresholdVariable))
        setThresholdOutdated();
    return found;
}

CTransform CDrawable::getModelTransform() const
{
    return CTransform();
}

Shader_e CDrawable::getShaderType() const
{
    // Drawn vectors take over the shader whatever kind the drawable was constructed with.
    return isVectorDrawn() ? Shader_Vector : m_eShaderType;
}

QPointF CDrawable::getVariableRange() const
{
    return QPointF(m_dMinimumValue, m_dMaximumValue);
}

DVector3D CDrawable::getMinimum(double* value) const
{
    if (value)
        *value = m_dMinimumValue;
    return m_MinimumLocation;
}

DVector3D CDrawable::getMaximum(double* value) const
{
    if (value)
        *value = m_dMaximumValue;
    return m_MaximumLocation;
}

namespace
{
// Bits of SFrameSimulation::allows. The value 4 is used beside them to mark that the simulation
// was asked, so that a stored 0 differs from an answer that allows nothing.
enum
{
    Allow_Selection = 1,
    Allow_Highlight = 2,
};

// What a simulation shown in a view answers alike for all its drawables during a frame.
struct SFrameSimulation
{
    qint64 viewId;
    qint64 simulationId;
    double timeCode;
    // Allow_* bits, and whether they were read (bit 2).
    int allows;
};

// Answers cached while a frame is drawn, when the same questions come from many drawables. The
// frame number ties an answer to its frame, so old answers need not be searched out and erased.
struct SFrameState
{
    int depth = 0;
    // Grows with each outermost frame; 0 outside frames.
    quint64 frame = 0;
    quint64 lastFrame = 0;
    QVector<SFrameSimulation> simulations;
    // The selection bits of the selectable read last in the frame: the drawables of one
    // selectable mostly come one after the other.
    const ISelectable* lastSelectable = nullptr;
    int lastSelectableBits = 0;
};

// Each thread has frames of its own, so a frame opened in one thread does not switch on caching in
// another.
thread_local SFrameState g_Frame;

// The frame's entry of the simulation in the view, made on first use; null outside frames.
SFrameSimulation* frameSimulation(qint64 viewId, qint64 simulationId)
{
    if (g_Frame.frame == 0)
        return nullptr;
    // The search is linear over the pairs met in this frame. The returned pointer refers into the
    // vector and holds only until the next entry is appended, so use it at once.
    for (SFrameSimulation& entry : g_Frame.simulations)
        if (entry.viewId == viewId && entry.simulationId == simulationId)
            return &entry;
    // The time code is read when the entry is made and stays the same for the rest of the frame.
    // The allow bits start at 0, which means not read yet.
    g_Frame.simulations.append(
        {viewId, simulationId, SimulationManager()->getSimulationTimeCode(viewId, simulationId, false), 0});
    return &g_Frame.simulations.last();
}
} // namespace

CDrawable::CFrame::CFrame()
{
    // Frames may be nested; only the outermost one takes a new number and empties the caches.
    // Inner ones go on using what has been collected.
    if (g_Frame.depth++ == 0) {
        g_Frame.frame = ++g_Frame.lastFrame;
        g_Frame.simulations.clear();
        g_Frame.lastSelectable = nullptr;
    }
}

CDrawable::CFrame::~CFrame()
{
    // The last number is kept in lastFrame, so numbers are not reused: after frame 5 closes the
    // current number is 0 and the next frame is 6. Bits a drawable stored in frame 5 do not match
    // either.
    if (--g_Frame.depth == 0)
        g_Frame.frame = 0;
}

int CDrawable::selectionBits() const
{
    // Bit 1 stands for selected and bit 2 for highlighted, combined over the selectables that
    // getSelectableAbove returns, so one selected ancestor is enough. Three sources are tried in
    // turn: the drawable's own bits of this frame, those of the selectable read last, and the
    // selectables themselves. The caller must have checked that m_pSelectable is not null.
    if (g_Frame.frame != 0 && m_nStateFrame == g_Frame.frame)
        return m_nStateBits;
    int bits = 0;
    if (g_Frame.frame != 0 && m_pSelectable && m_pSelectable == g_Frame.lastSelectable) {
        bits = g_Frame.lastSelectableBits;
    } else {
        for (const ISelectable* selectable : m_pSelectable->getSelectableAbove(-1, false))
            if (selectable) {
                bits |= selectable->getIsSelected() ? 1 : 0;
                bits |= selectable->getIsHighlighted() ? 2 : 0;
            }
        if (g_Frame.frame != 0) {
            g_Frame.lastSelectable = m_pSelectable;
            g_Frame.lastSelectableBits = bits;
        }
    }
    // Outside a frame this stores 0, which the test at the top does not accept, so the bits are
    // then read afresh at each call.
    m_nStateFrame = g_Frame.frame;
    m_nStateBits = bits;
    return bits;
}

bool CDrawable::simulationAllows(int what) const
{
    SFrameSimulation* entry = frameSimulation(m_nViewId, m_nSimulationId);
    // The value 4 tells whether the answer is there. A simulation that allows only selection is
    // stored as 1 | 4 = 5, and asking for highlight then gives 5 & 2 = 0.
    if (entry && (entry->allows & 4))
        return entry->allows & what;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    // An id without a simulation allows both.
    const int allows = !simulation ? Allow_Selection | Allow_Highlight
                                   : (simulation->allowSelection() ? Allow_Selection : 0) |
                                         (simulation->allowHighlight() ? Allow_Highlight : 0);
    if (entry)
        entry->allows = allows | 4;
    return allows & what;
}

bool CDrawable::getIsSelected(bool check) const
{
    // The null test comes first because selectionBits uses the selectable without checking it.
    // With check false the simulation is not asked whether selection is allowed.
    if (!m_pSelectable || (check && !simulationAllows(Allow_Selection)))
        return false;
    return selectionBits() & 1;
}

bool CDrawable::getIsHighlighted(bool check) const
{
    if (!m_pSelectable || (check && !simulationAllows(Allow_Highlight)))
        return false;
    return selectionBits() & 2;
}

void CDrawable::updateLimit(const CTransform& transform, double* minimum, double* maximum) const
{
    // A minimum of DBL_MAX marks an empty box. It is left as it is, since mapping such corners
    // would turn it into a huge box that looks real.
    if (minimum[0] == DBL_MAX || transform.m_Matrix.isIdentity())
        return;
    double low[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
    double high[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    // All eight corners are mapped, because a rotation can make any of them the new extreme. The
    // bits of the number pick the sides: corner 5, binary 101, is maximum x, minimum y and maximum
    // z. The result encloses the turned box and may be larger than the turned content.
    for (int corner = 0; corner < 8; ++corner) {
        const DVector3D p =
            transform.m_Matrix.Map(DVector3D(corner & 1 ? maximum[0] : minimum[0], corner & 2 ? maximum[1] : minimum[1],
                                             corner & 4 ? maximum[2] : minimum[2]));
        const double c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            low[a] = qMin(low[a], c[a]);
            high[a] = qMax(high[a], c[a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        minimum[a] = low[a];
        maximum[a] = high[a];
    }
}

void CDrawable::addVertex(const double* point)
{
    // Works from the inverted box that clearXYZLimits sets, so the first point becomes both
    // minimum and maximum.
    m_XYZMinimum =
        DVector3D(qMin(m_XYZMinimum.x, point[0]), qMin(m_XYZMinimum.y, point[1]), qMin(m_XYZMinimum.z, point[2]));
    m_XYZMaximum =
        DVector3D(qMax(m_XYZMaximum.x, point[0]), qMax(m_XYZMaximum.y, point[1]), qMax(m_XYZMaximum.z, point[2]));
}

void CDrawable::addVertex(const DVector3D& point)
{
    const double p[3] = {point.x, point.y, point.z};
    addVertex(p);
}

void CDrawable::addGlVertex(const double* point) const
{
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glVertex3f(float(point[0]), float(point[1]), float(point[2]));
}

void CDrawable::addGlVertex(const DVector3D& point) const
{
    const double p[3] = {point.x, point.y, point.z};
    addGlVertex(p);
}

void CDrawable::resetGLItem()
{
    if (!m_pGLStream)
        return;
    // Mode -1 equals no GL mode, so the next addGLItem starts a new primitive even if it uses the
    // same mode as the last one. Without this reset, two line strips in a row would be joined.
    m_pGLStream->mode = -1;
    m_pGLStream->stripCount = 0;
    m_pGLStream->ring = 0;
}

void CDrawable::addStreamLine(int a, int b)
{
    const SGLStream& s = *m_pGLStream;
    // The line counts as flagged if either of its ends is, and the same holds for a triangle and
    // its three corners.
    m_GLNodeTree.makeItem<CGLLine>(m_nDrawableId, s.position[a], s.ijk[a], s.position[b], s.ijk[b],
                                   s.flag[a] || s.flag[b]);
}

void CDrawable::addStreamTriangle(int a, int b, int c)
{
    const SGLStream& s = *m_pGLStream;
    const double* positions[3] = {s.position[a], s.position[b], s.position[c]};
    const qint64* ijks[3] = {s.ijk[a], s.ijk[b], s.ijk[c]};
    m_GLNodeTree.makeItem<CGLTriangle>(m_nDrawableId, positions, ijks, s.flag[a] || s.flag[b] || s.flag[c]);
}

void CDrawable::addGLItem(const double* position, const qint64* ijk, unsigned mode, const CTransform& transform,
                          bool flag)
{
    if (!m_pGLStream)
        m_pGLStream = std::make_unique<SGLStream>();
    SGLStream& stream = *m_pGLStream;
    // Turns a stream of vertices in GL order into picking items. The last vertices are kept in up
    // to three slots and an item is made as soon as it is complete. A change of mode drops
    // vertices that had not completed a primitive.
    if (qint64(mode) != stream.mode) {
        stream.stripCount = 0;
        stream.ring = 0;
        stream.mode = qint64(mode);
    }
    // The position is copied and mapped once here, so the slots hold transformed points and the
    // caller's array stays untouched.
    double p[3] = {position[0], position[1], position[2]};
    if (!transform.m_Matrix.isIdentity())
        transform.m_Matrix.Map(p);
    const int r = int(stream.ring);
    auto store = [&](int slot) {
        for (int c = 0; c < 3; ++c) {
            stream.position[slot][c] = p[c];
            stream.ijk[slot][c] = ijk[c];
        }
        stream.flag[slot] = flag;
    };
    switch (mode) {
    case GL_POINTS: {
        m_GLNodeTree.makeItem<CGLPoint>(m_nDrawableId, p, ijk, 999999.0, flag)->m_nGroup = m_nGLItemGroup;
        break;
    }
    case GL_LINES:
        // Slots 0 and 1 are filled by turns, and each second vertex completes a separate line.
        store(r);
        if (r == 1)
            addStreamLine(0, 1);
        stream.ring = (r + 1) % 2;
        break;
    case GL_LINE_STRIP:
        // The previous vertex sits one slot back, written as r + 2 modulo 3 to stay positive.
        // Vertices 0 to 3 go to slots 0, 1, 2, 0 and give the lines (0,1), (1,2) and (2,0) in slot
        // numbers; the first vertex gives none.
        store(r);
        if (stream.stripCount > 0)
            addStreamLine((r + 2) % 3, r);
        ++stream.stripCount;
        stream.ring = (r + 1) % 3;
        break;
    case GL_TRIANGLES:
        store(r);
        if (r == 2)
            addStreamTriangle(0, 1, 2);
        stream.ring = (r + 1) % 3;
        break;
    case GL_TRIANGLE_STRIP:
        // From the third vertex on, each one forms a triangle with the two before it. The third
        // lands in slot 2 and gives slots (2,0,1); the fourth overwrites slot 0, the oldest, and
        // gives (0,1,2).
        store(r);
        if (stream.stripCount > 1)
            addStreamTriangle(r, (r + 1) % 3, (r + 2) % 3);
        ++stream.stripCount;
        stream.ring = (r + 1) % 3;
        break;
    default:
        break;
    }
}

void CDrawable::addGLItem(const DVector3D& position, const IVector3D& ijk, unsigned mode, const CTransform& transform,
                          bool flag)
{
    const double p[3] = {position.x, position.y, position.z};
    const qint64 n[3] = {ijk.i, ijk.j, ijk.k};
    addGLItem(p, n, mode, transform, flag);
}

void CDrawable::addGLPoint(const double* position, const qint64* ijk, const CTransform& transform, double value,
                           bool flag)
{
    // Points given with a value of their own bypass the vertex stream, so they do not disturb a
    // primitive that is being collected.
    double p[3] = {position[0], position[1], position[2]};
    if (!transform.m_Matrix.isIdentity())
        transform.m_Matrix.Map(p);
    m_GLNodeTree.makeItem<CGLPoint>(m_nDrawableId, p, ijk, value, flag)->m_nGroup = m_nGLItemGroup;
}

void CDrawable::addGLPoint(const DVector3D& position, const IVector3D& ijk, const CTransform& transform, double value,
                           bool flag)
{
    const double p[3] = {position.x, position.y, position.z};
    const qint64 n[3] = {ijk.i, ijk.j, ijk.k};
    addGLPoint(p, n, transform, value, flag);
}

CSurfaceShaderProgram* CDrawable::getShaderProgram() const
{
    return ShaderManager()->getSurfaceProgram(getShaderType());
}

double CDrawable::getCurrentTimeCode() const
{
    // Within a frame the cached time code is used, so the drawables of one simulation in a view
    // agree on it.
    if (const SFrameSimulation* entry = frameSimulation(m_nViewId, m_nSimulationId))
        return entry->timeCode;
    return SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
}

bool CDrawable::useDisplayLists()
{
    return Preferences()->m_bUseDisplayLists;
}

void CDrawable::resetGLNodeTree(const DVector3D& minimum, const DVector3D& maximum)
{
    // The old items are cleared before the tree gets its new limits; items are added after this
    // call.
    m_GLNodeTree.clearData();
    const double low[3] = {minimum.x, minimum.y, minimum.z};
    const double high[3] = {maximum.x, maximum.y, maximum.z};
    m_GLNodeTree.setLimits(low, high);
}

void CDrawable::clearXYZLimits()
{
    // An inverted box means empty: widening it with the first point sets both ends, and
    // updateLimit recognises it by its minimum.
    m_XYZMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_XYZMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
}

void CDrawable::widenLimits(double* minimum, double* maximum, const QMatrix4x4& matrix, const DVector3D& point)
{
    // The point is mapped in single precision, so the limits are only as fine as float. The two
    // arrays are widened and not reset, which lets several drawables share them.
    const QVector3D mapped = matrix.map(QVector3D(float(point.x), float(point.y), float(point.z)));
    for (int a = 0; a < 3; ++a) {
        minimum[a] = qMin(minimum[a], double(mapped[a]));
        maximum[a] = qMax(maximum[a], double(mapped[a]));
    }
}

void CDrawable::setPointSize() const
{
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dDrawingScale));
}

void CDrawable::setSimpleUniformData(CSurfaceShaderProgram* program) const
{
    // The model matrix is set to identity before the normal matrix is updated. The simple
    // drawables are drawn unlit, with a constant colour, no colormap and no threshold. Their
    // selection is read with check false, so a simulation that disallows selection does not
    // suppress it here.
    program->setModelMatrix(CTransform().m_ShaderMatrix);
    program->updateNormalMatrix();
    program->setSelected(getIsSelected(false) ? 1.0f : 0.0f);
    program->setHighlighted(getIsHighlighted(false) ? 1.0f : 0.0f);
    program->setAlphaValue(float(m_dAlphaValue));
    program->setAttributeValue(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
    program->setColorMap(QVector3D(0.0f, 0.0f, 0.0f));
    program->clearThresholdMatrix();
    program->setEnableLight(0.0f);
}

void CDrawable::sendSelectionState(CSurfaceShaderProgram* program, bool check) const
{
    const bool selected = getIsSelected(check);
    const bool highlighted = getIsHighlighted(check);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    // Selected or highlighted drawables are drawn opaque, whatever their own opacity is.
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlphaValue));
}

void CDrawable::sendModelMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model) const
{
    program->setModelMatrix(model);
    // A model that is not the identity also turns the normals, so their matrix is taken from the
    // view times the model. For the identity the program's own update is enough.
    if (model.isIdentity())
        program->updateNormalMatrix();
    else
        program->setNormalMatrix(CSurfaceShaderProgram::normalMatrixOf(program->getViewMatrix() * model), false);
}

void CDrawable::sendColormap(CSurfaceShaderProgram* program) const
{
    const QPointF range = getColormapRange();
    // The first component switches the colormap on or off, the other two are the ends of the
    // range. The texture is uploaded only when it is used.
    program->setColorMap(QVector3D(isColormapDrawn() ? 1.0f : 0.0f, float(range.x()), float(range.y())));
    if (isColormapDrawn())
        uploadColormapTexture();
}

double CDrawable::cellPointTolerance() const
{
    return CGridFetchScope::cellPointTolerance(m_nSimulationId, m_nItemId);
}

IGrid* CDrawable::fetchGrid(CDisposer& disposer) const
{
    // A held grid is returned without adding it to the caller's disposer, as it was already given
    // to the disposer passed to holdGrid. A fetched grid goes to the caller's disposer, so the
    // pointer must not be used beyond that disposer's life.
    if (m_pHeldGrid)
        return m_pHeldGrid;
    if (m_nItemId == -1)
        return nullptr;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, m_dTimeCode);
    disposer.append(grid);
    return grid;
}

void CDrawable::holdGrid(CDisposer* disposer)
{
    // The old pointer must be cleared first, or fetchGrid would just return it again. A null
    // disposer ends the holding; do that before the disposer that took the grid goes.
    m_pHeldGrid = nullptr;
    if (disposer)
        m_pHeldGrid = fetchGrid(*disposer);
}

IStructredSolution* CDrawable::fetchSolution(qint64 variableId, const IVector3D& ijkMin, const IVector3D& ijkMax,
                                             CDisposer& disposer) const
{
    ISolution* solution =
        SolutionManager()->getSolution(variableId, m_nSimulationId, m_nItemId, m_dTimeCode, ijkMin, ijkMax);
    // The solution is handed to the disposer before the cast, so one that is not structured is
    // released too although the caller gets null.
    disposer.append(solution);
    return dynamic_cast<IStructredSolution*>(solution);
}

IStructredSolution* CDrawable::fetchBlockSolution(qint64 variableId, CDisposer& disposer) const
{
    // Indices start at 1, so the whole block runs from (1, 1, 1) to its maximum.
    return fetchSolution(variableId, IVector3D(1, 1, 1), wholeBlockMaximum(), disposer);
}

void CDrawable::uploadColormapTexture() const
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    const unsigned char* texture = m_Colormap.getTexture();
    // This defines the image of whichever 1D texture is bound at the time, one RGB entry of three
    // bytes for each colour.
    if (gl && texture)
        gl->glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, GLsizei(m_Colormap.getEntryCount()), 0, GL_RGB, GL_UNSIGNED_BYTE,
                         texture);
}

void CDrawable::callDisplayList(int list)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (gl && list != -1)
        gl->glCallList(GLuint(list));
}

void CDrawable::drawSurfaceParts(CSurfaceShaderProgram* program, bool onTop, CSurfaceRawModel* model, unsigned lineMode)
{
    // Without a model the parts come from the display lists, with one from its buffers. An outline
    // replaces the wireframe only if it is wanted and the model has outline indices; otherwise the
    // wireframe indices serve for points and lines.
    const bool outlineSet = model && m_bDrawOutline && model->m_nOutlineCount > 0;
    if (m_bDrawNodes || m_bNodeVisible) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (!model)
            callDisplayList(m_nPointList);
        else
            model->drawPoints(outlineSet ? SurfaceIndices_Outline : SurfaceIndices_Wireframe);
    }
    // In the on-top pass a shaded drawable shows its lines instead of its faces. A plain Shaded
    // type with onTop true therefore draws the wireframe here and skips the faces below.
    if ((onTop && m_bDrawShaded) || m_bDrawWireframe || m_bDrawOutline) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (!model)
            callDisplayList(m_bDrawOutline && m_nOutlineList != -1 ? m_nOutlineList : m_nWireframeList);
        else if (outlineSet)
            model->drawOutlines();
        if (model && !outlineSet && model->m_nWireframeCount > 0)
            model->drawWireframe(lineMode);
    }
    if (m_bDrawShaded && !onTop) {
        // Faces are drawn without selection colours and with the drawable's own opacity, so a
        // selection shows on the points and lines only.
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlphaValue));
        program->setConstColor(m_ShadeColor);
        program->setEnableLight(1.0f);
        if (!model)
            callDisplayList(m_nShadedList);
        else if (model->m_nShadedCount > 0)
            drawFaces(program, *model);
        // The selection state comes back for what is drawn after the faces.
        sendSelectionState(program, true);
    }
}

void CDrawable::drawSingleSurface(CSurfaceShaderProgram* program, bool onTop, CSurfaceRawModel& model,
                                  const std::function<void()>& compileLists, const std::function<void()>& uploadModel,
                                  bool countUpload)
{
    // Both ways rebuild only when the geometry is out of date. With display lists the old ones are
    // deleted before compileLists makes new ones, and the flag is set here. With a model,
    // uploadModel fills the buffers, and countUpload says whether that counts as an update.
    if (useDisplayLists()) {
        if (!m_bGeometryUpdated) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            clearDisplayLists();
            compileLists();
            m_bGeometryUpdated = true;
        }
        drawSurfaceParts(program, onTop);
        return;
    }
    model.ReCreate();
    if (!m_bGeometryUpdated) {
        if (countUpload) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
        }
        uploadModel();
    }
    // A model without data is not bound at all; Prepare and Finish must enclose the drawing.
    if (!model.m_bHasData)
        return;
    model.Prepare();
    drawSurfaceParts(program, onTop, &model, GL_LINES);
    model.Finish();
}

void CDrawable::placeXYZLimits(const CTransform& transform)
{
    double low[3] = {m_XYZMinimum.x, m_XYZMinimum.y, m_XYZMinimum.z};
    double high[3] = {m_XYZMaximum.x, m_XYZMaximum.y, m_XYZMaximum.z};
    // An empty box passes through unchanged, because updateLimit skips it.
    updateLimit(transform, low, high);
    m_XYZMinimum = DVector3D(low);
    m_XYZMaximum = DVector3D(high);
}

bool CDrawable::isModelLost(const CRawModel& model)
{
    // A model matters only while display lists are off, so with lists on it never counts as lost.
    return !useDisplayLists() && model.IsReCreate();
}

int CDrawable::compileDisplayList(const std::function<void(QOpenGLFunctions_2_1*)>& body)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    // The checks come before a list id is generated, so a failure returns -1, which
    // callDisplayList ignores.
    if (!getShaderProgram() || !gl)
        return -1;
    const int list = generateDisplayList();
    // GL_COMPILE records the commands without executing them; nothing appears until the list is
    // called.
    gl->glNewList(GLuint(list), GL_COMPILE);
    body(gl);
    gl->glEndList();
    return list;
}

int CDrawable::compilePointList(const QVector<DVector3D>& positions)
{
    if (positions.isEmpty())
        return -1;
    return compileDisplayList([&](QOpenGLFunctions_2_1* gl) {
        // The attributes are recorded in the list with the vertices, so calling it sets them again
        // whatever was drawn before. The points get a fixed normal along z.
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        drawInPieces(gl, GL_POINTS, positions.size(), [&](qint64 i) { addGlVertex(positions.at(int(i))); });
    });
}

int CDrawable::compileIndexedList(const QVector<DVector3D>& positions, const QVector<unsigned>& indices, unsigned mode,
                                  const QVector<DVector3D>* normals)
{
    // An empty list of positions makes no display list. Each index must be valid in positions and,
    // if normals are given, in normals as well, as the two run in parallel.
    if (positions.isEmpty())
        return -1;
    return compileDisplayList([&](QOpenGLFunctions_2_1* gl) {
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        if (!normals)
            gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        drawInPieces(gl, mode, indices.size(), [&](qint64 i) {
            const int v = int(indices.at(int(i)));
            // The normal has to be sent before its vertex, because glVertex takes the attribute
            // values current at that moment.
            if (normals) {
                const DVector3D& normal = normals->at(v);
                gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, float(normal.x), float(normal.y),
                                     float(normal.z));
            }
            addGlVertex(positions.at(v));
        });
    });
}

void CDrawable::drawFaces(CSurfaceShaderProgram* program, CSurfaceRawModel& model)
{
    // Faces are never outline fragments: the outline flags of their corners are for the lines.
    model.setAttributeArrayEnabled(CSurfaceShaderProgram::Attribute_IsOutline, false);
    // With the array switched off the shader reads this constant instead. The array is switched on
    // again after the faces, since the lines need their flags.
    program->setAttributeValue(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
    // Lives to the end of the function, so its changes to the GL state cover drawShaded and are
    // then undone.
    const CFaceState state(program);
    model.drawShaded();
    model.setAttributeArrayEnabled(CSurfaceShaderProgram::Attribute_IsOutline, true);
}

CDrawable::CFaceState::CFaceState(const CSurfaceShaderProgram* program)
{
    QOpenGLFunctions_2_1* gl = program ? legacyGL() : nullptr;
    if (!gl)
        return;
    // The fragment shader writes the opacity last sent as every fragment's alpha.
    m_bUnblended = program->getAlphaValue() == 1.0f && gl->glIsEnabled(GL_BLEND);
    m_bUnsmoothed = gl->glIsEnabled(GL_POINT_SMOOTH);
    if (m_bUnblended)
        gl->glDisable(GL_BLEND);
    if (m_bUnsmoothed)
        gl->glDisable(GL_POINT_SMOOTH);
}

CDrawable::CFaceState::~CFaceState()
{
    // Legacy GL is asked for only if there is something to restore.
    QOpenGLFunctions_2_1* gl = m_bUnblended || m_bUnsmoothed ? legacyGL() : nullptr;
    if (!gl)
        return;
    if (m_bUnblended)
        gl->glEnable(GL_BLEND);
    if (m_bUnsmoothed)
        gl->glEnable(GL_POINT_SMOOTH);
}

void CDrawable::setPlainPickReport(const DVector3D& position, DVector3D& xyz, IVector3D& ijk, QString& name,
                                   double& value, QString& text)
{
    xyz = position;
    // The report of drawables that know only a position: index (0, 0, 0), no name or text, and
    // DBL_MAX as the mark for no value.
    ijk = IVector3D(0, 0, 0);
    name.clear();
    value = DBL_MAX;
    text.clear();
}

QByteArray CDrawable::saveDispToByteArray() const
{
    // Drawables write bytes of much the same size: room for those of the last one, written at once.
    thread_local int lastSize = 0;
    CByteWriter writer;
    writer.reserve(lastSize);
    writeDispFields(writer);
    lastSize = writer.bytes().size();
    return writer.bytes();
}

void CDrawable::writeDispTo(CByteWriter& writer) const
{
    // Writes the same fields as saveDispToByteArray, but straight into the caller's writer as a
    // nested array, which saves an extra buffer.
    const int start = writer.beginArray();
    writeDispFields(writer);
    writer.endArray(start);
}

void CDrawable::writeDispFields(CByteWriter& writer) const
{
    // A variable the loaded bytes named that is not there yet is written as it was read.
    auto identification = [](qint64 variableId, const QByteArray& kept) {
        const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
        return variable ? variable->saveIdentification() : kept;
    };
    const QPointF range = getColormapRange();
    const SSeldom& state = seldom();
    const int counted = writer.bytes().size();
    // The order of the fields from here on is the format: loadDispFromByteArray reads them one by
    // one in the same order, so a field that is added, dropped or moved must change in both
    // places.
    writer << DisplayComparison::drawCount(m_nUpdateCount);
    DisplayComparison::noteCounts(writer, counted, 1);
    writer << m_bVisible << m_bIsMasked << m_bNodeVisible
           << m_bDisplayOnNodes << qint64(m_eDisplayType) << m_bDrawWireframe << m_bDrawShaded << m_bDrawNodes
           << m_bDrawOutline << m_bShowHoles << m_bDrawContours << state.contourCount << m_bGeometricColor
           << m_bThresholdEnabled << state.thresholdRange.x() << state.thresholdRange.y() << m_ShadeColor
           << m_dLineThickness << m_WireframeColor << m_dAlphaValue << state.vectorPlane << state.vectorSkip
           << state.vectorHeadScale << state.vectorBodyScale << qint64(m_Colormap.m_nColormap) << range.x() << range.y()
           << m_Colormap.m_bBindToLocalRange;
    // A legend that was never made is written as default bytes, so that saving does not create
    // one.
    const QByteArray legend = state.annotationColormap ? state.annotationColormap->saveToByteArray()
                                                       : CAnnotationColormap::defaultBytes(m_nDrawableId, m_LegendCover);
    // The legend's bytes follow their 32-bit length.
    const int legendAt = writer.bytes().size() + 4;
    writer << legend;
    if (DisplayComparison::notingCounts())
        for (const auto& run : CAnnotationColormap::countRuns(legend))
            DisplayComparison::noteCounts(writer, legendAt + run.first, run.second, 1);
    writer << identification(m_nScalarVariable, state.keptScalar)
           << identification(state.vectorVariable, state.keptVector)
           << identification(state.thresholdVariable, state.keptThreshold);
    const int drawn = writer.bytes().size();
    writer << DisplayComparison::drawnValue(m_dTimeCode) << DisplayComparison::drawnValue(m_dMinimumValue)
           << DisplayComparison::drawnPoint(m_MinimumLocation) << DisplayComparison::drawnValue(m_dMaximumValue)
           << DisplayComparison::drawnPoint(m_MaximumLocation);
    // Three values and two points of three.
    DisplayComparison::noteCounts(writer, drawn, 9);
}

bool CDrawable::loadDispFromByteArray(const QByteArray& bytes, double version)
{
    // Loading has three stages: read everything into this local struct, check it, then apply it. A
    // failure in the first two returns false and leaves the drawable as it was.
    struct SDisp
    {
        qint64 updateCount = 0;
        bool visible = false, masked = false, nodeVisible = false, onNodes = false;
        qint64 displayType = 0;
        bool wireframe = false, shaded = false, nodes = false, outline = false, holes = false, contours = false;
        qint64 contourCount = 0;
        bool geometric = false, thresholdEnabled = false;
        double thresholdMin = 0, thresholdMax = 0;
        QColor shadeColor;
        double lineThickness = 0;
        QColor wireframeColor;
        double alpha = 0;
        qint64 vectorPlane = 0, vectorSkip = 0;
        double headScale = 0, bodyScale = 0;
        qint64 colormap = 0;
        double colormapMin = 0, colormapMax = 0;
        bool bind = false;
        QByteArray legend, scalar, vector, threshold;
        double timeCode = 0, minimum = 0;
        DVector3D minimumLocation;
        double maximum = 0;
        DVector3D maximumLocation;
    } d;
    CByteReader r(bytes);
    // The chain stops at the first field that cannot be read, so bytes that are too short are
    // refused. The order is that of writeDispFields.
    const bool read = r.read(d.updateCount) && r.read(d.visible) && r.read(d.masked) && r.read(d.nodeVisible) &&
                      r.read(d.onNodes) && r.read(d.displayType) && r.read(d.wireframe) && r.read(d.shaded) &&
                      r.read(d.nodes) && r.read(d.outline) && r.read(d.holes) && r.read(d.contours) &&
                      r.read(d.contourCount) && r.read(d.geometric) && r.read(d.thresholdEnabled) &&
                      r.read(d.thresholdMin) && r.read(d.thresholdMax) && r.read(d.shadeColor) &&
                      r.read(d.lineThickness) && r.read(d.wireframeColor) && r.read(d.alpha) && r.read(d.vectorPlane) &&
                      r.read(d.vectorSkip) && r.read(d.headScale) && r.read(d.bodyScale) && r.read(d.colormap) &&
                      r.read(d.colormapMin) && r.read(d.colormapMax) && r.read(d.bind) && r.read(d.legend) &&
                      r.read(d.scalar) && r.read(d.vector) && r.read(d.threshold) && r.read(d.timeCode) &&
                      r.read(d.minimum) && r.read(d.minimumLocation) && r.read(d.maximum) && r.read(d.maximumLocation);
    if (!read)
        return false;
    // Damaged values are refused before anything changes: unknown kinds and numbers that are not finite.
    const double reals[] = {d.thresholdMin,      d.thresholdMax,      d.lineThickness,     d.alpha,
                            d.headScale,         d.bodyScale,         d.colormapMin,       d.colormapMax,
                            d.timeCode,          d.minimum,           d.maximum,           d.minimumLocation.x,
                            d.minimumLocation.y, d.minimumLocation.z, d.maximumLocation.x, d.maximumLocation.y,
                            d.maximumLocation.z};
    for (double value : reals)
        if (!std::isfinite(value))
            return false;
    if (d.displayType < 0 || d.displayType >= DisplayTypeCount)
        return false;
    // The legend too is read before anything changes; default bytes leave a legend never made unmade.
    std::optional<qint32> cover;
    std::optional<CAnnotationColormap> legend;
    const CAnnotationColormap* made = findAnnotationColormap();
    // If there is a legend already, the bytes are loaded into a copy of it, so that a failure
    // leaves the real one unchanged. If there is none and the bytes are the defaults, only the
    // cover value is noted for a later legend.
    if (made || !CAnnotationColormap::isDefaultBytes(d.legend, cover)) {
        legend.emplace(made ? *made : CAnnotationColormap());
        if (!legend->loadFromByteArray(d.legend, version))
            return false;
    }
    // An unknown colour table falls back to the default one; the rest of the state still loads.
    if (!CColormap::isValidIndex(d.colormap)) {
        Debugger()->Debug(QString("Colormap index %1 out of range; using %2").arg(d.colormap).arg(ColormapName_RGBLinear),
                          DebugLevelError);
        d.colormap = ColormapName_RGBLinear;
    }

    SceneRevision::touch();
    m_nUpdateCount = d.updateCount;
    ++m_nLoads;
    m_bVisible = d.visible;
    m_bIsMasked = d.masked;
    m_bNodeVisible = d.nodeVisible;
    m_bDisplayOnNodes = d.onNodes;
    // The type and the drawing flags are assigned directly and not through setDisplayType, which
    // would derive the flags from the type and lose a combination that was set one by one.
    m_eDisplayType = DisplayType_e(d.displayType);
    m_bDrawWireframe = d.wireframe;
    m_bDrawShaded = d.shaded;
    m_bDrawNodes = d.nodes;
    m_bDrawOutline = d.outline;
    m_bShowHoles = d.holes;
    m_bDrawContours = d.contours;
    setSeldom(&SSeldom::contourCount, d.contourCount);
    m_bGeometricColor = d.geometric;
    m_bThresholdEnabled = d.thresholdEnabled;
    setSeldom(&SSeldom::thresholdRange, QPointF(d.thresholdMin, d.thresholdMax));
    m_ShadeColor = d.shadeColor;
    m_dLineThickness = d.lineThickness;
    m_WireframeColor = d.wireframeColor;
    m_dAlphaValue = d.alpha;
    setSeldom(&SSeldom::vectorPlane, d.vectorPlane);
    setSeldom(&SSeldom::vectorSkip, d.vectorSkip);
    setSeldom(&SSeldom::vectorHeadScale, d.headScale);
    setSeldom(&SSeldom::vectorBodyScale, d.bodyScale);
    m_dTimeCode = d.timeCode;
    m_dMinimumValue = d.minimum;
    m_MinimumLocation = d.minimumLocation;
    m_dMaximumValue = d.maximum;
    m_MaximumLocation = d.maximumLocation;

    m_Colormap.m_nColormap = ColormapName_e(d.colormap);
    // A restored range other than the current one is taken as typed: its source is not stored.
    // The unset pair is a range still awaited.
    const QPointF restored(d.colormapMin, d.colormapMax);
    // A range that is still awaited keeps the group it waits for; if none was awaited, group 0 is
    // used. The comparison with the present range has to come before setRange.
    if (!CColormap::isRangeHad(restored))
        m_Colormap.awaitRange(m_Colormap.m_nRangeSource == ColormapRangeAwaited ? m_Colormap.m_nAwaitedGroup : 0);
    else if (restored != m_Colormap.m_Range)
        m_Colormap.m_nRangeSource = ColormapRangeTyped;
    m_Colormap.setRange(restored);
    m_Colormap.m_bBindToLocalRange = d.bind;
    if (legend) {
        CAnnotationColormap* own = getAnnotationColormap();
        *own = *legend;
        // The assignment above also copied the id in the loaded bytes, which may be that of
        // another drawable, so this drawable's id is set again.
        own->DrawableId(m_nDrawableId);
    } else {
        m_LegendCover = cover;
    }
    // A name without a variable gives -1, and the lines below then keep the name itself.
    m_nScalarVariable = VariableManager()->searchVariable(d.scalar);
    setSeldom(&SSeldom::vectorVariable, VariableManager()->searchVariable(d.vector));
    setSeldom(&SSeldom::thresholdVariable, VariableManager()->searchVariable(d.threshold));
    // What names no variable now is kept as read, so that it is written back and taken up once
    // its variable is there.
    const auto keep = [this](QByteArray SSeldom::*field, qint64 found, const QByteArray& read) {
        const QByteArray kept = found == -1 ? read : QByteArray();
        // An empty value is written too if the block exists, to remove a name left from an earlier
        // load. Without a block there is nothing to remove and none is made.
        if (m_pSeldom || !kept.isEmpty())
            seldomMade().*field = kept;
    };
    keep(&SSeldom::keptScalar, m_nScalarVariable, d.scalar);
    keep(&SSeldom::keptVector, seldom().vectorVariable, d.vector);
    keep(&SSeldom::keptThreshold, seldom().thresholdVariable, d.threshold);
    // Comes last, so that whatever is rebuilt uses the complete loaded state.
    setAllOutdated();
    return true;
}
