// The glyphs and contour lines of the surface frame: the passes' shared
// steps, their display lists and their picking items.

#include "view/CSurfaceFrame.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "view/CGLPoint.h"
#include "view/ImmediateMode.h"
#include "view/CSurfaceShaderProgram.h"

#include <cfloat>

namespace
{
// The end codes of a glyph's seven segments: the shaft, tip to each head
// point, and the head triangle.
const unsigned g_GlyphPattern[14] = {0, 1, 1, 2, 1, 3, 1, 4, 2, 3, 3, 4, 4, 2};
// Vertices of one glyph.
const unsigned g_nGlyphVertices = 5;
} // namespace

// A glyph pass runs from here through addGlyphPoint for the points to finishGlyphPass, which needs
// the transform returned, or to abandonGlyphPass when it is given up. The three pick arrays are
// emptied together because addLinePickItems reads them by one index.
CTransform CSurfaceFrame::beginGlyphPass()
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    s.m_vPickId.clear();
    s.m_vPickPoint.clear();
    s.m_vPickHole.clear();
    return transform;
}

void CSurfaceFrame::abandonGlyphPass()
{
    // With no positions left, updateVectorDisplayList finds no entry for a glyph and emits no
    // vertices; the geometry pass is still closed.
    arrays().m_vPoint.clear();
    finishGeometryPass();
}

void CSurfaceFrame::finishGlyphPass(const CTransform& transform)
{
    placeXYZLimits(transform);
    finishGeometryPass();
}

void CSurfaceFrame::addGlyphPoint(const DVector3D& position, const IVector3D& ids, bool hole)
{
    SSurfaceArrays& s = arrays();
    s.m_vPickPoint.append(position);
    s.m_vPickId.append(ids);
    s.m_vPickHole.append(hole ? 1 : 0);
    // A hole is kept for picking, with its flag, but is not counted as a vertex of the pass.
    if (!hole)
        addVertex(position);
}

// The five vertices of glyph p must stand together from p * 5 on: glyph 2 gives 10, 11, 11, 12,
// 11, 13 and so on, fourteen indices for seven segments. updateVectorDisplayList divides by five
// to get p back.
void CSurfaceFrame::appendGlyphIndices(QVector<unsigned int>& indices, qint64 p)
{
    const unsigned base = unsigned(p) * g_nGlyphVertices;
    for (unsigned code : g_GlyphPattern)
        indices.append(base + code);
}

void CSurfaceFrame::updateVectorDisplayList()
{
    const ListKind_e kind = listKind();
    if (kind == ListKind_Boundary)
        return;
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Vector);
    // The cut kind lists one index per vector point; the others the glyph pattern.
    const bool cut = kind == ListKind_Cut;
    const qint64 points = cut ? a.m_vWireframeIndex.size() : a.m_vWireframeIndex.size() / 14;
    const qint64 length = cut ? 14 * points : a.m_vWireframeIndex.size();
    // Entry of point p in an array of the size: p with one entry per point, else its first; -1 when missing.
    auto entry = [points](int size, qint64 p) -> int {
        // For 3 points, an array of 15 has 5 entries per point and point 2 starts at 10; in an
        // array of 3 it is entry 2; an empty array gives -1.
        const qint64 per = points > 0 ? size / points : 0;
        return per > 0 && p * per < size ? int(p * per) : -1;
    };
    DVector3D planeNormal;
    const bool oneNormal = constantGlyphNormal(planeNormal);
    compileSurfaceList(
        m_nVectorList,
        [&](IImmediateSink& sink) {
            sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
            if (oneNormal)
                sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, float(planeNormal.x), float(planeNormal.y),
                                 float(planeNormal.z));
            auto attribute3 = [&sink](int location, const DVector3D& v) {
                sink.attribute3f(location, float(v.x), float(v.y), float(v.z));
            };
            auto vertex = [&](qint64 i) {
                qint64 p = 0;
                unsigned code = 0;
                // Here i = 17 is glyph 1 at pattern place 3, so code 2; in the other branch index
                // 13 is glyph 2, code 3.
                if (cut) {
                    p = i / 14;
                    code = g_GlyphPattern[i % 14];
                } else {
                    const unsigned e = a.m_vWireframeIndex.at(int(i));
                    p = e / g_nGlyphVertices;
                    code = e % g_nGlyphVertices;
                }
                const int point = entry(a.m_vPoint.size(), p);
                // The position depends on the glyph alone, so a missing one drops its fourteen
                // line ends together and the pairs of GL_LINES stay in step.
                if (point < 0)
                    return;
                const int value = entry(a.m_vValue.size(), p);
                const int normal = entry(a.m_vNormal.size(), p);
                const int vector = entry(a.m_vVector.size(), p);
                const int ij = entry(a.m_vIJ.size(), p);
                const int threshold = entry(a.m_vThreshold.size(), p);
                sink.attribute1f(CSurfaceShaderProgram::Attribute_Value, value < 0 ? 0.0f : a.m_vValue.at(value));
                if (!cut && normal >= 0)
                    attribute3(CSurfaceShaderProgram::Attribute_Normal, a.m_vNormal.at(normal));
                attribute3(CSurfaceShaderProgram::Attribute_Vector, vector < 0 ? DVector3D() : a.m_vVector.at(vector));
                const DVector3D indices = ij < 0 ? DVector3D() : a.m_vIJ.at(ij);
                const DVector3D pass = threshold < 0 ? DVector3D(0, 0, 1) : a.m_vThreshold.at(threshold);
                if (cut)
                    attribute3(CSurfaceShaderProgram::Attribute_Threshold, pass);
                // The ends of a glyph share position, value, vector and the rest; the code in the
                // third component is what tells them apart. It must be set before vertex3f, which
                // takes the attributes current at that moment.
                attribute3(CSurfaceShaderProgram::Attribute_IJ, DVector3D(indices.x, indices.y, double(code)));
                if (!cut)
                    attribute3(CSurfaceShaderProgram::Attribute_Threshold, pass);
                const DVector3D& position = a.m_vPoint.at(point);
                sink.vertex3f(float(position.x), float(position.y), float(position.z));
            };
            emitRuns(length, [&] { sink.begin(GL_LINES); }, vertex, [&] { sink.end(); });
        },
        SurfaceNeed_Vector);
}

