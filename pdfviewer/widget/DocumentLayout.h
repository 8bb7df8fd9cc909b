/*
 * Declares the interchangeable arrangements of a view's pages. The view scales and rotates its
 * page items, then calls prepareLayout, which moves them and reports the extent of the scene; the
 * other functions then tell which pages share a row and which to render ahead. Layouts have no
 * data of their own beyond the shared settings pointer.
 */
#pragma once

#include "pdfviewer/widget/Global.h"
#include "platform/os/Export.h"

#include <QMap>
#include <QPair>

#include <vector>

class PageItem;
class Settings;

// Arranges the pages of a document view in rows and answers every question
// that depends on the arrangement. Pages are 1-based, indices 0-based.
class VESK_EXPORT DocumentLayout
{
public:
    DocumentLayout();
    virtual ~DocumentLayout() = default;

    // Returns a new layout that the caller owns.
    static DocumentLayout* fromLayoutMode(int layoutMode);

    virtual LayoutMode layoutMode() const = 0;
    // The first page of the row that holds `page`.
    virtual int currentPage(int page) const = 0;
    // This and nextPage step by one row and stay within the document, so the result need not be
    // the first page of a row.
    virtual int previousPage(int page) const = 0;
    virtual int nextPage(int page, int count) const = 0;
    // First and last page to render ahead, both included.
    virtual QPair<int, int> prefetchRange(int page, int count) const = 0;
    virtual int leftIndex(int index) const = 0;
    // Needs the count because the last row may be short.
    virtual int rightIndex(int index, int count) const = 0;
    // The width left for one page, not for the whole row.
    virtual qreal visibleWidth(int viewportWidth) const = 0;
    // The caller passes the gap above the first row as height and 0 for the other numbers. Scale
    // and rotation must be set before, as the items' bounding rectangles are measured.
    virtual void prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                               qreal& pageHeight, qreal& left, qreal& right, qreal& height) = 0;

    qreal visibleHeight(int viewportHeight) const;

protected:
    // Null until the first layout is constructed; the helpers below read it unchecked.
    static Settings* s_settings;
    static qreal pageSpacing();
    static int prefetchDistance();
};

class VESK_EXPORT SinglePageLayout : public DocumentLayout
{
public:
    LayoutMode layoutMode() const override { return SinglePageMode; }
    int currentPage(int page) const override;
    int previousPage(int page) const override;
    int nextPage(int page, int count) const override;
    QPair<int, int> prefetchRange(int page, int count) const override;
    int leftIndex(int index) const override;
    int rightIndex(int index, int count) const override;
    qreal visibleWidth(int viewportWidth) const override;
    void prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                       qreal& pageHeight, qreal& left, qreal& right, qreal& height) override;
};

class VESK_EXPORT TwoPagesLayout : public DocumentLayout
{
public:
    LayoutMode layoutMode() const override { return TwoPagesMode; }
    int currentPage(int page) const override;
    int previousPage(int page) const override;
    int nextPage(int page, int count) const override;
    QPair<int, int> prefetchRange(int page, int count) const override;
    int leftIndex(int index) const override;
    int rightIndex(int index, int count) const override;
    qreal visibleWidth(int viewportWidth) const override;
    void prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                       qreal& pageHeight, qreal& left, qreal& right, qreal& height) override;
};

// The inherited prepareLayout asks the overridden leftIndex and rightIndex, so it needs no version
// of its own. From the cover, nextPage gives 3, whose row starts at page 2.
class VESK_EXPORT TwoPagesWithCoverPageLayout : public TwoPagesLayout
{
public:
    LayoutMode layoutMode() const override { return TwoPagesWithCoverPageMode; }
    int currentPage(int page) const override;
    int leftIndex(int index) const override;
    int rightIndex(int index, int count) const override;
};

class VESK_EXPORT MultiplePagesLayout : public DocumentLayout
{
public:
    LayoutMode layoutMode() const override { return MultiplePagesMode; }
    int currentPage(int page) const override;
    int previousPage(int page) const override;
    int nextPage(int page, int count) const override;
    QPair<int, int> prefetchRange(int page, int count) const override;
    int leftIndex(int index) const override;
    int rightIndex(int index, int count) const override;
    qreal visibleWidth(int viewportWidth) const override;
    void prepareLayout(const std::vector<PageItem*>& pageItems, QMap<qreal, int>& heightToIndex,
                       qreal& pageHeight, qreal& left, qreal& right, qreal& height) override;

private:
    static int pagesPerRow();
};
