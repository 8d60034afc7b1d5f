#pragma once

#include "core/CGLNode.h"
#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "framework/DisplayType.h"
#include "framework/IDrawable.h"
#include "framework/SceneRevision.h"
#include "view/CAnnotationColormap.h"
#include "view/CColormap.h"
#include "view/Shader.h"

#include <QColor>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVector>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

class CByteWriter;
class CDisposer;
class CGLPoint;
class IGrid;
class IStructredSolution;
class CRawModel;
class CSurfaceRawModel;
class QOpenGLFunctions_2_1;
class CSurfaceShaderProgram;
class CSurfaceFrame;
class QOpenGLContextGroup;

// A drawable's model matrix that takes no room of its own while it is an identity (the placement of
// most items): the default one, or the identity a transform's matrix gives. Reads as the matrix
// last assigned, to the byte.
class CModelMatrix
{
public:
    CModelMatrix() = default;
    ~CModelMatrix();
    CModelMatrix(const CModelMatrix&) = delete;
    CModelMatrix& operator=(const CModelMatrix&) = delete;

    CModelMatrix& operator=(const QMatrix4x4& matrix);
    operator const QMatrix4x4&() const;

private:
    // Null for the default matrix; a shared identity; else owned.
    const QMatrix4x4* m_pMatrix = nullptr;
};

// One scene object of one view: everything the drawables share (ids,
// visibility, the display type with its drawing flags, colours, opacity,
// vector settings, the colormap and its legend, the variables shown, the
// out-of-date flags, value range and bounds, six display lists, the picking
// tree and the display bytes). Subclasses prepare their arrays, draw, give
// their limits and answer picks. Setters only store values and mark parts
// outdated; rebuilding happens in prepareArrays and Draw, inside the view's
// paint with its context current. GUI thread only.
class CDrawable : public IDrawable
{
public:
    // Takes the next drawable id, sets the defaults and the display type
    // Outline, marks everything outdated and registers with the drawable manager.
    CDrawable(Shader_e kind, qint64 simulationId, qint64 viewId, qint64 itemId);
    // Deletes the display lists and unregisters.
    ~CDrawable() override;

    // Unregisters and deletes the drawable in the event loop (as a deferred delete, at most once).
    void startDelete() override;
    // The drawables made and not yet deleted.
    static qint64 getLiveCount();
    // An object that goes with the drawable (its destroyed signal tells that the drawable is gone),
    // made at the first call.
    QObject* getLifetimeToken();
    // The drawable whose token the object is, or null.
    static CDrawable* findTokenDrawable(QObject* object);
    // Deletes every display list; all six names become -1.
    virtual void clearDisplayLists();
    // Whether the view must prepare the arrays whatever the visibility; false.
    virtual bool isDataRefresh() const;
    // Whether the arrays must be prepared before drawing; false.
    virtual bool isPrepareArrays() const;
    // Rebuilds what is outdated; nothing.
    void prepareArrays() override;
    // The display state as bytes.
    virtual QByteArray saveDispToByteArray() const;
    // The same bytes as a byte array field, as writer << saveDispToByteArray() writes them;
    // a drawable of the base bytes writes them in place.
    virtual void writeDispTo(CByteWriter& writer) const;
    // Reads the display state; false when the bytes are damaged (nothing
    // changed) or when the legend refuses its bytes (the rest applied).
    virtual bool loadDispFromByteArray(const QByteArray& bytes, double version);

    void setDrawableId(qint64 id) override;
    qint64 getDrawableId() const override { return m_nDrawableId; }
    void setViewId(qint64 viewId) override { setState(m_nViewId, viewId); }
    qint64 getViewId() const override { return m_nViewId; }
    qint64 getSimulationId() const override { return m_nSimulationId; }
    // The item the drawable shows part of.
    qint64 getItemId() const { return m_nItemId; }

