// The 3-D view on a big surface, each figure beside its floor: preparing a
// block face, a plane cut and an iso-surface against their geometry passes
// (with the first pick after each); for the face shaded and coloured by a
// variable, its first frame (upload and draw) against one upload and one draw
// of the same triangles from one interleaved single-precision buffer with a
// 32-bit index list, a steady frame against that minimal draw, and its first
// and later picks; the same face shown by the real view widget in a window:
// from showing it to its first painted frame and its steady repaint (also with
// the face selected, its outline drawn), each beside the minimal draw at the
// view's size; an idle window with a focused line edit (processor time) and
// keystrokes into it; the frames of a camera turn over faces of 700,000 and 1.5 million
// triangles against the minimal draw, and over the faces of 2,000 and 10,000 small zones
// with the first painted frame of those; the iso-surface refresh of a block on every thread
// against one thread; and the memory of the face drawable with the shaded
// buffer and with the shaded display list. Runs under Xvfb (a compatibility GL
// context); without one the GL cases skip themselves.

#include "../tests/common/CTestSimulation.h"
#include "BenchSimulationBlock.h"
#include "PaintClock.h"

#include "core/DMatrix4x4.h"
#include "data/io/CFileCaches.h"
#include "data/io/DataIOServices.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceFrame.h"
#include "view/CSurfaceDrawable.h"
#include "view/CSurfaceShaderProgram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>
#include <ctime>
#include <limits>
#include <malloc.h>
#include <memory>
#include <vector>

namespace
{
// The face: 708 x 708 nodes, about 10^6 triangles.
constexpr qint64 g_nFace = 708;
// The iso block: 216^3 nodes, about 10^7 points.
constexpr qint64 g_nBlock = 216;

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A figure of /proc/self/status in bytes (VmRSS: resident now, VmHWM: its peak); -1 when unread.
qint64 processMemory(const QByteArray& key)
{
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Starts the peak afresh at the resident memory of now; false where the kernel does not allow it.
bool resetPeakMemory()
{
    QFile file("/proc/self/clear_refs");
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Best time and best floor of the iterations, reported as time_ms, floor_ms and their ratio.
struct SFigures
{
    explicit SFigures(benchmark::State& state) : m_State(state) {}
    ~SFigures()
    {
        m_State.counters["time_ms"] = time * 1e3;
        m_State.counters["floor_ms"] = floor * 1e3;
        m_State.counters["ratio"] = floor > 0.0 ? time / floor : 0.0;
    }
    benchmark::State& m_State;
    double time = std::numeric_limits<double>::infinity();
    double floor = std::numeric_limits<double>::infinity();
};

// A GUI application, a compatibility context current on an 800 x 600 framebuffer and the linked programs.
class CViewBench
{
public:
    static CViewBench& instance()
    {
        static CViewBench bench;
        return bench;
    }
    bool valid() const { return m_bValid; }
    QOpenGLFunctions_2_1* gl() const { return m_pGL; }
    // Makes the bench's context current on its 800 x 600 framebuffer (a view widget's paint takes it away).
    void use()
    {
        m_pContext->makeCurrent(m_pSurface.get());
        m_pFramebuffer->bind();
        m_pGL->glViewport(0, 0, 800, 600);
        m_pGL->glEnable(GL_DEPTH_TEST);
    }
    CSurfaceShaderProgram* bindSurfaceProgram()
    {
        QMatrix4x4 view;
        view.scale(1.0f / float(g_nFace));
        view.translate(-float(g_nFace) / 2.0f, -float(g_nFace) / 2.0f, 0.0f);
        return bindSurfaceProgram(view, QMatrix4x4(), QMatrix3x3());
    }
    // Binds the surface program with the matrices on the bench's context.
    CSurfaceShaderProgram* bindSurfaceProgram(const QMatrix4x4& view, const QMatrix4x4& projection,
                                              const QMatrix3x3& normal)
    {
        use();
        CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(Shader_Surface);
        if (!program || !program->bind())
            return nullptr;
        program->setViewMatrix(view);
        program->setProjectionMatrix(projection);
        program->setNormalMatrix(normal, true);
        return program;
    }
    void finish()
    {
        m_pGL->glFinish();
    }
    void clear()
    {
        m_pGL->glClearColor(0, 0, 0, 1);
        m_pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The framebuffer's pixels.
    std::vector<unsigned char> pixels()
    {
        std::vector<unsigned char> rgba(size_t(800) * 600 * 4);
        m_pGL->glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

private:
    CViewBench()
    {
        static int argc = 1;
        static char name[] = "bench_view";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) {
            // As the program does: the views' contexts share their objects with the bench's.
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            new QApplication(argc, argv);
        }
        // Without the file readers every solution reads as zeros.
        installDataIOServices();
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return;
        QSurfaceFormat format;
        format.setDepthBufferSize(24);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        // Made once the application exists.
        m_pSurface = std::make_unique<QOffscreenSurface>();
        m_pContext = std::make_unique<QOpenGLContext>();
        m_pSurface->setFormat(format);
        m_pSurface->create();
        m_pContext->setFormat(format);
        m_pContext->setShareContext(QOpenGLContext::globalShareContext());
        if (!m_pSurface->isValid() || !m_pContext->create() || !m_pContext->makeCurrent(m_pSurface.get()))
            return;
        m_pGL = m_pContext->versionFunctions<QOpenGLFunctions_2_1>();
        if (!m_pGL || !m_pGL->initializeOpenGLFunctions())
            return;
        QOpenGLFramebufferObjectFormat fbo;
        fbo.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(800, 600, fbo);
        if (!m_pFramebuffer->bind())
            return;
        m_pGL->glViewport(0, 0, 800, 600);
        m_pGL->glEnable(GL_DEPTH_TEST);
        ShaderManager()->initShaders();
        m_bValid = ShaderManager()->linkShaders();
        ShaderManager()->initGlobalData();
    }

    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
    QOpenGLFunctions_2_1* m_pGL = nullptr;
    bool m_bValid = false;
};

// A face of n x n nodes (g_nFace unless given), gently curved, at K = 1 of a block two nodes deep.
std::unique_ptr<CBenchSimulation> faceBlock(qint64 n = g_nFace)
{
    return std::make_unique<CBenchSimulation>(IVector3D(n, n, 2), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i), double(j), double(k) + 0.1 * std::sin(0.01 * double(i * j)));
    });
}

std::unique_ptr<CSurfaceDrawable> shadedFace(const CBenchSimulation& block)
{
    auto surface = std::make_unique<CSurfaceDrawable>(block.simulation(), 1, block.item());
    surface->setDisplayType(DisplayType_Shaded);
    return surface;
}

// The face of a block with a node variable, shaded and coloured by it.
struct SColouredFace
{
    explicit SColouredFace(qint64 n = g_nFace) : block(faceBlock(n))
    {
        const qint64 variable = block->addVariable(
            [](qint64 i, qint64 j, qint64 k) { return std::sin(0.01 * double(i)) * std::cos(0.013 * double(j)) + 0.1 * double(k); });
        surface = shadedFace(*block);
        surface->setScalarVariable(variable);
    }
    std::unique_ptr<CBenchSimulation> block;
    std::unique_ptr<CSurfaceDrawable> surface;
};

// The prepared face's shaded triangles as the floor draws them: per vertex its position,
// normal and colouring value in single precision, one after the other, and the index list.
struct SMinimalDraw
{
    static constexpr int Floats = 7;

