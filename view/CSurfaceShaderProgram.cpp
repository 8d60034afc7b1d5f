/*
 * Passes drawing state to the uniforms of a GL program and skips uploads that would change
 * nothing. Initialize gives the caches values that stand for "not sent yet",
 * locateUniformLocations then looks up where each uniform lives, and from there the cached setters
 * compare, store and upload. Before the lookup each location is -1, so a setter called too early
 * sends nothing and leaves its cache alone. A second program can take over the cached line state
 * through sendLineState.
 */
#include "view/CSurfaceShaderProgram.h"

#include <cmath>

namespace
{
// Marks a cache entry as not sent yet. It is an ordinary number, so a caller's value equal to it
// would count as already sent.
const float g_fSentinel = 999999.0f;

// The order has to match Uniform_e, because the enum value is the index: entry 7 is u_viewMatrix
// and Uniform_ViewMatrix is 7. A new uniform needs its name at the same place as its enum value.
const char* const g_UniformNames[CSurfaceShaderProgram::UniformCount] = {
    "u_nanColor",         "u_highlightColor",       "u_selectColor",     "u_outlineColor",
    "u_previewColor",     "u_highlightOutlineOnly", "u_useOutlineColor", "u_viewMatrix",
    "u_projectionMatrix", "u_normalMatrix",         "u_modelMatrix",     "u_constColor",
    "u_alphaValue",       "u_enableLight",          "u_colorMap",        "u_thresholdMatrix",
    "u_selected",         "u_highlighted",          "u_isPreview",       "u_vecPlane",
    "u_vecHeadScale",     "u_vecBodyScale",         "u_vecSkip",         "u_isOutline"};

QMatrix4x4 matrixSentinel()
{
    // The first element alone makes a usual matrix differ from the cache, and one difference is
    // enough for all 16 floats to be sent.
    return QMatrix4x4(g_fSentinel, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

QMatrix3x3 filled(float value)
{
    QMatrix3x3 matrix;
    matrix.fill(value);
    return matrix;
}
} // namespace

CSurfaceShaderProgram::CSurfaceShaderProgram(QObject* parent)
    : CSurfaceShaderProgram(Shader_Surface, QStringLiteral(":/shaders/surfaceVertexShader.glsl"), QString(),
                            QStringLiteral(":/shaders/surfaceFragmentShader.glsl"), parent)
{}

CSurfaceShaderProgram::CSurfaceShaderProgram(Shader_e kind, const QString& vertexFile, const QString& geometryFile,
                                             const QString& fragmentFile, QObject* parent, const QByteArray& define)
    : CShaderProgram(kind, vertexFile, geometryFile, fragmentFile, parent, define)
{
    // The location and value arrays have no initial values of their own, so they have to be filled
    // before a setter reads them.
    Initialize();
}

void CSurfaceShaderProgram::bindAttributes()
{
    // GL applies these bindings at the next link, so they have to be made before it.
    // CSurfaceRawModel uploads to the same slot numbers.
    bindAttributeLocation("a_position", Attribute_Position);
    bindAttributeLocation("a_normal", Attribute_Normal);
    bindAttributeLocation("a_value", Attribute_Value);
    bindAttributeLocation("a_threshold", Attribute_Threshold);
    bindAttributeLocation("a_isOutline", Attribute_IsOutline);
    bindAttributeLocation("a_vector", Attribute_Vector);
    bindAttributeLocation("a_ij", Attribute_IJ);
}

void CSurfaceShaderProgram::locateUniformLocations()
{
    // The program stays bound afterwards. The caches are not reset here: a new link sets the
    // uniforms back to zero, so Initialize has to run before this lookup, or values equal to the
    // old ones would be skipped.
    bind();
    for (int u = 0; u < UniformCount; ++u)
        m_nLocation[u] = uniformLocation(g_UniformNames[u]);
}

void CSurfaceShaderProgram::Initialize()
{
    for (qint64& location : m_nLocation)
        location = -1;
    // This is the current matrix and not a cache, so it starts with a usable value. What was sent
    // is kept apart in m_NormalMatrixSent, whose sentinel makes the first updateNormalMatrix send
    // the identity.
    m_NormalMatrix.setToIdentity();
    m_ModelMatrix = matrixSentinel();
    m_ViewMatrix = matrixSentinel();
    m_ProjectionMatrix = matrixSentinel();
    m_NormalMatrixSent = filled(g_fSentinel);
    m_ThresholdMatrix = filled(g_fSentinel);
    m_ColorMap = QVector3D(g_fSentinel, g_fSentinel, g_fSentinel);
    m_ConstColor = colorSentinel();
    for (float& value : m_fValue)
        value = g_fSentinel;
}

const char* CSurfaceShaderProgram::getUniformName(Uniform_e uniform)
{
    return g_UniformNames[uniform];
}

QColor CSurfaceShaderProgram::colorSentinel()
{
    // Setting the alpha leaves the colour invalid, and an invalid colour equals no valid one, so
    // even transparent black is sent the first time.
    QColor color;
    color.setAlpha(0);
    return color;
}

bool CSurfaceShaderProgram::sendFloats(Uniform_e uniform, float* cache, const float* values, int n)
{
    // Leaving before the cache is written keeps the sentinel in place for a uniform that the
    // program lacks.
    if (m_nLocation[uniform] == -1)
        return false;
    bool changed = false;
    // The loop stops at the first difference. A NaN on either side counts as a change, so a NaN
    // value is uploaded on each call.
    for (int i = 0; i < n && !changed; ++i)
        changed = cache[i] != values[i] || std::isnan(cache[i]) || std::isnan(values[i]);
    if (!changed)
        return false;
    // The cache and the counter are updated before the upload, so a caller that gets true has to
    // make the GL call itself.
    std::copy(values, values + n, cache);
    ++m_nSendCount;
    return true;
}

void CSurfaceShaderProgram::sendFloat(Uniform_e uniform, float value)
{
    // m_fValue has a slot for each uniform, but only the single floats use theirs; matrices and
    // colours have caches of their own.
    if (sendFloats(uniform, &m_fValue[uniform], &value, 1))
        setUniformValue(int(m_nLocation[uniform]), value);
}

void CSurfaceShaderProgram::setModelMatrix(const QMatrix4x4& matrix)
{
    if (sendFloats(Uniform_ModelMatrix, m_ModelMatrix.data(), matrix.constData(), 16))
        setUniformValue(int(m_nLocation[Uniform_ModelMatrix]), matrix);
}

void CSurfaceShaderProgram::setViewMatrix(const QMatrix4x4& matrix)
{
    if (sendFloats(Uniform_ViewMatrix, m_ViewMatrix.data(), matrix.constData(), 16))
        setUniformValue(int(m_nLocation[Uniform_ViewMatrix]), matrix);
}

void CSurfaceShaderProgram::setProjectionMatrix(const QMatrix4x4& matrix)
{
    if (sendFloats(Uniform_ProjectionMatrix, m_ProjectionMatrix.data(), matrix.constData(), 16))
        setUniformValue(int(m_nLocation[Uniform_ProjectionMatrix]), matrix);
}

void CSurfaceShaderProgram::setNormalMatrix(const QMatrix3x3& matrix, bool store)
{
    if (sendFloats(Uniform_NormalMatrix, m_NormalMatrixSent.data(), matrix.constData(), 9))
        setUniformValue(int(m_nLocation[Uniform_NormalMatrix]), matrix);
    // Without store, a matrix can be sent for a while and updateNormalMatrix then brings back the
    // current one.
    if (store)
        m_NormalMatrix = matrix;
}

void CSurfaceShaderProgram::updateNormalMatrix()
{
    setNormalMatrix(m_NormalMatrix, false);
}

QMatrix3x3 CSurfaceShaderProgram::normalMatrixOf(const QMatrix4x4& matrix)
{
    return matrix.normalMatrix();
}

void CSurfaceShaderProgram::setConstColor(const QColor& color)
{
    if (m_nLocation[Uniform_ConstColor] == -1 || color == m_ConstColor)
        return;
    m_ConstColor = color;
    ++m_nSendCount;
    setUniformValue(int(m_nLocation[Uniform_ConstColor]), color);
}

void CSurfaceShaderProgram::setColorMap(const QVector3D& colorMap)
{
    const float values[3] = {colorMap.x(), colorMap.y(), colorMap.z()};
    // sendFloats writes only to this local copy, so m_ColorMap has to be assigned separately once
    // the value is accepted.
    float cache[3] = {m_ColorMap.x(), m_ColorMap.y(), m_ColorMap.z()};
    if (!sendFloats(Uniform_ColorMap, cache, values, 3))
        return;
    m_ColorMap = colorMap;
    setUniformValue(int(m_nLocation[Uniform_ColorMap]), colorMap);
}

void CSurfaceShaderProgram::setThresholdMatrix(const QMatrix3x3& matrix)
{
    if (sendFloats(Uniform_ThresholdMatrix, m_ThresholdMatrix.data(), matrix.constData(), 9))
        setUniformValue(int(m_nLocation[Uniform_ThresholdMatrix]), matrix);
}

void CSurfaceShaderProgram::clearThresholdMatrix()
{
    setThresholdMatrix(filled(0.0f));
}

void CSurfaceShaderProgram::setHighlightOutlineOnly(float value)
{
    sendFloat(Uniform_HighlightOutlineOnly, value);
}

void CSurfaceShaderProgram::setAlphaValue(float value)
{
    sendFloat(Uniform_AlphaValue, value);
}

void CSurfaceShaderProgram::setEnableLight(float value)
{
    sendFloat(Uniform_EnableLight, value);
}

void CSurfaceShaderProgram::setSelected(float value)
{
    sendFloat(Uniform_Selected, value);
}

void CSurfaceShaderProgram::setHighlighted(float value)
{
    sendFloat(Uniform_Highlighted, value);
}

void CSurfaceShaderProgram::setIsPreview(float value)
{
    sendFloat(Uniform_IsPreview, value);
}

void CSurfaceShaderProgram::setVecPlane(float value)
{
    sendFloat(Uniform_VecPlane, value);
}

void CSurfaceShaderProgram::setVecHeadScale(float value)
{
    sendFloat(Uniform_VecHeadScale, value);
}

void CSurfaceShaderProgram::setVecBodyScale(float value)
{
    sendFloat(Uniform_VecBodyScale, value);
}

void CSurfaceShaderProgram::setVecSkip(float value)
{
    sendFloat(Uniform_VecSkip, value);
}

bool CSurfaceShaderProgram::drawsPlainLines() const
{
    // The fragment shader tests a threshold whose switch (row 0 of its column) is not 0.
    for (int k = 0; k < 3; ++k)
        if (!(m_ThresholdMatrix(0, k) == 0.0f))
            return false;
    // Sentinels fail these tests: a colormap, light switch or threshold matrix that was never sent
    // gives false, so the answer is true only for values known to be off.
    return m_nLocation[Uniform_ColorMap] != -1 && m_ColorMap.x() == 0.0f && m_fValue[Uniform_EnableLight] < 0.5f;
}

void CSurfaceShaderProgram::sendLineState(const CSurfaceShaderProgram& from, float isOutline)
{
    // A value the other program never sent is its sentinel there and here: neither sends it.
    setModelMatrix(from.m_ModelMatrix);
    // Thresholds, colormap and lighting are not passed on; drawsPlainLines on the source program
    // tells whether they are off.
    setViewMatrix(from.m_ViewMatrix);
    setProjectionMatrix(from.m_ProjectionMatrix);
    setConstColor(from.m_ConstColor);
    for (Uniform_e uniform : {Uniform_AlphaValue, Uniform_Selected, Uniform_Highlighted, Uniform_IsPreview,
                              Uniform_HighlightOutlineOnly})
        sendFloat(uniform, from.m_fValue[uniform]);
    // The flag is one uniform for the whole draw call, so outline edges and other edges need
    // separate calls.
    sendFloat(Uniform_IsOutline, isOutline);
}

void CSurfaceShaderProgram::setGlobalColor(Uniform_e uniform, const QColor& color)
{
    // Each call uploads, even for an unchanged colour, and before the lookup of the locations the
    // colour is dropped.
    if (m_nLocation[uniform] != -1)
        setUniformValue(int(m_nLocation[uniform]), color);
}

void CSurfaceShaderProgram::setGlobalValue(Uniform_e uniform, float value)
{
    if (m_nLocation[uniform] != -1)
        setUniformValue(int(m_nLocation[uniform]), value);
}