    // The owning selectable (a plain pointer the selectable sets).
    virtual void setSelectable(ISelectable* selectable);
    virtual ISelectable* getSelectable() const { return m_pSelectable; }
    QVector<ISelectable*> getSelectableList(qint64 mask, bool force) const override;

    void setVisible(bool visible) override { setState(m_bVisible, visible); }
    // Visible and not masked.
    bool getVisible() const override { return m_bVisible && !m_bIsMasked; }
    virtual void setIsMasked(bool masked) { setState(m_bIsMasked, masked); }
    virtual bool getIsMasked() const { return m_bIsMasked; }
    virtual void setNodeVisible(bool visible) { setState(m_bNodeVisible, visible); }
    virtual bool getNodeVisible() const { return m_bNodeVisible; }
    // Values at nodes (else at cell centres); a change marks all outdated.
    virtual void setDisplayOnNodes(bool onNodes);
    virtual bool getDisplayOnNodes() const { return m_bDisplayOnNodes; }

    // Sets the display type with its drawing flags; ignores types not allowed
    // and Contour or Vector without their variable.
    virtual void setDisplayType(DisplayType_e type);
    virtual DisplayType_e getDisplayType() const { return m_eDisplayType; }
    // The display type with Shaded and ShadedWireframe answered as Wireframe.
    virtual DisplayType_e getAlternativeDisplayType() const;
    virtual void setDrawWireframe(bool draw) { setState(m_bDrawWireframe, draw); }
    virtual bool getDrawWireframe() const { return m_bDrawWireframe; }
    virtual void setDrawShaded(bool draw) { setState(m_bDrawShaded, draw); }
    virtual bool getDrawShaded() const { return m_bDrawShaded; }
    virtual void setDrawNodes(bool draw) { setState(m_bDrawNodes, draw); }
    virtual bool getDrawNodes() const { return m_bDrawNodes; }
    virtual void setDrawOutline(bool draw) { setState(m_bDrawOutline, draw); }
    virtual bool getDrawOutline() const { return m_bDrawOutline; }
    // Whether blanked points are hidden; a change marks all outdated.
    virtual void setShowHoles(bool show);
    virtual bool getShowHoles() const { return m_bShowHoles; }
    virtual void setDrawContours(bool draw) { setState(m_bDrawContours, draw); }
    // A scalar variable is set and (draw contours or display type Contour).
    virtual bool isContourDrawn() const;
    virtual bool getDrawContours() const { return m_bDrawContours; }
    virtual void setDrawVectors(bool draw) { setState(m_bDrawVectors, draw); }
    // A vector variable is set and (draw vectors or display type Vector).
    virtual bool isVectorDrawn() const;
    virtual bool getDrawVectors() const { return m_bDrawVectors; }
    // A change marks the contours outdated.
    virtual void setContourCount(qint64 count);
    virtual qint64 getContourCount() const { return seldom().contourCount; }
    virtual void setGeometricColor(bool geometric) { setState(m_bGeometricColor, geometric); }
    virtual bool getGeometricColor() const { return m_bGeometricColor; }
    // A change marks the threshold outdated: prepared values hold the variable's only while it is on.
    virtual void setThresholdEnabled(bool enabled);
    virtual bool getThresholdEnabled() const { return m_bThresholdEnabled; }
    virtual void setThresholdRange(const QPointF& range) { setSeldom(&SSeldom::thresholdRange, range); }
    virtual QPointF getThresholdRange() const { return seldom().thresholdRange; }
    virtual void setShadeColor(const QColor& color) { setState(m_ShadeColor, color); }
    virtual QColor getShadeColor() const { return m_ShadeColor; }
    virtual void setWireframeColor(const QColor& color) { setState(m_WireframeColor, color); }
    virtual QColor getWireframeColor() const { return m_WireframeColor; }
    virtual void setLineThickness(double thickness) { setState(m_dLineThickness, thickness); }
    virtual double getLineThickness() const { return m_dLineThickness; }
    virtual void setAlphaValue(double alpha) { setState(m_dAlphaValue, alpha); }
    virtual double getAlphaValue() const { return m_dAlphaValue; }
    virtual void setVectorPlane(qint64 plane) { setSeldom(&SSeldom::vectorPlane, plane); }
    virtual qint64 getVectorPlane() const { return seldom().vectorPlane; }
    virtual void setVectorSkip(qint64 skip) { setSeldom(&SSeldom::vectorSkip, skip); }
    virtual qint64 getVectorSkip() const { return seldom().vectorSkip; }
    virtual void setVectorHeadScale(double scale) { setSeldom(&SSeldom::vectorHeadScale, scale); }
    virtual double getVectorHeadScale() const { return seldom().vectorHeadScale; }
    virtual void setVectorBodyScale(double scale) { setSeldom(&SSeldom::vectorBodyScale, scale); }
    virtual double getVectorBodyScale() const { return seldom().vectorBodyScale; }
    virtual void setShowTransformPreview(bool show) { setState(m_bShowTransformPreview, show); }
    bool getShowTransformPreview() const { return m_bShowTransformPreview; }
    // Takes the transform's matrix with freshly derived forms and identity flag.
    virtual void setTransformPreview(const CTransform& transform);
    // The identity until a preview is set.
    const CTransform& getTransformPreview() const;

