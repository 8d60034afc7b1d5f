// Every test of this program runs with the remote services installed; the
// test SSH servers, when they were started, stop at the end.

#include "common/CTestPasswordSshServer.h"
#include "common/CTestSshServer.h"

#include "remote/RemoteServices.h"

#include <gtest/gtest.h>

namespace
{
class CRemoteEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installRemoteServices(); }
    void TearDown() override
    {
        CTestSshServer::shutdown();
        CTestPasswordSshServer::shutdown();
    }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CRemoteEnvironment);
}
