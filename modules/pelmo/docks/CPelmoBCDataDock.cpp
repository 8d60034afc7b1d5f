/*
 * Shows the boundary-condition values shared by the selected conditions and writes edits back to
 * each of them. updateData pulls one merged value per widget through the getters; where conditions
 * disagree, a combo goes blank and a field shows "-Multiple-". Changing a combo from code fires
 * the same slot as a user's choice, so m_bUpdating is raised during a fill and the edit slots
 * store nothing while it is set. Combo slots open an action on the simulation, write through the
 * selection walkers and close it, while text fields pass through setBCParameter.
 */
#include "modules/pelmo/docks/CPelmoBCDataDock.h"

#include "ui_CPelmoBCDataDock.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/ModuleType.h"
#include "modules/common/CUnstructuredBlock.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QLabel>

#include <cmath>
#include <limits>

namespace
{
// Marks a parameter without a value. It is compared exactly, and the sub-type slot writes the same
// number as text to unset the mass flow rate.
const double g_dNotSet = 999999.0;
// The most negative finite double. std::isfinite accepts it, so code that must tell it from a real
// value compares against it directly.
const double g_dMultiple = std::numeric_limits<double>::lowest();
const int g_nNoType = 4;
const int g_nNoSubType = 0;
// These two sub-types decide in enableForSubType which fields can be edited.
const int g_nOutlet = 12;
const int g_nStagnationInlet = 16;

// Stored flow-entry values by combo position: Mach, velocity magnitude, velocity components.
const QVector<int>& flowEntryValues()
{
    // The position is the combo row and the entry is what gets stored, so the order must match the
    // rows of m_pFlowEntryCB. The two differ at the end: row 2 is stored as 3.
    static const QVector<int> values{0, 1, 3};
    return values;
}

// A merged value as the text of a field: empty when not set, "-Multiple-" when the conditions differ.
QString realText(double value)
{
    // Both markers are tested before formatting, since they are ordinary doubles and would
    // otherwise appear as numbers.
    if (value == g_dNotSet)
        return QString();
    if (value == g_dMultiple)
        return QStringLiteral("-Multiple-");
    // Six significant digits: 101325 appears in full, 1234567 as 1.23457e+06.
    return QString::number(value, 'g', 6);
}

// Sets a flag for its lifetime and puts back the state it found.
class CFlagGuard
{
public:
    // The old state is read in the initializer list, before the body raises the flag. Restoring
    // that state instead of false lets refreshSubType run inside updateData without ending the
    // outer guard.
    explicit CFlagGuard(bool& flag) : m_rFlag(flag), m_bWas(flag) { flag = true; }
    ~CFlagGuard() { m_rFlag = m_bWas; }
    // A copy would put the flag back a second time, at the end of its own lifetime.
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    bool& m_rFlag;
    bool m_bWas;
};
} // namespace

CPelmoBCDataDock::CPelmoBCDataDock(QWidget* parent)
    : CBlockBCDock(ModuleTypePelmo, parent), m_pUi(new Ui::CPelmoBCDataDock)
{
    // Has to come first: the calls below work on widgets that setupUi creates.
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, false);
    initializeData();
    m_pUi->m_pToolBox->setCurrentIndex(0);
}

CPelmoBCDataDock::~CPelmoBCDataDock()
{
    delete m_pUi;
}

// ---------------------------------------------------------------- fixed contents