    // A scalar variable is set, geometric colour is off, the variable has values and the range is
    // had (or none of the values is finite: they show in their own colour).
    virtual bool isColormapDrawn() const;
    // Whether the scalar variable has no values at the prepared time code (no
    // solution, or its file could not be read): the surface is drawn uncoloured.
    bool getValuesMissing() const { return m_bValuesMissing; }
    // Whether the values shown at the prepared time code are there but none of them is finite.
    bool getNoFiniteValues() const { return m_bNoFiniteValues; }
    // Takes the colormap's kind and its range in effect, with the range's source when
    // the range changes or the colormap names one; contours become outdated.
    virtual void setColormap(const CColormap& colormap);
    virtual CColormap getColormap() const { return m_Colormap; }
    // Takes the colour table alone, the range as it is; contours become outdated.
    void setColormapName(ColormapName_e name);
    virtual ColormapName_e getColormapName() const { return m_Colormap.m_nColormap; }
    // Sets a typed range (a range equal to the current one keeps its source); contours become outdated.
    virtual void setColormapRange(const QPointF& range);
    // The local range when the colormap is bound to it and one is set, else the colormap's range.
    virtual QPointF getColormapRange() const;
    // Prepares the arrays while the solution is outdated, then gives (minimum, maximum) value.
    QPointF updateColormapRange() override;
    ColormapRangeSource_e getColormapRangeSource() const override { return m_Colormap.m_nRangeSource; }
    QPointF getColormapBaseRange() const override { return m_Colormap.m_Range; }
    // Sets a range taken from values and its source; contours become outdated.
    void setColormapValueRange(const QPointF& range, ColormapRangeSource_e source) override;
    // Keeps a copy of the colormap and contour count / puts it back (contours outdated).
    virtual void backupColormap();
    virtual void restoreColormap();
    // The colormap's bind-to-local-range flag; the setter marks contours outdated.
    virtual void setBindColormapToLocalRange(bool bind);
    virtual bool getBindColormapToLocalRange() const { return m_Colormap.m_bBindToLocalRange; }
    // The drawable's colour legend, made at the first call: until then the drawable has a legend of
    // default settings, hidden, whose bytes it writes from bytes all such drawables share.
    virtual CAnnotationColormap* getAnnotationColormap();
    // The legend when it was made, else null (a hidden legend of default settings).
    const CAnnotationColormap* findAnnotationColormap() const
    {
        return m_pSeldom ? m_pSeldom->annotationColormap.get() : nullptr;
    }

