#include "view/COpenGLDrawer.h"

#include "data/memory/CMemoryManager.h"
#include "framework/CDrawableManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "framework/TavloResources.h"
#include "view/CDrawable.h"
#include "view/CLineDrawable.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceBatches.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/CTemporaryPointDrawable.h"
#include "view/ImmediateMode.h"
#include "view/RendererFrames.h"
#include "view/ViewDrawables.h"

#include <QCoreApplication>
#include <QCursor>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QOpenGLTexture>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

QString g_sOpenGLVendor;

namespace
{
std::function<void(int)>& failureExit()
{
    static std::function<void(int)> exitFunction;
    return exitFunction;
}

// A GL string as text; empty when GL gives none.
QString glText(QOpenGLFunctions* gl, GLenum name)
{
    const GLubyte* text = gl->glGetString(name);
    return text ? QString::asprintf("%s", reinterpret_cast<const char*>(text)) : QString();
}

// A cursor from an embedded picture with its hot spot.
QCursor pictureCursor(const char* path, int x, int y)
{
    return QCursor(QPixmap(QString::fromLatin1(path)), x, y);
}

// The format of the view's window and context: the program's, with the depth and stencil
// buffers the view draws with, single-sampled (the samples asked for are the frame's).
QSurfaceFormat viewFormat()
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(qMax(format.depthBufferSize(), 24));
    format.setStencilBufferSize(qMax(format.stencilBufferSize(), 8));
    format.setSamples(0);
    return format;
}
// A software renderer frees the memory of a frame's triangles when the frame is done and takes
// it again for the next; handed back to the system at the top of the heap, it comes back page
// by page, each a fault, which can cost more than the drawing. The heap keeps up to 256 MB
// freed at its top for the next frame instead.
void keepFrameMemory()
{
    CMemoryManager::keepFreedHeapTop(256 << 20);
}

// The context every view paints with, kept from the first view that needs it until the
// application ends.
std::shared_ptr<QOpenGLContext>& keptViewContext()
{
    static std::shared_ptr<QOpenGLContext> kept;
    return kept;
}

void releaseViewContext()
{
    CMemoryManager::setKeptMemoryRelease(nullptr);
    forgetRendererFrames(keptViewContext().get());
    keptViewContext().reset();
}

// The one context every view paints with, sharing with the application's: made with the first
// view that needs it and kept until the application ends, so that what the driver makes for a
// context (its compiled shaders, the painter's glyphs and programs) serves every view, a view
// made after the last one closed too. Null without OpenGL.
std::shared_ptr<QOpenGLContext> viewContext()
{
    std::shared_ptr<QOpenGLContext>& kept = keptViewContext();
    if (kept)
        return kept;
    if (!QCoreApplication::instance())
        return nullptr;
    keepFrameMemory();
    auto context = std::make_shared<QOpenGLContext>();
    context->setFormat(viewFormat());
    context->setShareContext(QOpenGLContext::globalShareContext());
    if (!context->create())
        return nullptr;
    kept = context;
    // What the renderer keeps of its last frames goes when the free memory goes back.
    CMemoryManager::setKeptMemoryRelease([] { releaseRendererFrames(keptViewContext().get()); });
    // Released as the application ends, while its windowing is still there.
    qAddPostRoutine(releaseViewContext);
    return context;
}
} // namespace

// What a frame reads besides the drawables and the camera: the scene's and the selection's
// revisions, the view and the simulations it shows, each one's time code, how many placements the
// view draws it at and whether it allows selection and highlight, and the program's drawing switches.
struct COpenGLDrawer::SFrameKey
{
    quint64 revision = 0;
    quint64 selection = 0;
    qint64 viewId = -1;
    QVector<qint64> simulations;
    QVector<double> timeCodes;
    QVector<int> placements;
    QVector<int> allows;
    bool batches = false;
    bool displayLists = false;
    // The same but for the selection.
    bool sameScene(const SFrameKey& other) const
    {
        return revision == other.revision && viewId == other.viewId && simulations == other.simulations &&
               timeCodes == other.timeCodes && placements == other.placements && allows == other.allows &&
               batches == other.batches && displayLists == other.displayLists;
    }
    bool operator==(const SFrameKey& other) const { return sameScene(other) && selection == other.selection; }
};

