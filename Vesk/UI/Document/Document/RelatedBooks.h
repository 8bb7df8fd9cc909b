#pragma once

#include "core/library/LibraryService.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Ui {
class DocumentForm;
}

namespace Vesk {
class IParser;
namespace Document {
class IPage;
class IRange;
class ISourceLink;
} // namespace Document
} // namespace Vesk

class QTimer;

namespace Vesk::UI::Document {

class DocumentPanels;
class DocumentPlace;
class DocumentWidget;
class RelationTreeModel;

// The related books of the book shown: the checkable tree of the
// related-books pane, the links to the chosen books in the text, and the
// steps from link to link (through pages and volumes) that select a link and
// open its place in the related-book pane.
class RelatedBooks : public QObject
{
    Q_OBJECT
public:
    using RelationData = Vesk::Library::RelationData;
    using LinkPointer = std::shared_ptr<Vesk::Document::ISourceLink>;
    using PagePointer = std::shared_ptr<Vesk::Document::IPage>;

    RelatedBooks(DocumentWidget& page, DocumentPlace& place, DocumentPanels& panels, Ui::DocumentForm& form,
                 std::shared_ptr<Vesk::IParser> parser);

    // Builds the tree for the book shown, every related book chosen; a book
    // without related books shows no links.
    void init(bool hasRelatedBooks);
    // Fills the tree again with the books chosen, in the current language.
    void retranslate();
    // A step waits half a second: quick clicks make one step, the last
    // click's way.
    void scheduleStep(bool forward);
    // Moves to the next (previous) link of the chosen books, in the next
    // volume that has one when this volume has none.
    void step(bool forward);

    RelationTreeModel* model() const { return m_model; }
    QList<RelationData> selected() const { return m_selected; }
    // The sources links of the range that lead to the books of `symbols`.
    static QVector<LinkPointer> sourceLinks(const Vesk::Document::IRange& range, const QStringList& symbols);

private:
    void onChoiceChanged();
    bool findLink(bool forward);
    int findVolumeWithLinks(bool forward);
    void selectLink();
    void openTarget();
    QStringList symbols() const;
    QVector<LinkPointer> linksOf(const PagePointer& page) const;
    void showControls(bool shown);

    DocumentWidget& m_page;
    DocumentPlace& m_place;
    DocumentPanels& m_panels;
    Ui::DocumentForm& m_form;
    std::shared_ptr<Vesk::IParser> m_parser;
    RelationTreeModel* m_model = nullptr;
    QTimer* m_timer = nullptr;
    bool m_forward = true;
    QList<RelationData> m_selected;
    // The link cursor: the page whose links are loaded, its links grouped
    // by the range they mark, the first of each group, and the current one.
    PagePointer m_linkPage;
    QVector<QVector<LinkPointer>> m_groups;
    QVector<LinkPointer> m_links;
    int m_linkIndex = 0;
};

} // namespace Vesk::UI::Document