CTransform CSurfaceFrame::beginContourPass(bool resetValueRange)
{
    SSurfaceArrays& s = arrays();
    const CTransform transform = beginGeometryPass();
    // The inverted range lets the first value found replace both ends; without the reset the pass
    // widens the range already held.
    if (resetValueRange) {
        m_dMinimumValue = DBL_MAX;
        m_dMaximumValue = -DBL_MAX;
    }
    s.m_vPoint.clear();
    s.m_vValue.clear();
    s.m_vNormal.clear();
    s.m_vIsOutline.clear();
    s.m_vPickId.clear();
    return transform;
}

void CSurfaceFrame::finishContourPass(const CTransform& transform, const DVector3D& normal)
{
    SSurfaceArrays& s = arrays();
    const int n = s.m_vPoint.size();
    s.m_vIsOutline.fill(0.0f, n);
    s.m_vNormal.fill(normal, n);
    placeXYZLimits(transform);
    finishGeometryPass();
}

QVector<double> CSurfaceFrame::contourLevels() const
{
    QVector<double> levels;
    const qint64 count = getContourCount();
    // An empty list is a usable answer: addTriangleContours then still follows the value range but
    // adds no lines.
    if (count < 0 || !acceptSurfaceSize(count + 1, 0))
        return levels;
    const QPointF range = getColormapRange();
    // No levels while the range is not had.
    if (!CColormap::isRangeHad(range))
        return levels;
    const double minimum = range.x();
    const double maximum = range.y();
    levels.reserve(int(count + 1));
    // The levels include both ends of the range: a count of 4 over 0..2 gives 0, 0.5, 1, 1.5 and
    // 2. They rise, which addTriangleContours relies on when it tests the first and last.
    for (qint64 j = 0; j <= count; ++j)
        levels.append(double(j) / double(count) * (maximum - minimum) + minimum);
    return levels;
}

qint64 CSurfaceFrame::contourHoleVariableId() const
{
    const IVariable* hole =
        VariableManager()->getHoleVariable(m_nSimulationId, variablePosition(getScalarVariable()));
    return hole ? hole->getVariableId() : -1;
}

DVector3D CSurfaceFrame::contourCrossing(const DVector3D& px, double vx, const DVector3D& py, double vy, double level)
{
    // vx and vy must differ, which addTriangleContours ensures by passing vertices from opposite
    // sides of the level. From 2 to 6, level 3 gives t = 0.25, a quarter of the way from px to py.
    const double t = (level - vx) / (vy - vx);
    return px * (1.0 - t) + py * t;
}

void CSurfaceFrame::addContourSegment(const DVector3D& p, const DVector3D& q, double level, const IVector3D& ids)
{
    SSurfaceArrays& s = arrays();
    // Two points and two values go with one id, so point i finds its id at i / 2; the arrays must
    // grow in this proportion.
    s.m_vPoint << p << q;
    s.m_vValue << float(level) << float(level);
    s.m_vPickId << ids;
    addVertex(p);
    addVertex(q);
}

