/*
 * Checks how the variable service answers when none is installed: searches and creations give -1,
 * the setters give false, and clearing a simulation's variables just returns.
 */
#include "framework/IVariableService.h"

#include "core/IVector3D.h"

#include <gtest/gtest.h>

TEST(VariableService, WithoutInstalledServiceEverythingAnswersNeutrally)
{
    IVariableService& service = VariableService();
    EXPECT_EQ(service.searchVariable(1, "R", 1), -1);
    EXPECT_EQ(service.createExpressionVariable(1), -1);
    EXPECT_EQ(service.createVectorVariable(1, IVector3D(1, 2, 3)), -1);
    EXPECT_FALSE(service.setVariableName(5, "U"));
    EXPECT_FALSE(service.setParentVariableIdList(5, {1, 2}));
    EXPECT_FALSE(service.setExpressionFormula(5, "<RU>/<R>", {1, 2}, false, false));
    service.clearSimulationVariables(1);
}
