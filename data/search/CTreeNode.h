#pragma once

// One entry of a CBinaryTree: the caller's pointer, its colour and its links.
class CTreeNode
{
public:
    enum Colour_e : int
    {
        Black = 0,
        Red = 1
    };

    void* m_pData = nullptr;
    int m_nColour = Black;
    CTreeNode* m_pParent = nullptr;
    CTreeNode* m_pLeft = nullptr;
    CTreeNode* m_pRight = nullptr;
};
