#pragma once

#include <QtGlobal>

// The program's handler of the toolkit's messages: debug and info messages go
// to the debug log at its detail level (written only when "Data.DebugLevel"
// asks for them), warnings, criticals and fatals to the handler that was in
// place before (standard error). Gives that previous handler back, so a caller
// can put it back; installing twice keeps the first previous handler.
QtMessageHandler installMessageHandler();
