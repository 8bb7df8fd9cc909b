#pragma once

#include <QObject>
#include <QString>
#include <QVector>

namespace Vesk {
class IAbstractItem;
namespace Library {
struct SeriesCreator;
}
} // namespace Vesk

namespace Vesk::UI::Library {

class LibraryWidget;

// The overview panel under the library list: the series selected with its
// title, subject, languages, creators and publication as links to their
// bibliography, or how many series are selected. Beside the list instead
// where the edition asks for it.
class BookOverview : public QObject
{
public:
    explicit BookOverview(LibraryWidget& page);

    // Shows what the list's selection now holds, or hides the panel.
    void update();

private:
    QString overviewHtml(const IAbstractItem& item,
                         const QVector<Vesk::Library::SeriesCreator>& creators) const;
    void openLink(const QString& link);

    LibraryWidget& m_page;
    // Key and value pairs in a row: one where the panel stands beside the list.
    int m_pairsPerRow = 4;
    QString m_keyFont, m_valueFont, m_keyColor, m_valueColor;
};

} // namespace Vesk::UI::Library