namespace
{
// What each sweep asks of a drawable, read once per frame that reads the drawables: the sweeps only
// compare it.
struct SPassEntry
{
    CDrawable* drawable;
    DisplayType_e type;
    bool opaque;
    bool selected;
    bool highlighted;
    bool alternative;
};

// An entry a change of the selection read again (its place in its simulation's entries) and its
// selection state before.
struct STouchedEntry
{
    int place;
    bool selected;
    bool highlighted;
    bool operator<(const STouchedEntry& other) const { return place < other.place; }
};

// A sweep of a program's passes: a pass (0 the scene, 1 and 2 over it), an opacity (0 opaque,
// 1 transparent, 2 any) and the display type of the scene's sweeps.
struct SSweep
{
    int pass;
    int opacity;
    DisplayType_e type;
};

bool drawsInSweep(const SPassEntry& entry, const SSweep& sweep)
{
    // The scene: opaque (0) then transparent (1) entries of each display type, a selected or
    // highlighted one not in its alternative type; over it (2): the selected ones not highlighted,
    // then the highlighted ones.
    if ((sweep.opacity == 0 && !entry.opaque) || (sweep.opacity == 1 && entry.opaque))
        return false;
    if (sweep.pass == 0)
        return entry.type == sweep.type && !(entry.alternative && (entry.selected || entry.highlighted));
    return sweep.pass == 1 ? entry.selected && !entry.highlighted : entry.highlighted;
}

// Draws recorded draws again (without batches, each drawable by itself).
void replayDraws(CSurfaceBatches* batches, const CSurfaceBatches::SDraw* begin, const CSurfaceBatches::SDraw* end)
{
    if (batches) {
        batches->replay(begin, end);
        return;
    }
    for (const CSurfaceBatches::SDraw* draw = begin; draw != end; ++draw)
        draw->drawable->Draw(draw->onTop);
}

// The ranges of entry places a sweep gathers again after a change of the selection alone, in
// order: each holds whole draws of the sweep's last draws.
std::vector<std::pair<int, int>> changedPlaces(const std::vector<CSurfaceBatches::SDraw>& draws,
                                               const QVector<SPassEntry>& entries,
                                               const QVector<STouchedEntry>& touched, const SSweep& sweep)
{
    // Each entry read again that the sweep drew or draws now: the places of the draw that held it,
    // or its own when none did; places with no draw between them are one, so that what is drawn
    // again runs as the whole sweep drawn again would run it.
    std::vector<std::pair<int, int>> changed;
    const auto after = [&draws](int place) {
        return std::lower_bound(draws.begin(), draws.end(), place,
                                [](const CSurfaceBatches::SDraw& draw, int at) { return draw.last < at; });
    };
    for (const STouchedEntry& read : touched) {
        const SPassEntry& now = entries.at(read.place);
        SPassEntry before = now;
        before.selected = read.selected;
        before.highlighted = read.highlighted;
        if (!drawsInSweep(before, sweep) && !drawsInSweep(now, sweep))
            continue;
        std::pair<int, int> places(read.place, read.place);
        const auto held = after(read.place);
        if (held != draws.end() && held->first <= read.place)
            places = {held->first, held->last};
        if (changed.empty()) {
            changed.push_back(places);
            continue;
        }
        const auto between = after(changed.back().second + 1);
        if (between == draws.end() || between->last >= places.first)
            changed.back().second = qMax(changed.back().second, places.second);
        else
            changed.push_back(places);
    }
    return changed;
}
} // namespace

// What the last frame drew from the drawables: the draws of each sweep of the two programs' passes
// (each pass, opacity, display type and simulation in the order drawn), which the next frame draws
// again under its own camera while its key is the frame's and the frame prepared nothing; and
// the drawables with a legend made that a frame of the legends' key showed, in the view's order.
// After a change of the selection alone, the next frame reads again only the entries of the
// drawables the changed selectables reach, and gathers again only the draws that held them or
// hold them now, drawing the others as they were.
struct COpenGLDrawer::SKeptFrame
{
    std::vector<std::vector<CSurfaceBatches::SDraw>> draws[2];
    // The drawables each program's passes draw, per simulation, as the frame that read them read them.
    QVector<QVector<SPassEntry>> entries[2];
    // Each selectable a drawable's selection state reads, with the entry it reads it for (program,
    // simulation and place), by selectable: made as the entries are read.
    struct SReached
    {
        const void* selectable;
        int program;
        int simulation;
        int place;
    };
    struct SBySelectable
    {
        bool operator()(const SReached& a, const SReached& b) const
        {
            return std::less<const void*>()(a.selectable, b.selectable);
        }
    };
    std::vector<SReached> reached;
    // The entries the frame drawn after a change of the selection alone read again, by program
    // and simulation, in their order.
    QVector<QVector<STouchedEntry>> touched[2];
    SFrameKey key;
    bool kept = false;
    QVector<CDrawable*> legends;
    SFrameKey legendKey;
    bool legendsKept = false;
};

void setOpenGLFailureExit(std::function<void(int)> exitFunction)
{
    failureExit() = std::move(exitFunction);
}

COpenGLDrawer::COpenGLDrawer(QWidget* parent) : QWidget(parent), m_dPointValue(DBL_MAX)
{
    initTavloResources();
    qRegisterMetaType<CameraOperator_e>("CameraOperator_e");
    qRegisterMetaType<SCameraOperator>("SCameraOperator");
    qRegisterMetaType<OglMouseMode_e>("OglMouseMode_e");
    qRegisterMetaType<DVector3D>("DVector3D");
    qRegisterMetaType<IVector3D>("IVector3D");

    // A native window of its own, painted by the context only; its ancestors stay as they are.
    setAttribute(Qt::WA_DontCreateNativeAncestors);
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (QWindow* window = windowHandle()) {
        window->setFormat(viewFormat());
        window->installEventFilter(this);
    }

    m_pKept = std::make_unique<SKeptFrame>();
    m_pCameraTimer = new QTimer(this);
    m_pCameraTimer->setInterval(10);
    m_pRotationCenterPoint = new CTemporaryPointDrawable(-1, -1, -1);
    m_pMeasureLine = new CLineDrawable(-1, -1, -1);
    m_pMeasureLine->setVisible(false);
    m_pMeasureLine->setWireframeColor(Qt::black);
    m_pMeasureLine->setLineThickness(double(float(Preferences()->m_dLineThickness)));
    m_displayTypeOrder = {DisplayType_Node,    DisplayType_Vector,          DisplayType_Outline, DisplayType_Wireframe,
                          DisplayType_Contour, DisplayType_ShadedWireframe, DisplayType_Shaded};
    m_projectionMatrix.ortho(float(m_dLeft), float(m_dRight), float(m_dBottom), float(m_dTop), float(m_dNear),
                             float(m_dFar));
    setMouseTracking(true);
    // The timer runs while a held button or key moves the camera.
    connect(m_pCameraTimer, &QTimer::timeout, this, &COpenGLDrawer::SlotTimerUpdate);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &COpenGLDrawer::SlotSelectableDeleted);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationRemoved, this,
            &COpenGLDrawer::SlotSimulationRemoved);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &COpenGLDrawer::SlotSimulationTimeChanged);
}

