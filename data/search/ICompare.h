#pragma once

// Order of the entries of a CBinaryTree, decided by the caller.
class ICompare
{
public:
    virtual ~ICompare() = default;
    // 0 when equal, 1 when the key sorts before the node data, any other value when after.
    virtual int compare(const void* nodeData, const void* key) = 0;
};
