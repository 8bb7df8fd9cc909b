#pragma once

#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

namespace Vesk::Document::ODB {

// The number of pages of a book.
struct PageCount
{
    int count = 0;
};

// A page paired with the section of the item of one of its breaks.
struct PageSection
{
    int pageId = 0;
};

// A page paired with the item of one of its breaks.
struct PageStory
{
    int pageId = 0;
    int docItemId = 0;
};

// A page break with its page and item ids, as a story's breaks are read together.
struct StoryPageBreakRow
{
    int pageId = 0;
    int docItemId = 0;
    int startOffset = 0;
};

// An item paired with one of the page breaks inside it, in item and page order.
class VESK_EXPORT DocItemWithPageBreak
{
public:
    int getId() const { return id; }
    StoryType getStoryType() const { return storyType; }
    QString getStoryName() const { return storyName; }
    QByteArray getContext() const { return context; }
    int getPageId() const { return pageId; }
    int getStartOffset() const { return startOffset; }
    QString getPageNumber() const { return pageNumber; }
    int getPagePosition() const { return pageId - 1; }
    bool hasPageBreak() const { return pageId != 0; }

    int id = 0;
    StoryType storyType = StoryType::MainText;
    QString storyName;
    QByteArray context;
    int pageId = 0;
    int startOffset = 0;
    QString pageNumber;
};

} // namespace Vesk::Document::ODB
