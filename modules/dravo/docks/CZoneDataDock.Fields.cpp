/*
 * Turns the signals of the zone dock's widgets into writes on the selected zones. A slot passes
 * its value and a setter to a helper such as editNumber, editOption or editSwitch, and these end
 * in editZones, which gathers the zones and runs the setter on them inside one action. editZones
 * does not test getIsLoading itself, so the slot or helper in front of it must, or filling the
 * widgets would write to the model. Some slots then refresh widgets that depend on the new value.
 */
#include "modules/dravo/docks/CZoneDataDock.h"

#include "ui_CZoneDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "ui/widgets/FiniteNumber.h"

namespace
{
// Handed to getItemParameterString as its last argument. The name slots read it as no edit while
// several zones are selected; with one zone it is an ordinary name.
const QString g_sMultiple = QStringLiteral("-Multiple-");
} // namespace

// ---------------------------------------------------------------- common steps

bool CZoneDataDock::editZones(bool linked, const std::function<void(CZone*)>& write)
{
    // The result tells whether a simulation was there, not whether a zone was written: a selection
    // without zones still returns true.
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return false;
    QVector<CZone*> zones;
    for (qint64 id : getSelectedItemIds()) {
        // A linked edit takes the whole list that getItemOccurrencesList gives for the id, an
        // unlinked one the single item that getItem gives.
        const QVector<CItem*> items =
            linked ? simulation->getItemOccurrencesList(id, true) : QVector<CItem*>{simulation->getItem(id, -1)};
        // The cast drops nulls and items of other kinds, so write can use its pointer unchecked.
        for (CItem* item : items)
            if (auto* zone = dynamic_cast<CZone*>(item))
                zones.append(zone);
    }
    // The step keeps the zones written to, not the whole case.
    simulation->startItemsAction(zones);
    // The list is complete before the action opens, and write runs once per entry. A callback that
    // reports a result must therefore gather it over several calls.
    for (CZone* zone : zones)
        write(zone);
    simulation->endAction(false);
    return true;
}

// On false the value must not be used; editNumber then writes nothing.
bool CZoneDataDock::readFieldValue(const QLineEdit* edit, double* value)
{
    return readFiniteNumberOr(edit->text(), 999999.0, value);
}

// Parses the text once, before an action opens, so the linked zones all get the same number and a
// refused text leaves no step behind.
void CZoneDataDock::editNumber(const QLineEdit* edit, const std::function<void(CZone*, double)>& write)
{
    double value = 0.0;
    if (getIsLoading() || !readFieldValue(edit, &value))
        return;
    editZones(true, [&](CZone* zone) { write(zone, value); });
}

// For setters that take the text itself and report whether they accept it. The key must name the
// parameter that the setter writes, because a refused field is refilled from it.
void CZoneDataDock::editNumberText(QLineEdit* edit, const QString& key, bool (CZone::*write)(const QString&))
{
    if (getIsLoading())
        return;
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return;
    const QString text = edit->text();
    double value = 0.0;
    const FiniteText_e kind = readFiniteNumber(text, &value);
    // A number below zero is refused as well as an invalid text: -1 stops here, 0 goes on to the
    // setter.
    bool refused = kind == FiniteTextInvalid || (kind == FiniteTextNumber && value < 0.0);
    // The setter stands left of the or, so it still runs for the remaining zones after one has
    // refused. A single refusal is enough to set the flag: with results true, false, true, refused
    // ends as true although the first and third zone took the text.
    if (!refused)
        editZones(false, [&](CZone* zone) { refused = !(zone->*write)(text) || refused; });
    // A refused text never reaches the zones: the field shows what they hold.
    if (refused)
        edit->setText(simulation->getItemParameterString(getSelectedItemIds(), key, QString(), g_sMultiple));
}

void CZoneDataDock::editOption(int index, const QVector<int>& values, qint64 fallback, bool linked,
                               void (CZone::*write)(qint64))
{
    if (getIsLoading() || index < 0)
        return;
    // Translates the position in the combo box to the stored value. With a list of three values,
    // index 3 gives the fallback: 3 would be written, while -1 is caught below and writes nothing.
    const qint64 value = index < values.size() ? qint64(values.at(index)) : fallback;
    if (value < 0)
        return;
    editZones(linked, [&](CZone* zone) { (zone->*write)(value); });
}