void CPelmoBCDataDock::initializeData()
{
    // The first item added to an empty combo becomes current and emits currentIndexChanged, so the
    // flag is raised before the list is rebuilt.
    m_bUpdating = true;
    m_pUi->m_pTypeCB->clear();
    const QStringList& names = getPelmoBCTypeDisplayNameList();
    // Rows follow the value list, while names are looked up by value. updateData and the type slot
    // convert between row and value with this same list.
    for (int value : getPelmoBCTypeValueList())
        m_pUi->m_pTypeCB->addItem(names.value(value));
    // clearData leaves the flag raised, so it can only be lowered after this call.
    clearData();
    m_bUpdating = false;
    // The label is made once. A repeated call reuses it, and a second connection would run the
    // slot twice per click.
    if (!m_pTitleLabel) {
        // The title line sits in the title bar, so its link can be clicked.
        m_pTitleLabel = new QLabel(this);
        m_pTitleLabel->setObjectName(QStringLiteral("m_pViewSelectedT"));
        m_pTitleLabel->setTextFormat(Qt::RichText);
        m_pTitleLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
        // With external opening off, a click on the link arrives as linkActivated instead of going
        // to the desktop's browser.
        m_pTitleLabel->setOpenExternalLinks(false);
        m_pTitleLabel->setCursor(Qt::PointingHandCursor);
        m_pTitleLabel->setMinimumSize(200, 20);
        m_pTitleLabel->setContentsMargins(4, 2, 4, 2);
        setTitleBarWidget(m_pTitleLabel);
        setTitleLabel(m_pTitleLabel);
        connect(m_pTitleLabel, &QLabel::linkActivated, this, [this] { on_m_pViewSelectedT_clicked(); });
    }
    refreshTitle();
}

void CPelmoBCDataDock::clearData()
{
    m_bUpdating = true;
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    // Only the line edits are emptied; the combos keep their current rows.
    for (CLineEdit* edit : {ui.m_pMachE, ui.m_pVelocityE, ui.m_pAlphaE, ui.m_pBetaE, ui.m_pUE, ui.m_pVE, ui.m_pWE,
                            ui.m_pPressureE, ui.m_pTemperatureE, ui.m_pTurbIntensityE, ui.m_pMassFlowRateE})
        edit->clear();
    update();
}

// ---------------------------------------------------------------- merged values

int CPelmoBCDataDock::mergeInt(const std::function<qint64(const CUnstructuredBlock*, qint64)>& read, int marker) const
{
    // The result starts as the marker, so the first condition read replaces it and later ones must
    // agree. Sub-types 12 and 12 give 12; 12 and 16 give the marker 0.
    if (!getSimulation() || getSelection().isEmpty())
        return marker;
    int value = marker;
    for (const SBlockBCReference& reference : getSelection()) {
        const CUnstructuredBlock* block = getBlock(reference);
        // A block that can't be found makes the whole result undetermined; it is not skipped.
        if (!block)
            return marker;
        const int own = int(read(block, reference.bcId));
        if (value == marker || value == own)
            value = own;
        else
            return marker;
    }
    return value;
}

int CPelmoBCDataDock::getBCType() const
{
    return mergeInt([](const CUnstructuredBlock* block, qint64 id) { return block->getBCType(id); }, g_nNoType);
}

int CPelmoBCDataDock::getBCSubType() const
{
    return mergeInt([](const CUnstructuredBlock* block, qint64 id) { return block->getBCSubType(id); }, g_nNoSubType);
}

qint64 CPelmoBCDataDock::getIsDistance() const
{
    // Has its own loop because the fallbacks differ: 0 without a simulation, 2 for an empty
    // selection, -1 for a mixed one. The first condition is recognised by its position, so no flag
    // value has to double as "nothing read yet".
    if (!getSimulation())
        return 0;
    if (getSelection().isEmpty())
        return 2;
    qint64 common = -1;
    for (int k = 0; k < getSelection().size(); ++k) {
        const CUnstructuredBlock* block = getBlock(getSelection().at(k));
        if (!block)
            return -1;
        const qint64 own = block->getBCIsDistance(getSelection().at(k).bcId);
        if (k == 0)
            common = own;
        else if (own != common)
            return -1;
    }
    return common;
}

double CPelmoBCDataDock::getBCParameter(const QString& name) const
{
    return getMergedBCParameter(name);
}

// ---------------------------------------------------------------- filling

void CPelmoBCDataDock::enablePanel(bool enable)
{
    // Disabling the flow page disables the fields on it. When it is enabled again, Qt keeps those
    // disabled that enableForSubType switched off individually.
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    for (QWidget* widget : QList<QWidget*>{ui.m_pTypeT, ui.m_pTypeCB, ui.m_pSubTypeT, ui.m_pSubTypeCB,
                                           ui.m_pIsDistanceT, ui.m_pIsDistanceCB, ui.m_pFlowConditionPage})
        widget->setEnabled(enable);
}

