#pragma once

#include <QtGlobal>

// Walks the user through the missing or changed grid files of a loaded
// simulation with the issues dialog (offering to discard the saved display),
// shown through the prompt seam until no issue is left or the user accepts
// it; a rejected dialog is shown once more before the issues are tested
// again. The override cursor, if any, is lifted meanwhile.
void resolveGridIssues(qint64 simulationId);
