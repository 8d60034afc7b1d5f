/*
 * Pins down the option tables behind the solver's menus and input keywords. A value list gives the
 * order in which a menu offers its options, while the name lists are indexed by the option's
 * value, so a menu text comes from looking up each value in turn. The tests first check that this
 * indexing holds for the tables, then fix exact menu orders, written keywords and fallbacks for
 * unknown values. Later tests cover lookups that depend on a second input, such as turbulence
 * model, export version, boundary face or status variable.
 */
#include "modules/dravo/solver/DravoTables.h"

#include <QIcon>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// One row of the consistency check: the label shown on failure, the menu order, and the name lists
// that must be indexable by those values.
struct STable
{
    const char* option;
    QVector<int> values;
    QList<QStringList> nameLists;
};

// Texts a menu shows, in menu order.
QStringList menu(const QVector<int>& values, const QStringList& names)
{
    QStringList texts;
    for (int v : values)
        texts << names.at(v);
    return texts;
}
}

TEST(DravoTables, ValueListsArePermutationsAndNameListsAreIndexedByValue)
{
    const QList<STable> tables{
        {"physical model", getPhysicalModelValueList(), {getPhysicalModelNameList(), getPhysicalModelPrefix()}},
        {"equation set", getEquationSetValueList(), {getEquationSetNameList()}},
        {"time marching", getTimeMarchingValueList(), {getTimeMarchingNameList()}},
        {"temporal order",
         getTemporalOrderValueList(),
         {getTemporalOrderDisplayNameList(), getTemporalOrderNameList()}},
        {"spatial order",
         getSpatialOrderValueList(),
         {getSpatialOrderNameList(), getSpatialOrderNameInFileList()}},
        {"sub-type", getOrderSubTypeValueList(), {getOrderSubTypeNameList(), getOrderSubTypeNameInfFileList()}},
        {"method", getMethodValueList(), {getMethodCBNameList()}},
        {"explicit", getExplicitNumericalSchemeValueList(), {getExplicitNumericalSchemeNameList()}},
        {"implicit", getImplicitNumericalSchemeValueList(), {getImplicitNumericalSchemeNameList()}},
        {"limiter", getLimiterValueList(), {getLimiterNameList()}},
        {"turbulence limiter", getTurbLimiterValueList(), {getTurbLimiterNameList()}},
        {"convection flux",
         getConvectionFluxValueList(),
         {getConvectionFluxCBNameList(), getConvectionFluxNameList()}},
        {"convection jacobian",
         getConvectionJacobianValueList(),
         {getConvectionJacobianCBNameList(), getConvectionJacobianNameList()}},
        {"turbulence jacobian",
         getTurbConvectionJacobianValueList(),
         {getTurbConvectionJacobianCBNameList(), getTurbConvectionJacobianNameList()}},
        {"wall function",
         getWallFunctionValueList(),
         {getWallFunctionDisplayNameList(), getWallFunctionNameList()}},
        {"turbulence model", getTurbModelValueList(), {getTurbModelDisplayNameList(), getTurbModelNameList()}},
        {"fk method", getFkMethodValueList(), {getFkMethodDisplayNameList(), getFkMethodNameList()}},
        {"sgs length", getSGSLengthValueList(), {getSGSLengthDisplayNameList(), getSGSLengthNameList()}},
        {"zonal turbulence",
         getZonalTurbulenceValueList(),
         {getZonalTurbulenceDisplayNameList(), getZonalTurbulenceNameList()}},
        {"grid length scale",
         getGridLengthScaleValueList(),
         {getGridLengthScaleDisplayNameList(), getGridLengthScaleNameList()}},
        {"gis shield", getGISShieldValueList(), {getGISShieldDisplayNameList(), getGISShieldNameList()}},
        {"turbulence order", getTurbOrderValueList(), {getTurbOrderNameList(), getTurbOrderNameInFileList()}},
        {"turbulence scheme", getTurbSchemeValueList(), {getTurbSchemeNameList()}},
        {"hybrid blend", getHybridBlendValueList(), {getHybridBlendDisplayNameList(), getHybridBlendNameList()}},
        {"central order", getHybridCentralOrderValueList(), {getHybridCentralOrderNameList()}},
        {"realize rsm", getRealizeRSMValueList(), {getRealizeRSMNameList()}},
        {"surface cut", getSurfaceCutValueList(), {getSurfaceCutDisplayNameList(), getSurfaceCutNameList()}},
        {"chimera mode", getChimeraModeValueList(), {getChimeraModeDisplayNameList(), getChimeraModeNameList()}},
        {"interpolation", getInterpolationValueList(), {getInterpolationNameList()}},
        {"surface priority", getSurfacePriorityValueList(), {getSurfacePriorityNameList()}},
        {"bc detect", getBCDetectValueList(), {getBCDetectNameList()}},
        {"mcg preset", getMCGPresetValueList(), {getMCGPresetNameList()}},
        {"mass diffusion",
         getMassDiffusionValueList(),
         {getMassDiffusionNameList(), getMassDiffusionValueNameList(), getMassDiffusionDisplayNameList()}},
        {"chemical kinetics",
         getChemicalKineticsValueList(),
         {getChemicalKineticsNameList(), getChemicalKineticsDisplayNameList()}},
        {"thermal relaxation",
         getThermalRelaxationValueList(),
         {getThermalRelaxationNameList(), getThermalRelaxationDisplayNameList()}},
        {"transport model",
         getTransportModelValueList(),
         {getTransportModelNameList(), getTransportModelDisplayNameList()}},
        {"viscous model", getViscousModelValueList(), {getViscousModelNameList(), getViscousModelDisplayNameList()}},
        {"equilibrium constant",
         getChemicalEquillibriumValueList(),
         {getChemicalEquillibriumNameList(), getChemicalEquillibriumDisplayNameList()}},
        {"neq limiter", getNeqLimiterValueList(), {getNeqLimiterNameList()}},
        {"neq scheme", getNeqSchemeValueList(), {getNeqSchemeNameList(), getNeqSchemeDisplayNameList()}},
        {"cutoff", getCutoffValueList(), {getCutoffNameInFileList()}},
    };
    for (const STable& table : tables)
    {
        // Adds the option's label to failures inside this iteration, since the assertions are
        // shared by all rows.
        SCOPED_TRACE(table.option);
        QVector<int> sorted = table.values;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, position i must hold i. The order {2, 0, 1} passes, while {0, 1, 1} fails
        // at position 2 and {1, 2, 3} fails at once, so gaps, duplicates and offsets are all
        // caught. A copy is sorted because the original order is the menu order.
        for (int i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted.at(i), i);
        // With the values known to be 0 to n-1, equal sizes mean that each value has a name and no
        // name is left without a value.
        for (const QStringList& names : table.nameLists)
            EXPECT_EQ(names.size(), table.values.size());
    }

    // The XLES filter is the one list whose texts have an entry that is no value.
    EXPECT_EQ(getTurbFilterValueList(), (QVector<int>{1, 2, 3}));
    EXPECT_EQ(getTurbFilterNameList(), (QStringList{"None", "By Volume", "By Length", "Default"}));
    EXPECT_EQ(getTurbFilterNameList().at(TurbFilterDefault), "Default");
}

