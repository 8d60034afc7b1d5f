#pragma once

// Installs what the remote library serves to the layers below it (the
// solver process of every simulation). Called once by the application at
// start-up and by test programs that need the real implementation.
void installRemoteServices();