void CPelmoBCDataDock::updateData()
{
    // A single selected condition needs its block. With several, the panel is filled even if one
    // block is gone, and the getters then return their markers.
    bool fill = getSimulation() && !getSelection().isEmpty();
    if (fill && getSelection().size() == 1)
        fill = getBlock(getSelection().first()) != nullptr;
    if (!fill) {
        clearData();
        enablePanel(false);
        refreshTitle();
        return;
    }
    // Must precede refreshSubType and the symmetry rule, which may disable again what this
    // enables.
    enablePanel(true);
    m_bUpdating = true;
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    const int type = getBCType();
    // A type outside the list gives indexOf -1, which leaves the combo without a current row.
    ui.m_pTypeCB->setCurrentIndex(getPelmoBCTypeValueList().indexOf(type));
    // Refilling selects row 0, so the real sub-type is set afterwards. Passing false keeps row 0
    // from being stored.
    refreshSubType(false);
    const int subType = getBCSubType();
    ui.m_pSubTypeCB->setCurrentIndex(getPelmoBCSubTypeList(type).indexOf(subType));
    ui.m_pIsDistanceT->setVisible(type == PelmoBCWall);
    ui.m_pIsDistanceCB->setVisible(type == PelmoBCWall);
    const qint64 distance = getIsDistance();
    // A value without a row, such as -1 for a mixed selection, shows as no choice.
    ui.m_pIsDistanceCB->setCurrentIndex(distance >= 0 && distance < ui.m_pIsDistanceCB->count() ? int(distance) : -1);
    ui.m_pFlowConditionPage->setEnabled(type != PelmoBCSymmetry);

    // Unset counts as 0, the Mach entry, while differing conditions stay at -1 and select no row.
    // The range test keeps the cast to int defined. A stored 3.0 becomes 3 and selects row 2.
    const double entry = getBCParameter(QStringLiteral("FlowConditionEntry"));
    int entryValue = -1;
    if (entry == g_dNotSet)
        entryValue = 0;
    else if (entry != g_dMultiple && std::isfinite(entry) && std::fabs(entry) < 1e9)
        entryValue = int(entry);
    ui.m_pFlowEntryCB->setCurrentIndex(flowEntryValues().indexOf(entryValue));

    // Ties each field to its parameter key. The editingFinished slots below must use the same
    // keys, or an edit would not reappear at the next fill.
    const QList<QPair<QLineEdit*, const char*>> fields = {
        {ui.m_pMachE, "Mach"},         {ui.m_pVelocityE, "Velocity"},        {ui.m_pAlphaE, "Alpha"},
        {ui.m_pBetaE, "Beta"},         {ui.m_pUE, "Vx"},                     {ui.m_pVE, "Vy"},
        {ui.m_pWE, "Vz"},              {ui.m_pPressureE, "Pressure"},        {ui.m_pTemperatureE, "Temperature"},
        {ui.m_pTurbIntensityE, "TurbIntensity"}, {ui.m_pMassFlowRateE, "MassFlowRate"}};
    for (const auto& field : fields)
        field.first->setText(realText(getBCParameter(QString::fromLatin1(field.second))));
    ui.m_pMassFlowRateE->setPlaceholderText(tr("Not Set"));
    // With mixed sub-types the merged value is 0, so the mass flow field is off and the Mach and
    // angle fields are on.
    enableForSubType(subType);

    // Reads the combo's current row, so it has to follow the setCurrentIndex above, whose slot did
    // nothing under the flag.
    updateFlowEntryVisibility();
    m_bUpdating = false;
    refreshTitle();
    update();
}

void CPelmoBCDataDock::enableForSubType(int subType)
{
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    ui.m_pMassFlowRateE->setEnabled(subType == g_nOutlet);
    ui.m_pMachE->setEnabled(subType != g_nStagnationInlet);
    ui.m_pAlphaE->setEnabled(subType != g_nStagnationInlet);
    ui.m_pBetaE->setEnabled(subType != g_nStagnationInlet);
}

