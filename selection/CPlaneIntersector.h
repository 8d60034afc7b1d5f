#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/grid/SCutFaults.h"
#include "selection/CPlaneCutSet.h"
#include "selection/SForceSegment.h"
#include "selection/SScalarExtreme.h"
#include "selection/SScalarIntegral.h"
#include "view/IPlaneIntersector.h"

#include <QByteArray>
#include <QPointF>
#include <QSet>
#include <QVector>

#include <vector>

class CSelectable;
class ISimulation;
struct SPlaneCut;

// The cut of chosen selectables (the subjects) of one simulation by one plane
// n . x = value (n normalised). Each subject is cut itself when it can be, else
// through the cuttable main selectables of its item and descendant items: these
// are the examined selectables, each with one point cloud (points with the two
// grid nodes of their edge and the first node's weight, triangles, polygons and
// an index list) and a refreshed flag. A cloud keeps a point once however many
// cells give it (the cells around an edge or a node of the plane). Changes of the plane, the time code or
// the subjects only mark clouds outdated; refreshPointClouds recomputes them.
// The examined selectables are cut as one grid: one tolerance of "on the plane"
// for all, and a face on the plane that two of them (or the two sides of a seam)
// share counts once, from the cell below it (CPlaneCutSet). GUI thread only.
class CPlaneIntersector : public IPlaneIntersector
{
public:
    // A plane x = 0 with range (-1, 1), no subjects, at the simulation's time code in the view.
    CPlaneIntersector(qint64 simulationId, qint64 viewId, qint64 ownerSelectableId);
    virtual ~CPlaneIntersector();

    // Area, scalar times normal and flux over the cut triangles, after bringing the clouds up to date.
    virtual SScalarIntegral integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                            qint64 wVariableId, double timeCode);
    // Pressure forces and moments over the cut triangles in segmentCount - 1 segments (no viscous part).
    virtual QVector<SForceSegment> integrateForce(const DVector3D& direction, const QPointF& range,
                                                  qint64 segmentCount, const DVector3D& pivot,
                                                  qint64 pressureVariableId, qint64 uVariableId,
                                                  qint64 vVariableId, qint64 wVariableId,
                                                  qint64 temperatureVariableId, qint64 factorVariableId,
                                                  double timeCode);
    // The extremes of the variable over the corners of the cut triangles as they are.
    virtual SScalarExtreme getScalarExtreme(qint64 variableId) const;
    // Positions and values of the cut points whose nodes are both open, all clouds in examined order.
    void getScalarCloud(qint64 variableId, QVector<DVector3D>& positions, QVector<double>& values) const;
    // The value at every cut point, one list per examined selectable (empty without a solution).
    QVector<QVector<double>> getScalarCloud(qint64 variableId) const;
    // The value at one cut point; 999999 when it cannot be given.
    double getScalar(qint64 variableId, qint64 examinedIndex, qint64 pointIndex) const;

    DVector3D getPlaneNormal() const { return m_Normal; }
    double getPlaneValue() const { return m_dPlaneValue; }
    QPointF getPlaneRange() const { return m_PlaneRange; }
    // Stores the range the editors offer; the cut does not use it.
    void setPlaneRange(const QPointF& range) { m_PlaneRange = range; }
    const QVector<qint64>& getSubjectIdList() const { return m_nSubjectIdList; }
    double getTimeCode() const { return m_dTimeCode; }

    // A different time code outdates every cloud.
    void setTimeCode(double timeCode) override;
    // A different plane outdates every cloud and announces the owner.
    void setPlane(const DVector3D& normal, double value);
    // (lowest, highest) plane value that cuts the examined selectables for the normal; (1, 0) for none.
    QPointF calculatePlaneRange(const DVector3D& normal) const;

    // New subjects; examined selectables that stay keep their clouds. A new set of
    // examined selectables refreshes the owner, and any change announces it.
    void setSubjectIdList(const QVector<qint64>& subjectIds);
    // Adds a subject that has examined selectables; refreshes and announces the owner.
    void addSubjectId(qint64 subjectId);
    // Drops a subject; refreshes and announces the owner.
    void removeSubjectId(qint64 subjectId);
    // Drops the subjects among the ids, at once; refreshes and announces the owner when one was.
    void removeSubjectIds(const QSet<qint64>& subjectIds);
    // Puts the plane across the longest extent of the subjects' box (that of their cut ranges when
    // they show none), in the middle of its cut range.
    void initializeBySubjects();
    // Takes the cut range of the examined selectables for the normal as the plane range and brings
    // the value into it (announcing the owner when the value moves); nothing when nothing can be cut.
    void followPlaneRange();
    // The selectables a subject stands for in the cut.
    QVector<qint64> extractExaminedIdList(qint64 subjectId) const;
    void addExaminedId(qint64 examinedId);
    // Drops every examined selectable not in kept, in one pass; true when one went.
    bool keepExaminedIds(const QSet<qint64>& kept);
    // Marks one examined selectable's cloud refreshed or outdated.
    void setIsPointCloudRefreshed(qint64 examinedIndex, bool refreshed);
    // After a change of an examined selectable: outdates its cloud and gives
    // true when what its cut stands on (what it is, its item, its placement)
    // changed; false for a change that cannot move the cut (a colour).
    bool takeExaminedChange(qint64 examinedIndex);

    // Recomputes one cloud (marked refreshed even when it cannot be cut).
    void refreshPointCloud(qint64 examinedIndex);
    void refreshPointClouds() override;
    qint64 getNotRefreshedPointCloudCount() const override;
    quint64 getPointCloudRevision() const override { return m_nCloudRevision; }
    // The points of every cloud.
    qint64 getIntersectCount() const;

    // The normal's x, y, z, the value and the range.
    QByteArray saveIdentification() const;
    // Normal and value exactly, range fuzzily equal; false for damaged bytes.
    bool isMatchIdentification(const QByteArray& bytes) const;

    // What the drawing reads.
    const QVector<qint64>& getExaminedIdList() const override { return m_nExaminedIdList; }
    DVector3D getNormal() const override { return m_Normal; }
    const QVector<QVector<DVector3D>>& getPointCloudList() const override { return m_Points; }
    const QVector<QVector<SEdgeNodes>>& getNodeList() const override { return m_Nodes; }
    const QVector<QVector<double>>& getFactorList() const override { return m_Weights; }
    const QVector<QVector<quint64>>& getThirdNodeList() const override { return m_ThirdNodes; }
    const QVector<QVector<double>>& getThirdFactorList() const override { return m_ThirdWeights; }
    const QVector<QVector<SCloudTriangle>>& getTriangleList() const override { return m_Triangles; }
    const QVector<CPolygonList>& getPolygonList() const override { return m_Polygons; }
    const QVector<QVector<qint64>>& getVectorPointList() const override { return m_IndexList; }

    // Read and written directly by the coordinate surface and the check list.
    DVector3D m_Normal{1.0, 0.0, 0.0};
    double m_dPlaneValue = 0.0;
    QPointF m_PlaneRange{-1.0, 1.0};
    QVector<qint64> m_nSubjectIdList;
    QVector<qint64> m_nExaminedIdList;
    QVector<bool> m_bRefreshedList;