COpenGLDrawer::~COpenGLDrawer()
{
    m_pCameraTimer->stop();
    delete m_pRotationCenterPoint;
    delete m_pMeasureLine;
    if (m_pContext && (m_pImageFramebuffer || m_pColormapTexture || m_pFrame || m_pBatches)) {
        // GL objects go with the widget's context current.
        makeCurrent();
        m_pKept.reset();
        m_pBatches.reset();
        m_pImageFramebuffer.reset();
        m_pColormapTexture.reset();
        m_pFrame.reset();
    }
    // The context other views go on using is left current on none of this widget's surfaces.
    if (m_pContext && QOpenGLContext::currentContext() == m_pContext.get())
        m_pContext->doneCurrent();
    m_pContext.reset();
    m_pOffscreenSurface.reset();
}

// GL set-up

void COpenGLDrawer::failOpenGL(const QString& text, const QString& printed)
{
    Prompt().message(nullptr, PromptCritical, "Error!", text, PromptButton::Ok);
    std::fputs(printed.toLocal8Bit().constData(), stdout);
    std::puts(getSystemInfo().toLatin1().constData());
    std::fflush(nullptr);
    // A view without OpenGL cannot work: the process ends with a failure status.
    if (failureExit())
        failureExit()(1);
    else
        std::exit(1);
}

bool COpenGLDrawer::checkOpenGLVersions(const QString& version, const QString& shaderVersion)
{
    if (version.isEmpty()) {
        failOpenGL("Invalid OpenGL Version", QString("Invalid OpenGL Version %1\n").arg(version));
        return false;
    }
    if (shaderVersion.isEmpty()) {
        failOpenGL("Invalid OpenGL Shader Version", QString("Invalid GLSL Version: %1\n").arg(shaderVersion));
        return false;
    }
    return true;
}

qint64 COpenGLDrawer::maxStripForVendor(const QString& vendor)
{
    return vendor.startsWith(QLatin1String("Intel ")) ? 24 : 2147483647;
}

bool COpenGLDrawer::ensureGL()
{
    if (m_pContext)
        return m_bGLReady;
    // Without a context (a platform without OpenGL) the view paints nothing.
    m_pContext = viewContext();
    if (m_pContext && bindContext())
        initializeGL();
    return m_bGLReady;
}

bool COpenGLDrawer::bindContext()
{
    QWindow* window = windowHandle();
    if (window && window->handle())
        return m_pContext->makeCurrent(window);
    if (!m_pOffscreenSurface) {
        m_pOffscreenSurface = std::make_unique<QOffscreenSurface>();
        m_pOffscreenSurface->setFormat(m_pContext->format());
        m_pOffscreenSurface->create();
    }
    return m_pContext->makeCurrent(m_pOffscreenSurface.get());
}

void COpenGLDrawer::makeCurrent()
{
    if (ensureGL() || m_pContext)
        bindContext();
}

void COpenGLDrawer::doneCurrent()
{
    if (m_pContext)
        m_pContext->doneCurrent();
}

void COpenGLDrawer::initializeGL()
{
    initializeOpenGLFunctions();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_pColormapTexture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target1D);
    m_pColormapTexture->create();
    m_pColormapTexture->setMinificationFilter(QOpenGLTexture::Nearest);
    m_pColormapTexture->setMagnificationFilter(QOpenGLTexture::Linear);
    m_pColormapTexture->setWrapMode(QOpenGLTexture::ClampToEdge);

    makeCurrent();
    if (!checkOpenGLVersions(glText(this, GL_VERSION), glText(this, GL_SHADING_LANGUAGE_VERSION)))
        return;
    ShaderManager()->initShaders();
    if (!ShaderManager()->linkShaders()) {
        failOpenGL("Failed to link shaders", "Failed to link shaders\n");
        return;
    }
    ShaderManager()->initGlobalData();
    if (QOpenGLFunctions_2_1* gl = legacyGL()) {
        gl->glShadeModel(GL_FLAT);
        gl->glEnable(GL_POINT_SMOOTH);
        gl->glPointSize(float(Preferences()->m_nPointSize));
        gl->glEdgeFlag(GL_FALSE);
    }
    glEnable(GL_DEPTH_TEST);
    glLineWidth(float(Preferences()->m_dLineThickness));
    g_sOpenGLVendor = glText(this, GL_VENDOR);
    setMaxStripForVendor(g_sOpenGLVendor.toLatin1());
    m_bGLReady = true;
}

QString COpenGLDrawer::getSystemInfo()
{
    QString vendor, renderer, version, shaderVersion, extensions;
    if (context()) {
        makeCurrent();
        QOpenGLFunctions* gl = context()->functions();
        vendor = glText(gl, GL_VENDOR);
        renderer = glText(gl, GL_RENDERER);
        version = glText(gl, GL_VERSION);
        shaderVersion = glText(gl, GL_SHADING_LANGUAGE_VERSION);
        extensions = glText(gl, GL_EXTENSIONS);
    }
    return QString("System Info:\nSystem Version: %1\nOpenGL Vendor: %2\nOpenGL Renderer: %3\nOpenGL Version: "
                   "%4\nOpenGL Shader Version: %5\nExtensions: %6")
        .arg(QCoreApplication::applicationVersion().trimmed(), vendor, renderer, version, shaderVersion, extensions);
}

// Painting

QSize COpenGLDrawer::viewSize() const
{
    return m_bImageMode ? m_imageSize : size();
}

void COpenGLDrawer::Redraw(bool immediate)
{
    m_bDrawAsked = true;
    if (!immediate) {
        update();
        return;
    }
    // A dock shown or hidden by the same action resizes the widget once its layout runs: the
    // picture is drawn at that size, not once before it and again after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    repaint();
}

QPaintEngine* COpenGLDrawer::paintEngine() const
{
    return nullptr;
}

