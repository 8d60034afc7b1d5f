#pragma once

// Kinds of grid and solution files, told apart by their content. The values
// are fixed: they are compared across the program and kept in data packs
// under "FileType".
//   2-41    structured grids, in groups of four: unformatted multi-block,
//           unformatted single-block, binary multi-block, binary single-block
//           (the text groups 10-13 and 22-25: text multi, single, multi, single)
//   44      STAR-CD vertex file
//   45      CGNS file, or a layout root file listing CGNS files
//   48-111  structured solutions: 48 + 16 * group + 4 * kind + encoding
//           (group: 3-D double, 3-D single, 2-D double, 2-D single;
//           kind: Q, F, B, G; encoding as for grids)
// The predicates of CGridIO and CSolutionIO answer everything else about a code.
enum FileType_e : int
{
    FileType_Unknown = 0,
    // 3-D multi-block unformatted double precision grid without blanking values.
    FileType_Plot3DGrid = 2,
    FileType_StructuredGridFirst = 2,
    FileType_StructuredGridLast = 41,
    FileType_UnstructuredASCII = 44,
    FileType_UnstructuredBinary = 45,
    FileType_SolutionFirst = 48,
    FileType_SolutionLast = 111
};