private:
    // The registered selectable of the simulation in the view, as a selectable of this library.
    CSelectable* findSelectable(qint64 selectableId) const;
    // The owner, or null.
    CSelectable* owner() const;
    // The item of an examined selectable that takes part in an integration (item with a grid), or -1.
    qint64 takingPartItemId(int examinedIndex, const ISimulation* simulation) const;
    // The item of an examined selectable whose values can be read, or -1.
    qint64 valueItemId(int examinedIndex) const;
    // Why the cut of an examined selectable the plane reaches cannot be had, the first found, else why the
    // cut has no area (noAreaNote); empty when every one can be had and the cut has area.
    QString cutNote() const;
    // Why the cut as it is has no area: it is a line, it is empty or it cuts nothing ("the cut of
    // WALL_bottom at x = 5 is a line: no area"); empty when a triangle of it has area.
    QString noAreaNote() const;
    // Brings the clouds to the time code and recomputes the outdated ones.
    void bringUpToDate(double timeCode);
    // Drops from the clouds what of their faces from above is covered (CPlaneCutSet::resolve),
    // the clouds cut now being given as cuts (the others expanded from what they keep where the
    // cover has faces to decide on), and keeps every cut that changed.
    void dropCoveredFaces(std::vector<SPlaneCut>& cuts, const std::vector<char>& fresh);
    // Keeps a cut as cloud k: each point once (points alike in place, nodes and weights are one),
    // the lists at their lengths.
    void keepCut(int k, SPlaneCut& cut);
    // The cut cloud k keeps, for the cover.
    SPlaneCut expandCloud(int k) const;
    // Empties what cloud k keeps.
    void clearCloud(int k);
    // Takes the boxes of the grids whose box is not known; when the tolerance of
    // the set changes with them, every cloud is outdated (and true given).
    bool updateCutTolerance();
    // Takes the box of examined selectable k (its range along each axis) when it is not known.
    void takeBox(int k) const;
    // Cuts one cloud anew with the set's tolerance into the cut, noting its faces from above.
    void cutCloud(int examinedIndex, SPlaneCut& cut);
    // Whether each point of a cloud's cut has its nodes in use (hole value 1); empty when all have.
    std::vector<char> openPoints(int examinedIndex, const SPlaneCut& cut) const;
    // What the cut of an examined selectable stands on, as bytes.
    QByteArray footingOf(qint64 examinedId) const;
    // Takes the subjects and their examined selectables; true when the examined set changed.
    bool takeSubjects(const QVector<qint64>& subjectIds);
    // The owner's refresh (when asked) and its announcement to everything that reads it.
    void announceOwner(bool refresh) const;

    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nOwnerId;
    double m_dTimeCode = 0.0;
    quint64 m_nCloudRevision = 0;
    QVector<QVector<DVector3D>> m_Points;
    QVector<QVector<qint64>> m_IndexList;
    QVector<QVector<SEdgeNodes>> m_Nodes;
    QVector<QVector<double>> m_Weights;
    // The third nodes and weights of points inside clipped faces; a cloud's are empty without any.
    QVector<QVector<quint64>> m_ThirdNodes;
    QVector<QVector<double>> m_ThirdWeights;
    QVector<QVector<SCloudTriangle>> m_Triangles;
    QVector<CPolygonList> m_Polygons;
    QVector<QByteArray> m_Footings;
    // The cells each cloud's cut met that are not sound, with the triangles it counts of them.
    QVector<SCutFaults> m_Faults;
    // Its boxes are taken where first asked for, also by a range along an axis.
    mutable CPlaneCutSet m_CutSet;
};