void CZoneDataDock::editSwitch(QCheckBox* box, bool on, void (CZone::*write)(bool))
{
    if (getIsLoading() || !getSimulation())
        return;
    // A click moves a tristate box from unchecked to partly checked, and the signal then carries
    // true. Setting the state here turns that into a full tick that matches the value written.
    box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    editZones(true, [&](CZone* zone) { (zone->*write)(on); });
}

// ---------------------------------------------------------------- names

void CZoneDataDock::on_m_pNameE_editingFinished()
{
    const QVector<qint64> ids = getSelectedItemIds();
    CDravoSimulation* simulation = getSimulation();
    if (getIsLoading() || ids.isEmpty() || !simulation)
        return;
    const QString text = m_pUi->m_pNameE->text();
    // A name must not be empty, and the placeholder for several zones must not become the name of
    // them all.
    bool refused = text.isEmpty() || (ids.size() > 1 && text == g_sMultiple);
    if (!refused) {
        editZones(false, [&](CZone* zone) {
            // A zone that already has the name is left out, so neither its setter nor its panel
            // entry is touched.
            if (zone->getName(0) == text)
                return;
            zone->setName(text, 0);
            // Reading the name back is how a refusal is noticed, since the result of setName is
            // not used.
            if (zone->getName(0) != text)
                refused = true;
            else
                zone->updateSelectableInItemPanel(-1);
        });
    }
    // One refusing zone is enough to get here. The others keep the new name, so the text is read
    // again for the whole selection and not put back to what it was.
    if (refused)
        m_pUi->m_pNameE->setText(simulation->getItemName(ids, 0));
    refreshTitle();
}

void CZoneDataDock::on_m_pPositionE_editingFinished()
{
    const QVector<qint64> ids = getSelectedItemIds();
    CDravoSimulation* simulation = getSimulation();
    if (getIsLoading() || ids.isEmpty() || !simulation)
        return;
    const QString text = m_pUi->m_pPositionE->text();
    // Unlike the name, an empty position name is let through.
    bool refused = ids.size() > 1 && text == g_sMultiple;
    if (!refused) {
        editZones(false, [&](CZone* zone) {
            if (zone->getPositionName() == text)
                return;
            zone->setPositionName(text);
            if (zone->getPositionName() != text)
                refused = true;
            else
                zone->updateSelectableInItemPanel(-1);
        });
    }
    // The 1 asks for the position name, where the name slot passes 0.
    if (refused)
        m_pUi->m_pPositionE->setText(simulation->getItemName(ids, 1));
    refreshTitle();
}

// ---------------------------------------------------------------- solver page

void CZoneDataDock::on_m_pToleranceE_editingFinished()
{
    editNumber(m_pUi->m_pToleranceE, [](CZone* zone, double value) { zone->setTolerance(value); });
}

void CZoneDataDock::on_m_pBCDetectionCB_currentIndexChanged(int index)
{
    // An index past the list changes nothing.
    editOption(index, getBCDetectValueList(), -1, true, &CZone::setBCDetect);
}

void CZoneDataDock::on_m_pLayersCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    // The entries count from one layer: index 0 writes 1 and index 2 writes 3.
    editZones(true, [index](CZone* zone) { zone->setLayers(index + 1); });
}

void CZoneDataDock::on_m_pCFLFactorE_valueChanged(double value)
{
    if (getIsLoading())
        return;
    editZones(true, [value](CZone* zone) { zone->setCFLFactor(value); });
}

void CZoneDataDock::on_m_pSpatialOrderCB_currentIndexChanged(int index)
{
    editOption(index, getSpatialOrderValueList(), 3, true, &CZone::setSpatialOrder);
}

void CZoneDataDock::on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index)
{
    editOption(index, getOrderSubTypeValueList(), 3, true, &CZone::setSpatialOrderSubType);
}