    // A change marks the solution and contours outdated; every call turns geometric colour off.
    void setScalarVariable(qint64 variableId) override;
    qint64 getScalarVariable() const override { return m_nScalarVariable; }
    // The scalar variable when geometric colour is off or contours are drawn, else -1.
    virtual qint64 getUsedScalarVariable() const;
    // The colouring variable in effect (the same as getUsedScalarVariable).
    qint64 getValueVariable() const { return getUsedScalarVariable(); }
    // A change marks the vectors outdated; every call asks for display type Vector.
    void setVectorVariable(qint64 variableId) override;
    qint64 getVectorVariable() const override { return seldom().vectorVariable; }
    // A change marks the threshold outdated.
    void setThresholdVariable(qint64 variableId) override;
    qint64 getThresholdVariable() const override { return seldom().thresholdVariable; }
    // Takes up the variables that loaded display bytes named but that were not there then (their
    // identifications are kept and written back as read until a variable is set); true when one
    // was found now.
    bool resolveKeptVariables() override;
    // Whether the display bytes loaded last named a variable that is not there yet (of them all,
    // or the scalar variable).
    bool getHasKeptVariables() const override;
    bool getHasKeptScalarVariable() const;

    // Draws the drawable; depthTestOff is true in the view's selection and highlight passes.
    virtual void Draw(bool depthTestOff) = 0;
    // Widens the three-element minimum and maximum by the drawn points mapped by the matrix.
    virtual void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const = 0;
    // The picking report for an item of this drawable's picking tree.
    virtual void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                              QString& text) = 0;
    // The drawable's placement transform; the identity.
    virtual CTransform getModelTransform() const;

    void setGeometryOutdated() override { setState(m_bGeometryUpdated, false); }
    void setSolutionOutdated() override { setState(m_bSolutionUpdated, false); }
    void setThresholdOutdated() override { setState(m_bThresholdUpdated, false); }
    void setVectorOutdated() override { setState(m_bVecUpdated, false); }
    void setContourOutdated() override { setState(m_bContourUpdated, false); }

    // The program kind the drawable is drawn with now: vector while vectors are drawn, else its own.
    virtual Shader_e getShaderType() const;
    // Whether the view draws the drawable in the pass of a program kind.
    virtual bool takesPartInPass(Shader_e pass) const { return getShaderType() == pass; }
    CDrawable* asDrawable() final { return this; }
    // The drawable as a surface frame (which the view draws in batches), or null.
    virtual CSurfaceFrame* asSurfaceFrame() { return nullptr; }
    // (minimum value, maximum value).
    virtual QPointF getVariableRange() const;
    // The extreme value (out) and where it lies.
    virtual DVector3D getMinimum(double* value) const;
    virtual DVector3D getMaximum(double* value) const;
    // The spatial bounds.
    virtual DVector3D getXYZMinimum() const { return m_XYZMinimum; }
    virtual DVector3D getXYZMaximum() const { return m_XYZMaximum; }
    // Within a frame the view's paint opens, what the drawables ask that a paint never changes is
    // looked up once: each simulation's time code and whether it allows selection and highlight,
    // each drawable's selection and highlight. Frames nest; each thread has its own.
    class CFrame
    {
    public:
        CFrame();
        ~CFrame();
        CFrame(const CFrame&) = delete;
        CFrame& operator=(const CFrame&) = delete;
    };

    // Whether the owner or a selectable above it is selected; with check, false
    // also when the simulation refuses selection.
    virtual bool getIsSelected(bool check) const;
    // The same for the hover highlight.
    virtual bool getIsHighlighted(bool check) const;
    // The root of the picking tree.
    virtual CGLNode* getGLNodeTree() { return &m_GLNodeTree; }
    // Maps the box [minimum, maximum] by the transform and replaces it by the
    // bounds of its corners; unchanged for an empty box or the identity.
    virtual void updateLimit(const CTransform& transform, double* minimum, double* maximum) const;

    // Widens the XYZ bounds to include the point.
    void addVertex(const double* point);
    void addVertex(const DVector3D& point);
    // Emits the point as an immediate-mode vertex in single precision.
    void addGlVertex(const double* point) const;
    void addGlVertex(const DVector3D& point) const;
    // Passes one drawn vertex of a primitive of the mode to the picking stream;
    // finished primitives become picking items of the tree.
    void addGLItem(const double* position, const qint64* ijk, unsigned mode, const CTransform& transform, bool flag);
    void addGLItem(const DVector3D& position, const IVector3D& ijk, unsigned mode, const CTransform& transform,
                   bool flag);
    // Adds one picking point with a value, outside the stream.
    void addGLPoint(const double* position, const qint64* ijk, const CTransform& transform, double value, bool flag);
    void addGLPoint(const DVector3D& position, const IVector3D& ijk, const CTransform& transform, double value,
                    bool flag);
    // Starts a new primitive in the picking stream.
    void resetGLItem();
    // The group that the point items added from now on carry (0 at first).
    void setGLItemGroup(int group) { m_nGLItemGroup = group; }

    // The model matrix the drawable sends.
    const QMatrix4x4& getModelMatrix() const { return m_ModelMatrix; }
    // The up-to-date flags (1 = current).
    bool isGeometryUpdated() const { return m_bGeometryUpdated; }
    bool isSolutionUpdated() const { return m_bSolutionUpdated; }
    bool isThresholdUpdated() const { return m_bThresholdUpdated; }
    bool isVectorUpdated() const { return m_bVecUpdated; }
    bool isContourUpdated() const { return m_bContourUpdated; }
    // The display revision: grows each time display lists or buffers are rebuilt. Loaded display
    // bytes set it back to the count they hold.
    qint64 getUpdateCount() const { return m_nUpdateCount; }
    // A revision that never repeats over the drawable's life, loads included: the low 32 bits of
    // the display revision under the number of loads. What is cached against it is current only
    // while it is unchanged.
    qint64 getArraysRevision() const { return qint64(quint64(m_nLoads) << 32 | quint32(m_nUpdateCount)); }
    // The display types setDisplayType accepts.
    const QVector<DisplayType_e>& getDisplayTypeList() const { return m_vDisplayTypeList; }