    explicit SMinimalDraw(const SSurfaceArrays& a) : indices(a.m_vShadedIndex)
    {
        vertices.reserve(size_t(a.m_vPoint.size()) * Floats);
        for (int v = 0; v < a.m_vPoint.size(); ++v) {
            const DVector3D& p = a.m_vPoint.at(v);
            const DVector3D n = v < a.m_vNormal.size() ? a.m_vNormal.at(v) : DVector3D(0, 0, 1);
            vertices.insert(vertices.end(), {float(p.x), float(p.y), float(p.z), float(n.x), float(n.y), float(n.z),
                                             v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f});
        }
    }
    ~SMinimalDraw() { release(); }
    // Uploads the vertices and the indices into a buffer each.
    void upload(QOpenGLFunctions_2_1* gl)
    {
        release();
        m_pGL = gl;
        gl->glGenBuffers(1, &vertexBuffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        gl->glGenBuffers(1, &indexBuffer);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()) * GLsizeiptr(sizeof(unsigned)),
                         indices.constData(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // One indexed call over the uploaded buffers.
    void draw()
    {
        QOpenGLFunctions_2_1* gl = m_pGL;
        gl->glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        const int attributes[3][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                      {CSurfaceShaderProgram::Attribute_Normal, 3, 3},
                                      {CSurfaceShaderProgram::Attribute_Value, 1, 6}};
        for (const auto& attribute : attributes) {
            gl->glEnableVertexAttribArray(GLuint(attribute[0]));
            gl->glVertexAttribPointer(GLuint(attribute[0]), attribute[1], GL_FLOAT, GL_FALSE, Floats * sizeof(float),
                                      reinterpret_cast<const void*>(size_t(attribute[2]) * sizeof(float)));
        }
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl->glDrawElements(GL_TRIANGLES, indices.size(), GL_UNSIGNED_INT, nullptr);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        for (const auto& attribute : attributes)
            gl->glDisableVertexAttribArray(GLuint(attribute[0]));
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    void release()
    {
        if (m_pGL) {
            m_pGL->glDeleteBuffers(1, &vertexBuffer);
            m_pGL->glDeleteBuffers(1, &indexBuffer);
        }
        vertexBuffer = indexBuffer = 0;
        m_pGL = nullptr;
    }

    std::vector<float> vertices;
    QVector<unsigned> indices;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    QOpenGLFunctions_2_1* m_pGL = nullptr;
};

// A pick as the view makes it: the first point item in a 9 x 9 pixel square (here a square of
// model units) around a point of the face, flagged items included.
CGLItem* pickPoint(CDrawable& drawable, double x, double y)
{
    const double lo[3] = {x - 4.0, y - 4.0, 0.0};
    const double hi[3] = {x + 4.0, y + 4.0, 0.0};
    return drawable.getGLNodeTree()->Intersect(DMatrix4x4(), lo, hi, 1, true);
}

// One preparation of a surface drawable (everything outdated), its geometry pass alone (only the
// geometry outdated, the rest current) and the first pick after them, which assembles the
// picking tree.
struct SPreparation
{
    double prepared = 0.0;
    double geometry = 0.0;
    double firstPick = 0.0;
};

SPreparation timePreparation(CSurfaceFrame& surface)
{
    SPreparation times;
    surface.setAllOutdated();
    auto start = std::chrono::steady_clock::now();
    surface.prepareArrays();
    times.prepared = seconds(start);
    surface.setGeometryOutdated();
    start = std::chrono::steady_clock::now();
    surface.prepareArrays();
    times.geometry = seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(surface.getGLNodeTree()->getFirstItem(-1, true));
    times.firstPick = seconds(start);
    return times;
}

double triangleCount(const CSurfaceFrame& surface)
{
    const SSurfaceArrays& arrays = surface.getSurfaceArrays(SurfaceNeed_Surface);
    return double(std::max(arrays.m_vShadedIndex.size() / 3, arrays.m_vWireframeIndex.size() / 6));
}

// The preparation against the geometry pass alone over the benchmark's iterations (best of each).
void benchPreparation(benchmark::State& state, CSurfaceFrame& surface)
{
    SFigures figures(state);
    double pick = 0.0;
    for (auto _ : state) {
        const SPreparation times = timePreparation(surface);
        figures.time = std::min(figures.time, times.prepared);
        figures.floor = std::min(figures.floor, times.geometry);
        state.SetIterationTime(times.prepared);
        pick = times.firstPick;
    }
    state.counters["first_pick_ms"] = pick * 1e3;
    state.counters["triangles"] = triangleCount(surface);
    state.counters["vertices"] = double(surface.getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.size());
}

// Preparation of the face against the same drawable's geometry pass alone.
void BM_PrepareBlockFace(benchmark::State& state)
{
    CViewBench::instance();
    auto block = faceBlock();
    auto surface = shadedFace(*block);
    benchPreparation(state, *surface);
}
BENCHMARK(BM_PrepareBlockFace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Preparation of a plane-cut drawable crossing every cell of the face's block (about 10^6
// triangles) against its geometry pass alone.
void BM_PreparePlaneCut(benchmark::State& state)
{
    CViewBench::instance();
    auto block = faceBlock();
    auto subject = std::make_unique<CBenchBlockSelectable>(block->simulation(), block->item());
    CCoordinateSurfaceSelectable cut(2, block->simulation(), 1, -1, true);
    cut.getPlaneIntersector()->setPlane(DVector3D(0, 0, 1), 1.5);
    cut.getPlaneIntersector()->addSubjectId(subject->getSelectableId());
    cut.getPlaneIntersector()->refreshPointClouds();
    auto* surface = dynamic_cast<CSurfaceFrame*>(cut.getDrawableList(false).value(0));
    if (!surface) {
        state.SkipWithError("the plane cut has no surface drawable");
        return;
    }
    surface->setDisplayType(DisplayType_Shaded);
    benchPreparation(state, *surface);
    if (surface->getSurfaceArrays(SurfaceNeed_Surface).m_vPoint.isEmpty())
        state.SkipWithError("the plane cut is empty: the figure would not mean anything");
}
BENCHMARK(BM_PreparePlaneCut)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The first frame of the prepared face, shaded and coloured: what the view's paint does after
// the preparation (upload and draw), against one upload and one draw of the same triangles
// from one interleaved single-precision buffer with the index list. The preparation is
// reported beside it.
void BM_FirstFrame(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    SColouredFace face;
    CSurfaceDrawable& surface = *face.surface;
    SFigures figures(state);
    double prepared = std::numeric_limits<double>::infinity();
    for (auto _ : state) {
        bench.bindSurfaceProgram();
        surface.setAllOutdated();
        auto start = std::chrono::steady_clock::now();
        surface.prepareArrays();
        prepared = std::min(prepared, seconds(start));
        start = std::chrono::steady_clock::now();
        bench.clear();
        surface.Draw(false);
        bench.finish();
        const double first = seconds(start);
        figures.time = std::min(figures.time, first);
        state.SetIterationTime(first);
        // The floor: the same triangles uploaded and drawn once.
        SMinimalDraw minimal(surface.getSurfaceArrays(SurfaceNeed_Surface));
        bench.bindSurfaceProgram();
        start = std::chrono::steady_clock::now();
        bench.clear();
        minimal.upload(bench.gl());
        minimal.draw();
        bench.finish();
        figures.floor = std::min(figures.floor, seconds(start));
    }
    state.counters["prepare_ms"] = prepared * 1e3;
    state.counters["triangles"] = triangleCount(surface);
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

// One steady frame of the coloured face against the minimal draw of the same triangles: one
// interleaved single-precision buffer of positions, normals and values, indexed, one call.
void BM_SteadyFrame(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    SColouredFace face;
    CSurfaceDrawable& surface = *face.surface;
    surface.prepareArrays();
    bench.bindSurfaceProgram();
    surface.Draw(false);
    bench.finish();
    SMinimalDraw minimal(surface.getSurfaceArrays(SurfaceNeed_Surface));
    minimal.upload(bench.gl());
    SFigures figures(state);
    bool same = true;
    for (auto _ : state) {
        bench.bindSurfaceProgram();
        auto start = std::chrono::steady_clock::now();
        bench.clear();
        surface.Draw(false);
        bench.finish();
        const double frame = seconds(start);
        figures.time = std::min(figures.time, frame);
        state.SetIterationTime(frame);
        const std::vector<unsigned char> drawn = bench.pixels();
        bench.bindSurfaceProgram();
        start = std::chrono::steady_clock::now();
        bench.clear();
        minimal.draw();
        bench.finish();
        figures.floor = std::min(figures.floor, seconds(start));
        same = same && bench.pixels() == drawn;
    }
    // The floor paints the same picture.
    state.counters["same_pixels"] = same ? 1.0 : 0.0;
}
BENCHMARK(BM_SteadyFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the view widget's own path

// The process's processor time in seconds, every thread counted (the GL driver's too).
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Runs the event loop for the time.
void runEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A window as the program shows a view: a line edit above the view pane of view 1, whose
// view widget is the real one. Sized so that the view gets the size asked.
class CViewWindow
{
public:
    explicit CViewWindow(const QSize& viewSize)
    {
        auto* layout = new QVBoxLayout(&m_Window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_pField = new QLineEdit(&m_Window);
        layout->addWidget(m_pField);
        m_pPane = new COglViewer(1, 1, 1, true, nullptr, &m_Window);
        layout->addWidget(m_pPane, 1);
        m_Window.resize(viewSize + frame());
    }
    ~CViewWindow() { m_Window.hide(); }
    COpenGLDrawer* view() const { return m_pPane->getOpenGLDrawer(); }
    QLineEdit* field() const { return m_pField; }
    QWidget& window() { return m_Window; }
    // Shows the window active with the line edit focused.
    void show()
    {
        m_Window.show();
        m_Window.activateWindow();
        m_pField->setFocus();
    }
    // Runs the event loop until a paint of the view has ended and no other followed for a while.
    static void settle(const CPaintClock& clock, int quietMilliseconds = 500)
    {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            runEventLoop(10);
            const auto now = std::chrono::steady_clock::now();
            if (clock.paints() > 0 && now - clock.ends().back() > std::chrono::milliseconds(quietMilliseconds))
                return;
            if (now - start > std::chrono::seconds(30))
                return;
        }
    }

private:
    // What the window adds around its view, measured once on a shown window.
    static QSize frame()
    {
        static QSize added;
        static bool measured = false;
        if (!measured) {
            measured = true;
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            layout->addWidget(new QLineEdit(&window));
            auto* pane = new COglViewer(1, 1, 1, true, nullptr, &window);
            layout->addWidget(pane, 1);
            window.resize(800, 600);
            window.show();
            runEventLoop(300);
            added = window.size() - pane->getOpenGLDrawer()->size();
            window.hide();
        }
        return added;
    }

    QWidget m_Window;
    QLineEdit* m_pField = nullptr;
    COglViewer* m_pPane = nullptr;
};

// The face shown in a view widget (with its legend, as the window shows a coloured surface)
// and the same triangles drawn minimally on the bench's context under the view's camera into a
// framebuffer of the view's size.
struct SShownFace
{
    explicit SShownFace(qint64 n = g_nFace) : face(n)
    {
        face.surface->getAnnotationColormap()->setVisible(true);
    }
    ~SShownFace()
    {
        if (colormapTexture != 0) {
            CViewBench::instance().use();
            CViewBench::instance().gl()->glDeleteTextures(1, &colormapTexture);
        }
    }
    // Uploads the floor's buffers for the prepared face.
    void prepareFloor(CViewBench& bench)
    {
        minimal = std::make_unique<SMinimalDraw>(face.surface->getSurfaceArrays(SurfaceNeed_Surface));
        bench.use();
        minimal->upload(bench.gl());
        // The floor colours by the same colour table, so that it draws the view's picture.
        const CColormap colormap = face.surface->getColormap();
        QOpenGLFunctions_2_1* gl = bench.gl();
        if (colormapTexture == 0)
            gl->glGenTextures(1, &colormapTexture);
        gl->glBindTexture(GL_TEXTURE_1D, colormapTexture);
        gl->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl->glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, GLsizei(colormap.getEntryCount()), 0, GL_RGB, GL_UNSIGNED_BYTE,
                         colormap.getTexture());
        gl->glBindTexture(GL_TEXTURE_1D, 0);
    }
    // One minimal frame under the view's camera (clear, draw, finish); its time.
    double floorFrame(CViewBench& bench, COpenGLDrawer* view)
    {
        const SCamera camera = view->getCamera();
        bench.bindSurfaceProgram(camera.m_viewMatrix, camera.m_projectionMatrix,
                                 CSurfaceShaderProgram::normalMatrixOf(camera.m_viewMatrix));
        if (!framebuffer || framebuffer->size() != view->size()) {
            QOpenGLFramebufferObjectFormat format;
            format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
            framebuffer = std::make_unique<QOpenGLFramebufferObject>(view->size(), format);
        }
        framebuffer->bind();
        bench.gl()->glViewport(0, 0, view->width(), view->height());
        bench.gl()->glActiveTexture(GL_TEXTURE0);
        bench.gl()->glBindTexture(GL_TEXTURE_1D, colormapTexture);
        const auto start = std::chrono::steady_clock::now();
        bench.clear();
        minimal->draw();
        bench.finish();
        const double time = seconds(start);
        bench.gl()->glBindTexture(GL_TEXTURE_1D, 0);
        bench.use();
        return time;
    }
    // One repaint of the view as the window asks for it, until the picture is finished.
    static double repaintFrame(COpenGLDrawer* view)
    {
        const auto start = std::chrono::steady_clock::now();
        view->Redraw(true);
        view->makeCurrent();
        view->context()->functions()->glFinish();
        return seconds(start);
    }

    SColouredFace face;
    std::unique_ptr<SMinimalDraw> minimal;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    GLuint colormapTexture = 0;
};

// From showing a window with the view of the coloured face to its first painted frame,
// against one upload and one draw of the same triangles from one interleaved single-precision
// buffer with the index list (at the view's size, under its camera). With argument 0 the face's
// arrays were prepared before (the figure is the widget's own: window, upload, draw, overlays,
// presenting); with 1 they are prepared in the paint, as a face never drawn is (reading and
// preparing, which the floor does not do, included). Reported beside: the first iteration's
// first frame (the process's first view, the views' context new), the end of the last paint
// before the picture stood still and the paints until then.
void BM_ViewFirstFrame(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    const bool cold = state.range(0) != 0;
    SShownFace shown;
    CSurfaceDrawable& surface = *shown.face.surface;
    surface.prepareArrays();
    shown.prepareFloor(bench);
    SFigures figures(state);
    double prepared = std::numeric_limits<double>::infinity();
    double stood = std::numeric_limits<double>::infinity();
    double firstView = 0.0;
    int paints = 0;
    for (auto _ : state) {
        surface.setAllOutdated();
        if (!cold) {
            const auto start = std::chrono::steady_clock::now();
            surface.prepareArrays();
            prepared = std::min(prepared, seconds(start));
        }
        double firstPaint = 0.0;
        {
            CViewWindow window(QSize(800, 600));
            window.view()->zoomToFit(DVector3D(0, 0, -1), DVector3D(double(g_nFace), double(g_nFace), 1));
            CPaintClock clock(window.view());
            const auto start = std::chrono::steady_clock::now();
            window.show();
            CViewWindow::settle(clock);
            paints = clock.paints();
            if (paints > 0) {
                firstPaint = std::chrono::duration<double>(clock.ends().front() - start).count();
                stood = std::min(stood, std::chrono::duration<double>(clock.ends().back() - start).count());
            }
            if (firstView == 0.0)
                firstView = firstPaint;
            figures.time = std::min(figures.time, firstPaint);
            state.SetIterationTime(firstPaint);
            // The floor: the same triangles uploaded and drawn once.
            bench.use();
            const auto floorStart = std::chrono::steady_clock::now();
            shown.minimal->upload(bench.gl());
            const double upload = seconds(floorStart);
            figures.floor = std::min(figures.floor, upload + shown.floorFrame(bench, window.view()));
        }
        bench.use();
    }
    if (!cold)
        state.counters["prepare_ms"] = prepared * 1e3;
    state.counters["first_view_ms"] = firstView * 1e3;
    state.counters["stood_ms"] = stood * 1e3;
    state.counters["paints"] = paints;
    state.counters["triangles"] = triangleCount(surface);
    if (paints == 0)
        state.SkipWithError("the view never painted");
}
BENCHMARK(BM_ViewFirstFrame)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A steady repaint of the view of the coloured face (repaint and glFinish, as the window
// repaints it) against the minimal draw of the same triangles at the view's size under its
// camera; median and best of each. With "selected" 1 the face is selected: its outline is drawn
// over its faces; with "legend" 0 its legend is not shown (what the legend costs a frame).
void BM_ViewSteadyFrame(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    SShownFace shown;
    CSurfaceDrawable& surface = *shown.face.surface;
    CBenchBlockSelectable selectable(shown.face.block->simulation(), shown.face.block->item());
    surface.setSelectable(&selectable);
    selectable.setIsSelected(state.range(0) != 0);
    surface.getAnnotationColormap()->setVisible(state.range(1) != 0);
    surface.prepareArrays();
    shown.prepareFloor(bench);
    CViewWindow window(QSize(800, 600));
    window.view()->zoomToFit(DVector3D(0, 0, -1), DVector3D(double(g_nFace), double(g_nFace), 1));
    CPaintClock clock(window.view());
    window.show();
    CViewWindow::settle(clock, 200);
    // The picking items routed on the pool after the preparation are in place (a query waits for them).
    benchmark::DoNotOptimize(surface.getGLNodeTree());
    SFigures figures(state);
    std::vector<double> frames;
    std::vector<double> floors;
    int unpainted = 0;
    for (auto _ : state) {
        const int paints = clock.paints();
        const double frame = SShownFace::repaintFrame(window.view());
        state.SetIterationTime(frame);
        // A repaint the toolkit let pass without a paint is no frame.
        if (clock.paints() == paints) {
            ++unpainted;
            continue;
        }
        frames.push_back(frame);
        figures.time = std::min(figures.time, frame);
    }
    // The floor's frames after the view's, as many: alternating them, each paid for the
    // other's memory the driver frees and takes again between its own frames.
    for (size_t k = 0; k < frames.size(); ++k) {
        floors.push_back(shown.floorFrame(bench, window.view()));
        figures.floor = std::min(figures.floor, floors.back());
    }
    surface.setSelectable(nullptr);
    state.counters["unpainted"] = unpainted;
    state.counters["median_ms"] = median(frames) * 1e3;
    state.counters["floor_median_ms"] = median(floors) * 1e3;
    state.counters["median_ratio"] = median(frames) / median(floors);
    state.counters["view_width"] = window.view()->width();
    state.counters["view_height"] = window.view()->height();
}
BENCHMARK(BM_ViewSteadyFrame)
    ->ArgNames({"selected", "legend"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

// One frame of a camera turn: the view turned by a degree about its vertical axis through the
// centre, then repainted until the picture is finished.
double turnFrame(COpenGLDrawer* view, const DVector3D& centre)
{
    view->rotateAxisCamera(1.0, centre, Y);
    return SShownFace::repaintFrame(view);
}

// The frames of a camera turn over a coloured face of side x side nodes (593: about 700,000
// triangles, 867: about 1.5 million), against the minimal draw of the same triangles under the
// same camera; median and best of each. Frame times linear in the triangles keep the ratio of
// the two sizes' medians near the ratio of their triangles (reported by the larger one as
// "growth" against the median of the last smaller one run).
void BM_ViewTurnFrame(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    static double smallerMedian = 0.0;
    static double smallerTriangles = 0.0;
    const qint64 side = state.range(0);
    SShownFace shown(side);
    CSurfaceDrawable& surface = *shown.face.surface;
    surface.prepareArrays();
    shown.prepareFloor(bench);
    CViewWindow window(QSize(800, 600));
    window.view()->zoomToFit(DVector3D(0, 0, -1), DVector3D(double(side), double(side), 1));
    CPaintClock clock(window.view());
    window.show();
    CViewWindow::settle(clock, 200);
    benchmark::DoNotOptimize(surface.getGLNodeTree());
    const DVector3D centre(0.5 * double(side), 0.5 * double(side), 0.0);
    SFigures figures(state);
    std::vector<double> frames;
    std::vector<double> floors;
    for (auto _ : state) {
        const int paints = clock.paints();
        const double frame = turnFrame(window.view(), centre);
        state.SetIterationTime(frame);
        if (clock.paints() == paints)
            continue;
        frames.push_back(frame);
        figures.time = std::min(figures.time, frame);
        floors.push_back(shown.floorFrame(bench, window.view()));
        figures.floor = std::min(figures.floor, floors.back());
    }
    const double triangles = triangleCount(surface);
    state.counters["triangles"] = triangles;
    state.counters["median_ms"] = median(frames) * 1e3;
    state.counters["floor_median_ms"] = median(floors) * 1e3;
    state.counters["median_ratio"] = median(floors) > 0.0 ? median(frames) / median(floors) : 0.0;
    if (smallerMedian > 0.0 && triangles > smallerTriangles) {
        state.counters["growth"] = median(frames) / smallerMedian;
        state.counters["triangle_growth"] = triangles / smallerTriangles;
    }
    smallerMedian = median(frames);
    smallerTriangles = triangles;
}
BENCHMARK(BM_ViewTurnFrame)->ArgName("side")->Arg(593)->Arg(867)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

// A case of many zones as a Dravo case shows them: pairs of 5 x 5 x 3-node blocks whose Kmin
// faces overlap, each block drawn by its six faces, as outlines (or, shaded, as faces), in one
// view of 1200 x 900.
struct SZoneFaces
{
    SZoneFaces(int zones, bool shaded)
    {
        const int pairs = (zones + 1) / 2;
        const int side = int(std::ceil(std::sqrt(double(pairs))));
        extent = 8.0 * side;
        const IVector3D dimension(5, 5, 3);
        for (int z = 0; z < zones; ++z) {
            const int pair = z / 2;
            const double x = 8.0 * (pair % side) + (z % 2 == 1 ? 2.0 : 0.0);
            const double y = 8.0 * (pair / side) + (z % 2 == 1 ? 2.0 : 0.0);
            auto point = [x, y](qint64 i, qint64 j, qint64 k) {
                return DVector3D(x + double(i - 1), y + double(j - 1), 0.5 * double(k - 1));
            };
            const qint64 item = block ? block->addBlock(dimension, point) : -1;
            if (!block)
                block = std::make_unique<CBenchSimulation>(dimension, point);
            for (int face = 0; face < 6; ++face) {
                const IVector3D constant = face % 2 == 0 ? IVector3D(1, 1, 1) : dimension;
                auto drawable = std::make_unique<CSurfaceDrawable>(block->simulation(), 1, item == -1 ? block->item() : item,
                                                                   Direction_e(face / 2), constant, IVector3D(1, 1, 1),
                                                                   dimension);
                if (shaded)
                    drawable->setDisplayType(DisplayType_Shaded);
                faces.push_back(std::move(drawable));
            }
        }
    }
    ~SZoneFaces()
    {
        faces.clear();
        block.reset();
    }
    std::unique_ptr<CBenchSimulation> block;
    std::vector<std::unique_ptr<CSurfaceDrawable>> faces;
    double extent = 0.0;
};

// The frames of a camera turn over 2,000 and 10,000 zones (median and best), with the first
// painted frame after the window is shown (its surfaces prepared in that paint).
void BM_ViewManySurfaces(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    const int zones = int(state.range(0));
    SZoneFaces shown(zones, state.range(1) != 0);
    CViewWindow window(QSize(1200, 900));
    window.view()->zoomToFit(DVector3D(-1, -1, -10), DVector3D(shown.extent, shown.extent, 10));
    CPaintClock clock(window.view());
    const auto start = std::chrono::steady_clock::now();
    window.show();
    CViewWindow::settle(clock, 500);
    const double first =
        clock.paints() > 0 ? std::chrono::duration<double>(clock.ends().front() - start).count() : 0.0;
    const DVector3D centre(0.5 * shown.extent, 0.5 * shown.extent, 0.0);
    SFigures figures(state);
    std::vector<double> frames;
    for (auto _ : state) {
        const int paints = clock.paints();
        const double frame = turnFrame(window.view(), centre);
        state.SetIterationTime(frame);
        if (clock.paints() == paints)
            continue;
        frames.push_back(frame);
        figures.time = std::min(figures.time, frame);
    }
    figures.floor = zones <= 2000 ? 0.1 : 0.3;
    state.counters["surfaces"] = double(shown.faces.size());
    state.counters["median_ms"] = median(frames) * 1e3;
    state.counters["first_frame_ms"] = first * 1e3;
    if (frames.empty())
        state.SkipWithError("the view never painted");
}
BENCHMARK(BM_ViewManySurfaces)
    ->ArgNames({"zones", "shaded"})
    ->Args({2000, 0})
    ->Args({10000, 0})
    ->Args({2000, 1})
    ->Args({10000, 1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// An idle window of 1600 x 1000 showing the coloured face, its line edit focused (the text
// cursor blinks): the processor time the process spends over the seconds
// TAVLO_BENCH_IDLE_SECONDS gives (5 by default; 30 for the full figure), as a percentage of one
// core, with the view's paints meanwhile; then keystrokes into the line edit, each with the
// repaint it causes: the processor time of one keystroke (median).
void BM_IdleWindow(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    const int idleSeconds = qEnvironmentVariableIsSet("TAVLO_BENCH_IDLE_SECONDS")
                                ? qMax(1, qEnvironmentVariableIntValue("TAVLO_BENCH_IDLE_SECONDS"))
                                : 5;
    SShownFace shown;
    shown.face.surface->prepareArrays();
    CViewWindow window(QSize(1600, 1000));
    window.window().resize(1600, 1000);
    window.view()->zoomToFit(DVector3D(0, 0, -1), DVector3D(double(g_nFace), double(g_nFace), 1));
    CPaintClock clock(window.view());
    window.show();
    CViewWindow::settle(clock, 1000);
    // The picking items routed on the pool after the preparation are in place (a query waits for them).
    benchmark::DoNotOptimize(shown.face.surface->getGLNodeTree());
    double idle = 0.0;
    int idlePaints = 0;
    std::vector<double> keys;
    for (auto _ : state) {
        clock.clear();
        const double before = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        runEventLoop(idleSeconds * 1000);
        idle = (processSeconds() - before) / seconds(start);
        idlePaints = clock.paints();
        state.SetIterationTime(seconds(start));
        for (int key = 0; key < 40; ++key) {
            const double cpu = processSeconds();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(window.field(), &press);
            QApplication::sendEvent(window.field(), &release);
            QCoreApplication::processEvents();
            keys.push_back(processSeconds() - cpu);
            runEventLoop(20);
        }
    }
    state.counters["idle_cpu_percent"] = idle * 100.0;
    state.counters["idle_seconds"] = idleSeconds;
    state.counters["idle_view_paints"] = idlePaints;
    state.counters["key_cpu_ms"] = median(keys) * 1e3;
    state.counters["focused_field"] = QApplication::focusWidget() == window.field() ? 1.0 : 0.0;
    state.counters["window_width"] = window.window().width();
    state.counters["window_height"] = window.window().height();
}
BENCHMARK(BM_IdleWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Picks on the coloured face after its preparation and first frame: the first (which finds
// the picking tree of the preparation) and later ones, as the view picks a point under the
// mouse; the goal is an absolute 50 ms for the first.
void BM_FacePick(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    SColouredFace face;
    CSurfaceDrawable& surface = *face.surface;
    SFigures figures(state);
    double later = std::numeric_limits<double>::infinity();
    bool found = true;
    for (auto _ : state) {
        surface.setAllOutdated();
        surface.prepareArrays();
        if (bench.valid()) {
            bench.bindSurfaceProgram();
            bench.clear();
            surface.Draw(false);
            bench.finish();
        }
        auto start = std::chrono::steady_clock::now();
        found = found && pickPoint(surface, 354.0, 354.0) != nullptr;
        const double first = seconds(start);
        figures.time = std::min(figures.time, first);
        state.SetIterationTime(first);
        for (int pick = 0; pick < 100; ++pick) {
            const double x = 20.0 + 6.6 * pick;
            start = std::chrono::steady_clock::now();
            found = found && pickPoint(surface, x, 700.0 - x) != nullptr;
            later = std::min(later, seconds(start));
        }
    }
    figures.floor = 0.05;
    state.counters["later_pick_us"] = later * 1e6;
    if (!found)
        state.SkipWithError("a pick found no point on the face");
}
BENCHMARK(BM_FacePick)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The iso-surface refresh of a warped block on the whole pool against one
// thread; the floor is a quarter of the one-thread refresh (the goal: at least
// 4x faster). Both must give the same vertices in the same order.
void BM_ISOSurfaceRefresh(benchmark::State& state)
{
    CViewBench::instance();
    const qint64 n = g_nBlock;
    // Sheared and waved so no cell is a cube; the field's level sets are wavy shells
    // crossing the whole block, a few cells apart.
    CBenchSimulation block(IVector3D(n, n, n), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(i + 0.3 * std::sin(0.1 * j), j + 0.2 * std::cos(0.07 * k), k + 0.001 * i * j);
    });
    const qint64 variable = block.addVariable([](qint64 i, qint64 j, qint64 k) {
        return std::sin(0.11 * i) + std::cos(0.07 * j) * std::sin(0.09 * k);
    });
    CISOSurfaceSelectable iso(1, block.simulation(), 1, -1, false);
    iso.addBaseItemId(block.item());
    iso.setISOVariable(variable);
    iso.setISOValue(0.2);
    iso.refreshPointClouds();
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    // A digest of everything the refresh gives, to compare one thread with the pool
    // without holding a copy (a shared array would be copied by the next refresh).
    auto cloud = [&iso] {
        quint64 digest = 1469598103934665603ull;
        auto add = [&digest](const auto& array) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(array.constData());
            const size_t size = size_t(array.size()) * sizeof(array.at(0));
            for (size_t n = 0; n < size; ++n)
                digest = (digest ^ bytes[n]) * 1099511628211ull;
        };
        add(iso.getPointCloudList().value(0));
        add(iso.getNodeList().value(0));
        add(iso.getTriangleList().value(0));
        add(iso.getFactorList().value(0));
        return digest;
    };
    SFigures figures(state);
    double single = std::numeric_limits<double>::infinity();
    bool same = true;
    for (auto _ : state) {
        pool->setMaxThreadCount(1);
        auto start = std::chrono::steady_clock::now();
        iso.refreshPointCloud(0);
        single = std::min(single, seconds(start));
        const quint64 alone = cloud();
        pool->setMaxThreadCount(threads);
        start = std::chrono::steady_clock::now();
        iso.refreshPointCloud(0);
        const double shared = seconds(start);
        same = same && cloud() == alone;
        figures.floor = single / 4.0;
        figures.time = std::min(figures.time, shared);
        state.SetIterationTime(shared);
    }
    pool->setMaxThreadCount(threads);
    // The iso-surface drawable over these clouds: its preparation against its geometry pass.
    if (auto* surface = dynamic_cast<CSurfaceFrame*>(iso.getDrawableList(false).value(0))) {
        surface->setDisplayType(DisplayType_Shaded);
        SPreparation best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0.0};
        for (int run = 0; run < 3; ++run) {
            const SPreparation times = timePreparation(*surface);
            best = {std::min(best.prepared, times.prepared), std::min(best.geometry, times.geometry), times.firstPick};
        }
        state.counters["drawable_prepare_ms"] = best.prepared * 1e3;
        state.counters["drawable_geometry_ms"] = best.geometry * 1e3;
        state.counters["drawable_prepare_ratio"] = best.prepared / best.geometry;
        state.counters["drawable_first_pick_ms"] = best.firstPick * 1e3;
        state.counters["drawable_triangles"] = triangleCount(*surface);
    }
    const qint64 vertices = iso.getPointCloudList().value(0).size();
    state.counters["points"] = double(n * n * n);
    state.counters["threads"] = threads;
    state.counters["vertices"] = double(vertices);
    state.counters["triangles"] = double(iso.getTriangleList().value(0).size());
    state.counters["one_thread_ms"] = single * 1e3;
    state.counters["pool_ms"] = figures.time * 1e3;
    state.counters["speedup"] = figures.time > 0.0 ? single / figures.time : 0.0;
    state.counters["same_order"] = same ? 1.0 : 0.0;
    if (vertices == 0)
        state.SkipWithError("no iso-surface extracted: the figure would not mean anything");
    else if (!same)
        state.SkipWithError("one thread and the pool gave different triangles");
}
BENCHMARK(BM_ISOSurfaceRefresh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The memory a face drawable adds above what the process held before it: the
// peak while it is prepared, the peak while its first frame is drawn, what
// it holds after and what it holds after its first pick, with the shaded buffer (argument 1) or, as before it, the
// shaded display list (0). Each figure is best read from a run of its own case.
void BM_FacePeakMemory(benchmark::State& state)
{
    CViewBench& bench = CViewBench::instance();
    if (!bench.valid()) {
        state.SkipWithError("no OpenGL compatibility context");
        return;
    }
    const bool buffer = state.range(0) != 0;
    CSurfaceFrame::setShadedBufferUsed(buffer);
    qint64 prepared = 0, drawn = 0, held = 0, picked = 0;
    bool read = true;
    for (auto _ : state) {
        auto block = faceBlock();
        bench.bindSurfaceProgram();
        // Heap the process freed earlier would hide part of the rise.
        malloc_trim(0);
        const qint64 base = processMemory("VmRSS");
        read = resetPeakMemory() && base > 0;
        const auto start = std::chrono::steady_clock::now();
        {
            auto surface = shadedFace(*block);
            surface->prepareArrays();
            prepared = processMemory("VmHWM") - base;
            read = read && resetPeakMemory();
            bench.clear();
            surface->Draw(false);
            bench.finish();
            drawn = processMemory("VmHWM") - base;
            held = processMemory("VmRSS") - base;
            // The picking tree is there once the first pick is made.
            benchmark::DoNotOptimize(pickPoint(*surface, 354.0, 354.0));
            picked = processMemory("VmRSS") - base;
        }
        state.SetIterationTime(seconds(start));
    }
    CSurfaceFrame::setShadedBufferUsed(true);
    state.counters["prepare_peak_MB"] = megabytes(prepared);
    state.counters["frame_peak_MB"] = megabytes(drawn);
    state.counters["held_MB"] = megabytes(held);
    state.counters["picked_MB"] = megabytes(picked);
    if (!read)
        state.SkipWithError("the process memory could not be read or its peak reset");
}
BENCHMARK(BM_FacePeakMemory)->ArgName("buffer")->Arg(1)->Arg(0)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

