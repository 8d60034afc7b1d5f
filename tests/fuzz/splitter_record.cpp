// The layout record of the window's panes (restart files and the stored
// window state): any bytes are read or refused, a read tree is no deeper
// than its bound and holds either two child splitters or its leaves.

#include "FuzzSupport.h"

#include "ui/window/SSplitterRecord.h"

namespace
{
int depthOf(const SSplitterRecord& record)
{
    int depth = 0;
    for (const SSplitterRecord& child : record.children)
        depth = qMax(depth, 1 + depthOf(child));
    return depth;
}
} // namespace

TAVLO_FUZZ_TARGET(splitter_record)
{
    Fuzz::setUp();
    SSplitterRecord record;
    if (!record.read(Fuzz::bytes(data, size)))
        return 0;
    if (depthOf(record) > SSplitterRecord::MaxDepth)
        Fuzz::fail("a record nested deeper than its bound");
    if (record.orientation != 1 && record.orientation != 2)
        Fuzz::fail("a record of unknown orientation");
    if (record.childCount == 2 ? record.children.size() != 2 || !record.leaves.isEmpty()
                               : !record.children.isEmpty())
        Fuzz::fail("a record holding both children and leaves");
    record.hasSoundPanes(true);
    record.getLargestPaneId();
    return 0;
}