TEST(DravoTables, MenusReadInValueListOrder)
{
    EXPECT_EQ(menu(getImplicitNumericalSchemeValueList(), getImplicitNumericalSchemeNameList()),
              (QStringList{"LGS", "PGS", "ADI", "DDADI", "DDADII"}));
    EXPECT_EQ(menu(getExplicitNumericalSchemeValueList(), getExplicitNumericalSchemeNameList()),
              (QStringList{"EXP", "RK3", "RK3.TVD", "RK4"}));
    EXPECT_EQ(menu(getTurbModelValueList(), getTurbModelDisplayNameList()),
              (QStringList{"TNT", "SST", QString::fromUtf8("SST \u0194RT"), "SA", "RSM", "EARSM"}));
    // "SST " takes positions 0 to 3, so the special letter is at 4. Its code is checked because
    // the Greek capital gamma, 0x0393, looks much the same but is a different character.
    EXPECT_EQ(getTurbModelDisplayNameList().at(TurbModelSSTGammaRt).at(4).unicode(), 0x0194);
    EXPECT_EQ(menu(getBCDetectValueList(), getBCDetectNameList()),
              (QStringList{"Default", "Impermeable", "No Slip", "Disable"}));
    EXPECT_EQ(menu(getTemporalOrderValueList(), getTemporalOrderDisplayNameList()),
              (QStringList{"1st", "2nd", "Blend"}));
    EXPECT_EQ(menu(getConvectionFluxValueList(), getConvectionFluxCBNameList()),
              (QStringList{"HLLC.D", "HLLC.R", "AUSM.UP", "AUSM.PW", "AUSM.DV", "AUSM.JCAM13", "MAPS", "LDFSS.01",
                           "LDFSS.JCAM13", "SLAU", "AUFS", "AUFSR", "AUFSR+", "AUFSR.JCAM13", "STEGER"}));
    EXPECT_EQ(menu(getSGSLengthValueList(), getSGSLengthDisplayNameList()),
              (QStringList{"SLA", "LSQ", "Omega", "Max", "Volume", "Default"}));
    EXPECT_EQ(menu(getSpatialOrderValueList(), getSpatialOrderNameList()).last(), "Default");
    EXPECT_EQ(menu(getOrderSubTypeValueList(), getOrderSubTypeNameList()),
              (QStringList{"Char", "Cons", "Prim", "Default"}));
    EXPECT_EQ(menu(getWallFunctionValueList(), getWallFunctionDisplayNameList()),
              (QStringList{"Default", "Automatic", "Nichols", "None"}));
    EXPECT_EQ(menu(getMCGPresetValueList(), getMCGPresetNameList()),
              (QStringList{"Custom", "Cantera [Reactions]", "Cantera [Split]", "Park90 5sp", "Park93 5sp",
                           "Dunn Kang 5sp", "Park90 11sp", "Park93 11sp"}));
    EXPECT_EQ(menu(getNeqSchemeValueList(), getNeqSchemeDisplayNameList()),
              (QStringList{"Mean Flow", "Explicit", "RK4", "PGS", "LGS", "DDADI", "DDADII"}));
    // The same value has two texts: the menu shows "Explicit", while this list gives "EXP".
    // Swapping the two lists would change what is written without breaking the size checks.
    EXPECT_EQ(getNeqSchemeNameList().at(NeqSchemeExplicit), "EXP");
    EXPECT_EQ(getTransportModelValueList().indexOf(TransportModelWilke), 0);
    EXPECT_EQ(menu(getMassDiffusionValueList(), getMassDiffusionDisplayNameList()).first(), "Default");
}

