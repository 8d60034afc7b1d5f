#pragma once

#include <QtGlobal>

// Walks the user through the missing or changed grid files of a loaded
// simulation's items with ids above afterItemId (0: all, else the items a load
// added) with the issues dialog (offering, where asked, to go on without
// showing their grids), shown through the prompt seam until it is accepted,
// cancelled a second time or no issue is left; loading then goes on with what
// remains. The override cursor, if any, is lifted meanwhile. Where nobody can
// answer (batch mode) no dialog is shown: each issue's file is one message.
void resolveGridIssues(qint64 simulationId, bool offerDiscardDisplay, qint64 afterItemId = 0);
