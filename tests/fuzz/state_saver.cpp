// Bytes kept by the state saver and read back as a list of doubles.

#include "FuzzSupport.h"

#include "framework/CStateSaver.h"

TAVLO_FUZZ_TARGET(state_saver)
{
    Fuzz::setUp();
    CStateSaver saver;
    saver.Save(1, Fuzz::bytes(data, size));
    const QVector<double> values = saver.LoadDouble(1);
    if (!values.isEmpty() && qint64(values.size()) * 8 + 4 > qint64(size))
        Fuzz::fail("more doubles than the bytes hold");
    saver.SaveDouble(2, values);
    if (saver.LoadDouble(2).size() != values.size())
        Fuzz::fail("saved doubles read back as another list");
    return 0;
}