TEST(DravoTables, RequestAndScheduleWords)
{
    // Negative numbers from -1 to -5 select the group words. Zero, a positive number and the first
    // unused negative, -6, all give an empty text.
    const qint64 scopes[] = {-1, -2, -3, -4, -5, -6, 0, 7};
    const char* words[] = {"global", "all.zones", "all.bodies", "all.formations", "all.forces", "", "", ""};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(getScopeName(scopes[i]), words[i]) << scopes[i];
    EXPECT_EQ(getGrowthNameInFile(GrowthLinear), "linear");
    EXPECT_EQ(getGrowthNameInFile(GrowthExponential), "exponential");
    EXPECT_EQ(getGrowthNameInFile(GrowthTanH), "tangential");
    // An unknown growth value gets the same word as GrowthTanH, not an empty text as an unknown
    // scope does.
    EXPECT_EQ(getGrowthNameInFile(17), "tangential");
    EXPECT_EQ(getDravoOutputOverwriteNameList(), (QStringList{"do", "do.overwrite", "do.solution", "do.all"}));
    EXPECT_EQ(getInputFileModeName(), (QStringList{"input_file", "geometry_input", "solver_input"}));
    // The cutoff keyword is "pv", whereas the boundary condition table maps VaporFraction to "vp",
    // so the two tables cannot stand in for each other.
    EXPECT_EQ(getCutoffNameInFileList().at(CutoffVaporFraction), "pv");
}

