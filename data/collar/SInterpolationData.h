#pragma once

#include "core/IVector3D.h"

// Donor of one target cell in the donor search; DonorIJK.i == -1 marks an
// entry without donor.
struct SInterpolationData
{
    // Id given to the search that found the donor (the donor zone's id).
    qint64 nDonorId = -1;
    // IJK of the donor cell in the donor grid.
    IVector3D DonorIJK{-1, -1, -1};
};
