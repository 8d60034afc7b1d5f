// Every test of this program runs with the data services installed and the
// shader programs created (they link in the first GL test's context).

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "view/CShaderManager.h"

#include <gtest/gtest.h>

namespace
{
class CViewEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        installDataServices();
        installDataIOServices();
        ShaderManager()->initShaders();
    }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CViewEnvironment);
} // namespace
