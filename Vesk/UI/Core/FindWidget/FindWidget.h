#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class Find;
}

namespace Vesk::Document {
class IDocItem;
class IDocument;
class IRange;
} // namespace Vesk::Document

namespace Vesk::Search::Find {
class FindProxyModel;
}

namespace Vesk::UI::Core {

class FindDataModel;

// The find pane of a book page: the reader types a word or a phrase, the
// pane finds it in the main text and then the footnotes of the document set
// on it, off the GUI thread, and lists the hits as they come with a few words
// around each. Choosing a hit, or stepping to the next or previous one,
// reports its place in the book.
class VESK_EXPORT FindWidget : public QWidget
{
    Q_OBJECT
    // Style sheets may select on it; setting it restyles the pane.
    Q_PROPERTY(QString testProp READ testProp WRITE setTestProp)
public:
    explicit FindWidget(QWidget* parent = nullptr);
    ~FindWidget() override;

    // Drops the hits; the next find reads the new book. An empty pointer
    // leaves nothing to find in.
    void setDocument(std::shared_ptr<const Vesk::Document::IDocument> document);
    std::shared_ptr<const Vesk::Document::IDocument> document() const { return m_document; }
    // Finds the text, trimmed, unless it is blank or the text of the last
    // find; a find that runs is stopped first.
    void doFind(const QString& text);

    QString testProp() const { return m_testProp; }
    void setTestProp(const QString& value);

signals:
    // The place of the hit the reader moved to.
    void foundItemIndexChange(std::shared_ptr<const Vesk::Document::IRange> range);

public slots:
    void onFoundItemClicked(const QModelIndex& index);
    // Finds the line edit's text.
    void doFind();
    // Makes the next (or previous) hit current and reports it; false at
    // either end of the list.
    bool findSibling(bool next);
    bool nextFindResult();
    bool prevFindResult();
    void onSearchFinished();
    void onSearchProgress(int count);

protected:
    void changeEvent(QEvent* event) override;

private:
    void createFinder();
    // The place of `length` plain characters from `offset` in an item.
    static std::shared_ptr<Vesk::Document::IRange>
    getRangeByPlainOffset(const std::shared_ptr<const Vesk::Document::IDocItem>& item, int offset,
                          int length);
    // The text shown for a hit.
    QVariant hitText(const QModelIndex& index) const;
    void setDynamicObjectsText();
    void showCount();

    QString m_testProp;
    std::unique_ptr<Ui::Find> ui;
    std::unique_ptr<FindDataModel> m_dataModel;
    std::unique_ptr<Vesk::Search::Find::FindProxyModel> m_searchModel;
    std::shared_ptr<const Vesk::Document::IDocument> m_document;
    QString m_lastFindText;
    QString m_documentId;
};

} // namespace Vesk::UI::Core