void CPelmoBCDataDock::refreshSubType(bool callHandler)
{
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    // The list depends on the type stored in the blocks, not on the type combo, so a new type must
    // be written before this is called.
    const QVector<int> list = getPelmoBCSubTypeList(getBCType());
    const bool shown = !list.isEmpty();
    for (QWidget* widget : QList<QWidget*>{ui.m_pSubTypeT, ui.m_pSubTypeCB}) {
        widget->setEnabled(shown);
        widget->setVisible(shown);
    }
    // Leaves before the combo is touched and before the handler, so the stored sub-type stays as
    // it is.
    if (!shown || getSelection().isEmpty() || !getBlockItem(getSelection().first().itemId))
        return;
    {
        // The inner scope lowers the guard before the handler call below; under the guard the
        // handler would return at once.
        CFlagGuard guard(m_bUpdating);
        ui.m_pSubTypeCB->clear();
        const QStringList& names = getPelmoBCSubTypeDisplayNameList();
        for (int value : list)
            ui.m_pSubTypeCB->addItem(names.value(value));
        ui.m_pSubTypeCB->setCurrentIndex(0);
    }
    if (callHandler)
        on_m_pSubTypeCB_currentIndexChanged(0);
}

void CPelmoBCDataDock::updateFlowEntryVisibility()
{
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    const int index = ui.m_pFlowEntryCB->currentIndex();
    // No row gives -1, which hides every flow row. Row 2 gives 3, which shows U, V and W and hides
    // the rest.
    const int entry = index >= 0 ? flowEntryValues().value(index, -1) : -1;
    const auto show = [](QWidget* label, QWidget* field, bool visible) {
        label->setVisible(visible);
        field->setVisible(visible);
    };
    show(ui.m_pMachT, ui.m_pMachE, entry == 0);
    show(ui.m_pVelocityT, ui.m_pVelocityE, entry == 1);
    show(ui.m_pAlphaT, ui.m_pAlphaE, entry == 0 || entry == 1);
    show(ui.m_pBetaT, ui.m_pBetaE, entry == 0 || entry == 1);
    show(ui.m_pUT, ui.m_pUE, entry == 3);
    show(ui.m_pVT, ui.m_pVE, entry == 3);
    show(ui.m_pWT, ui.m_pWE, entry == 3);
}

void CPelmoBCDataDock::on_m_pViewSelectedT_clicked()
{
    if (!getSimulation())
        return;
    QStringList names;
    for (const SBlockBCReference& reference : getSelection())
        if (const CUnstructuredBlock* block = getBlockItem(reference.itemId))
            names.append(block->getBCName(reference.bcId));
    Prompt().message(this, PromptInformation, tr("Selected Items"),
                     tr("Selected Boundary Conditions:\n") + names.join(QStringLiteral("\n")), PromptButton::Ok);
}

// ---------------------------------------------------------------- edits

void CPelmoBCDataDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CPelmoBCDataDock::on_m_pTypeCB_currentIndexChanged(int index)
{
    ISimulation* simulation = getSimulation();
    if (m_bUpdating || !simulation)
        return;
    const QVector<int> values = getPelmoBCTypeValueList();
    const int type = index >= 0 && index < values.size() ? values.at(index) : g_nNoType;
    // Choosing the common type again ends here, so it neither opens an action nor resets the
    // sub-type.
    if (type == getBCType())
        return;
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    // Stays open across refreshSubType, whose handler opens an action of its own inside this one.
    simulation->startAction();
    forEachSelectedBlock(
        [type](CUnstructuredBlock* block, const QVector<qint64>& ids) { block->setBCTypeList(ids, type); });
    refreshSubType(true);
    simulation->refreshViews();
    ui.m_pIsDistanceT->setVisible(type == PelmoBCWall);
    ui.m_pIsDistanceCB->setVisible(type == PelmoBCWall);
    ui.m_pFlowConditionPage->setEnabled(type != PelmoBCSymmetry);
    simulation->endAction(false);
}