void COpenGLDrawer::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // A picture of the widgets (render, grab) gets nothing here: the view paints its own window only.
    if (redirected(nullptr) || width() <= 0 || height() <= 0)
        return;
    QWindow* window = windowHandle();
    if (!window || !window->handle() || !ensureGL() || !m_pContext->makeCurrent(window))
        return;
    // The window system shows the window again (twice when it maps it), and a layout or a
    // region uncovered asks for a paint: the kept picture is shown, unless it is missing, old or
    // of another size. A draw asked for draws the scene.
    const QSize pixels = size() * devicePixelRatioF();
    const bool kept = (m_bExposing || !m_bDrawAsked) && m_bFrameCurrent && m_pFrame && m_pFrame->size() == pixels;
    if (!kept && !paintFrame())
        return;
    // The exposure's paint may take in an update asked for before it: the draw asked for comes
    // once this paint is done.
    if (kept && m_bDrawAsked)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_bDrawAsked && isVisible())
                    repaint();
            },
            Qt::QueuedConnection);
    if (!window->isExposed())
        return;
    const QRect area(QPoint(0, 0), pixels);
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, m_pFrame.get(), area);
    m_pContext->swapBuffers(window);
}

bool COpenGLDrawer::paintFrame()
{
    const QSize pixels = size() * devicePixelRatioF();
    if (!m_pFrame || m_pFrame->size() != pixels) {
        m_pFrame.reset();
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        // Multisampled as the program asks; the window takes the resolved picture.
        format.setSamples(qMax(0, QSurfaceFormat::defaultFormat().samples()));
        auto frame = std::make_unique<QOpenGLFramebufferObject>(pixels, format);
        if (!frame->isValid())
            return false;
        m_pFrame = std::move(frame);
    }
    m_pFrame->bind();
    m_bDrawAsked = false;
    ++m_nDrawnFrames;
    paintGL();
    m_pFrame->release();
    m_bFrameCurrent = true;
    return true;
}

bool COpenGLDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Expose || watched != windowHandle())
        return QWidget::eventFilter(watched, event);
    // The exposure is handled here, so that its paint knows it shows the window again.
    m_bExposing = true;
    static_cast<QObject*>(watched)->event(event);
    m_bExposing = false;
    return true;
}

void COpenGLDrawer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Repaints asked for while hidden are dropped: the picture is drawn again when shown.
    m_bFrameCurrent = false;
}

void COpenGLDrawer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().isEmpty() || !ensureGL())
        return;
    makeCurrent();
    resizeGL(event->size().width(), event->size().height());
}

void COpenGLDrawer::paintGL()
{
    if (!m_bGLReady)
        return;
    if (m_nFitUnlessShowingId != -1 && !m_bPendingCamera)
        fitUnlessShowing(m_nFitUnlessShowingId);
    if (m_bFitWhenShown && !m_bPendingCamera)
        fitWhenShown();
    const qreal ratio = devicePixelRatioF();
    QOpenGLPaintDevice device(size() * ratio);
    device.setDevicePixelRatio(ratio);
    paintView(&device, size());
}

