#include "framework/CDisposer.h"

#include "framework/IDisposable.h"

CDisposer::~CDisposer()
{
    disposeSelf();
}

void CDisposer::disposeSelf()
{
    // Objects appended while disposing are given back in a further round.
    while (!m_pList.isEmpty())
    {
        QVector<IDisposable*> batch;
        batch.swap(m_pList);
        for (IDisposable* object : qAsConst(batch))
        {
            if (object)
                object->Dispose();
        }
    }
}
