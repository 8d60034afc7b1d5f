#include "ui/panel/CItemDelegate.h"

#include <QFontMetricsF>
#include <QRawFont>

namespace
{
// Whether a text is one line of printable ASCII characters, whose height in a font is the font's
// line height whatever the characters.
bool plainAscii(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}
} // namespace

bool CItemDelegate::SHeightKey::operator==(const SHeightKey& other) const
{
    return font == other.font && ascent == other.ascent && descent == other.descent &&
           decoration == other.decoration && check == other.check && decorationPosition == other.decorationPosition;
}

uint qHash(const CItemDelegate::SHeightKey& key, uint seed)
{
    return qHash(key.font, seed) ^ qHash(key.decoration.width() * 31 + key.decoration.height(), seed) ^
           qHash(key.check.width() * 17 + key.check.height() + key.decorationPosition * 1031, seed);
}

CItemDelegate::CItemDelegate(QObject* parent) : QItemDelegate(parent)
{}

bool CItemDelegate::drawsAscii(const QFont& font) const
{
    const auto known = m_DrawsAscii.constFind(font);
    if (known != m_DrawsAscii.constEnd())
        return known.value();
    const QRawFont raw = QRawFont::fromFont(font);
    bool draws = raw.isValid();
    for (uint c = 0x20; draws && c <= 0x7e; ++c)
        draws = raw.supportsCharacter(c);
    m_DrawsAscii.insert(font, draws);
    return draws;
}

int CItemDelegate::knownHeight(const QStyleOptionViewItem& option, const QModelIndex& index, SHeightKey* key) const
{
    // The tree asks for a row's height alone with a rect of width -1; a size it shows or fits a
    // column to is laid out in full.
    if (option.rect.width() >= 0 || m_nRowHeight != -1 || index.data(Qt::SizeHintRole).isValid())
        return -1;
    const QVariant text = index.data(Qt::DisplayRole);
    if (text.userType() != QMetaType::QString || !plainAscii(text.toString()))
        return -1;
    key->font = qvariant_cast<QFont>(index.data(Qt::FontRole)).resolve(option.font);
    if (!drawsAscii(key->font))
        return -1;
    const QFontMetricsF metrics(key->font);
    key->ascent = metrics.ascent();
    key->descent = metrics.descent();
    key->decoration = rect(option, index, Qt::DecorationRole).size();
    key->check = rect(option, index, Qt::CheckStateRole).size();
    key->decorationPosition = option.decorationPosition;
    return m_Heights.value(*key, UnknownHeight);
}

QSize CItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Rows whose heights depend on the same things alone are laid out once: a tree of many rows
    // adds up their heights to place one far down.
    SHeightKey key;
    const int known = knownHeight(option, index, &key);
    if (known >= 0)
        return QSize(0, known);
    QSize size = QItemDelegate::sizeHint(option, index);
    if (m_nRowHeight != -1)
        size.setHeight(m_nRowHeight);
    else if (known == UnknownHeight)
        m_Heights.insert(key, size.height());
    return size;
}