void COpenGLDrawer::paintView(QPaintDevice* device, const QSize& size)
{
    QMutexLocker lock(&m_mutex);
    const int w = size.width();
    const int h = size.height();
    QPainter painter(device);
    const QBrush& background = m_bImageMode ? m_imageBackground : Preferences()->m_BackgroundBrush;
    // An opaque plain background is a clear of the frame; any other is painted.
    const bool cleared = background.style() == Qt::SolidPattern && background.color().alpha() == 255;
    if (!cleared) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawRect(0, 0, w, h);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    painter.beginNativePainting();
    const qreal ratio = m_bImageMode ? 1.0 : devicePixelRatioF();
    glViewport(0, 0, int(w * ratio), int(h * ratio));
    if (cleared) {
        const QColor colour = background.color();
        glClearColor(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    {
        // The drawables' time codes and selection states are read once for the preparation and both passes.
        const CDrawable::CFrame frame;
        const SFrameKey key = frameKey();
        const bool sameScene = m_pKept->kept && m_pKept->key.sameScene(key);
        m_bDrawingKept = sameScene && m_pKept->key.selection == key.selection;
        m_bDrawingSelection = sameScene && !m_bDrawingKept && readSelection(key);
        // Preparation issues no GL call and nothing a pass draws changes what it prepares: once for both
        // passes. A frame drawn again has nothing to prepare: the one it repeats left nothing, and
        // the selection is none of what the drawables prepare.
        const bool settled = m_bDrawingKept || m_bDrawingSelection || prepareViewDrawables(m_nViewId);
        // The revision of what the frame draws: that of the kept frame it draws again, else the one
        // it reads the drawables at, as prepared. The touches of its own draws (lists compiled,
        // arrays uploaded) change nothing it read.
        const bool again = m_bDrawingKept || m_bDrawingSelection;
        const quint64 read = again ? key.revision : SceneRevision::current();
        const quint64 drawnFrom = SceneRevision::drawnTouches();
        if (!again)
            readDrawables();
        {
            const SceneRevision::CDrawingScope drawing;
            renderShader(Shader_Surface, true);
            renderShader(Shader_Vector, false);
        }
        // The revision it drew: any touch since it read but those of its own draws leaves the
        // scene's beyond it, and the next frame reads anew.
        const quint64 drawn = read + (SceneRevision::drawnTouches() - drawnFrom);
        if (m_pKept->legendsKept && m_pKept->legendKey.revision == read)
            m_pKept->legendKey.revision = drawn;
        if (m_bDrawingKept) {
            ++m_nKeptFrames;
            m_pKept->key.revision = drawn;
        } else {
            if (m_bDrawingSelection)
                ++m_nSelectionFrames;
            // Kept when nothing is left to prepare.
            m_pKept->key = key;
            m_pKept->key.revision = drawn;
            m_pKept->kept = settled;
        }
        // What a frame not kept read is read again by the next.
        if (!m_pKept->kept) {
            for (QVector<QVector<SPassEntry>>& entries : m_pKept->entries)
                entries.clear();
            m_pKept->reached.clear();
        }
        m_bDrawingKept = false;
        m_bDrawingSelection = false;
    }
    painter.endNativePainting();

    glDisable(GL_DEPTH_TEST);
    painter.setPen(Qt::SolidLine);
    if (!m_bImageMode || m_bImageAnnotations)
        drawAnnotations(painter);
    if (m_bImageMode ? m_bImageAxes : Preferences()->m_bShowAxes)
        drawAxes(painter);
    if (m_bImageMode ? m_bImageScaling : Preferences()->m_bShowScaling)
        drawScaling(painter);
    if (isRubberBandShown())
        drawRubberBand(painter);
}

int COpenGLDrawer::getBatchDraws() const
{
    return m_pBatches ? m_pBatches->getBatchDraws() : 0;
}

int COpenGLDrawer::getBatchedSurfaces() const
{
    return m_pBatches ? m_pBatches->getBatchedSurfaces() : 0;
}

qint64 COpenGLDrawer::getBatchLines() const
{
    return m_pBatches ? m_pBatches->getBatchLines() : 0;
}

int COpenGLDrawer::getBatchBuilds() const
{
    return m_pBatches ? m_pBatches->getBatchBuilds() : 0;
}

CDrawable* COpenGLDrawer::viewDrawable(IDrawable* drawable)
{
    return drawable ? drawable->asDrawable() : nullptr;
}

void COpenGLDrawer::renderShader(Shader_e kind, bool markers)
{
    CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(kind);
    if (!program || !program->bind())
        return;
    program->setProjectionMatrix(m_projectionMatrix);

    const QVector<qint64> simulations = SimulationManager()->getSimulationsIdList(m_nViewId);
    QVector<QVector<QMatrix4x4>> viewMatrices(simulations.size());
    QVector<QVector<QMatrix3x3>> normalMatrices(simulations.size());
    for (int i = 0; i < simulations.size(); ++i) {
        for (const QMatrix4x4& transform :
             SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulations.at(i))) {
            const QMatrix4x4 view = m_viewMatrix * transform;
            viewMatrices[i].append(view);
            normalMatrices[i].append(CSurfaceShaderProgram::normalMatrixOf(view));
        }
    }

    glActiveTexture(GL_TEXTURE0);
    if (m_pColormapTexture)
        m_pColormapTexture->bind();

    // A frame that draws the kept one again reads no drawable: it draws each sweep's kept draws;
    // after a change of the selection alone, those it left as they were.
    const bool kept = m_bDrawingKept;
    const bool selection = m_bDrawingSelection;
    const int index = kind == Shader_Surface ? 0 : 1;
    std::vector<std::vector<CSurfaceBatches::SDraw>>& sweepDraws = m_pKept->draws[index];
    if (!kept && !selection && m_pKept->entries[index].size() != simulations.size())
        readDrawables();
    const QVector<QVector<SPassEntry>>& entries = m_pKept->entries[index];
    QVector<bool> wideLines(simulations.size(), false);
    for (int i = 0; i < simulations.size(); ++i) {
        const ISimulation* simulation = SimulationManager()->getSimulation(simulations.at(i));
        wideLines[i] = simulation && simulation->allowHighlight();
    }

    // The passes draw small surfaces of one state together.
    if (kind == Shader_Surface && !CSurfaceBatches::isUsed())
        m_pBatches.reset();
    else if (kind == Shader_Surface && !m_pBatches)
        m_pBatches = std::make_unique<CSurfaceBatches>();
    CSurfaceBatches* batches = kind == Shader_Surface ? m_pBatches.get() : nullptr;
    if (batches)
        batches->begin(program);

    const double base = Preferences()->m_dDrawingScale;
    glEnable(GL_DEPTH_TEST);
    bool onTop = false;
    const QVector<DisplayType_e> anyType = {DisplayType_Outline};
    if (!kept && !selection)
        sweepDraws.assign(sweepCount(simulations.size()), {});
    size_t sweep = 0;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass == 1) {
            glDisable(GL_DEPTH_TEST);
            onTop = true;
        }
        // Pass 0: opaque (0) then transparent (1); the on-top passes: every opacity (2).
        const QVector<int> opacitySweeps = pass == 0 ? QVector<int>{0, 1} : QVector<int>{2};
        for (int opacity : opacitySweeps) {
            const QVector<DisplayType_e>& typeSweeps = pass == 0 ? m_displayTypeOrder : anyType;
            for (DisplayType_e type : typeSweeps) {
                for (int i = 0; i < simulations.size(); ++i, ++sweep) {
                    std::vector<CSurfaceBatches::SDraw>& draws = sweepDraws.at(sweep);
                    const QVector<SPassEntry>& shown = entries.at(i);
                    const SSweep sweepOf{pass, opacity, type};
                    // The entries a draw is made for; recorded with their places.
                    const auto drawEntries = [&](int from, int to, std::vector<CSurfaceBatches::SDraw>* record) {
                        if (batches)
                            batches->record(record);
                        for (int place = from; place <= to; ++place) {
                            const SPassEntry& entry = shown.at(place);
                            if (!drawsInSweep(entry, sweepOf))
                                continue;
                            if (batches) {
                                batches->draw(entry.drawable, pass, entry.selected, entry.highlighted, place);
                            } else {
                                entry.drawable->Draw(onTop);
                                if (record)
                                    record->push_back({entry.drawable, nullptr, 1, onTop, pass, place, place});
                            }
                        }
                        if (batches) {
                            batches->flush();
                            batches->record(nullptr);
                        }
                    };
                    const std::vector<std::pair<int, int>> changed =
                        selection ? changedPlaces(draws, shown, m_pKept->touched[index].at(i), sweepOf)
                                  : std::vector<std::pair<int, int>>();
                    glLineWidth(float(pass > 0 && wideLines.at(i) ? base * 2.0 : base));
                    for (int k = 0; k < viewMatrices.at(i).size(); ++k) {
                        program->setViewMatrix(viewMatrices.at(i).at(k));
                        program->setNormalMatrix(normalMatrices.at(i).at(k), true);
                        // Each view transformation draws the same: the first one's draws are kept.
                        if (kept || (selection && (k > 0 || changed.empty()))) {
                            replayDraws(batches, draws.data(), draws.data() + draws.size());
                            continue;
                        }
                        if (!selection) {
                            drawEntries(0, shown.size() - 1, k == 0 ? &draws : nullptr);
                            continue;
                        }
                        // The draws before, between and after the places changed drawn as they were.
                        std::vector<CSurfaceBatches::SDraw> made;
                        made.reserve(draws.size() + changed.size());
                        size_t next = 0;
                        const auto keep = [&](int before) {
                            const size_t from = next;
                            while (next < draws.size() && draws.at(next).last < before)
                                ++next;
                            replayDraws(batches, draws.data() + from, draws.data() + next);
                            made.insert(made.end(), draws.begin() + std::ptrdiff_t(from),
                                        draws.begin() + std::ptrdiff_t(next));
                        };
                        for (const std::pair<int, int>& places : changed) {
                            keep(places.first);
                            while (next < draws.size() && draws.at(next).first <= places.second)
                                ++next;
                            drawEntries(places.first, places.second, &made);
                        }
                        keep(INT_MAX);
                        draws.swap(made);
                    }
                }
            }
        }
    }

    if (batches)
        batches->end();

    if (markers) {
        if (m_pRotationCenterPoint->getVisible()) {
            glDisable(GL_DEPTH_TEST);
            m_pRotationCenterPoint->Draw(false);
        }
        if (m_pMeasureLine->getVisible()) {
            glDisable(GL_DEPTH_TEST);
            if (QOpenGLFunctions_2_1* gl = legacyGL()) {
                gl->glEnable(GL_LINE_STIPPLE);
                gl->glLineStipple(5, 0xAAAA);
            }
            m_pMeasureLine->Draw(false);
            if (QOpenGLFunctions_2_1* gl = legacyGL())
                gl->glDisable(GL_LINE_STIPPLE);
        }
    }
    program->release();
}