TEST(DravoTables, KeywordsThatWritersAppendDirectly)
{
    // The keyword carries its own leading blank, so it can be joined straight to "noslip". The
    // default entry is empty for the same reason: appending it leaves "noslip" unchanged with no
    // trailing blank.
    EXPECT_EQ("noslip" + getWallFunctionNameList().at(WallFunctionAutomatic),
              "noslip automatic.wall.func.incompressible");
    EXPECT_TRUE(getWallFunctionNameList().at(WallFunctionDefault).isEmpty());
    EXPECT_EQ(getConvectionFluxNameList().at(ConvectionFluxAUFSRJCAM13), "aufsr+.jcam13");
    // Lower case is applied by the caller here, as in the surface priority check below, so the
    // assertion does not fix the casing stored in the list.
    EXPECT_EQ(getInterpolationNameList().at(InterpolationMicrosphere2).toLower(), "microsphere2");
    EXPECT_EQ("auto.force." + getSurfacePriorityNameList().at(SurfacePriorityIndex).toLower(), "auto.force.index");
    EXPECT_EQ(getOverlapMethodNameInFileList().at(OverlapMethodNone), "forcing");
    EXPECT_EQ(getTrilinearDisplayNameList().at(TrilinearOrLogical).size(), 16);
    EXPECT_EQ(getTrilinearNameList().at(TrilinearOrLogical), "tri.linear.or.logical");
    EXPECT_EQ(getSpatialOrderScoreList().at(SpatialOrderMP5), getSpatialOrderScoreList().at(SpatialOrderWENO5));
    // The prefix includes its closing dot, so a keyword can follow it directly.
    EXPECT_EQ(getPhysicalModelPrefix().at(PhysicalModelMPG), "mp.");
}

TEST(DravoTables, ValidationFallsBackToTheFirstValue)
{
    // A value found in the list is returned as is; otherwise the list's first entry is returned.
    // That is first in menu order, so reordering a value list can also change its fallback: -3
    // gives LGS and 99 gives SLA, the top entries of their menus.
    EXPECT_EQ(getValidValue(getEquationSetValueList(), 7), EquationSetInviscid);
    EXPECT_EQ(getValidValue(getEquationSetValueList(), 1), EquationSetLaminar);
    EXPECT_EQ(getValidValue(getImplicitNumericalSchemeValueList(), -3), ImplicitSchemeLGS);
    EXPECT_EQ(getValidValue(getSGSLengthValueList(), 99), SGSLengthSLA);
    EXPECT_EQ(getValidValue(getTemporalOrderValueList(), 5), TemporalOrderFirst);
}

TEST(DravoTables, AllowedHybridModelsDependOnTheTurbulenceModel)
{
    EXPECT_EQ(getHybridModelValueList(TurbModelTNT), (QVector<int>{0, 1}));
    EXPECT_EQ(getHybridModelValueList(TurbModelSST), (QVector<int>{0, 2, 3, 4}));
    // These are the four turbulence models other than TNT and SST, plus two numbers outside the
    // enum. They are left with the single choice 0, which the other two models offer as well.
    for (int model : {1, 3, 4, 5, 99, -1})
        EXPECT_EQ(getHybridModelValueList(TurbulenceModel_e(model)), QVector<int>{0}) << model;
}

