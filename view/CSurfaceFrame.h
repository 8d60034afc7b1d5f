#pragma once

#include "core/CGLItemSource.h"
#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"
#include "view/SSurfaceArrays.h"

#include "data/solution/IStructredSolution.h"
#include "data/variable/VariablePosition.h"

#include <QColor>
#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QPointer>
#include <QVector3D>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDisposer;
class CVertexPickSource;
class IGrid;
class QOpenGLContextGroup;
class IImmediateSink;
class IStructredSolution;

// The frame shared by the surface drawables (block surfaces, coordinate
// surfaces, iso-surfaces, unstructured boundary surfaces): three vertex-buffer
// models (surface, contours, vectors), one set of CPU arrays and updated
// flags per need, the test that decides when to recompute, the order in which
// the kinds' prepare steps run, the uploads, the draw limits and the picking
// tree assembled from the needs shown. The kinds supply the steps.
//
// A step writes into the arrays of the need being prepared (arrays()); the
// uploads set that need's flags. The drawable's own five flags follow the
// needs shown: a flag is set when every shown need that uses it has it set.
// Preparation issues no GL call. GUI thread only.
class CSurfaceFrame : public CDrawable
{
public:
    // How a kind lays out its display lists.
    enum ListKind_e : int
    {
        ListKind_Block = 0,
        ListKind_Cut = 1,
        ListKind_Iso = 2,
        ListKind_Boundary = 3
    };