// Overlays

COpenGLDrawer::SFrameKey COpenGLDrawer::frameKey() const
{
    SFrameKey key;
    key.revision = SceneRevision::current();
    key.selection = SceneRevision::selection();
    key.viewId = m_nViewId;
    key.simulations = SimulationManager()->getSimulationsIdList(m_nViewId);
    for (qint64 simulationId : qAsConst(key.simulations)) {
        key.timeCodes.append(SimulationManager()->getSimulationTimeCode(m_nViewId, simulationId, false));
        key.placements.append(SimulationManager()->getViewSimulationTransformationList(m_nViewId, simulationId).size());
        const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
        key.allows.append(
            !simulation ? 3 : (simulation->allowSelection() ? 1 : 0) | (simulation->allowHighlight() ? 2 : 0));
    }
    key.batches = CSurfaceBatches::isUsed();
    key.displayLists = Preferences()->m_bUseDisplayLists;
    return key;
}

void COpenGLDrawer::readDrawables()
{
    // One walk over the drawables gives both programs' passes and the legends theirs.
    const SFrameKey key = frameKey();
    for (QVector<QVector<SPassEntry>>& entries : m_pKept->entries)
        entries = QVector<QVector<SPassEntry>>(key.simulations.size());
    m_pKept->legends.clear();
    std::vector<SKeptFrame::SReached>& reached = m_pKept->reached;
    reached.clear();
    for (int i = 0; i < key.simulations.size(); ++i) {
        const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, key.simulations.at(i));
        m_pKept->entries[0][i].reserve(drawables.size());
        for (IDrawable* item : drawables) {
            CDrawable* drawable = viewDrawable(item);
            if (!drawable || !drawable->getVisible())
                continue;
            // A hidden item's legend is hidden with it.
            if (drawable->findAnnotationColormap())
                m_pKept->legends.append(drawable);
            const bool surface = drawable->takesPartInPass(Shader_Surface);
            const bool vector = drawable->takesPartInPass(Shader_Vector);
            if (!surface && !vector)
                continue;
            const DisplayType_e type = drawable->getDisplayType();
            const SPassEntry entry{drawable,
                                   type,
                                   drawable->getAlphaValue() == 1.0,
                                   drawable->getIsSelected(true),
                                   drawable->getIsHighlighted(true),
                                   type == drawable->getAlternativeDisplayType()};
            // The selectables its selection state reads (see CDrawable::getIsSelected), while its
            // selectables are at hand.
            if (ISelectable* own = drawable->getSelectable())
                for (const ISelectable* selectable : own->getSelectableAbove(-1, false))
                    if (selectable) {
                        if (surface)
                            reached.push_back({selectable, 0, i, m_pKept->entries[0][i].size()});
                        if (vector)
                            reached.push_back({selectable, 1, i, m_pKept->entries[1][i].size()});
                    }
            if (surface)
                m_pKept->entries[0][i].append(entry);
            if (vector)
                m_pKept->entries[1][i].append(entry);
        }
    }
    std::sort(reached.begin(), reached.end(), SKeptFrame::SBySelectable());
    m_pKept->legendKey = key;
    m_pKept->legendsKept = true;
}

size_t COpenGLDrawer::sweepCount(int simulations) const
{
    // The sweeps per simulation: one per opacity and display type in the scene, one over it per pass.
    return size_t(simulations) * size_t(2 * m_displayTypeOrder.size() + 2);
}

