#pragma once

#include <functional>
#include <vector>

struct SPlaneCut;
struct SPlaneCutSet;

// Where a face lying on the plane counts, for every cut of one plane through
// one grid or through a set of grids cut together (the zones of a case, the
// blocks of a file, the parts of a split grid, the two sides of a seam). A
// cell reaching below the plane always gives its cut; what of it is counted
// (its triangles whose points all have their nodes in use) covers. A cell
// reaching nowhere below gives the face it lays on the plane only as a face
// from above, which counts exactly where nothing counted lies: each of its fan
// triangles loses, clipped as polygons, what counted triangles of cells below,
// of any of the cuts, or counted pieces of faces from above that an earlier
// cut keeps cover (faces from above of two grids at one place count once):
// their union, however they lie (a concave cell, cells of a block folded over
// itself), and alike wherever the case lies (the plane coordinates start on
// the cut, the tolerances follow the cells).
// A face from above on the outer boundary of the set counts; one over a hole
// counts where the hole is. Faces of two points (cuts of boundary rings) are
// decided on as wholes against the segments below.
class CPlaneCutCover
{
public:
    // For a cut, whether each of its points has its nodes in use; empty for all.
    using OpenPoints = std::function<std::vector<char>(int cut)>;

    // The one step after the cuts of a plane a x + b y + c z + d = 0: drops
    // from the cuts, in place, what of their faces from above is covered
    // (points within the tolerance of a triangle lie in it) and lists the
    // faces that stay anew in each cut. Gives, for each cut, whether it
    // dropped anything. Its working memory goes through the memory manager.
    static std::vector<char> dropCovered(const std::vector<SPlaneCut*>& cuts, const double* plane, double tolerance,
                                         const OpenPoints& open = OpenPoints());
    // Ends the cut of one grid: hands the faces from above it listed to the
    // set when the set takes them, else drops from it what its own cells
    // cover (points within the distance lie on the plane).
    static void settle(SPlaneCut& cut, const double* plane, const SPlaneCutSet& set, double distance);
};