protected:
    // Adds Contour and Vector to the display types; the drawables that take the same ones share one list.
    void addValueDisplayTypes();
    // Records, once the values shown were scanned, whether the scalar variable's values are
    // missing; without values there is no range of values either (no extreme points, nothing for
    // a range taken from the values). Values shown none of which is finite are noted so as well
    // (shown: whether any value was shown at all).
    void setValuesMissing(bool missing, bool shown = true);
    // Whether a value shown takes part in the drawable's range of values: one that is not finite
    // (NaN, an infinity) never does (it is drawn in a colour of its own), nor the largest double
    // or its negative, which stand for no value.
    static bool isRangeValue(double value) { return std::isfinite(value) && std::fabs(value) != DBL_MAX; }
    // Widens the range of values to a value shown at a place, with the place of a new extreme.
    void widenRange(double value, const DVector3D& at)
    {
        if (value < m_dMinimumValue) {
            m_dMinimumValue = value;
            m_MinimumLocation = at;
        }
        if (value > m_dMaximumValue) {
            m_dMaximumValue = value;
            m_MaximumLocation = at;
        }
    }
    // The program of getShaderType, or null.
    CSurfaceShaderProgram* getShaderProgram() const;
    // The simulation's time code in the drawable's view.
    double getCurrentTimeCode() const;
    // Whether the drawables draw through display lists (else vertex-buffer models).
    static bool useDisplayLists();
    // A new display list name, recording the share group that holds it; 0 without a context.
    int generateDisplayList();
    // Clears the picking tree and gives it the box.
    void resetGLNodeTree(const DVector3D& minimum, const DVector3D& maximum);
    // The bounds reset to empty (minimum the largest double, maximum its negative).
    void clearXYZLimits();
    // Widens minimum and maximum by the point mapped by the matrix (perspective divide when w is not 1).
    static void widenLimits(double* minimum, double* maximum, const QMatrix4x4& matrix, const DVector3D& point);
    // Sets the GL point size: the preferred point size times the drawing scale.
    void setPointSize() const;
    // The uniforms of the simple drawables: identity model matrix, the view's
    // normal matrix, selection and highlight unchecked, the alpha value, no
    // outline flag, no colormap, no threshold, no light.
    void setSimpleUniformData(CSurfaceShaderProgram* program) const;
    // Sends the selection and highlight state (the simulation asked with check)
    // and the opacity: 1 while selected or highlighted, else the alpha value.
    void sendSelectionState(CSurfaceShaderProgram* program, bool check) const;
    // Sends the model matrix and its normal matrix: the view's own when the
    // model matrix is the identity, else that of the view matrix times it (not stored).
    void sendModelMatrix(CSurfaceShaderProgram* program, const QMatrix4x4& model) const;
    // Uploads the colormap's table into the bound 1-D texture.
    void uploadColormapTexture() const;
    // Sends the colormap uniform (on while the colormap is drawn, the range in
    // effect) and, while it is drawn, its table into the bound texture.
    void sendColormap(CSurfaceShaderProgram* program) const;
    // The cell-point tolerance of the drawable's item; 0 without one.
    double cellPointTolerance() const;
    // The item's grid at the prepared time code, handed to the disposer; null for item -1 or none.
    // While a grid is held (holdGrid), that grid, which the disposer does not take.
    IGrid* fetchGrid(CDisposer& disposer) const;
    // Holds the item's grid for the fetches that follow (one preparation's steps), handed to the
    // disposer; null lets it go.
    void holdGrid(CDisposer* disposer);
    // The variable's structured solution over the item's IJK range at the prepared time code,
    // handed to the disposer; null without one.
    IStructredSolution* fetchSolution(qint64 variableId, const IVector3D& ijkMin, const IVector3D& ijkMax,
                                      CDisposer& disposer) const;
    // The same over the whole block.
    IStructredSolution* fetchBlockSolution(qint64 variableId, CDisposer& disposer) const;
    // Calls a display list unless it is -1.
    static void callDisplayList(int list);
    // Draws nodes, lines and faces as the display flags ask. Without a model:
    // the point list, the outline list (while drawing the outline) or the
    // wireframe list, and the shaded list. With a model (between Prepare and
    // Finish): points of the outline set while drawing the outline (else of the
    // wireframe set), the outline strip while drawing the outline, the
    // wireframe set in lineMode, the shaded set. Faces never take the selection
    // or highlight colour and are left out of the on-top passes.
    void drawSurfaceParts(CSurfaceShaderProgram* program, bool onTop, CSurfaceRawModel* model = nullptr,
                          unsigned lineMode = 1);
    // Draws a drawable with one surface model: when the geometry is outdated it
    // compiles the display lists (display lists on; the display revision grows)
    // or uploads the model (the revision grows when countUpload), then draws
    // the parts; a model without data draws nothing.
    void drawSingleSurface(CSurfaceShaderProgram* program, bool onTop, CSurfaceRawModel& model,
                           const std::function<void()>& compileLists, const std::function<void()>& uploadModel,
                           bool countUpload);
    // Maps the XYZ bounds by the transform (updateLimit on the drawable's own bounds).
    void placeXYZLimits(const CTransform& transform);
    // Whether the model's vertex array must be made again (vertex-buffer drawing only).
    static bool isModelLost(const CRawModel& model);
    // Compiles a new display list from what body emits; -1 without a program or a context.
    int compileDisplayList(const std::function<void(QOpenGLFunctions_2_1*)>& body);
    // Compiles the positions as points, with outline flag 0 and normal (0, 0, 1); -1 for none.
    int compilePointList(const QVector<DVector3D>& positions);
    // Compiles the indexed positions in the mode with outline flag 0, and either normal (0, 0, 1)
    // or, with normals, the normal of each vertex; -1 for no positions.
    int compileIndexedList(const QVector<DVector3D>& positions, const QVector<unsigned>& indices, unsigned mode,
                           const QVector<DVector3D>* normals = nullptr);
    // Draws the model's shaded set with the outline flags read as 0, as the shaded display lists send them.
    static void drawFaces(CSurfaceShaderProgram* program, CSurfaceRawModel& model);

    // While it lives, faces the program draws skip what only other drawing needs: opaque ones
    // are not blended (an opaque fragment blended over the frame is the fragment itself, and the
    // blend costs the rasteriser a read of every pixel it covers; see-through faces blend as
    // before), and point smoothing, which changes nothing but points yet costs a software
    // rasteriser on every triangle, is off. What it changed comes back after.
    class CFaceState
    {
    public:
        explicit CFaceState(const CSurfaceShaderProgram* program);
        ~CFaceState();
        CFaceState(const CFaceState&) = delete;
        CFaceState& operator=(const CFaceState&) = delete;

    private:
        bool m_bUnblended = false;
        bool m_bUnsmoothed = false;
    };
    // The picking report of the family: the position given, IJK (0, 0, 0),
    // empty name and text, no value.
    static void setPlainPickReport(const DVector3D& position, DVector3D& xyz, IVector3D& ijk, QString& name,
                                   double& value, QString& text);

    qint64 m_nUpdateCount = 1;
    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nItemId;
    qint64 m_nDrawableId;
    ISelectable* m_pSelectable = nullptr;
    QVector<DisplayType_e> m_vDisplayTypeList;
    DisplayType_e m_eDisplayType = DisplayType_Outline;
    Shader_e m_eShaderType;
    // Mutable: a marker that expires writes its visibility back when asked.
    mutable bool m_bVisible = true;
    bool m_bIsMasked = false;
    bool m_bNodeVisible = false;
    bool m_bDisplayOnNodes = true;
    bool m_bDrawWireframe = false;
    bool m_bDrawShaded = false;
    bool m_bDrawNodes = false;
    bool m_bDrawOutline = true;
    bool m_bShowHoles = true;
    bool m_bDrawContours = false;
    bool m_bDrawVectors = false;
    bool m_bGeometricColor = true;
    bool m_bValuesMissing = false;
    bool m_bNoFiniteValues = false;
    bool m_bThresholdEnabled = false;
    bool m_bShowTransformPreview = false;
    bool m_bGeometryUpdated = false;
    bool m_bSolutionUpdated = false;
    bool m_bThresholdUpdated = false;
    bool m_bVecUpdated = false;
    bool m_bContourUpdated = false;
    // Set by startDelete, and by getLifetimeToken.
    bool m_bDeleteStarted = false;
    bool m_bHasLifetimeToken = false;
    // The disposal that deletes it after startDelete, and its place there, until it goes.
    class CDisposal;
    CDisposal* m_pDisposal = nullptr;
    int m_nDisposalAt = -1;
    int m_nPointList = -1;
    int m_nOutlineList = -1;
    int m_nWireframeList = -1;
    int m_nShadedList = -1;
    int m_nContourList = -1;
    int m_nVectorList = -1;
    // Display bytes loaded so far (see getArraysRevision).
    quint32 m_nLoads = 0;
    // With the legend unmade, what it lays out covered as loaded default bytes had it, if they did
    // (loaded bytes mostly do).
    std::optional<qint32> m_LegendCover;
    QColor m_ShadeColor = QColor(160, 160, 164);
    QColor m_WireframeColor = QColor(0, 255, 0);
    double m_dLineThickness;
    double m_dAlphaValue = 1.0;
    CModelMatrix m_ModelMatrix;
    CColormap m_Colormap;
    qint64 m_nScalarVariable = -1;
    double m_dTimeCode = -1.0;
    IGrid* m_pHeldGrid = nullptr;
    double m_dMinimumValue;
    double m_dMaximumValue;
    DVector3D m_MinimumLocation;
    DVector3D m_MaximumLocation;
    DVector3D m_XYZMinimum;
    DVector3D m_XYZMaximum;
    CGLNode m_GLNodeTree{0};

    // What backupColormap kept, made by its first call: the default colormap and 32 contours until then.
    struct SColormapBackup
    {
        CColormap colormap;
        qint64 contourCount = 32;
    };
    // What most drawables keep at its defaults all their life (vectors, thresholds, contours, the
    // legend, the colormap backup, the preview, the display lists' share group): made by the first
    // write of a value other than the default; read as the defaults until then.
    struct SSeldom
    {
        qint64 vectorPlane = 0;
        qint64 vectorSkip = 0;
        double vectorHeadScale = 0.0;
        double vectorBodyScale = 0.0;
        QPointF thresholdRange = QPointF(1.0, 0.0);
        qint64 contourCount = 32;
        qint64 vectorVariable = -1;
        qint64 thresholdVariable = -1;
        // The identifications of the scalar, vector and threshold variables that loaded display
        // bytes named while no such variable was there: written back as read.
        QByteArray keptScalar;
        QByteArray keptVector;
        QByteArray keptThreshold;
        // Made by the first preview.
        std::unique_ptr<CTransform> transformPreview;
        std::unique_ptr<SColormapBackup> colormapBackup;
        // Made by getAnnotationColormap: until then the legend has default settings.
        std::unique_ptr<CAnnotationColormap> annotationColormap;
        // The share group that holds the display lists.
        QPointer<QOpenGLContextGroup> displayListGroup;
    };
    const SSeldom& seldom() const { return m_pSeldom ? *m_pSeldom : seldomDefaults(); }
    // The seldom state, made at this first call.
    SSeldom& seldomMade();
    // Assigns a field of what the views draw; the scene's revision grows.
    template <class T, class V> void setState(T& field, const V& value)
    {
        field = value;
        SceneRevision::touch();
    }
    // Assigns a seldom value; one equal to the default to the byte makes nothing while nothing is made.
    template <class T> void setSeldom(T SSeldom::*field, const T& value)
    {
        if (!m_pSeldom && std::memcmp(&value, &(seldomDefaults().*field), sizeof(T)) == 0)
            return;
        SceneRevision::touch();
        seldomMade().*field = value;
    }

