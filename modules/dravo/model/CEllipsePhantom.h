#pragma once

#include "modules/dravo/model/CPhantom.h"

class CEllipseDrawable;

// A phantom bounded by an ellipse in a plane through its axis (A1 to A2, B
// the semi-axis across it), extruded by a span perpendicular to that plane
// and turned about the global x axis by an angle.
class CEllipsePhantom : public CPhantom
{
public:
    // Axis from (0,0,0) to (1,0,0), B 0.25, span 1, angle 0.
    CEllipsePhantom();
    ~CEllipsePhantom() override;

    // The axis ends as shown (mapped by the phantom transform).
    DVector3D getA1() const;
    DVector3D getA2() const;
    // Stores an axis end given as shown.
    void setA1(const DVector3D& point);
    void setA2(const DVector3D& point);
    // Replaces one coordinate of an axis end as seen through the item transform.
    void setA1(Axis_e axis, double value);
    void setA2(Axis_e axis, double value);
    // Half the axis length as shown; setting it keeps the axis' midpoint and direction.
    double getA() const;
    void setA(double value);
    // "B", the semi-axis across the axis; a negative value is refused with a message.
    double getB() const;
    void setB(double value);
    // "Span": the extrusion length.
    double getSpan() const;
    void setSpan(double span);
    // The span, negative when the phantom transform mirrors space.
    double getSignedSpan() const;
    // "AngleDeg": the turn in degrees, within [-360, 360] (a value outside is refused with a message).
    double getAngleDeg() const;
    void setAngleDeg(double angle);

    // Shape transform along the axis, turned by the angle.
    void updateData() override;
    // The main selectable of a view (-1: every view) with the present drawing values.
    void createSelectable(qint64 viewId) const override;
    // Refreshes the transforms, then the drawings.
    void updateSelectable() override;
    // "<command> <identifier> ellipse a1 <name>.a1 a2 <name>.a2 b <name>.b span <signed span> <side>".
    bool exportHeader(QTextStream& stream, PhantomHeader_e header) const override;
    // The axis ends and "<name>.b ", the local point (0, B, 0) placed by the effective transform.
    bool writeVertices(QTextStream& stream) const override;

protected:
    bool hasFiniteValues() const override;

private:
    // Hands the drawing values to a drawable of the kind.
    void showDrawingValues(CEllipseDrawable* drawable) const;
};
