#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

#include <functional>
#include <vector>

struct SPlaneCut;

// What the cuts of the clouds of one plane intersector share, so that the
// blocks they cut (zones, blocks of a file, parts of a split grid, the two
// sides of a seam) are cut as one grid: one tolerance of "on the plane",
// scaled to the box of them all, and the faces lying on the plane that cuts
// took from cells above it. Such a face stays in its cloud where no open cell
// of any cloud lies below it (CPlaneCutCover) and is dropped where one does;
// a cloud that dropped faces is cut again when what covered them may be gone.
class CPlaneCutSet
{
public:
    // Appends a cloud with no box and no faces.
    void appendCloud();
    // Drops the clouds whose entry in going is true (their boxes and faces), in one pass.
    void removeClouds(const QVector<bool>& going);
    // The box of the grid cut into cloud k; an empty one (minimum above maximum) for none.
    void setBox(int k, const DVector3D& minimum, const DVector3D& maximum);
    // Whether cloud k's box is taken and still holds (its grid and the time code unchanged).
    bool hasBox(int k) const { return k >= 0 && k < m_Clouds.size() && m_Clouds.at(k).hasBox; }
    // Cloud k's box while it holds.
    bool box(int k, DVector3D& minimum, DVector3D& maximum) const;
    // Cloud k's box, or every cloud's, is to be taken anew.
    void forgetBox(int k);
    void forgetBoxes();
    // The tolerance for the boxes of all clouds.
    double boxTolerance() const;
    // The tolerance the clouds were cut with; below 0 before the first cut.
    double cutTolerance() const { return m_dCutTolerance; }
    void setCutTolerance(double tolerance) { m_dCutTolerance = tolerance; }

    // Notes the faces from above (ascending polygon positions) that cloud k's cut just listed.
    void setFacesFromAbove(int k, const QVector<qint64>& faces);
    // Whether cloud k dropped faces from above that a cell below covered.
    bool dropsFaces(int k) const { return k >= 0 && k < m_Clouds.size() && m_Clouds.at(k).dropped; }
    // Whether some cloud's cut listed faces from above (what it keeps of them).
    bool hasFacesFromAbove() const;
    // Drops from every cloud's cut (one per cloud, in order) what of its faces
    // from above the counted triangles of any cloud cover (open gives, for a
    // cloud, whether each point's nodes are in use; empty for all); per cut
    // whether it dropped some.
    std::vector<char> resolve(const std::vector<SPlaneCut*>& cuts, const double* plane,
                              const std::function<std::vector<char>(int)>& open);

private:
    struct SCloud
    {
        // The faces from above the cloud's lists hold.
        QVector<qint64> fromAbove;
        bool dropped = false;
        DVector3D boxMinimum{1.0, 1.0, 1.0};
        DVector3D boxMaximum{0.0, 0.0, 0.0};
        bool hasBox = false;
    };

    QVector<SCloud> m_Clouds;
    double m_dCutTolerance = -1.0;
};
