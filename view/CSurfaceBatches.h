#pragma once

#include "view/CSurfaceFrame.h"

#include <QPointer>

#include <memory>
#include <unordered_map>
#include <vector>

class CDrawable;
class CSurfaceShaderProgram;
class QOpenGLContextGroup;

// The small surfaces a view's passes draw in one call each run: consecutive surfaces of a pass
// that draw one part (a block's outline or grid lines, or shaded faces) with the same state
// (selected and highlighted ones included) share a vertex and an index buffer, drawn as their
// own draws would draw them one after the other (the same uniforms, vertices, order and
// attributes left current; the lines share their vertices that are bit for bit the same, and a
// line met again in the same direction goes where drawing it again changes no pixel). A run
// ends at a surface of another state or one drawn by itself, and a long run is cut into batches
// at fixed surfaces (by drawable id), so that a change to one surface makes again only the
// batches near it. A batch's buffers are made when its surfaces or their display revisions
// change and kept while frames draw it; the run drawn in another pass (a selected surface over
// the scene, then with it again) draws from the same buffers. GUI thread only, with the views' context current
// between begin and end.
class CSurfaceBatches
{
public:
    CSurfaceBatches() = default;
    ~CSurfaceBatches();
    CSurfaceBatches(const CSurfaceBatches&) = delete;
    CSurfaceBatches& operator=(const CSurfaceBatches&) = delete;

    // Whether the views draw small surfaces together (the default); off, every surface draws by itself.
    static void setUsed(bool used);
    static bool isUsed();

    // Starts a frame's first pass with the surface program bound.
    void begin(CSurfaceShaderProgram* program);
    // Draws a drawable in a pass of the view (0 the scene, 1 and 2 over it, as Draw(pass > 0)),
    // selected and highlighted as its getIsSelected(true) and getIsHighlighted(true) say:
    // gathered with the run when it joins it, else after the run is drawn, by itself or as the
    // start of a new run. The caller's place of the drawable (in its own order) goes with the
    // draws recorded.
    void draw(CDrawable* drawable, int pass = 0, bool selected = false, bool highlighted = false, int place = -1);
    // Draws the run gathered so far.
    void flush();
    // Ends the frame: the batches it did not draw are released.
    void end();

private:
    struct SBuffers;

public:
    // One draw a pass made: a batch's buffers drawn through its first surface (in the pass given),
    // or a drawable drawn by itself; and the places of its first and last drawable.
    struct SDraw
    {
        CDrawable* drawable = nullptr;
        std::shared_ptr<SBuffers> buffers;
        int surfaces = 0;
        bool onTop = false;
        int pass = 0;
        int first = -1;
        int last = -1;
    };
    // Adds the draws that follow to the list (none: stops).
    void record(std::vector<SDraw>* draws) { m_pRecord = draws; }
    // Draws recorded draws again, as they drew (between begin and end, which then keeps their batches).
    void replay(const SDraw* begin, const SDraw* end);
    // Drops every batch and its buffers.
    void clear();

    // The draw calls the batches of the last frame made, the surfaces and the lines they drew, and
    // the batches whose buffers it made (for tests).
    int getBatchDraws() const { return m_nBatchDraws; }
    int getBatchBuilds() const { return m_nBatchBuilds; }
    int getBatchedSurfaces() const { return m_nBatchedSurfaces; }
    qint64 getBatchLines() const { return m_nBatchLines; }

private:
    struct SMember
    {
        qint64 id = -1;
        qint64 revision = -1;
        bool operator==(const SMember& other) const { return id == other.id && revision == other.revision; }
    };
    // A batch's buffers and what they were made from; the batches of one run of surfaces in
    // several passes share them (a selected surface is drawn in the scene and over it).
    struct SBuffers
    {
        SBuffers() = default;
        SBuffers(const SBuffers&) = delete;
        SBuffers& operator=(const SBuffers&) = delete;
        ~SBuffers();
        std::vector<SMember> members;
        int part = CSurfaceFrame::BatchPart_None;
        unsigned vertices = 0;
        unsigned indices = 0;
        qint64 count = 0;
        float last[CSurfaceFrame::BatchLastFloats] = {};
        CSurfaceFrame::SBatchLayout layout;
        QPointer<QOpenGLContextGroup> group;
        // Whether every line gives one value (and outline flag), and whether lines met again were dropped.
        bool oneValueLines = false;
        bool repeatsDropped = false;
    };
    struct SBatch
    {
        std::shared_ptr<SBuffers> buffers;
        bool used = false;
    };
    // Whether buffers hold the run gathered so far as its state draws it.
    bool holdsRun(const SBuffers* buffers) const;
    // Makes the batch's buffers from the run's surfaces.
    void build(SBatch& batch);
    // Draws buffers through the first surface of their run.
    void drawBuffers(CSurfaceFrame* first, const SBuffers& buffers, int surfaces, bool onTop);
    // Draws a drawable by itself in a pass.
    void drawAlone(CDrawable* drawable, int pass, int place);

    CSurfaceShaderProgram* m_pProgram = nullptr;
    std::vector<CSurfaceFrame*> m_Run;
    std::vector<SMember> m_RunMembers;
    CSurfaceFrame::SBatchState m_RunState;
    int m_nRunPass = 0;
    qint64 m_nRunVertices = 0;
    int m_nRunFirst = -1;
    int m_nRunLast = -1;
    std::vector<SDraw>* m_pRecord = nullptr;
    // By the drawable id of their first surface and their pass (id * 4 + pass).
    std::unordered_map<qint64, SBatch> m_Batches;
    int m_nBatchDraws = 0;
    int m_nBatchBuilds = 0;
    int m_nBatchedSurfaces = 0;
    qint64 m_nBatchLines = 0;
};