bool COpenGLDrawer::readSelection(const SFrameKey& key)
{
    std::vector<const void*> changed;
    if (!SceneRevision::changedSelectables(m_pKept->key.selection, key.selection, &changed))
        return false;
    for (int program = 0; program < 2; ++program)
        if (m_pKept->entries[program].size() != key.simulations.size() ||
            m_pKept->draws[program].size() != sweepCount(key.simulations.size()))
            return false;
    const std::vector<SKeptFrame::SReached>& reached = m_pKept->reached;
    for (int program = 0; program < 2; ++program)
        m_pKept->touched[program] = QVector<QVector<STouchedEntry>>(key.simulations.size());
    std::sort(changed.begin(), changed.end(), std::less<const void*>());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (const void* selectable : changed) {
        const auto found = std::equal_range(reached.begin(), reached.end(), SKeptFrame::SReached{selectable, 0, 0, 0},
                                            SKeptFrame::SBySelectable());
        for (auto it = found.first; it != found.second; ++it) {
            const SPassEntry& entry = m_pKept->entries[it->program].at(it->simulation).at(it->place);
            m_pKept->touched[it->program][it->simulation].append({it->place, entry.selected, entry.highlighted});
        }
    }
    // Each entry once, as it was, then as it is now.
    for (int program = 0; program < 2; ++program)
        for (int i = 0; i < key.simulations.size(); ++i) {
            QVector<STouchedEntry>& touched = m_pKept->touched[program][i];
            std::sort(touched.begin(), touched.end());
            touched.erase(std::unique(touched.begin(), touched.end(),
                                      [](const STouchedEntry& a, const STouchedEntry& b) { return a.place == b.place; }),
                          touched.end());
            for (const STouchedEntry& read : qAsConst(touched)) {
                SPassEntry& entry = m_pKept->entries[program][i][read.place];
                entry.selected = entry.drawable->getIsSelected(true);
                entry.highlighted = entry.drawable->getIsHighlighted(true);
            }
        }
    return true;
}

QVector<CDrawable*> COpenGLDrawer::legendDrawables() const
{
    // The drawables shown with a legend made, looked for again once the scene changed.
    const SFrameKey key = frameKey();
    if (!m_pKept->legendsKept || !m_pKept->legendKey.sameScene(key)) {
        m_pKept->legends.clear();
        for (qint64 simulationId : qAsConst(key.simulations)) {
            const QVector<IDrawable*> drawables = DrawableManager()->getDrawableItems(m_nViewId, simulationId);
            for (IDrawable* item : drawables) {
                CDrawable* drawable = viewDrawable(item);
                // A hidden item's legend is hidden with it.
                if (drawable && drawable->getVisible() && drawable->findAnnotationColormap())
                    m_pKept->legends.append(drawable);
            }
        }
        m_pKept->legendKey = key;
        m_pKept->legendsKept = SceneRevision::current() == key.revision;
    }
    QVector<CDrawable*> shown;
    for (CDrawable* drawable : qAsConst(m_pKept->legends)) {
        const CAnnotationColormap* legend = drawable->findAnnotationColormap();
        // A legend waiting for its colouring variable is neither shown nor picked.
        if (!legend->getVisible() || !legend->getEnabled() ||
            (drawable->getHasKeptScalarVariable() && !legend->isColouring()))
            continue;
        if (drawable->getDrawableId() == m_nGrabbedAnnotationId)
            shown.prepend(drawable);
        else
            shown.append(drawable);
    }
    return shown;
}

void COpenGLDrawer::drawAnnotations(QPainter& painter)
{
    bool grabbedShown = false;
    const QVector<CDrawable*> drawables = legendDrawables();
    // Legends that show a colormap get places of their own; the others hide themselves as they paint.
    QVector<CAnnotationColormap*> colouring;
    for (CDrawable* drawable : drawables)
        if (drawable->getAnnotationColormap()->isColouring())
            colouring.append(drawable->getAnnotationColormap());
    CAnnotationColormap::placeApart(colouring, width());
    for (CDrawable* drawable : drawables) {
        drawable->getAnnotationColormap()->renderSelf(&painter);
        if (drawable->getDrawableId() == m_nGrabbedAnnotationId)
            grabbedShown = true;
    }
    // A dragged legend that is no longer shown is released.
    if (!grabbedShown)
        m_nGrabbedAnnotationId = -1;
}