void CPelmoBCDataDock::on_m_pSubTypeCB_currentIndexChanged(int index)
{
    ISimulation* simulation = getSimulation();
    if (m_bUpdating || !simulation)
        return;
    const QVector<int> values = getPelmoBCSubTypeList(getBCType());
    // A row outside the list falls back to sub-type 1.
    const int subType = index >= 0 && index < values.size() ? values.at(index) : 1;
    if (subType == getBCSubType())
        return;
    Ui::CPelmoBCDataDock& ui = *m_pUi;
    simulation->startAction();
    forEachSelectedBC([subType](CUnstructuredBlock* block, qint64 id) { block->setBCSubType(id, subType); });
    // A new sub-type discards the mass flow rate. Clearing the field emits no editingFinished, so
    // the unset value is stored explicitly below.
    ui.m_pMassFlowRateE->clear();
    ui.m_pMassFlowRateE->setPlaceholderText(tr("Not Set"));
    setBCParameter(QStringLiteral("MassFlowRate"), QStringLiteral("999999"));
    enableForSubType(subType);
    simulation->endAction(false);
}

void CPelmoBCDataDock::on_m_pIsDistanceCB_currentIndexChanged(int index)
{
    ISimulation* simulation = getSimulation();
    if (m_bUpdating || !simulation || index < 0)
        return;
    simulation->startAction();
    // The row number itself is the stored flag; there is no value list.
    forEachSelectedBC([index](CUnstructuredBlock* block, qint64 id) { block->setBCIsDistance(id, index); });
    simulation->endAction(false);
}

void CPelmoBCDataDock::on_m_pFlowEntryCB_currentIndexChanged(int index)
{
    ISimulation* simulation = getSimulation();
    if (m_bUpdating || !simulation || index < 0)
        return;
    const double value = flowEntryValues().value(index, 0);
    simulation->startAction();
    forEachSelectedBC([value](CUnstructuredBlock* block, qint64 id) {
        block->setBCParameter(id, QStringLiteral("FlowConditionEntry"), value);
    });
    updateFlowEntryVisibility();
    simulation->endAction(false);
}

void CPelmoBCDataDock::setBCParameter(const QString& name, const QString& text)
{
    if (!m_bUpdating)
        storeBCParameter(name, text);
}

void CPelmoBCDataDock::on_m_pPressureE_editingFinished()
{
    setBCParameter(QStringLiteral("Pressure"), m_pUi->m_pPressureE->text());
}

void CPelmoBCDataDock::on_m_pTemperatureE_editingFinished()
{
    setBCParameter(QStringLiteral("Temperature"), m_pUi->m_pTemperatureE->text());
}

void CPelmoBCDataDock::on_m_pTurbIntensityE_editingFinished()
{
    setBCParameter(QStringLiteral("TurbIntensity"), m_pUi->m_pTurbIntensityE->text());
}

void CPelmoBCDataDock::on_m_pMachE_editingFinished()
{
    setBCParameter(QStringLiteral("Mach"), m_pUi->m_pMachE->text());
}

void CPelmoBCDataDock::on_m_pVelocityE_editingFinished()
{
    setBCParameter(QStringLiteral("Velocity"), m_pUi->m_pVelocityE->text());
}

void CPelmoBCDataDock::on_m_pAlphaE_editingFinished()
{
    setBCParameter(QStringLiteral("Alpha"), m_pUi->m_pAlphaE->text());
}

void CPelmoBCDataDock::on_m_pBetaE_editingFinished()
{
    setBCParameter(QStringLiteral("Beta"), m_pUi->m_pBetaE->text());
}

void CPelmoBCDataDock::on_m_pUE_editingFinished()
{
    // The U, V and W fields are stored as Vx, Vy and Vz.
    setBCParameter(QStringLiteral("Vx"), m_pUi->m_pUE->text());
}

void CPelmoBCDataDock::on_m_pVE_editingFinished()
{
    setBCParameter(QStringLiteral("Vy"), m_pUi->m_pVE->text());
}

void CPelmoBCDataDock::on_m_pWE_editingFinished()
{
    setBCParameter(QStringLiteral("Vz"), m_pUi->m_pWE->text());
}

void CPelmoBCDataDock::on_m_pMassFlowRateE_editingFinished()
{
    // The field is enabled only for sub-type 12, and changing the sub-type puts this parameter
    // back to unset.
    setBCParameter(QStringLiteral("MassFlowRate"), m_pUi->m_pMassFlowRateE->text());
}
