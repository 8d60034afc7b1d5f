#pragma once

#include "data/solution/ISolution.h"
#include "data/solution/ISolutionRegistry.h"

#include <QPair>
#include <QString>

#include <limits>

// What structured and unstructured solutions keep alike over their interface
// (ISolution or one derived from it): the file reference, the id, the
// precision and the stored ranges, giving back through the solution
// registry, and the neutral answers of a solution that holds no values.
template <typename Interface>
class CSolutionBase : public Interface
{
public:
    CSolutionBase() = default;
    CSolutionBase(const CSolutionBase&) = delete;
    CSolutionBase& operator=(const CSolutionBase&) = delete;

    // Gives the solution back to the solution manager.
    void Dispose() override { SolutionRegistry().disposeSolution(this); }
    // Nothing to do.
    void Initialize() override {}
    // True.
    bool isInitialized() const override { return true; }
    QString getFileName() const override { return m_FileName; }
    qint64 getFileIndex() const override { return m_nFileIndex; }
    qint64 getVariableIndex() const override { return m_nVariableIndex; }
    qint64 getSolutionId() const override { return m_nSolutionId; }
    void setSolutionId(qint64 id) override { m_nSolutionId = id; }
    Precision_e getPrecision() const override { return m_ePrecision; }
    // Nothing.
    void copyData(const int*, qint64) override {}
    // Null.
    float* getFloatData() override { return nullptr; }
    // Null.
    double* getDoubleData() override { return nullptr; }
    // Nothing.
    void clearExtraData() override {}
    void setRange(Axis_e component, double minimum, double maximum) override
    {
        m_Range[component][0] = minimum;
        m_Range[component][1] = maximum;
    }
    // False.
    bool allocateMemory(qint64) override { return false; }

    // Largest finite double: the minimum of a range never computed (its negative the maximum).
    static constexpr double s_dUnset = 1.7976931348623157e308;
    // What a read of a value that cannot be had gives (nothing could be loaded): no number, so
    // that it never passes for a value.
    static constexpr double s_dNoValue = std::numeric_limits<double>::quiet_NaN();

protected:
    qint64 m_nSolutionId = -1;
    QString m_FileName;
    qint64 m_nFileIndex = 0;
    qint64 m_nVariableIndex = 0;
    Precision_e m_ePrecision = Precision_Double;
    double m_Range[3][2] = {{s_dUnset, -s_dUnset}, {s_dUnset, -s_dUnset}, {s_dUnset, -s_dUnset}};
};