void COpenGLDrawer::drawAxes(QPainter& painter)
{
    glDisable(GL_DEPTH_TEST);
    const double s = Preferences()->m_dDrawingScale;
    const int w = viewSize().width();
    const int h = viewSize().height();
    const int length = qMin(w, h) / 15;
    const QColor color = Preferences()->m_AxesColor;
    QPen pen(QBrush(color), s, Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(color);
    const QPoint origin(int(length + 10 * s), int((h - length) - 10 * s));
    QVector3D arms[3];
    QVector3D labels[3];
    for (int j = 0; j < 3; ++j) {
        const QVector3D column = QVector3D(m_viewMatrix(0, j), m_viewMatrix(1, j), m_viewMatrix(2, j)).normalized();
        arms[j] = column * float(length);
        labels[j] = column * float(length + 10);
    }
    for (const QVector3D& arm : arms)
        painter.drawLine(origin, QPoint(origin.x() + int(arm.x()), origin.y() + int(-arm.y())));
    const QFont previous = painter.font();
    QFont font = previous;
    font.setPointSizeF(font.pointSizeF() * s);
    painter.setFont(font);
    const char* names[3] = {"X", "Y", "Z"};
    for (int j = 0; j < 3; ++j)
        painter.drawText(QPoint(origin.x() + int(labels[j].x()), origin.y() + int(-labels[j].y())),
                         QString::fromLatin1(names[j]));
    painter.setFont(previous);
}

void COpenGLDrawer::scaleBarStep(double d, double* unit, qint64* count)
{
    double u = 1.0;
    while (10.0 * u < d)
        u *= 10.0;
    while (u > d)
        u /= 10.0;
    qint64 n = qint64(std::ceil(d / u));
    if (n == 1)
        n = 2;
    *unit = u;
    *count = n;
}

void COpenGLDrawer::drawScaling(QPainter& painter)
{
    glDisable(GL_DEPTH_TEST);
    const int w = viewSize().width();
    const int h = viewSize().height();
    if (m_nViewportWidth <= 0)
        return;
    const double d = (m_dRight - m_dLeft) * double(w - 1) / double(m_nViewportWidth) / 2.0;
    if (!(d > 0.0) || !std::isfinite(d))
        return;
    double u = 1.0;
    qint64 n = 2;
    scaleBarStep(d, &u, &n);
    const QColor color = Preferences()->m_AxesColor;
    const double s = Preferences()->m_dDrawingScale;
    painter.setPen(QPen(QBrush(color), s, Qt::SolidLine));
    painter.setBrush(color);
    const double x0 = 0.25 * w;
    const double x1 = 0.75 * w;
    const double y = h - qMin(w, h) / 15 - 10;
    painter.drawLine(QPointF(x0, y), QPointF(x0 + double(n - 1) * (u / d) * (x1 - x0), y));
    const QFont previous = painter.font();
    QFont font = previous;
    font.setPointSizeF(font.pointSizeF() * s);
    painter.setFont(font);
    for (qint64 i = 0; i < n; ++i) {
        const double x = x0 + double(i) * (u / d) * (x1 - x0);
        painter.drawText(QPoint(int(x), int(y - 2)), QString::number(u * double(i), 'g', 6));
        painter.drawLine(QPointF(x, y + 2), QPointF(x, y - 2));
    }
    painter.setFont(previous);
}

void COpenGLDrawer::drawRubberBand(QPainter& painter)
{
    painter.setPen(QPen(QBrush(Qt::white), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_rubberBand);
}

bool COpenGLDrawer::isRubberBandShown() const
{
    return isAcceleratorActive(Accelerator_SelectOnBox) || isAcceleratorActive(Accelerator_SelectInBox) ||
           isAcceleratorActive(Accelerator_ZoomBox1) || isAcceleratorActive(Accelerator_ZoomBox2);
}

// Accelerators and the cursor

int COpenGLDrawer::dragDirection() const
{
    // Within the drag distance of the press the pointer has not dragged, whichever way it
    // slipped. A level drag is a drag all the same: it matches "any drag", neither up nor down.
    if (!m_bDragging)
        return 0;
    if (m_dPanY > 0.0)
        return 3;
    if (m_dPanY < 0.0)
        return 2;
    return 1;
}

bool COpenGLDrawer::isAcceleratorActive(Accelerator_e action) const
{
    return isAcceleratorActive(action, dragDirection());
}

bool COpenGLDrawer::isAcceleratorActive(Accelerator_e action, int drag) const
{
    const CPreferences* preferences = Preferences();
    const qint64 preset = qBound<qint64>(0, preferences->m_nKeyPreset, KeyPresetCount - 1);
    return preferences->m_KeyAccelerators[action][preset].isActive(m_bLeftButton, m_bMiddleButton, m_bRightButton,
                                                                   drag, m_pressedKeys);
}

bool COpenGLDrawer::isUpdateObjectBelow() const
{
    return m_bActive && m_eMouseMode == MouseModeNormal && !m_bLeftButton && !m_bMiddleButton && !m_bRightButton &&
           !isAcceleratorActive(Accelerator_Panning) && !isAcceleratorActive(Accelerator_Rotate) &&
           !isAcceleratorActive(Accelerator_ZoomIn) && !isAcceleratorActive(Accelerator_ZoomOut);
}

bool COpenGLDrawer::isUpdatePointBelow() const
{
    if (!m_bActive)
        return false;
    const bool tracking = m_eMouseMode == MouseModePickPoint && !m_bLeftButton && !m_bMiddleButton && !m_bRightButton &&
                          !isAcceleratorActive(Accelerator_Panning) && !isAcceleratorActive(Accelerator_Rotate) &&
                          !isAcceleratorActive(Accelerator_ZoomIn) && !isAcceleratorActive(Accelerator_ZoomOut);
    return tracking || isAcceleratorActive(Accelerator_PointInformation) ||
           isAcceleratorActive(Accelerator_MeasureDistance);
}

void COpenGLDrawer::updateCursor()
{
    if (isAcceleratorActive(Accelerator_ZoomBox1) || isAcceleratorActive(Accelerator_ZoomBox2))
        setCursor(Qt::CrossCursor);
    else if (isAcceleratorActive(Accelerator_SelectInBox) && m_bActive)
        setCursor(pictureCursor(":/Icons/inbox.png", 0, 0));
    else if (isAcceleratorActive(Accelerator_SelectOnBox) && m_bActive)
        setCursor(pictureCursor(":/Icons/onbox.png", 0, 0));
    else if (isAcceleratorActive(Accelerator_Panning))
        setCursor(Qt::ClosedHandCursor);
    else if (isAcceleratorActive(Accelerator_Rotate))
        setCursor(pictureCursor(":/Icons/rotatecursor.png", 0, 0));
    else if (isAcceleratorActive(Accelerator_RotateAroundScreen))
        setCursor(pictureCursor(":/Icons/rotatescreencursor.png", 0, 0));
    else if (isUpdatePointBelow() && m_bPointFound)
        setCursor(pictureCursor(":/Icons/pointhover.png", 9, 9));
    else if (isUpdatePointBelow())
        setCursor(pictureCursor(":/Icons/pointsearch.png", 8, 7));
    else if (isUpdateObjectBelow() && m_hoverCandidates.size() >= 2)
        setCursor(pictureCursor(":/Icons/multiple.png", 0, 0));
    else
        unsetCursor();
}

void COpenGLDrawer::SlotSelectableDeleted(ISelectable* selectable)
{
    forgetStatusSelectable(selectable);
    if (m_pPointSelectable == selectable)
        m_pPointSelectable = nullptr;
    const int index = m_hoverCandidates.indexOf(selectable);
    if (index < 0)
        return;
    m_hoverCandidates.remove(index);
    if (index == m_nHoverIndex)
        --m_nHoverIndex;
}