private:
    // The fields of the base display bytes, in order.
    void writeDispFields(CByteWriter& writer) const;
    // The selection (bit 0) and highlight (bit 1) of the owner or a selectable above it.
    int selectionBits() const;
    // Whether the simulation allows selection (Allow_Selection) or highlight (Allow_Highlight).
    bool simulationAllows(int what) const;
    // Deletes every display list, as clearDisplayLists does, without touching the scene.
    void deleteDisplayLists();

    static const SSeldom& seldomDefaults();
    std::unique_ptr<SSeldom> m_pSeldom;

    // The frame whose selection bits are kept (0: none).
    mutable quint64 m_nStateFrame = 0;
    mutable int m_nStateBits = 0;
    int m_nGLItemGroup = 0;

    // Adds a finished primitive of the stream slots to the tree.
    void addStreamLine(int a, int b);
    void addStreamTriangle(int a, int b, int c);

    // The picking stream: primitive mode, vertices of the current strip, ring slot, the slots.
    struct SGLStream
    {
        qint64 mode = -1;
        qint64 stripCount = 0;
        qint64 ring = 0;
        double position[3][3] = {};
        qint64 ijk[3][3] = {};
        bool flag[3] = {false, false, false};
    };
    // Made by the first primitive vertex: many drawables never stream one.
    std::unique_ptr<SGLStream> m_pGLStream;
};

// The last drawable id given; ids start at 1 and are never reused.
extern qint64 g_nDrawableIdCounter;
