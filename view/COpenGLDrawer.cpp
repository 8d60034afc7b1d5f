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

#include <cfloat>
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

// What a frame reads besides the drawables and the camera: the scene's revision, the view and the
// simulations it shows, each one's time code, how many placements the view draws it at and whether
// it allows selection and highlight, and the program's drawing switches.
struct COpenGLDrawer::SFrameKey
{
    quint64 revision = 0;
    qint64 viewId = -1;
    QVector<qint64> simulations;
    QVector<double> timeCodes;
    QVector<int> placements;
    QVector<int> allows;
    bool batches = false;
    bool displayLists = false;
    bool operator==(const SFrameKey& other) const
    {
        return revision == other.revision && viewId == other.viewId && simulations == other.simulations &&
               timeCodes == other.timeCodes && placements == other.placements && allows == other.allows &&
               batches == other.batches && displayLists == other.displayLists;
    }
};

// What the last frame drew from the drawables: the draws of each sweep of the two programs' passes
// (each pass, opacity, display type and simulation in the order drawn), which the next frame draws
// again under its own camera while its key is the frame's and the frame prepared nothing; and
// the drawables with a legend made that a frame of the legends' key showed, in the view's order.
// What each sweep asks of a drawable, read once per frame that reads the drawables: the sweeps only
// compare it.
struct COpenGLDrawer::SPassEntry
{
    CDrawable* drawable;
    DisplayType_e type;
    bool opaque;
    bool selected;
    bool highlighted;
    bool alternative;
};

struct COpenGLDrawer::SKeptFrame
{
    std::vector<std::vector<CSurfaceBatches::SDraw>> draws[2];
    // The drawables each program's passes draw, per simulation, while a frame that read them is drawn.
    QVector<QVector<SPassEntry>> entries[2];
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
        m_bDrawingKept = m_pKept->kept && m_pKept->key == key;
        // Preparation issues no GL call and nothing a pass draws changes what it prepares: once for both
        // passes. A frame drawn again has nothing to prepare: the one it repeats prepared nothing.
        const bool settled = m_bDrawingKept || prepareViewDrawables(m_nViewId);
        if (!m_bDrawingKept)
            readDrawables();
        renderShader(Shader_Surface, true);
        renderShader(Shader_Vector, false);
        for (QVector<QVector<SPassEntry>>& entries : m_pKept->entries)
            entries.clear();
        if (m_bDrawingKept) {
            ++m_nKeptFrames;
        } else {
            // Kept when drawing it changed nothing it read.
            m_pKept->key = key;
            m_pKept->kept = settled && SceneRevision::current() == key.revision;
        }
        m_bDrawingKept = false;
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

    // A frame that draws the kept one again reads no drawable: it draws each sweep's kept draws.
    const bool kept = m_bDrawingKept;
    const int index = kind == Shader_Surface ? 0 : 1;
    std::vector<std::vector<CSurfaceBatches::SDraw>>& sweepDraws = m_pKept->draws[index];
    if (!kept && m_pKept->entries[index].size() != simulations.size())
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
    // The sweeps per simulation: one per opacity and display type in the scene, one over it per pass.
    if (!kept)
        sweepDraws.assign(size_t(simulations.size()) * size_t(2 * m_displayTypeOrder.size() + 2), {});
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
                    glLineWidth(float(pass > 0 && wideLines.at(i) ? base * 2.0 : base));
                    for (int k = 0; k < viewMatrices.at(i).size(); ++k) {
                        program->setViewMatrix(viewMatrices.at(i).at(k));
                        program->setNormalMatrix(normalMatrices.at(i).at(k), true);
                        if (kept) {
                            if (batches)
                                batches->replay(draws);
                            else
                                for (const CSurfaceBatches::SDraw& draw : draws)
                                    draw.drawable->Draw(draw.onTop);
                            continue;
                        }
                        // Each view transformation draws the same: the first one's draws are kept.
                        if (batches)
                            batches->record(k == 0 ? &draws : nullptr);
                        for (const SPassEntry& entry : entries.at(i)) {
                            if ((opacity == 0 && !entry.opaque) || (opacity == 1 && entry.opaque))
                                continue;
                            if (pass == 0) {
                                if (entry.type != type)
                                    continue;
                                if (entry.alternative && (entry.selected || entry.highlighted))
                                    continue;
                            } else if (pass == 1 ? !entry.selected || entry.highlighted : !entry.highlighted) {
                                continue;
                            }
                            if (batches) {
                                batches->draw(entry.drawable, pass, entry.selected, entry.highlighted);
                            } else {
                                entry.drawable->Draw(onTop);
                                if (k == 0)
                                    draws.push_back({entry.drawable, nullptr, 1, onTop});
                            }
                        }
                        if (batches) {
                            batches->flush();
                            batches->record(nullptr);
                        }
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
            if (surface)
                m_pKept->entries[0][i].append(entry);
            if (vector)
                m_pKept->entries[1][i].append(entry);
        }
    }
    m_pKept->legendKey = key;
    m_pKept->legendsKept = true;
}

QVector<CDrawable*> COpenGLDrawer::legendDrawables() const
{
    // The drawables shown with a legend made, looked for again once the scene changed.
    const SFrameKey key = frameKey();
    if (!m_pKept->legendsKept || !(m_pKept->legendKey == key)) {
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
