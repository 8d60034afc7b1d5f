#pragma once

#include "core/DVector3D.h"
#include "data/variable/VariablePosition.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector>

// One flow variable: values read from solution files, or derived from other
// variables (vector and formula variables subclass it). Every variable lives
// in the variable manager, which gives its id and owns it; everything else
// holds the id. References are (variable id, time) pairs, time -1 meaning the
// requested time.
class IVariable
{
public:
    // A variable of the simulation (-1: none); registered with the variable manager when asked.
    IVariable(qint64 simulationId, bool registerIt);
    virtual ~IVariable();
    IVariable(const IVariable&) = delete;
    IVariable& operator=(const IVariable&) = delete;

    // Bytes that find the variable again after a save and a load.
    virtual QByteArray saveIdentification() const;
    // Whether saved identification bytes name this variable.
    virtual bool isMatchIdentification(const QByteArray& bytes) const;

    virtual qint64 getVariableId() const { return m_nVariableId; }
    virtual void setVariableId(qint64 id) { m_nVariableId = id; }
    virtual qint64 getSimulationId() const { return m_nSimulationId; }
    virtual void setSimulationId(qint64 id) { m_nSimulationId = id; }
    virtual QString getName() const { return m_Name; }
    virtual void setName(const QString& name) { m_Name = name; }
    // Whether the variable is listed to the user.
    virtual bool getIsVisible() const { return m_bIsVisible; }
    virtual void setIsVisible(bool visible) { m_bIsVisible = visible; }
    // Stored flag; the solution-file readers clear it.
    virtual bool getIsFlagB() const { return m_bIsFlagB; }
    virtual void setIsFlagB(bool flag) { m_bIsFlagB = flag; }
    // Whether the values are the coordinates of the item's grid.
    virtual bool getIsFlagC() const { return m_bIsFlagC; }
    virtual void setIsFlagC(bool flag) { m_bIsFlagC = flag; }
    // The grid coordinate the file values are (0 x, 1 y, 2 z), -1 for none: an item's
    // coordinate values are those of its placed grid, as drawn.
    virtual int getCoordinateAxis() const { return m_nCoordinateAxis; }
    virtual void setCoordinateAxis(int axis) { m_nCoordinateAxis = axis >= 0 && axis < 3 ? axis : -1; }
    // 0: the inputs are scalars; 1: each input is a three-component vector.
    virtual int getOrderIndex() const { return m_nOrderIndex; }
    // 0 scalar, 1 vector.
    virtual int getVariableType() const { return m_nVariableType; }
    virtual VariablePosition_e getPosition() const { return m_ePosition; }
    virtual void setPosition(VariablePosition_e position) { m_ePosition = position; }
    // Whether the variable can be evaluated.
    virtual bool getIsValid() const { return m_bIsValid; }
    // Whether the values come from solution files.
    virtual bool getIsFileVariable() const { return m_bIsFileVariable; }
    virtual void setIsFileVariable(bool file) { m_bIsFileVariable = file; }
    // Whether every value is the same everywhere (no file variable behind it).
    virtual bool getIsConstant() const;
    // Whether the variable marks the blanked points of its simulation.
    virtual bool getIsHole() const { return m_bIsHole; }
    virtual void setIsHole(bool hole) { m_bIsHole = hole; }
    // Stored flags.
    virtual bool getIsFlagD() const { return m_bIsFlagD; }
    virtual void setIsFlagD(bool flag) { m_bIsFlagD = flag; }
    virtual bool getIsFlagE() const { return m_bIsFlagE; }
    virtual void setIsFlagE(bool flag) { m_bIsFlagE = flag; }

    // Its values changed: marks the drawables that show the variable (or a dependant)
    // outdated, takes their colormap ranges that came from values again from the new
    // values (typed ones stay) and redraws their views.
    virtual void updateDrawables();
    // Detaches the variable (and its dependants) from every drawable that shows it and redraws.
    virtual void clearDrawableUsage();
    // Whether some reference, directly or further down, names a fixed time.
    virtual bool getIsCompareTime() const;
    // The references (variable id, time).
    virtual QVector<QPointF> getQualifierList() const { return m_QualifierList; }
    // The distinct referenced ids; with recursive, their own references too.
    virtual QVector<qint64> getParentVariableIdList(bool recursive) const;
    // The simulations the variable spans: its own, then those of the variables it references.
    virtual QVector<qint64> getSimulationIdList() const;
    // Renames references to a variable whose id changed.
    virtual void variableIdChanged(qint64 oldId, qint64 newId);
    // A referenced variable is gone; base: nothing.
    virtual void variableIdDeleted(qint64 id);
    // The ids of the registered variables that reference this one (further down with recursive).
    virtual QVector<qint64> getChildrenVariableIdList(bool recursive) const;
    // Whether the id is among the variable's references, at any depth.
    virtual bool isParentVariableId(qint64 id) const;
    // (minimum, maximum) of the values over an item (-1: all items) at the view's time; cached.
    virtual QPointF getRange(qint64 viewId, qint64 simulationId, qint64 itemId);
    // Drops the cached ranges, also of the dependants.
    virtual void clearRange();
    // Sets a formula; base: not a formula variable, false.
    virtual bool setFormula(const QString& formula, bool withSimulation, bool withTime);
    // The formula as the user writes it; base: empty.
    virtual QString getFormula(bool withSimulation, bool withTime) const;

    // Value of a constant variable; base 0.
    virtual double getScalar() const;
    // Value from one point's input values (with vector inputs three doubles each); base 0.
    virtual double getScalar(const double* values, qint64 count, bool vectorInputs) const;
    // Vector of a constant variable; base (0, 0, 0).
    virtual void getVec(double* out) const;
    // Vector from one point's input values; base (0, 0, 0).
    virtual void getVec(const double* values, qint64 count, bool vectorInputs, double* out) const;
    virtual DVector3D getVec() const;
    virtual DVector3D getVec(const double* values, qint64 count, bool vectorInputs) const;

    // How a formula shows a reference: "<sim@Name@time>" with the parts asked for; empty for an unknown id.
    static QString getFormulaDisplayName(const QPointF& reference, bool withSimulation, bool withTime);

protected:
    // Sets the fields only the variable kinds set.
    void setOrderIndex(int order) { m_nOrderIndex = order; }
    void setVariableType(int type) { m_nVariableType = type; }
    void setIsValid(bool valid) { m_bIsValid = valid; }

    QVector<QPointF> m_QualifierList;

private:
    qint64 m_nVariableId = -1;
    qint64 m_nSimulationId = -1;
    QString m_Name = QStringLiteral("NONAME");
    bool m_bIsVisible = true;
    bool m_bIsFlagB = true;
    bool m_bIsFlagC = false;
    int m_nCoordinateAxis = -1;
    int m_nOrderIndex = 0;
    int m_nVariableType = 0;
    VariablePosition_e m_ePosition = VariablePosition_Nodes;
    bool m_bIsValid = true;
    bool m_bIsFileVariable = true;
    bool m_bIsHole = false;
    bool m_bIsFlagD = false;
    bool m_bIsFlagE = false;
    QMap<QString, QPointF> m_RangeCache;
};
