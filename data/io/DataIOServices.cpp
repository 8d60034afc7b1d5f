#include "data/io/DataIOServices.h"

#include "data/io/CDataFileReaders.h"

void installDataIOServices()
{
    static CDataFileReaders readers;
    setGridFileReader(&readers);
    setSolutionFileReader(&readers);
}