TEST(DravoTables, MinimizationPriorityWeightsOnlyTheMaxDiagonal)
{
    struct SCase
    {
        int priority;
        int parameter;
        double weight;
    };
    // Parameter 2 is the one that carries a weight, rising from 0.1 at priority 0 to 1e10 at
    // priority 4. Other parameters give 0 even at priority 4, and so do priorities from 5 up with
    // parameter 2.
    const SCase cases[] = {{0, 2, 0.1}, {1, 2, 0.5}, {2, 2, 1.0}, {3, 2, 1.5}, {4, 2, 1e10},
                           {0, 0, 0.0}, {4, 5, 0.0}, {5, 2, 0.0}, {6, 2, 0.0}, {9, 2, 0.0}};
    for (const SCase& c : cases)
        EXPECT_EQ(getMinimizationPriorityValue(MinimizationPriority_e(c.priority),
                                               SuitabilityParameter_e(c.parameter)),
                  c.weight)
            << c.priority << "," << c.parameter;
}

TEST(DravoTables, ExportVersionMissingIsCumulative)
{
    struct SCase
    {
        double version;
        int count;
        const char* last;
    };
    // Each row gives a version, the number of features it lacks and the last one listed. Older
    // versions keep the newer gaps and append their own: 2.2 lacks 6, and 2.1 lacks those plus
    // "Automatic Crop Options", making 7. Version 2.3 lacks nothing, so the first gap opens below
    // it. NaN compares false with every number, and the expected result is an empty list.
    const SCase cases[] = {{2.8, 0, nullptr},
                           {2.3, 0, nullptr},
                           {2.2, 6, "GIS Shield"},
                           {2.1, 7, "Automatic Crop Options"},
                           {1.8, 15, "Dynamic velocity pressure in vector form"},
                           {1.7, 17, "Zone FreeStreem Interpolation"},
                           {1.65, 22, "\xCE\x94Q option"},
                           {1.4, 25, "Automatic Hole Cutting Options"},
                           {1.3, 26, "Uniform DT"},
                           {std::numeric_limits<double>::quiet_NaN(), 0, nullptr}};
    for (const SCase& c : cases)
    {
        const QStringList missing = getExportVersionMissing(c.version);
        // A fatal assertion is needed because last() below must not be called on an empty list.
        // Rows expecting no entries carry a null text and skip that call.
        ASSERT_EQ(missing.size(), c.count) << c.version;
        if (c.last)
        {
            EXPECT_EQ(missing.last(), QString::fromUtf8(c.last)) << c.version;
        }
    }
    EXPECT_EQ(getExportVersionMissing(2.2).first(), "Hybrid Blend Function");
    EXPECT_EQ(getExportVersionList().size(), 10);
    EXPECT_EQ(getExportVersionList().first(), 2.8);
}

