#pragma once

// The three result-file pages of the Corvu solver dock (output, log and table
// files) reach their entries through the same few accessors of the solver
// pack; these pick the accessor of a page. Rows outside a list give what the
// pack gives for them.

#include "modules/corvu/solver/CCorvuSolver.h"
#include "ui_CCorvuSolverDataDock.h"

#include <climits>

namespace CorvuFilePages
{
enum FilePage_e : int
{
    OutputFiles = 0,
    LogFiles = 1,
    TableFiles = 2
};

inline qint64 fileCount(const CCorvuSolver& solver, int page)
{
    return page == OutputFiles ? solver.getOutputFileCount()
                               : page == LogFiles ? solver.getLogFileCount() : solver.getTableFileCount();
}

inline qint64 addFile(CCorvuSolver& solver, int page)
{
    return page == OutputFiles ? solver.addOutputFile() : page == LogFiles ? solver.addLogFile() : solver.addTableFile();
}

inline void removeFile(CCorvuSolver& solver, int page, qint64 row)
{
    if (page == OutputFiles)
        solver.removeOutputFile(row);
    else if (page == LogFiles)
        solver.removeLogFile(row);
    else
        solver.removeTableFile(row);
}

inline QString fileName(const CCorvuSolver& solver, int page, qint64 row)
{
    return page == OutputFiles ? solver.getOutputFileName(row)
                               : page == LogFiles ? solver.getLogFileName(row) : solver.getTableFileName(row);
}

// Every entry's name of a page, in row order.
inline QStringList fileNames(const CCorvuSolver& solver, int page)
{
    return page == OutputFiles ? solver.getOutputFileNameList()
                               : page == LogFiles ? solver.getLogFileNameList() : solver.getTableFileNameList();
}

inline void setFileName(CCorvuSolver& solver, int page, qint64 row, const QString& name)
{
    if (page == OutputFiles)
        solver.setOutputFileName(row, name);
    else if (page == LogFiles)
        solver.setLogFileName(row, name);
    else
        solver.setTableFileName(row, name);
}

inline QStringList parameterList(const CCorvuSolver& solver, int page, qint64 row)
{
    return page == OutputFiles ? solver.getOutputFileParameterList(row)
                               : page == LogFiles ? solver.getLogFileParameterList(row)
                                                  : solver.getTableFileParameterList(row);
}

inline void setParameterList(CCorvuSolver& solver, int page, qint64 row, const QStringList& names)
{
    if (page == OutputFiles)
        solver.setOutputFileParameterList(row, names);
    else if (page == LogFiles)
        solver.setLogFileParameterList(row, names);
    else
        solver.setTableFileParameterList(row, names);
}

inline QVector<IVector3D> scopeList(const CCorvuSolver& solver, int page, qint64 row)
{
    return page == OutputFiles ? solver.getOutputFileScopeInfoList(row)
                               : page == LogFiles ? solver.getLogFileScopeInfoList(row)
                                                  : solver.getTableFileScopeInfoList(row);
}

inline void setScopeList(CCorvuSolver& solver, int page, qint64 row, const QVector<IVector3D>& scopes)
{
    if (page == OutputFiles)
        solver.setOutputFileScopeInfoList(row, scopes);
    else if (page == LogFiles)
        solver.setLogFileScopeInfoList(row, scopes);
    else
        solver.setTableFileScopeInfoList(row, scopes);
}

// The widgets of a page.
inline CTableWidget* filesTable(const Ui::CCorvuSolverDataDock& form, int page)
{
    return page == OutputFiles ? form.m_pOutputFilesTable : page == LogFiles ? form.m_pLogFilesTable : form.m_pTableFilesTable;
}

inline CTableWidget* parametersTable(const Ui::CCorvuSolverDataDock& form, int page)
{
    return page == OutputFiles ? form.m_pOutputParametersTable
                               : page == LogFiles ? form.m_pLogParametersTable : form.m_pTableParametersTable;
}

inline QTabWidget* fileTabWidget(const Ui::CCorvuSolverDataDock& form, int page)
{
    return page == OutputFiles ? form.m_pOutputTabWidget : page == LogFiles ? form.m_pLogTabWidget : form.m_pTableTabWidget;
}

// A stored integer as a spin-box value, clamped to the int range.
inline int clampedInt(qint64 value)
{
    return int(qBound<qint64>(INT_MIN, value, INT_MAX));
}

// A stored choice as a combo index; a value outside the int range selects nothing.
inline int comboIndex(qint64 value)
{
    return value >= 0 && value <= INT_MAX ? int(value) : -1;
}
} // namespace CorvuFilePages
