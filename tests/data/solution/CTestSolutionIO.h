/*
 * Stands in for the solution file reader and the solution registry, so that solutions can be
 * loaded and requested without files. Each double installs itself globally when constructed and
 * clears the global pointer when destroyed, so only one of each kind should live at a time. Tests
 * steer them through public hooks and fields and afterwards read the counters and recorded
 * requests.
 */
#pragma once

#include "data/solution/CSolutionCGNS.h"
#include "data/solution/CSolutionMask.h"
#include "data/solution/ISolutionFileReader.h"
#include "data/solution/ISolutionRegistry.h"

#include <functional>

// Solution file reader double: "reads" values from a function of the point,
// or runs a scripted hook; counts its reads.
class CTestSolutionReader : public ISolutionFileReader
{
public:
    CTestSolutionReader() { setSolutionFileReader(this); }
    ~CTestSolutionReader() override { setSolutionFileReader(nullptr); }

    FileType_e solutionFileType(const QString&) override { return FileType_e(48); }
    int solutionFilePrecision(FileType_e) const override { return precision; }
    int loadStructuredSolution(IStructredSolution* solution) override
    {
        ++structuredReads;
        // The hook replaces the whole read, including the allocation, but the read has already
        // been counted.
        if (structuredHook)
            return structuredHook(solution);
        // Dimensions (2, 3, 4) give 24 values, by default 0 to 23.
        const IVector3D d = solution->getDimension();
        const qint64 n = d.i * d.j * d.k;
        if (!solution->allocateMemory(n))
            return TaskMemoryRefused;
        for (qint64 i = 0; i < n; ++i)
        {
            if (solution->getPrecision() == Precision_Double)
                solution->getDoubleData()[i] = value(i);
            else
                solution->getFloatData()[i] = float(value(i));
        }
        return TaskDone;
    }
    int loadUnstructuredSolution(CSolutionCGNS* solution, IGrid* grid) override
    {
        ++unstructuredReads;
        // Recorded before anything can fail, so it is also set after a refused read.
        lastGrid = grid;
        if (solution->getFileNameList().isEmpty())
            return TaskInvalid;
        solution->setValueCount(nodeCount);
        if (!solution->allocateMemory(nodeCount))
            return TaskMemoryRefused;
        QVector<double> values(static_cast<int>(nodeCount));
        for (qint64 i = 0; i < nodeCount; ++i)
            values[int(i)] = value(i);
        solution->copyData(values.constData(), nodeCount);
        // The data are already in place here, even if the test has set a failure status.
        return unstructuredStatus;
    }
    void clearSolutionFileCaches() override {}

    // Value of storage position n.
    std::function<double(qint64)> value = [](qint64 n) { return double(n); };
    std::function<int(IStructredSolution*)> structuredHook;
    // Only the precision reported for the file; the structured read stores in the precision of the
    // solution itself.
    int precision = Precision_Double;
    qint64 nodeCount = 1000;
    int unstructuredStatus = TaskDone;
    int structuredReads = 0;
    int unstructuredReads = 0;
    IGrid* lastGrid = nullptr;
};

// Solution registry double: data solutions given back are deleted and counted.
class CTestSolutionRegistry : public ISolutionRegistry
{
public:
    CTestSolutionRegistry() { setSolutionRegistry(this); }
    ~CTestSolutionRegistry() override { setSolutionRegistry(nullptr); }

    ISolution* getSolution(qint64 variableId, qint64 simulationId, qint64 itemId, double time, IVector3D,
                           IVector3D) override
    {
        // Noted before the provider runs, so requests answered with null are recorded too.
        requests.append({variableId, simulationId, itemId, time});
        return provider ? provider(variableId, itemId, time) : nullptr;
    }
    void disposeSolution(ISolution* solution) override
    {
        ++disposed;
        // The provider has to hand out objects made with new, and the test must not delete those
        // given back.
        delete solution;
    }
    bool hasSolution(qint64, qint64) const override { return false; }

    struct SRequest
    {
        qint64 variableId, simulationId, itemId;
        double time;
    };
    QVector<SRequest> requests;
    std::function<ISolution*(qint64 variableId, qint64 itemId, double time)> provider;
    int disposed = 0;
};
