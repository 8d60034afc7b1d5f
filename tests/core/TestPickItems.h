/*
 * Three pick items hold their corners in double precision and answer the questions a picking tree
 * asks of a CGLItem. Calls to splitSide place an item against an axis plane: a signed non-zero
 * distance means wholly on one side, zero means touching or crossing it. The circle and rectangle
 * tests pass the item's own corners, with the matrix given, to CIntersect, and cornerPositions
 * exposes the same corners to the caller.
 */
#pragma once

// Minimal pickable point, segment and triangle for exercising the picking
// tree (the drawables' own items live above core).

#include "core/CGLItem.h"
#include "core/CIntersect.h"

class CTestPoint : public CGLItem
{
public:
    CTestPoint(double x, double y, double z, bool flag = false) : CGLItem(0, 1, flag), p{x, y, z} {}

    double splitSide(const qint64& axis, const double& value) const override { return p[axis] - value; }
    bool isInCircle(const DMatrix4x4& m, const double* c, const double& r2) const override
    {
        return CIntersect::CirclePoint(m, c, r2, p);
    }
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override
    {
        return CIntersect::RectPoint(m, lo, hi, p);
    }
    int cornerPositions(const double** corners) const override
    {
        // This points into the item and is no copy, so it holds only while the item lives.
        corners[0] = p;
        return 1;
    }

    double p[3];
};

class CTestLine : public CGLItem
{
public:
    CTestLine(const double* a, const double* b, bool flag = false)
        : CGLItem(0, 2, flag), p{a[0], a[1], a[2]}, q{b[0], b[1], b[2]}
    {}

    double splitSide(const qint64& axis, const double& value) const override
    {
        const double d0 = p[axis] - value;
        const double d1 = q[axis] - value;
        // The product is positive only with both ends strictly on one side. Ends at 1 and 3
        // against value 2 give -1 * 1 = -1, so the result is 0.
        return d0 * d1 > 0.0 ? d0 : 0.0;
    }
    bool isInCircle(const DMatrix4x4& m, const double* c, const double& r2) const override
    {
        return CIntersect::CircleLine(m, c, r2, p, q);
    }
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override
    {
        return CIntersect::RectLine(m, lo, hi, p, q);
    }
    int cornerPositions(const double** corners) const override
    {
        corners[0] = p;
        corners[1] = q;
        return 2;
    }

    double p[3];
    double q[3];
};

class CTestTriangle : public CGLItem
{
public:
    CTestTriangle(const double* a, const double* b, const double* c, bool flag = false)
        : CGLItem(0, 4, flag), p{a[0], a[1], a[2]}, q{b[0], b[1], b[2]}, r{c[0], c[1], c[2]}
    {}

    double splitSide(const qint64& axis, const double& value) const override
    {
        const double d0 = p[axis] - value;
        const double d1 = q[axis] - value;
        const double d2 = r[axis] - value;
        // The signs are tested one by one because a product of three would mislead: -1, -1 and 2
        // multiply to a positive 2 although the triangle crosses the plane.
        return (d0 > 0.0 && d1 > 0.0 && d2 > 0.0) || (d0 < 0.0 && d1 < 0.0 && d2 < 0.0) ? d0 : 0.0;
    }
    bool isInCircle(const DMatrix4x4& m, const double* c, const double& r2) const override
    {
        return CIntersect::CircleTriangle(m, c, r2, p, q, r);
    }
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override
    {
        return CIntersect::RectTriangle(m, lo, hi, p, q, r);
    }
    int cornerPositions(const double** corners) const override
    {
        corners[0] = p;
        corners[1] = q;
        corners[2] = r;
        return 3;
    }

    double p[3];
    double q[3];
    double r[3];
};
