#pragma once

#include "core/document/Types.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QAbstractProxyModel;

namespace Vesk {
namespace Document {
class IDocument;
}
namespace Library {
struct Document;
}
} // namespace Vesk

namespace Vesk::UI::Document {

class DocumentWidget;

// Puts a book in the book page and takes it out: opens what a tab's id
// names, another volume of the series or the book's other form, makes the
// book's model and hands the contents on, shows the text or the PDF page
// as the book's form asks, and brings the page's panes and controls in line
// with the book. The models it makes are the page's.
class DocumentLoader
{
public:
    using DocumentPointer = std::shared_ptr<const Vesk::Document::IDocument>;
    using FilterFunction = std::function<void(QString)>;

    explicit DocumentLoader(DocumentWidget& page) : m_page(page) {}

    // Shows the book with the contents given, or its own when none are; an
    // update keeps the contents shown. Without a unit the page-break
    // setting chooses it.
    void show(DocumentPointer document, QAbstractItemModel* toc, QAbstractProxyModel* tocList,
              const Vesk::Document::ItemUnit* unit, bool update, FilterFunction filter);
    // Shows another book, or another volume of the series, in the page.
    void change(DocumentPointer document);
    void close();
    void switchFormat();
    // Opens the book a tab's id names; false, with the page refused, when
    // it cannot.
    bool openTab(const QString& id);
    // Shows the book with the contents of all the series' volumes joined.
    void joinSeries(DocumentPointer shown, QVector<std::shared_ptr<Vesk::Library::Document>> series);
    // Rebuilds the book when the number of its downloaded volumes changed.
    void reload();
    // Opens the volume at the index of the volume box.
    void openVolume(int index);

private:
    void setFormat(Vesk::Document::DocumentFormat format);

    DocumentWidget& m_page;
};

} // namespace Vesk::UI::Document
