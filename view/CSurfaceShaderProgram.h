#pragma once

#include "view/CShaderProgram.h"

#include <QColor>
#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QVector3D>

// The surface program: points, lines and triangles of every drawable with a
// constant colour or a colormap, thresholds, lighting, selection, highlight
// and preview colours. Every uniform that the view or the drawables set goes
// through a cache of the last value sent, so an unchanged value makes no GL
// call; a uniform the linked program lacks (location -1) is never sent.
class CSurfaceShaderProgram : public CShaderProgram
{
public:
    // Fixed attribute slots.
    enum Attribute_e : int
    {
        Attribute_Position = 0,
        Attribute_Normal = 1,
        Attribute_Value = 2,
        Attribute_Threshold = 3,
        Attribute_IsOutline = 4,
        Attribute_Vector = 5,
        Attribute_IJ = 6
    };
    // The uniforms, in lookup order.
    enum Uniform_e : int
    {
        Uniform_NanColor,
        Uniform_HighlightColor,
        Uniform_SelectColor,
        Uniform_OutlineColor,
        Uniform_PreviewColor,
        Uniform_HighlightOutlineOnly,
        Uniform_UseOutlineColor,
        Uniform_ViewMatrix,
        Uniform_ProjectionMatrix,
        Uniform_NormalMatrix,
        Uniform_ModelMatrix,
        Uniform_ConstColor,
        Uniform_AlphaValue,
        Uniform_EnableLight,
        Uniform_ColorMap,
        Uniform_ThresholdMatrix,
        Uniform_Selected,
        Uniform_Highlighted,
        Uniform_IsPreview,
        Uniform_VecPlane,
        Uniform_VecHeadScale,
        Uniform_VecBodyScale,
        Uniform_VecSkip,
        Uniform_IsOutline,
        UniformCount
    };

    // The surface program of the embedded surface shaders.
    explicit CSurfaceShaderProgram(QObject* parent = nullptr);
    // A program of another kind from other files (for subclasses), or from the same files with a
    // macro defined.
    CSurfaceShaderProgram(Shader_e kind, const QString& vertexFile, const QString& geometryFile,
                          const QString& fragmentFile, QObject* parent = nullptr, const QByteArray& define = QByteArray());

    void bindAttributes() override;
    void locateUniformLocations() override;

    // Every location -1, the normal matrix the identity, every cache its sentinel.
    void Initialize();

    // The uniform's location in the linked program; -1 when it has none.
    qint64 getUniformLocation(Uniform_e uniform) const { return m_nLocation[uniform]; }
    // The name of a uniform in the shader sources.
    static const char* getUniformName(Uniform_e uniform);

    // Cached setters of the matrices.
    void setModelMatrix(const QMatrix4x4& matrix);
    void setViewMatrix(const QMatrix4x4& matrix);
    void setProjectionMatrix(const QMatrix4x4& matrix);
    // Sends the normal matrix; with store, it also becomes the current normal
    // matrix (whether or not it was sent).
    void setNormalMatrix(const QMatrix3x3& matrix, bool store);
    // Sends the current normal matrix.
    void updateNormalMatrix();
    // The current normal matrix (the view's, for the placement being drawn).
    const QMatrix3x3& getNormalMatrix() const { return m_NormalMatrix; }
    // The view matrix last sent.
    const QMatrix4x4& getViewMatrix() const { return m_ViewMatrix; }
    // The normal matrix of a model-view matrix.
    static QMatrix3x3 normalMatrixOf(const QMatrix4x4& matrix);

    // Cached setters of the colours and values the drawables send.
    void setConstColor(const QColor& color);
    void setColorMap(const QVector3D& colorMap);
    void setThresholdMatrix(const QMatrix3x3& matrix);
    // Sends the all-zero threshold matrix (every threshold off).
    void clearThresholdMatrix();
    void setHighlightOutlineOnly(float value);
    void setAlphaValue(float value);
    // The opacity last sent: a fragment then carries it as its alpha (not a number before any).
    float getAlphaValue() const { return m_fValue[Uniform_AlphaValue]; }
    void setEnableLight(float value);
    void setSelected(float value);
    void setHighlighted(float value);
    void setIsPreview(float value);
    void setVecPlane(float value);
    void setVecHeadScale(float value);
    void setVecBodyScale(float value);
    void setVecSkip(float value);

    // Whether lines drawn with the values last sent give every fragment one colour of the
    // uniforms: no colormap, every threshold off and no lighting.
    bool drawsPlainLines() const;
    // Sends the matrices, colour, opacity and selection values last sent to another program, for
    // lines of one outline flag (0 or 1) drawn with the same values.
    void sendLineState(const CSurfaceShaderProgram& from, float isOutline);
    // Uncached: the colours and the switch the manager sends once.
    void setGlobalColor(Uniform_e uniform, const QColor& color);
    void setGlobalValue(Uniform_e uniform, float value);

    // Number of uniform uploads the cached setters made (for tests).
    qint64 getSendCount() const { return m_nSendCount; }

    // The sentinel held by the colour cache after Initialize.
    static QColor colorSentinel();

private:
    // Sends and caches n floats when any differs from the cache (or either is not a number).
    bool sendFloats(Uniform_e uniform, float* cache, const float* values, int n);
    void sendFloat(Uniform_e uniform, float value);

    qint64 m_nLocation[UniformCount];
    QMatrix3x3 m_NormalMatrix;
    QMatrix4x4 m_ModelMatrix;
    QMatrix4x4 m_ViewMatrix;
    QMatrix4x4 m_ProjectionMatrix;
    QMatrix3x3 m_NormalMatrixSent;
    QMatrix3x3 m_ThresholdMatrix;
    QVector3D m_ColorMap;
    QColor m_ConstColor;
    float m_fValue[UniformCount];
    qint64 m_nSendCount = 0;
};
