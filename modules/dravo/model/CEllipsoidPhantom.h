#pragma once

#include "modules/dravo/model/CPhantom.h"

class CEllipsoidDrawable;

// A phantom bounded by an ellipsoid of revolution whose axis runs from A1 to
// A2, with B the semi-axis across it.
class CEllipsoidPhantom : public CPhantom
{
public:
    // Axis from (0,0,0) to (1,0,0), B 0.25.
    CEllipsoidPhantom();
    ~CEllipsoidPhantom() override;

    // The axis ends as shown (mapped by the phantom transform).
    DVector3D getA1() const;
    DVector3D getA2() const;
    // Stores an axis end given as shown; nothing happens when it is already shown there.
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

    // Shape transform along the axis.
    void updateData() override;
    // The main selectable of a view (-1: every view) with the present drawing values.
    void createSelectable(qint64 viewId) const override;
    // Refreshes the transforms, then the drawings.
    void updateSelectable() override;
    // "<command> <identifier> ellipsoid a1 <name>.a1 a2 <name>.a2 b <name>.b <side>".
    bool exportHeader(QTextStream& stream, PhantomHeader_e header) const override;
    // The axis ends and "<name>.b ", a point at distance B across the axis from its midpoint.
    bool writeVertices(QTextStream& stream) const override;

protected:
    bool hasFiniteValues() const override;

private:
    // Hands the drawing values to a drawable of the kind.
    void showDrawingValues(CEllipsoidDrawable* drawable) const;
};
