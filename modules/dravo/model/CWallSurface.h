#pragma once

#include <QtGlobal>

#include <memory>
#include <vector>

class CGridNode;

// The points of one wall patch in model space, a grid of countA x countB
// points (the first in-plane direction fastest), with a search tree over its
// faces, and the test of which of its faces lie on another such surface.
// A face's surface is its two triangles (corners 00-10-11 and 00-11-01).
class CWallSurface
{
public:
    // Takes the x, y and z arrays of countA * countB points each.
    CWallSurface(qint64 countA, qint64 countB, std::vector<double> x, std::vector<double> y, std::vector<double> z);
    ~CWallSurface();
    CWallSurface(const CWallSurface&) = delete;
    CWallSurface& operator=(const CWallSurface&) = delete;

    qint64 getPointCount() const { return m_nCountA * m_nCountB; }
    // Faces of the patch: (countA - 1) x (countB - 1).
    qint64 getFaceCount() const;
    // The mean area of its faces; 0 without faces.
    double getMeanFaceArea() const;
    // The largest extent of the box of its points.
    double getExtent() const;
    // The box of its points along axis m (0, 1, 2).
    double getBoxMin(int m) const { return m_BoxMin[m]; }
    double getBoxMax(int m) const { return m_BoxMax[m]; }
    // Whether the boxes of the two surfaces, one widened by reach, meet.
    bool isNear(const CWallSurface& other, double reach) const;
    // Builds the search tree over the faces, each box widened by reach (the
    // farthest a point may lie from the surface and still count); false when
    // memory runs out or the patch has no face.
    bool buildTree(double reach);
    bool hasTree() const { return m_pTree != nullptr; }
    // The number of faces of this surface whose four corners lie within reach
    // of the other surface (the nearest distance to its faces), where the
    // normal at the corner and that of the nearest face make an angle whose
    // cosine, either orientation, is at least cosine. The other's tree is
    // built with the same reach. Runs on the thread pool.
    qint64 coveredFaceCount(const CWallSurface& other, double reach, double cosine) const;

private:
    // Point n into p[0..2].
    void point(qint64 n, double* p) const
    {
        p[0] = m_X[size_t(n)];
        p[1] = m_Y[size_t(n)];
        p[2] = m_Z[size_t(n)];
    }
    // The normal of the surface at point (a, b), from its neighbours (unit length or zero).
    void pointNormal(qint64 a, qint64 b, double* normal) const;
    // The nearest face within reach of the point: true with its normal (not unit); false when none.
    bool nearestFace(const double* p, double reach, double* normal) const;

    qint64 m_nCountA = 0;
    qint64 m_nCountB = 0;
    std::vector<double> m_X;
    std::vector<double> m_Y;
    std::vector<double> m_Z;
    double m_BoxMin[3];
    double m_BoxMax[3];
    double m_dArea = 0.0;
    std::unique_ptr<CGridNode> m_pTree;
};
