/*
 * Parses an item's text into markup and keeps recent results in a per-thread list, newest first. A
 * lookup that finds its entry moves it to the front. A miss parses the text, logs what the parser
 * reported and puts the result in front.
 */
#include "core/document/ItemMarkup.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"

#include <QLoggingCategory>

#include <deque>

namespace Vesk::Document {

namespace {
Q_LOGGING_CATEGORY(markupLog, "vesk.document.markup")

struct Entry
{
    int serial;
    std::shared_ptr<const Xml::MarkupText> markup;
};
constexpr size_t kCacheSize = 32;
thread_local std::deque<Entry> t_cache;
} // namespace

std::shared_ptr<const Xml::MarkupText> itemMarkup(const IDocItem& item)
{
    const QString context = item.getContext();
    const int serial = item.getSerialNo();
    for (auto it = t_cache.begin(); it != t_cache.end(); ++it) {
        // The serial number alone does not tell items of two books apart, so the source text must
        // match too. An item whose text has changed is therefore parsed afresh.
        if (it->serial == serial && it->markup->source() == context) {
            // Copied first, because erase() destroys the entry and invalidates the iterator.
            Entry e = *it;
            t_cache.erase(it);
            t_cache.push_front(e);
            return e.markup;
        }
    }
    auto markup = std::make_shared<const Xml::MarkupText>(context);
    // Said once an item is read, for whoever looks into a book shown oddly.
    if (!markup->isWellFormed() || !markup->warningString().isEmpty()) {
        const auto document = item.getDocument();
        const QString where = QStringLiteral("item %1 of book %2")
                                  .arg(serial)
                                  .arg(document ? document->getId() : QStringLiteral("?"));
        if (!markup->isWellFormed())
            qCWarning(markupLog).noquote()
                << where << "is not well formed; its text is shown up to the fault:" << markup->errorString();
        if (!markup->warningString().isEmpty())
            qCWarning(markupLog).noquote() << where << "is read in part as text:" << markup->warningString();
    }
    t_cache.push_front({serial, markup});
    // The 33rd entry pushes out the one unused for longest.
    if (t_cache.size() > kCacheSize)
        t_cache.pop_back();
    return markup;
}

} // namespace Vesk::Document
