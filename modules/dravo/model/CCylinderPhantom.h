#pragma once

#include "modules/dravo/model/CPhantom.h"

#include <QPointF>

class CCylinderDrawable;

// A phantom bounded by a cylinder or cone frustum between two face centres,
// each face with an inner and an outer radius (a thick tube when the inner
// one is above zero). Its local x axis runs from the first face centre to the
// second, over the span.
class CCylinderPhantom : public CPhantom
{
public:
    // Faces at (0,0,0) and (1,0,0), radii (0, 0.5) at both, span 1.
    CCylinderPhantom();
    ~CCylinderPhantom() override;

    // The face centres as shown (mapped by the phantom transform).
    DVector3D getP0() const;
    DVector3D getP1() const;
    // Stores a face centre given as shown; refreshes the span, the transforms and the drawings.
    void setP0(const DVector3D& point);
    void setP1(const DVector3D& point);
    // Replaces one coordinate of a face centre as seen through the item transform.
    void setP0(Axis_e axis, double value);
    void setP1(Axis_e axis, double value);
    // "R0", "R1": (inner, outer) radius at a face. A negative radius or an inner
    // radius above the outer one is refused, with an "Input Error" box when asked.
    QPointF getR0() const;
    QPointF getR1() const;
    bool setR0(const QPointF& radii, bool showMessages);
    bool setR1(const QPointF& radii, bool showMessages);
    // "Span": the distance between the face centres.
    double getSpan() const;

    // Span and shape transform from the stored face centres.
    void updateData() override;
    // The main selectable of a view (-1: every view) with the present drawing values.
    void createSelectable(qint64 viewId) const override;
    // Refreshes the span and the transforms, then the drawings.
    void updateSelectable() override;
    // "<command> <identifier> cylinder c1 <name>.c1 c2 <name>.c2 rmax1 .. rmax2 .. rmin1 .. rmin2 ..[ outside]".
    bool exportHeader(QTextStream& stream, PhantomHeader_e header) const override;
    // The vertices of both face centres.
    bool writeVertices(QTextStream& stream) const override;

protected:
    bool hasFiniteValues() const override;

private:
    // Hands the drawing values to a drawable of the kind.
    void showDrawingValues(CCylinderDrawable* drawable) const;
    // Stores a face centre given as shown under a key.
    void setPoint(const char* key, const DVector3D& point);
    // Validates and stores a radius pair under a key.
    bool setRadii(const char* key, const QPointF& radii, bool showMessages);
};
