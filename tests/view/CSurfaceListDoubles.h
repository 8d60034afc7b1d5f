#pragma once

// Doubles for the surface display lists: a sink that records the immediate-mode
// calls in place of GL, a frame whose arrays a test writes directly, a GL
// test whose programs start with empty uniform caches, and g_nMaxStrip set
// for one test.

#include "view/CViewGLTest.h"

#include "core/DVector3D.h"
#include "view/CSurfaceFrame.h"
#include "view/ImmediateMode.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <QVector>

// One glBegin / glEnd run: its mode, the x of each vertex (the vertex index in
// the fixtures), and the threshold, skip-index and value attributes current at each vertex.
struct SRun
{
    unsigned mode = 0;
    QVector<int> vertices;
    QVector<DVector3D> thresholds;
    QVector<DVector3D> ij;
    QVector<float> values;
};

class CRecordingSink : public IImmediateSink
{
public:
    CRecordingSink() { setReplacementImmediateSink(this); }
    ~CRecordingSink() override { setReplacementImmediateSink(nullptr); }

    int newList() override
    {
        m_Runs.clear();
        m_Constants.clear();
        m_bInRun = false;
        return ++m_nLists + 1000;
    }
    void endList() override {}
    void begin(unsigned mode) override
    {
        m_Runs.append(SRun{mode, {}, {}, {}, {}});
        m_bInRun = true;
    }
    void end() override { m_bInRun = false; }
    void attribute1f(int location, float x) override
    {
        if (location == CSurfaceShaderProgram::Attribute_Value)
            m_fValue = x;
        if (!m_bInRun)
            m_Constants.append(QString("%1=%2").arg(location).arg(double(x)));
    }
    void attribute3f(int location, float x, float y, float z) override
    {
        if (location == CSurfaceShaderProgram::Attribute_Threshold)
            m_Threshold = DVector3D(x, y, z);
        else if (location == CSurfaceShaderProgram::Attribute_IJ)
            m_IJ = DVector3D(x, y, z);
        else if (!m_bInRun)
            m_Constants.append(QString("%1=%2,%3,%4").arg(location).arg(double(x)).arg(double(y)).arg(double(z)));
    }
    void vertex3f(float x, float, float) override
    {
        m_Runs.last().vertices.append(int(x));
        m_Runs.last().thresholds.append(m_Threshold);
        m_Runs.last().ij.append(m_IJ);
        m_Runs.last().values.append(m_fValue);
    }
    void lineWidth(float width) override { m_Constants.append(QString("width=%1").arg(double(width))); }

    // The vertices of every run, one after another.
    int vertexCount() const
    {
        int n = 0;
        for (const SRun& run : m_Runs)
            n += run.vertices.size();
        return n;
    }

    QVector<SRun> m_Runs;
    QStringList m_Constants;
    int m_nLists = 0;

private:
    bool m_bInRun = false;
    DVector3D m_Threshold;
    DVector3D m_IJ;
    float m_fValue = 0.0f;
};

// A frame whose arrays a test writes directly.
class CListDouble : public CSurfaceFrame
{
public:
    explicit CListDouble(ListKind_e kind) : CSurfaceFrame(1, 1, -1), m_eKind(kind) {}
    ListKind_e listKind() const override { return m_eKind; }
    SSurfaceArrays& surface() { return needArrays(SurfaceNeed_Surface); }
    SSurfaceArrays& need(SurfaceNeed_e need) { return needArrays(need); }
    using CSurfaceFrame::setUniformData;
    // n points on the x axis at x = their index.
    void setPoints(int n)
    {
        surface().m_vPoint.clear();
        for (int v = 0; v < n; ++v)
            surface().m_vPoint.append(DVector3D(v, 0, 0));
        surface().m_vValue = QVector<float>(n, 0.5f);
        surface().m_vThreshold = QVector<DVector3D>(n, DVector3D(0, 0, 1));
        surface().m_vNormal = QVector<DVector3D>(n, DVector3D(0, 0, 1));
        surface().m_vIsOutline = QVector<float>(n, 0.0f);
    }
    int pointList() const { return m_nPointList; }
    int wireframeList() const { return m_nWireframeList; }
    int shadedList() const { return m_nShadedList; }
    int contourList() const { return m_nContourList; }
    int vectorList() const { return m_nVectorList; }
    CSurfaceRawModel& contourModel() { return getModel(SurfaceNeed_Contour); }

    ListKind_e m_eKind;
};

// A GL test whose programs start with empty uniform caches.
class CFreshProgramsTest : public CViewGLTest
{
protected:
    void SetUp() override
    {
        CViewGLTest::SetUp();
        if (IsSkipped())
            return;
        // Earlier tests may leave values in the programs' caches that this context's programs never received.
        for (Shader_e kind : {Shader_Surface, Shader_Vector})
            if (CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(kind)) {
                program->Initialize();
                program->locateUniformLocations();
            }
        ShaderManager()->initGlobalData();
    }
};

// Saves and restores g_nMaxStrip.
struct SMaxStrip
{
    explicit SMaxStrip(qint64 value) : saved(g_nMaxStrip) { g_nMaxStrip = value; }
    ~SMaxStrip() { g_nMaxStrip = saved; }
    qint64 saved;
};

// The integers from up to (not including) to.
inline QVector<int> range(int from, int to)
{
    QVector<int> values;
    for (int v = from; v < to; ++v)
        values.append(v);
    return values;
}

// The runs of a list of 50 entries at 24 per run: 0-24, 24-48, 48-49.
inline void expectRunsOfFifty(const CRecordingSink& sink)
{
    ASSERT_EQ(sink.m_Runs.size(), 3);
    EXPECT_EQ(sink.m_Runs[0].vertices, range(0, 25));
    EXPECT_EQ(sink.m_Runs[1].vertices, range(24, 49));
    EXPECT_EQ(sink.m_Runs[2].vertices, range(48, 50));
}
