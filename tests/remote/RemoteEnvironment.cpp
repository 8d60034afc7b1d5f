// Every test of this program runs with the remote services installed; the
// test SSH server, when one was started, stops at the end.

#include "common/CTestSshServer.h"

#include "remote/RemoteServices.h"

#include <gtest/gtest.h>

namespace
{
class CRemoteEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installRemoteServices(); }
    void TearDown() override { CTestSshServer::shutdown(); }
};

::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CRemoteEnvironment);
}
