#pragma once

#include <QFont>
#include <QHash>
#include <QItemDelegate>

// The delegate of a tree's columns: the base delegate with an optional fixed row height.
class CItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CItemDelegate(QObject* parent = nullptr);

    // The row height given to every row; -1 keeps the base height.
    void setRowHeight(qint32 height) { m_nRowHeight = height; }
    qint32 getRowHeight() const { return m_nRowHeight; }

    // The base size hint, with the row height in place of its height when one is set.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // What a row's height depends on when its text is one line of printable ASCII: its font (with
    // the line height it has now), its icon's and check box's sizes and where the icon goes.
    struct SHeightKey
    {
        QFont font;
        qreal ascent = 0;
        qreal descent = 0;
        QSize decoration;
        QSize check;
        int decorationPosition = 0;
        bool operator==(const SHeightKey& other) const;
    };
    friend uint qHash(const SHeightKey& key, uint seed);
    // The height of a row the tree asks for alone; UnknownHeight when the key is made but its height
    // is still to be laid out; -1 when the row is to be laid out in full.
    static constexpr int UnknownHeight = -2;
    int knownHeight(const QStyleOptionViewItem& option, const QModelIndex& index, SHeightKey* key) const;
    // Whether the font draws every printable ASCII character itself, with no fallback font.
    bool drawsAscii(const QFont& font) const;

    qint32 m_nRowHeight = -1;
    mutable QHash<SHeightKey, int> m_Heights;
    mutable QHash<QFont, bool> m_DrawsAscii;
};