void CSurfaceFrame::addTriangleContours(const DVector3D* p, const double* v, const QVector<double>& levels,
                                        const std::function<IVector3D(qint64)>& ids)
{
    // The smallest and largest vertex value; the largest double counts as no value, as does a value
    // that is not finite.
    auto none = [](double x) { return !isRangeValue(x); };
    int low = 0;
    int high = 0;
    for (int k = 1; k < 3; ++k) {
        if (v[k] < v[low] || none(v[low]))
            low = k;
        if (v[k] > v[high] || none(v[high]))
            high = k;
    }
    // The range is followed before a triangle is turned away for its levels, so it also covers
    // triangles that no line crosses.
    if (!none(v[low]) && v[low] < m_dMinimumValue) {
        m_dMinimumValue = v[low];
        m_MinimumLocation = p[low];
    }
    if (!none(v[high]) && v[high] > m_dMaximumValue) {
        m_dMaximumValue = v[high];
        m_MaximumLocation = p[high];
    }
    const double cellMin = v[low];
    const double cellMax = v[high];
    if (levels.isEmpty() || levels.first() > cellMax || cellMin > levels.last())
        return;
    // A line crossing towards a value that is not finite has no place.
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
        return;
    for (int j = 0; j < levels.size(); ++j) {
        const double level = levels.at(j);
        if (!(cellMin <= level && level <= cellMax))
            continue;
        bool below[3];
        for (int k = 0; k < 3; ++k)
            below[k] = level - v[k] >= 0.0;
        // A vertex on the level counts as below, so a level equal to the largest value leaves the
        // three on one side and gives no line.
        if (below[0] == below[1] && below[1] == below[2])
            continue;
        // The vertex on its own side, and the crossings from the other two towards it.
        const int alone = below[0] == below[1] ? 2 : below[0] == below[2] ? 1 : 0;
        // With values 1, 2, 6 and level 4 the third vertex is alone: the crossings lie 0.6 of the
        // way to it from the first and 0.5 from the second.
        const int next = (alone + 1) % 3;
        const int other = (alone + 2) % 3;
        addContourSegment(contourCrossing(p[next], v[next], p[alone], v[alone], level),
                          contourCrossing(p[other], v[other], p[alone], v[alone], level), level, ids(j));
    }
}

void CSurfaceFrame::updateContourDisplayList()
{
    const ListKind_e kind = listKind();
    if (kind == ListKind_Boundary)
        return;
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Contour);
    compileSurfaceList(
        m_nContourList,
        [&](IImmediateSink& sink) {
            if (kind == ListKind_Cut)
                sink.lineWidth(float(getLineThickness()));
            sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
            sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
            auto vertex = [&](qint64 i) {
                sink.attribute1f(CSurfaceShaderProgram::Attribute_Value,
                                 i < a.m_vValue.size() ? a.m_vValue.at(int(i)) : 0.0f);
                const DVector3D& point = a.m_vPoint.at(int(i));
                sink.vertex3f(float(point.x), float(point.y), float(point.z));
            };
            emitRuns(a.m_vPoint.size(), [&] { sink.begin(GL_LINES); }, vertex, [&] { sink.end(); });
        },
        SurfaceNeed_Contour);
}

void CSurfaceFrame::addLinePickItems(SurfaceNeed_e need, const CTransform& transform)
{
    const SSurfaceArrays& a = needArrays(need);
    resetGLItem();
    if (need == SurfaceNeed_Vector) {
        // The shorter of the two arrays sets the end; a point without a hole flag counts as no
        // hole.
        for (int p = 0; p < a.m_vPickPoint.size() && p < a.m_vPickId.size(); ++p)
            addGLItem(a.m_vPickPoint.at(p), a.m_vPickId.at(p), GL_POINTS, transform,
                      p < a.m_vPickHole.size() && a.m_vPickHole.at(p));
        return;
    }
    // Every pair is a line; every point also an item that carries its level.
    for (int i = 0; i < a.m_vPoint.size(); ++i) {
        const IVector3D ids = a.m_vPickId.value(i / 2);
        addGLItem(a.m_vPoint.at(i), ids, GL_LINES, transform, false);
        addGLPoint(a.m_vPoint.at(i), ids, transform, double(a.m_vValue.value(i)), false);
    }
}

void CSurfaceFrame::reportContourPick(const CGLPoint* item, QString& name, double& value, QString& text) const
{
    const IVariable* variable = getScalarVariable() == -1 ? nullptr : VariableManager()->getVariable(getScalarVariable());
    name = variable ? variable->getName() : QString();
    // The level given to the item by addLinePickItems was stored as a float, so 0.1 reads as about
    // 0.1000000015. Name and text are set too, the name empty without a variable, so nothing of an
    // earlier pick stays in the outputs.
    value = item->m_dValue;
    text.clear();
}
