#pragma once

#include "core/document/ItemReader.h"

#include <QVector>

#include <memory>

namespace Vesk::Document::PDF {

class Document;

// Hands the indexer one item per PDF page holding the page's text; page
// items carry no text of their own, so the plain item reader would give none.
class ItemReader : public SearchIndex::IItemReader
{
public:
    ItemReader(std::shared_ptr<const Document> document, ItemUnit unit);
    ItemUnit itemUnit() const override { return m_unit; }
    void readAll() override;
    void readOne(int position, const std::shared_ptr<const IStory>& story) override;
    int count() const override { return m_pages.size(); }
    std::shared_ptr<SearchIndex::IItem> next() override;

private:
    std::shared_ptr<const Document> m_document;
    ItemUnit m_unit;
    QVector<int> m_pages;
    int m_next = 0;
};

} // namespace Vesk::Document::PDF