void CZoneDataDock::on_m_pHybridBlendFunctionCB_currentIndexChanged(int index)
{
    // editOption makes the same test, but its return would not stop the refresh below from running
    // during loading or on index -1.
    if (getIsLoading() || index < 0)
        return;
    editOption(index, getHybridBlendValueList(), 0, true, &CZone::setHybridBlendFunction);
    const QVector<int>& values = getHybridBlendValueList();
    // Uses the fallback 0 that editOption was given, so the enabled state follows the value just
    // written, also for an index past the list.
    refreshHybridEnabled(index < values.size() ? values.at(index) : 0);
}

void CZoneDataDock::on_m_pHybridCentralOrderCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    // Here the index itself is the stored value, so the order of the entries in the combo box
    // matters.
    editZones(true, [index](CZone* zone) { zone->setHybridCentralOrder(index); });
}

void CZoneDataDock::on_m_pHybridSigma0E_editingFinished()
{
    editNumber(m_pUi->m_pHybridSigma0E, [](CZone* zone, double value) { zone->setHybridSigma0(value); });
}

void CZoneDataDock::on_m_pGISShieldCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    editOption(index, getGISShieldValueList(), 0, true, &CZone::setGISShield);
    // Comes after the write, so the refresh can work from the new shield value.
    refreshWallDistanceEnabled();
}

void CZoneDataDock::on_m_pGISWallDistanceCB_clicked(bool on)
{
    if (getIsLoading() || !getSimulation())
        return;
    // Ends the mixed state, so later clicks switch between on and off.
    m_pUi->m_pGISWallDistanceCB->setTristate(false);
    editSwitch(m_pUi->m_pGISWallDistanceCB, on, &CZone::setGISWallDistanceShield);
    refreshWallDistanceEnabled();
}

void CZoneDataDock::on_m_pGISWallDistanceE_editingFinished()
{
    editNumber(m_pUi->m_pGISWallDistanceE, [](CZone* zone, double value) { zone->setGISWallDistanceValue(value); });
}

// ---------------------------------------------------------------- interpolation and cutting switches

void CZoneDataDock::on_m_pCutByBodiesCB_currentIndexChanged(int index)
{
    if (getIsLoading())
        return;
    // Index 1 means on; the other indexes write false.
    const bool cut = index == 1;
    if (editZones(false, [cut](CZone* zone) { zone->setCutByBodies(cut); }))
        m_pUi->m_pCutByBodiesTable->setEnabled(cut);
}

void CZoneDataDock::on_m_pApplySurfaceCutCB_currentIndexChanged(int index)
{
    if (getIsLoading() || index < 0)
        return;
    if (editZones(false, [index](CZone* zone) { zone->setSurfaceCut(index); }))
        m_pUi->m_pSurfaceCutTree->setEnabled(getSelection().size() == 1);
}

void CZoneDataDock::on_m_pInnerInterpCB_clicked(bool on)
{
    editSwitch(m_pUi->m_pInnerInterpCB, on, &CZone::setAllowInnerInterp);
}

void CZoneDataDock::on_m_pFSInterpCB_clicked(bool on)
{
    editSwitch(m_pUi->m_pFSInterpCB, on, &CZone::setAllowFSInterp);
}

void CZoneDataDock::on_m_pAllowUnhandledInterCB_clicked(bool on)
{
    editSwitch(m_pUi->m_pAllowUnhandledInterCB, on, &CZone::setAllowUnhandledInterpolation);
}

void CZoneDataDock::on_m_pDisableInterpCB_clicked(bool on)
{
    editSwitch(m_pUi->m_pDisableInterpCB, on, &CZone::setDisableInterpolation);
}

// ---------------------------------------------------------------- chimera and turbulence

void CZoneDataDock::on_m_pChimeraModeCB_currentIndexChanged(int index)
{
    // Passes false for linked, as the other options of this section do: one item per selected id
    // is written, whereas the solver page writes the linked ones too.
    editOption(index, getChimeraModeValueList(), 2, false, &CZone::setChimeraMode);
}

void CZoneDataDock::on_m_pChimeraToleranceE_editingFinished()
{
    editNumberText(m_pUi->m_pChimeraToleranceE, QStringLiteral("1D.ChimeraTolerance"), &CZone::setChimeraTolerance);
}

