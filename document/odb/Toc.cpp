/*
 * Supplies what a contents entry shows and where it points: data derives the display, tooltip and
 * normalised forms from the title at each call, and getReferenceRange builds a text range from the
 * entry's lazily loaded item and its two offsets.
 */
#include "document/odb/Toc.h"

#include "core/text/TextPreProcess.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/Range.h"

namespace Vesk::Document::ODB {

QVariant Toc::data(int, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return Utility::TextPreProcess::localizeDigit(title, QLocale());
    case Qt::ToolTipRole: {
        QString text = Utility::TextPreProcess::localizeDigit(title, QLocale());
        // A line break before every twentieth space; the space after a
        // break starts the next count.
        int spaces = 0;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char(' '))
                continue;
            // Since the space after a break counts as the first of the next group, breaks fall
            // before spaces 20, 39 and 58.
            if (++spaces == 20) {
                text.insert(i, QStringLiteral("\r\n"));
                spaces = 0;
                ++i; // the loop's step lands on the space itself
            }
        }
        return text;
    }
    case NormalisedRole:
        return Utility::TextPreProcess::normalizeWord(title, Utility::WordNormalizationSettings(0x0200));
    default:
        return QVariant();
    }
}

TransactionManager Toc::getTransaction() const
{
    return Document::getTransaction(getDB());
}

std::shared_ptr<IDocItem> Toc::getDocItem() const
{
    // Opened before the load and held until the item has been read.
    auto tm = getTransaction();
    return item.load();
}

std::shared_ptr<IRange> Toc::getReferenceRange() const
{
    auto start = std::dynamic_pointer_cast<const DocItem>(getDocItem());
    auto end = std::dynamic_pointer_cast<const DocItem>(getDocItem());
    // Both ends lie in the same item: offsets 5 and 20 cover that stretch of it.
    return std::make_shared<Range>(start, startOffset, end, endOffset);
}

} // namespace Vesk::Document::ODB