    // A drawable of the surface program for the ids; display type Outline, everything outdated.
    CSurfaceFrame(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CSurfaceFrame() override;

    CSurfaceFrame* asSurfaceFrame() override { return this; }

    // Whether the point clouds behind the drawable wait to be recomputed.
    bool isDataRefresh() const override;
    // Whether prepareArrays has work: a refresh, an outdated need that is shown,
    // or a change of the needs shown since the last preparation.
    bool isPrepareArrays() const override;
    // Brings the arrays of the shown needs up to date, in the order surface, vectors, contours.
    void prepareArrays() override;

    // Sends the drawable's uniforms, compiles or uploads the outdated groups and
    // draws the groups of the pass whose program is bound: surface and contour
    // lines with the surface program, glyphs with the vector program.
    void Draw(bool onTop) override;
    // The same for a given pass.
    void drawPass(Shader_e pass, bool onTop);
    // Whether the drawable has something to draw in a pass (both, when glyphs
    // and the surface or contours are shown).
    bool takesPartInPass(Shader_e pass) const override;

    // What a pass of the view may draw of the surface together with other surfaces in one call
    // (CSurfaceBatches): a block's outline alone, a block's grid lines alone (its wireframe, or
    // the edges a shaded block shows over the scene), or shaded faces alone.
    enum BatchPart_e : int
    {
        BatchPart_None = 0,
        BatchPart_Outline = 1,
        BatchPart_Shaded = 2,
        BatchPart_Wireframe = 3
    };
    static constexpr int BatchPartCount = 4;
    // Floats of a vertex of a batch: position, value and threshold (outline); position, normal,
    // value and threshold (faces); position, value, threshold and outline flag (grid lines).
    static constexpr int BatchOutlineFloats = 7;
    static constexpr int BatchShadedFloats = 10;
    static constexpr int BatchWireframeFloats = 8;
    // Everything the surface's own draw of its part sends, which the surfaces of one batch share.
    struct SBatchState
    {
        int part = BatchPart_None;
        int kind = 0;
        // The part's vertices (not compared).
        int vertices = 0;
        QColor color;
        float alpha = 1.0f;
        float lineWidth = 1.0f;
        QVector3D colorMap;
        const CColormap* colormap = nullptr;
        bool thresholds = false;
        QMatrix3x3 threshold;
        QMatrix4x4 model;
        // The selection state the draw sends, and whether edges over the scene are tested
        // against the depth of what is drawn (a shaded surface's).
        bool selected = false;
        bool highlighted = false;
        bool hiddenEdges = false;
        bool operator==(const SBatchState& other) const;
        bool operator!=(const SBatchState& other) const { return !(*this == other); }
    };
    // Brings the surface to its draw in a pass (over the scene with onTop) as Draw does (new
    // arrays outdate its lists) and gives the part it draws with its state; BatchPart_None when
    // its own draw must draw it: anything but that one part drawn, a preview, the model path,
    // more than maxVertices vertices in the part, or arrays its buffers would not take.
    BatchPart_e batchState(SBatchState& state, int maxVertices, bool onTop = false);
    // The display revision of the part's arrays as batchState left it.
    qint64 batchRevision() const { return getArraysRevision(); }
    // Floats of the attributes a batch's draw leaves current: value, normal, threshold, outline flag.
    static constexpr int BatchLastFloats = 8;
    // Appends the part's vertices (BatchOutlineFloats, BatchShadedFloats or BatchWireframeFloats
    // each) and its index entries (line pairs or triangles, offset by the vertices already
    // there); the attributes its own draw leaves current go to last (BatchLastFloats).
    void appendBatch(BatchPart_e part, std::vector<float>& vertices, std::vector<unsigned>& indices,
                     float* last) const;
    // A batch buffer's vertices as kept: of the part's attributes (position; normal for faces;
    // value; threshold; outline flag for grid lines) one with the same value at every vertex goes
    // as a constant attribute instead of an array; index entries are shorts when they fit.
    static constexpr int BatchAttributes = 4;
    struct SBatchLayout
    {
        // Floats per kept vertex; per attribute its offset in it, or -1 with its value in constant.
        int floats = 0;
        int offset[BatchAttributes] = {};
        float constant[BatchAttributes][3] = {};
        bool shortIndices = false;
    };
    // Lays out the part's vertices (as appendBatch gives them) and keeps only their arrays.
    static void compactBatch(BatchPart_e part, std::vector<float>& vertices, SBatchLayout& layout);
    // Draws count index entries of a batch of the part from the bound buffers (as layout lays
    // them out) with the state of the surface (one of the batch), as the surface's own draw in the
    // pass (over the scene with onTop) would draw its part, and leaves the attributes last holds current.
    void drawBatch(CSurfaceShaderProgram* program, BatchPart_e part, qint64 count, const float* last,
                   const SBatchLayout& layout, bool onTop = false);

    // Compile one display list each from the surface arrays (nothing without
    // points, with the guard false or without a program).
    void updatePointDisplayList();
    void updateOutlineDisplayList();
    void updateWireframeDisplayList();
    void updateShadedDisplayList();
    // Whether the display-list path puts the shaded triangles into one indexed
    // single-precision vertex buffer (the default) instead of a display list;
    // both paint the same pixels. A recording immediate-mode sink always gets the list.
    static void setShadedBufferUsed(bool used);
    // Whether the display-list path puts the outline of a block surface into one single-precision
    // vertex buffer (the default) instead of a display list; both paint the same pixels, and a
    // recording immediate-mode sink always gets the list. Drivers replay many small lists slowly.
    static void setOutlineBufferUsed(bool used);
    // The glyph list: seven segments per vector point, every vertex carrying the
    // point's position, value, vector, threshold and skip indices with its role
    // code; the vector program places it. Nothing without points or a program.
    virtual void updateVectorDisplayList();
    // The contour list: the segments as line pairs, each point with its level.
    virtual void updateContourDisplayList();
    // Widens minimum and maximum by the shown needs mapped by matrix x the model
    // matrix: the vertices of the surface's wireframe list (not those not
    // evaluated or blanked), each vector point once (not blanked) and every contour point.
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    // The picking tree; a preparation leaves it to be assembled here, at the first query,
    // or on the pool once the surface has stood still for the picking delay.
    CGLNode* getGLNodeTree() override;
    // How long (ms) a preparation must stay the last before its surface items are routed
    // into the tree on the pool; every drawable, from now on. Returns the delay it replaces.
    static int setPickingDelay(int milliseconds);
    // Whether the surface items of the last preparation are in the picking tree or on their way there.
    bool isPickingRouted() const { return !m_bPickingPending || m_bSurfacePicked; }
    // The picking report of a point item: its position, no IJK, name, value or text.
    // Items of the contour lines carry the group SurfaceNeed_Contour and their level as value.
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

    // Each clears the flag in the drawable and in every need's arrays.
    void setGeometryOutdated() override;
    void setSolutionOutdated() override;
    void setThresholdOutdated() override;
    void setVectorOutdated() override;
    void setContourOutdated() override;

    // Upload positions, normals, outline flags and index lists of the surface,
    // the glyphs (with their roles) or the contour lines (with their values) into their models.
    void updateSurfaceGeometry();
    void updateVectorsGeometry();
    void updateContoursGeometry();
    // Upload the values, thresholds or vectors of the model's need into the model (when it has data).
    void updateSurfaceSolution(CSurfaceRawModel& model);
    void updateSurfaceThreshold(CSurfaceRawModel& model);
    void updateSurfaceVec(CSurfaceRawModel& model);

    // Whether the surface itself is shown (outline, wireframe, shaded or nodes).
    bool isSurfaceNeeded() const;
    // Whether a need is shown.
    bool isNeedShown(SurfaceNeed_e need) const;
    // Whether a need's flags are all set (surface: geometry, solution, threshold;
    // vectors: those and vector; contours: contour).
    bool isNeedCurrent(SurfaceNeed_e need) const;
    // Whether some part of the need was uploaded since it was last outdated.
    bool isNeedUploaded(SurfaceNeed_e need) const;
    // Whether the arrays must be refreshed whatever the flags: a new time code,
    // pending point clouds, or (vertex-buffer path) a shown need's uploaded model that was lost.
    bool isRefreshNeeded() const;
    // The arrays and flags of a need.
    const SSurfaceArrays& getSurfaceArrays(SurfaceNeed_e need) const { return needArrays(need); }
    // The arrays of the surface need a kind may hold in a smaller form (bits). A kind that holds
    // the points and the holes so (the cut and iso kinds, from their clouds) gives the number of
    // points, writes the shaded buffer and widens the draw limits itself, and makes its picking items.
    enum SurfaceArray_e : int
    {
        Array_Normal = 1,
        Array_IJ = 2,
        Array_IsOutline = 4,
        Array_Value = 8,
        Array_Threshold = 16,
        Array_WireframeIndex = 32,
        Array_ShadedIndex = 64,
        Array_OutlineIndex = 128,
        Array_Evaluated = 256,
        Array_Point = 512,
        Array_Hole = 1024,
        Array_All = 2047
    };
    // Lets the surface need's arrays go that the kind makes again exactly from what it keeps, once
    // a batch's buffers hold them (nothing while the need is outdated, or for a kind that keeps
    // everything); every later use of the arrays makes them again first.
    void releaseDerivedArrays();
    // Whether some of the surface need's arrays are released so (or were never made).
    bool isArraysReleased() const { return m_nReleasedArrays != 0; }
    // The points of the surface need, also while the kind holds them in a smaller form.
    qint64 surfacePointCount() const;
    // The model of a need.
    CSurfaceRawModel& getModel(SurfaceNeed_e need);
    const CSurfaceRawModel& getModel(SurfaceNeed_e need) const;

protected:
    // Steps of the kinds, each writing the arrays of the need being prepared.
    virtual void prepareSurfaceGeometry() {}
    virtual void prepareSurfaceSolution(long long repeat) { Q_UNUSED(repeat); }
    virtual void prepareSurfaceThreshold(long long repeat) { Q_UNUSED(repeat); }
    virtual void prepareSurfaceVec(long long repeat) { Q_UNUSED(repeat); }
    virtual void prepareVectorsGeometry() {}
    virtual void prepareContoursGeometry() {}
    // The contour step of prepareArrays: the contour geometry.
    virtual void prepareContours() { prepareContoursGeometry(); }
    // Runs before the steps of one preparation (after a refresh), and after its last.
    virtual void beginPrepare() {}
    virtual void endPrepare() {}
    // Whether preparation can run at all (the coordinate kind needs its intersector).
    virtual bool canPrepare() const { return true; }
    // Whether the kind's point-cloud source has clouds to recompute; the kind recomputes them.
    virtual bool isPointCloudPending() const { return false; }
    virtual void refreshPointCloudSource() {}
    // Adds the picking items of a need's arrays to the tree (mapped by the transform).
    virtual void addPickItems(SurfaceNeed_e need, const CTransform& transform)
    {
        Q_UNUSED(need);
        Q_UNUSED(transform);
    }
    // The surface need's picking items are runs over its vertices, kept as numbers in the tree:
    // addPickItems begins them over the first count vertices, vertex v with ids(v) and, with
    // holes, its hole flag, then adds the runs as it would pass the vertices to addGLItem.
    void beginPickRuns(const CTransform& transform, int count, std::function<IVector3D(int)> ids, bool holes);
    void addPickRun(CGLItemSource::RunMode_e mode, const QVector<unsigned>& vertices, bool reversed = false);
    void addPickRun(CGLItemSource::RunMode_e mode, int count);
    // The surface need's picking items as a kind made them.
    void setPickSource(std::shared_ptr<CGLItemSource> source) { m_pPickSource = std::move(source); }
    // The primitive the wireframe index set is drawn with.
    virtual unsigned getWireframeMode() const;
    // The kind's display-list layout.
    virtual ListKind_e listKind() const { return ListKind_Cut; }
    // Whether the surface model takes exactly one value and one threshold per
    // point (the iso kind): the uploads first bring the arrays to that length.
    virtual bool isOneEntryPerPoint() const { return false; }

    // The kind's part of releaseDerivedArrays, with the drawing flags of the picking in place: lets
    // go of what it can make again exactly besides the arrays already released; gives the arrays
    // released then. A kind releases the wireframe index only when it visits every vertex.
    virtual int releaseArrays(SSurfaceArrays& a, int released)
    {
        Q_UNUSED(a);
        return released;
    }
    // Makes the released arrays asked into a (which holds the kept ones).
    virtual void restoreArrays(SSurfaceArrays& a, int arrays) const
    {
        Q_UNUSED(a);
        Q_UNUSED(arrays);
    }
    // The value and threshold of vertex v of the surface need as its arrays give them (none: 0, and
    // a threshold that passes and does not blank), read from the smaller form a kind keeps of them
    // while they are released.
    virtual float heldValue(int v) const;
    virtual DVector3D heldThreshold(int v) const;
    // The surface arrays released now (bits of SurfaceArray_e).
    int releasedArrays() const { return m_nReleasedArrays; }
    // The surface need's arrays as they are held, without making released ones again: points,
    // holes and what the picking uses stay.
    const SSurfaceArrays& heldSurfaceArrays() const { return m_SurfaceArrays; }
    // The surface need's arrays with the asked ones made again if they were released.
    SSurfaceArrays& surfaceArraysWith(int arrays);
    const SSurfaceArrays& surfaceArraysWith(int arrays) const;
    // Records arrays as released (left unmade by a step, made at their first use) or as made;
    // points released are that many.
    void setArraysReleased(int arrays, bool released, qint64 points = 0);
    // Whether the kind holds the surface need's points in a smaller form.
    bool holdsPointsReleased() const { return (m_nReleasedArrays & Array_Point) != 0; }

    // The shaded buffer of a kind that holds its points in a smaller form, written by the kind as
    // the arrays would give it: the vertices it writes (-1: the arrays give them) and the index
    // entries of its triangles (none: the vertices in order).
    virtual qint64 shadedVertexCount() const { return -1; }
    virtual qint64 shadedIndexCount() const { return 0; }
    // Writes the buffer's vertices first to last - 1 (floats each: position, the normal unless
    // shadedNormal gives one for all, value, then the threshold where it is not one for all); may
    // run on pool threads.
    virtual void writeShadedVertices(qint64 first, qint64 last, float* data, int floats) const
    {
        Q_UNUSED(first);
        Q_UNUSED(last);
        Q_UNUSED(data);
        Q_UNUSED(floats);
    }
    // Writes the index entries.
    virtual void writeShadedIndices(unsigned* data) const { Q_UNUSED(data); }
    // Whether every vertex the kind writes has one normal, and that normal.
    virtual bool shadedNormal(std::array<float, 3>& normal) const
    {
        Q_UNUSED(normal);
        return false;
    }
    // The threshold of vertex v as the buffer carries it.
    virtual std::array<float, 3> shadedThreshold(qint64 v) const
    {
        Q_UNUSED(v);
        return {0.0f, 0.0f, 1.0f};
    }
    // Whether every vertex has the same threshold.
    virtual bool isShadedThresholdUniform() const { return true; }
    // The value, normal and threshold of vertex v, as the list leaves them current after it.
    virtual void shadedVertexState(qint64 v, float* state) const
    {
        Q_UNUSED(v);
        Q_UNUSED(state);
    }
    // The line pairs of the wireframe list (a cut's outline, the edges over the scene) of a kind
    // that holds its points released, as index entries over the shaded buffer's vertices.
    virtual QVector<unsigned> edgeIndices() const { return {}; }
    // Widens the limits by the surface need's points as getDrawLimits would by the arrays, for a
    // kind that holds them in a smaller form.
    virtual void widenSurfaceLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
    {
        Q_UNUSED(minimum);
        Q_UNUSED(maximum);
        Q_UNUSED(matrix);
    }

    // The arrays of the need being prepared.
    SSurfaceArrays& arrays() { return needArrays(m_eCurrentNeed); }
    const SSurfaceArrays& arrays() const { return needArrays(m_eCurrentNeed); }
    SurfaceNeed_e currentNeed() const { return m_eCurrentNeed; }
    // The repeat count a step uses: 1 while display lists are drawn, else the one asked.
    static long long repeatCount(long long repeat);
    // Ends a geometry pass: the bounds found become the need's, and the
    // picking tree is rebuilt when the preparation ends.
    void finishGeometryPass();
    // Sets every flag of a need (its data are in the display lists or the model).
    void markNeedCurrent(SurfaceNeed_e need);
    // Whether a surface of so many vertices and index entries fits the 32-bit
    // index lists and the arrays; logs a debug line when not.
    bool acceptSurfaceSize(qint64 vertices, qint64 indices) const;

    // The hole solution over the IJK range when blanked points are hidden: the
    // simulation's hole variable at nodes or at cell centres as values are shown; else null.
    IStructredSolution* fetchHoleSolution(const IVector3D& ijkMin, const IVector3D& ijkMax, CDisposer& disposer) const;
    // Whether a hole value blanks (anything but exactly 1.0; NaN blanks).
    static bool isHoleValue(double value) { return !(value == 1.0); }
    // The id of the simulation's hole variable at the position while blanked
    // points are hidden; -1 when they are shown or there is none.
    qint64 getHoleVariableId(VariablePosition_e position) const;

    // A solution read at grid nodes: by (i, j, k) when structured, else by the
    // flat node index held in i. Empty when there is none.
    struct SNodeSolution
    {
        ISolution* solution = nullptr;
        IStructredSolution* structured = nullptr;
        // The held values once hold() took them, and the block they cover.
        SValueArray held;
        IVector3D heldOffset;
        IVector3D heldDimension;

        explicit operator bool() const { return solution != nullptr; }
        // Takes the held values of a structured solution whose array covers its block, so that
        // scalars of nodes in the block are read straight (the same numbers); whether any
        // thread may read the solution now (also without one).
        bool hold();
        double scalar(const IVector3D& node) const
        {
            if (held.count > 0) {
                const qint64 i = node.i - heldOffset.i, j = node.j - heldOffset.j, k = node.k - heldOffset.k;
                if (i >= 0 && j >= 0 && k >= 0 && i < heldDimension.i && j < heldDimension.j && k < heldDimension.k)
                    return held.value(i + heldDimension.i * (j + heldDimension.j * k));
            }
            return structured ? structured->getScalar(node) : solution->getScalar(node.i);
        }
        DVector3D vec(const IVector3D& node) const
        {
            return structured ? structured->getVec(node) : solution->getVec(node.i);
        }
        // The value on a cell edge with weight w of the first node.
        double scalar(const IVector3D& first, const IVector3D& second, double w) const
        {
            return w * scalar(first) + (1.0 - w) * scalar(second);
        }
        DVector3D vec(const IVector3D& first, const IVector3D& second, double w) const
        {
            return vec(first) * w + vec(second) * (1.0 - w);
        }
        // Whether a point on the edge is blanked: the second node is read only when the first is no hole.
        bool isHole(const IVector3D& first, const IVector3D& second) const
        {
            return solution && (isHoleValue(scalar(first)) || isHoleValue(scalar(second)));
        }
    };
    // The variable's solution over the whole block of an item at the prepared
    // time code, handed to the disposer; empty for variable or item -1 or none.
    SNodeSolution fetchItemSolution(qint64 variableId, qint64 itemId, CDisposer& disposer) const;
    // Blanking solutions whose values cannot be had (told as every such load is) blank nothing,
    // as the integrals and ranges count them: those are made empty.
    static QVector<SNodeSolution> readableHoles(QVector<SNodeSolution> holes);
    // The value that stands for a missing one: the upper end of the colormap range in effect.
    double fallbackValue() const { return getColormapRange().y(); }
    // Whether a solution gives no values: there is none, or its file (or one below it) could
    // not be read. Asked after its values were read, which is when a file is loaded.
    static bool lacksValues(ISolution* solution);
    static bool lacksValues(const SNodeSolution& solution) { return lacksValues(solution.solution); }
    // Records whether the values of the variable are missing over clouds: some cloud is
    // used (used(c) answers true) and none of them has values. A cloud without values among
    // others that have them keeps the fallback value. Nothing is missing for variable -1.
    template <class Used> void noteCloudValues(const QVector<SNodeSolution>& values, qint64 variableId, Used used)
    {
        bool anyUsed = false;
        bool noneHas = true;
        for (int c = 0; c < values.size() && variableId != -1; ++c)
            if (used(c)) {
                anyUsed = true;
                noneHas = noneHas && lacksValues(values.at(c));
            }
        setValuesMissing(anyUsed && noneHas, anyUsed);
    }

    // Sends the per-drawable uniforms of the surface passes: selection, alpha,
    // point size, line width, vector settings, colormap and its table,
    // threshold and hole tests, model and normal matrices.
    void setUniformData(CSurfaceShaderProgram* program);
    // The threshold and hole columns of u_thresholdMatrix: a column is on when
    // every lookup of its variable finds a solution.
    QMatrix3x3 thresholdMatrix() const;
    // Whether the threshold and matrix uniforms are sent (a kind without its source keeps the last ones).
    virtual bool canSendThresholds() const { return true; }
    // The items a threshold or hole variable is looked up for (an empty list always succeeds).
    virtual QVector<qint64> thresholdItemIds() const { return {m_nItemId}; }
    // The IJK range of those lookups.
    virtual void thresholdRange(IVector3D& ijkMin, IVector3D& ijkMax) const;
    // Whether the kind has a hole test.
    virtual bool hasHoleColumn() const { return listKind() != ListKind_Boundary; }
    // Where the hole variable of the hole test is looked up: at nodes or cell centres as values are shown.
    virtual VariablePosition_e holeColumnPosition() const;
    // The position of a variable; nodes for -1 or an unknown id.
    static VariablePosition_e variablePosition(qint64 variableId);

    // Starts a geometry pass of the need being prepared: the model matrix from
    // the transform (returned), the limits reset, no vertex flagged.
    CTransform beginGeometryPass();
    // Glyph passes (the vector need). Starts one: a geometry pass with the picking emptied.
    CTransform beginGlyphPass();
    // Ends one without a source: no vector points.
    void abandonGlyphPass();
    // Ends one: the limits placed by the transform.
    void finishGlyphPass(const CTransform& transform);
    // Records the picking of the next vector point and widens the limits unless it is a hole.
    void addGlyphPoint(const DVector3D& position, const IVector3D& ids, bool hole);
    // Appends the 14 glyph pattern codes of vector point p, plus 5 p.
    static void appendGlyphIndices(QVector<unsigned int>& indices, qint64 p);
    // Whether the glyph list sets one normal for every vertex (the cut kind: its plane normal).
    virtual bool constantGlyphNormal(DVector3D& normal) const
    {
        Q_UNUSED(normal);
        return false;
    }

    // The picking report of a contour item: the scalar variable's name and the line's level.
    void reportContourPick(const CGLPoint* item, QString& name, double& value, QString& text) const;

    // Contour passes (the contour need). Starts one: the model matrix and the
    // transform, the limits reset (with the value range for the triangle
    // kinds), points, values and picking emptied.
    CTransform beginContourPass(bool resetValueRange);
    // Ends it: outline flags 0, the normal at every point, the limits placed by the transform.
    void finishContourPass(const CTransform& transform, const DVector3D& normal);
    // The levels: count + 1 from the lower to the upper end of the colormap
    // range in effect, both included; none for a negative count.
    QVector<double> contourLevels() const;
    // The hole variable of the contour lines: at the scalar variable's position, whatever holes shown; -1 none.
    qint64 contourHoleVariableId() const;
    // The point where a level crosses the edge from corner x to corner y.
    static DVector3D contourCrossing(const DVector3D& px, double vx, const DVector3D& py, double vy, double level);
    // Appends one segment at a level with its ids.
    void addContourSegment(const DVector3D& p, const DVector3D& q, double level, const IVector3D& ids);
    // The segments of a triangle (points p, values v, not blanked) at the levels;
    // the minimum and maximum value picks are taken first. ids(level index) gives a segment's ids.
    void addTriangleContours(const DVector3D* p, const double* v, const QVector<double>& levels,
                             const std::function<IVector3D(qint64)>& ids);

    // The surface's own model, made at its first use (a surface drawn from display lists or in a batch has none).
    std::unique_ptr<CSurfaceRawModel> m_pSurfaceModel;
    // A need's arrays. The glyphs' and contour lines' arrays, with their models, are made by
    // the first writable use; until then the read-only use gives empty arrays, all outdated.
    SSurfaceArrays& needArrays(SurfaceNeed_e need);
    const SSurfaceArrays& needArrays(SurfaceNeed_e need) const;

private:
    // The arrays and model of the glyphs or of the contour lines (most surfaces show neither).
    struct SLineNeed
    {
        CSurfaceRawModel model;
        SSurfaceArrays arrays;
    };
    SSurfaceArrays m_SurfaceArrays;
    // The surface arrays the kind let go of (bits of SurfaceArray_e), and whether the batch's
    // release found nothing more to let go since arrays were last made.
    int m_nReleasedArrays = 0;
    bool m_bReleaseDone = false;
    // The points while the kind holds them released.
    qint64 m_nReleasedPoints = 0;
    // Makes the asked released surface arrays again.
    void remakeArrays(int arrays) const;
    // A need's arrays as held (the flags and bounds), without making released ones again.
    const SSurfaceArrays& heldArrays(SurfaceNeed_e need) const;
    SSurfaceArrays& heldArrays(SurfaceNeed_e need);
    // Indexed by need - 1; null until made.
    std::unique_ptr<SLineNeed> m_pLineNeeds[SurfaceNeedCount - 1];
    SLineNeed& lineNeed(SurfaceNeed_e need);
    // Whether every lookup of the variable finds a solution (kept in the disposer).
    bool hasSolutionFor(qint64 variableId, CDisposer& disposer) const;
    // The need a model belongs to.
    SurfaceNeed_e needOf(const CSurfaceRawModel& model) const;
    // Bit mask of the needs shown.
    int shownNeeds() const;
    // Clears one part's flag (a bit of the parts) in every need.
    void clearInEveryNeed(int part);
    // The drawable's flags from those of the shown needs.
    void syncUpdatedFlags();
    // The bounds of the shown needs and their picking items, after a preparation.
    void assembleNeeds();
    // Brings a surface array of the one-entry-per-point kind to one entry per point.
    template <class T> void fitToPoints(const CSurfaceRawModel& model, QVector<T>& data, const T& fill) const;
    // Uploads one attribute array (nothing when empty).
    template <class T>
    static void upload(CSurfaceRawModel& model, int attribute, int components, unsigned type, const QVector<T>& data);

    void uploadGeometry(SurfaceNeed_e need);
    // Releases the lists of one need's group; the other groups keep theirs.
    void releaseLists(SurfaceNeed_e need);
    // Opens a list into id, lets body emit it and closes it; nothing without
    // points in the need's arrays or a program.
    void compileSurfaceList(int& id, const std::function<void(IImmediateSink&)>& body,
                            SurfaceNeed_e need = SurfaceNeed_Surface);
    // Adds the picking items of the glyphs or the contour lines.
    void addLinePickItems(SurfaceNeed_e need, const CTransform& transform);
    // Emits one vertex of the surface arrays: value, the per-vertex attributes asked, threshold, position.
    void emitVertex(IImmediateSink& sink, int v, bool normal, bool outlineFlag, const DVector3D* threshold = nullptr) const;
    // Outdates the surface lists when the surface need's arrays are new (the display revision grows).
    void refreshSurfaceLists();
    void drawFromLists(bool onTop, bool surfacePass, bool vectorPass);
    void drawFromModels(bool onTop, bool surfacePass, bool vectorPass);
    // The point, edge and shaded passes from the lists.
    void replaySurfaceLists(bool onTop);
    // The point, outline, edge and shaded passes from the surface model (between Prepare and Finish).
    void drawSurfaceModel(bool onTop, bool preview);
    // The surface once more, moved by the preview transform.
    void drawPreview(bool fromLists);
    // Fills the shaded buffer from the surface arrays as updateShadedDisplayList would
    // compile the list; false (no buffer) when the arrays do not fit it. Without triangles a
    // kind that holds its points released (a cut) gets its vertices only, for its edges.
    bool fillShadedBuffer(bool triangles = true);
    // Adds the index entries of the triangles of such a kind to its shaded buffer's vertices.
    bool uploadShadedIndices();
    // Uploads the shaded buffer: total vertices written by write(first, last, data, floats) (the
    // threshold a constant attribute when constant, the normal one when normal is not null), the
    // index entries of the triangles (null: the vertices in order), those drawn, and the
    // attributes the list leaves current after it.
    bool uploadShadedBuffer(qint64 total, bool constant, const std::array<float, 3>& threshold, const float* normal,
                            const float* last,
                            const unsigned* index, qint64 emitted, qint64 count,
                            const std::function<void(qint64, qint64, float*, int)>& write);
    // Draws the shaded buffer, leaving the attributes the list would leave.
    void drawShadedBuffer();
    // The wireframe list of a kind that holds its points released as edges over the shaded
    // buffer's vertices (filled first when the shaded list has not); false where the list draws.
    bool fillEdgeBuffer();
    // Draws them, leaving the attributes the list would leave.
    void drawEdgeBuffer();
    // The shaded triangles as the shaded buffer lays them out: the vertex slots (the vertices,
    // then blanked copies of those that hole cells share with drawn ones), the index entries the
    // list emits and those drawn (whole triangles), and the indices when copies changed them.
    struct SShadedLayout
    {
        enum Use_e : char
        {
            Use_Plain = 1,
            Use_Hole = 2
        };
        qint64 emitted = 0;
        qint64 count = 0;
        int points = 0;
        int total = 0;
        bool anyHole = false;
        bool allHoles = false;
        std::vector<char> use;
        std::vector<char> holeCell;
        std::vector<int> copies;
        QVector<unsigned> indices;

        int source(int slot) const { return slot < points ? slot : copies[size_t(slot - points)]; }
        bool blanked(int slot) const
        {
            return allHoles || slot >= points || (anyHole && use[size_t(slot)] == Use_Hole);
        }
        // The threshold a slot carries (the hole value 0 when blanked).
        std::array<float, 3> threshold(const SSurfaceArrays& a, int slot) const;
        // Writes a slot's position, normal, value and, with thresholds, its threshold.
        void writeVertex(const SSurfaceArrays& a, int slot, float* f, bool thresholds) const;
        // The value, normal and threshold the list leaves current after its last vertex.
        void lastState(const SSurfaceArrays& a, const QVector<unsigned>& index, ListKind_e kind, float* state) const;
    };
    // The layout of the surface arrays' shaded triangles; false when they do not fit it.
    bool shadedLayout(SShadedLayout& layout) const;
    // Fills the outline buffer from the surface arrays as updateOutlineDisplayList would
    // compile the block's list; false (no buffer) when the arrays do not fit it.
    bool fillOutlineBuffer();
    // Draws the outline buffer, leaving the attributes the list would leave.
    void drawOutlineBuffer();
    // Deletes the buffers of one of them.
    struct SListBuffer;
    static void releaseListBuffer(SListBuffer& buffer);
    // Uploads the outdated arrays of a need into its model; false when it has no data.
    bool uploadNeed(SurfaceNeed_e need);

    // The drawing flags the lists and the picking items are made with.
    struct SDrawFlags
    {
        bool outline = false;
        bool wireframe = false;
        bool shaded = false;
        bool nodes = false;
    };
    SDrawFlags drawFlags() const;
    // Puts the flags in place (for a pending list or the picking), giving the ones they replace.
    SDrawFlags swapDrawFlags(const SDrawFlags& flags);
    // Compiles a surface list the last refresh left pending, as the drawable was then.
    void compilePendingList(int list);
    // Assembles the picking tree the last preparation left pending, as the drawable was then.
    void assemblePendingPicking();

    CSurfaceShaderProgram* m_pDrawingProgram = nullptr;
    // A list's vertices in place of the list (the shaded triangles, a block's outline): vertex and
    // index buffer names (0: none), the entries drawn, the floats of a vertex, the threshold of every
    // vertex when the vertices hold none, the attributes of the last vertex (value, normal,
    // threshold) and the buffers' share group.
    struct SListBuffer
    {
        unsigned vertices = 0;
        unsigned indices = 0;
        qint64 count = 0;
        int floats = 0;
        float threshold[3] = {};
        // Whether the vertices hold their normals; else every vertex has this one.
        bool normals = true;
        float normal[3] = {};
        float last[7] = {};
        QPointer<QOpenGLContextGroup> group;
    };
    // Made at the first fill (a surface drawn in a batch fills none).
    struct SListBuffers
    {
        SListBuffer shaded;
        SListBuffer outline;
        // Index entries over the shaded buffer's vertices only (no vertices of its own).
        SListBuffer edges;
    };
    std::unique_ptr<SListBuffers> m_pListBuffers;
    SListBuffers& listBuffers();
    // Releases both buffers and their part.
    void releaseListBuffers();
    // The surface lists (bits of the list kinds) waiting for their first draw, and the flags of their refresh.
    int m_nPendingLists = 0;
    SDrawFlags m_ListFlags;
    // The picking tree waits for its first query: the needs, bounds, placement and flags to assemble it from.
    bool m_bPickingPending = false;
    int m_nPickNeeds = 0;
    DVector3D m_PickMinimum;
    DVector3D m_PickMaximum;
    // Null for the identity (most surfaces are not moved).
    std::unique_ptr<CTransform> m_pPickTransform;
    const CTransform& pickTransform() const;
    SDrawFlags m_PickFlags;
    SurfaceNeed_e m_eCurrentNeed = SurfaceNeed_Surface;
    // The runs of the surface need's picking items while they are assembled.
    std::shared_ptr<CGLItemSource> m_pPickSource;
    // Starts routing the surface need's picking items into the tree on the pool, as
    // assembling would at the first query; the query waits for it.
    void startPickBuild();
    // Waits for the routing (asking it to stop first with stop); true when it ran to its end.
    bool finishPickBuild(bool stop);
    // Stops the routing (or its delay) and empties the tree of what it holds of the arrays;
    // the next assembly starts afresh.
    void dropPicking();
    // The number of the routing started last (0: none), until it is finished here.
    quint64 m_nPickBuild = 0;
    // Starts routing the surface need's items once the delay from the last preparation is over
    // (the frames' delays share one timer: see CPickDelays).
    void routeAfterDelay();
    friend class CPickDelays;
    // The frame's place in the delays' queue while its delay runs: its end and its neighbours.
    bool m_bPickDelayQueued = false;
    qint64 m_nPickDelayEnd = 0;
    CSurfaceFrame* m_pPickDelayBefore = nullptr;
    CSurfaceFrame* m_pPickDelayAfter = nullptr;
    // The surface need's items are in the tree, or on their way (the rest of the tree is not).
    bool m_bSurfacePicked = false;
    // The needs the bounds and the picking tree were assembled from (-1: none yet).
    int m_nAssembledNeeds = -1;
    bool m_bPickingOutdated = true;
    // Whether the arrays fit a batch of a part, as checked for a display revision (vertices, -1: no).
    qint64 m_nBatchCheckedRevision[BatchPartCount] = {-1, -1, -1, -1};
    int m_nBatchVertices[BatchPartCount] = {-1, -1, -1, -1};
};