TEST(DravoTables, BoundaryConditionLookups)
{
    EXPECT_EQ(getBCParameterNameInFile("Emissivity"), "rad.eq");
    EXPECT_EQ(getBCParameterNameInFile("Pressure"), "p");
    EXPECT_EQ(getBCParameterNameInFile("VaporFraction"), "vp");
    // Lookups match the exact text in both directions: a lower-case first letter here and a
    // trailing blank in "T " below each give an empty result.
    EXPECT_EQ(getBCParameterNameInFile("temperature"), "");
    EXPECT_EQ(getBCParameterName("rad.eq"), "Emissivity");
    EXPECT_EQ(getBCParameterName("T "), "");
    EXPECT_EQ(getBCParameterNameList().size(), 14);
    EXPECT_EQ(getBCParameterFileNameList().size(), 14);

    // Emesh choices leave out one direction per pair of faces and list the other two in cyclic
    // order. For face 3, 3 / 2 = 1 drops J and leaves K, I; face 0 drops I, and face 5 drops K.
    // Position 0 therefore means a different direction on different faces, and face 6 is out of
    // range and gives nothing.
    EXPECT_EQ(getBCSubTypeNameList(DravoBCEmesh, Face_e(3)), (QStringList{"Emesh.K", "Emesh.I"}));
    EXPECT_EQ(getBCSubTypeNameList(DravoBCEmesh, Face_e(0)), (QStringList{"Emesh.J", "Emesh.K"}));
    EXPECT_EQ(getBCSubTypeNameList(DravoBCEmesh, Face_e(5)), (QStringList{"Emesh.I", "Emesh.J"}));
    EXPECT_TRUE(getBCSubTypeNameList(DravoBCEmesh, Face_e(6)).isEmpty());
    EXPECT_EQ(getBCSubTypeNameList(DravoBCWall, Face_e(4)), (QStringList{"Impermeable", "No Slip", "Default"}));
    EXPECT_EQ(getBCSubTypeNameList(DravoBCFarfield, Face_e(0)).size(), 11);
    EXPECT_TRUE(getBCSubTypeNameList(DravoBCSymmetry, Face_e(0)).isEmpty());
    EXPECT_TRUE(getBCSubTypeNameList(DravoBCIntake, Face_e(2)).isEmpty());
    // Sub-type values are plain positions in the matching name list: three for a wall, two for
    // Emesh. A type without sub-types gives an empty list.
    EXPECT_EQ(getBCSubTypeValueList(DravoBCWall, Face_e(0)), (QVector<int>{0, 1, 2}));
    EXPECT_EQ(getBCSubTypeValueList(DravoBCEmesh, Face_e(2)), (QVector<int>{0, 1}));
    EXPECT_TRUE(getBCSubTypeValueList(DravoBCAxis, Face_e(2)).isEmpty());

    EXPECT_EQ(getBCTypeNameList().at(DravoBCNone), "None");
    EXPECT_EQ(getBCOutputNameList().at(DravoBCNone), "none");
    EXPECT_EQ(getBCOutputNameList().at(DravoBCFarfield), "far.field");
}

TEST(DravoTables, StatusBitsAndItemNames)
{
    EXPECT_EQ(getDravoVariableBitStart(DravoVariableMainDonorZone), 0);
    EXPECT_EQ(getDravoVariableBitAmount(DravoVariableMainDonorZone), 12);
    // The last field starts at bit 30 and is one bit wide, so the fields end before bit 31. The
    // unknown value 20 starts just past them at 31 with width 0, and so selects no bits.
    EXPECT_EQ(getDravoVariableBitStart(DravoVariableInsufficientInterpolation), 30);
    EXPECT_EQ(getDravoVariableBitAmount(DravoVariableInsufficientInterpolation), 1);
    EXPECT_EQ(getDravoVariableBitStart(DRAVOVariable_e(20)), 31);
    EXPECT_EQ(getDravoVariableBitAmount(DRAVOVariable_e(20)), 0);
    EXPECT_EQ(getDravoVariableBitAmount(DRAVOVariable_e(-1)), 0);
    qint64 covered = 0;
    for (int v = 0; v < 20; ++v)
        covered += getDravoVariableBitAmount(DRAVOVariable_e(v));
    // The widths of the twenty fields must add up to 31, the end of the last field (30 + 1).
    // Widening one field means taking bits from another or moving this limit.
    EXPECT_EQ(covered, 31);
    EXPECT_EQ(getDravoVariableNameList().size(), 20);
    // This list has 18 entries against 20 names, so its size must not be used as the number of
    // variables.
    EXPECT_EQ(getDravoVariableVisible().size(), 18);

    EXPECT_EQ(getItemTypeSingleName(ItemTypeIntegrator), "vertexs");
    // A number outside the item types gives an empty text, as -1 does for the plural names below.
    EXPECT_EQ(getItemTypeSingleName(ItemType_e(9)), "");
    EXPECT_EQ(getItemTypeName(ItemTypeLog), "Integrators");
    EXPECT_EQ(getItemTypeName(ItemType_e(-1)), "");
    EXPECT_TRUE(getItemTypeIcon(ItemTypeForcing).isNull());
    EXPECT_EQ(getIntegratorNameList(), (QStringList{"force", "mass.flow", "heat.flux"}));
}