void CZoneDataDock::on_m_pZonalTurbulenceCB_currentIndexChanged(int index)
{
    editOption(index, getZonalTurbulenceValueList(), 3, false, &CZone::setZonalTurbulence);
}

void CZoneDataDock::on_m_pSGSLengthCB_currentIndexChanged(int index)
{
    editOption(index, getSGSLengthValueList(), 5, false, &CZone::setSGSLength);
}

void CZoneDataDock::on_m_pGridLengthScaleCB_currentIndexChanged(int index)
{
    editOption(index, getGridLengthScaleValueList(), 2, false, &CZone::setGridLengthScale);
}

void CZoneDataDock::on_m_pFkMethodCB_currentIndexChanged(int index)
{
    editOption(index, getFkMethodValueList(), 3, false, &CZone::setFkMethod);
}

void CZoneDataDock::on_m_pFkValueE_editingFinished()
{
    editNumberText(m_pUi->m_pFkValueE, QStringLiteral("1D.FkValue"), &CZone::setFkValue);
}

// ---------------------------------------------------------------- multigrid

void CZoneDataDock::on_m_pMultigridLevelE_valueChanged(int value)
{
    if (getIsLoading())
        return;
    editZones(false, [value](CZone* zone) { zone->setMultigridLevel(value); });
    // The table is rebuilt after the write, so that it can follow the new level.
    refreshMultigridTable();
}

void CZoneDataDock::on_m_pMultigridDampCB_currentIndexChanged(int index)
{
    // The index is stored as it is, so the bound of 2 keeps other entries out of the model.
    if (getIsLoading() || index < 0 || index > 2)
        return;
    editZones(false, [index](CZone* zone) { zone->setMultigridDamp(index); });
}

// ---------------------------------------------------------------- auto cropping

void CZoneDataDock::setCropDirection(Direction_e direction, bool enable, QCheckBox* box)
{
    if (getIsLoading() || !getSimulation())
        return;
    // The same step as in editSwitch, written out here because the setter also takes a direction.
    box->setCheckState(enable ? Qt::Checked : Qt::Unchecked);
    editZones(true, [&](CZone* zone) { zone->setEnableCropDirection(direction, enable); });
}

void CZoneDataDock::setCropLimit(Direction_e direction, qint64 limit)
{
    if (getIsLoading())
        return;
    editZones(true, [&](CZone* zone) { zone->setCropLimit(direction, limit); });
}

qint64 CZoneDataDock::getCropLimit(Direction_e direction) const
{
    // Both the result without a zone and the lower bound of the search, which keeps the largest
    // limit: zones with 3 and 5 give 5, a single zone with 1 gives 2.
    qint64 limit = 2;
    CDravoSimulation* simulation = getSimulation();
    if (!simulation)
        return limit;
    for (qint64 id : getSelectedItemIds())
        if (auto* zone = dynamic_cast<CZone*>(simulation->getItem(id, -1)))
            limit = qMax(limit, zone->getCropLimit(direction));
    return limit;
}

void CZoneDataDock::on_m_pCropDirectionICB_clicked(bool on)
{
    setCropDirection(Direction_I, on, m_pUi->m_pCropDirectionICB);
}

void CZoneDataDock::on_m_pCropDirectionJCB_clicked(bool on)
{
    setCropDirection(Direction_J, on, m_pUi->m_pCropDirectionJCB);
}

void CZoneDataDock::on_m_pCropDirectionKCB_clicked(bool on)
{
    setCropDirection(Direction_K, on, m_pUi->m_pCropDirectionKCB);
}

void CZoneDataDock::on_m_pCropLimitIE_valueChanged(int value)
{
    setCropLimit(Direction_I, value);
}

void CZoneDataDock::on_m_pCropLimitJE_valueChanged(int value)
{
    setCropLimit(Direction_J, value);
}

void CZoneDataDock::on_m_pCropLimitKE_valueChanged(int value)
{
    setCropLimit(Direction_K, value);
}

void CZoneDataDock::on_m_pChangeCollarB_clicked() {}

void CZoneDataDock::on_m_pConvertCollarB_clicked() {}
