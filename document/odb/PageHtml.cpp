/*
 * Renders one page of a book, or its whole main text, to HTML behind a plain C interface. The
 * exported function first makes sure an application object exists, then render opens the book,
 * copies the markup of the wanted range and closes the book before parsing. The result goes out in
 * a heap buffer that the caller returns to deleteStringBuf. Exceptions end at the exported
 * function as a warning and a length of 0.
 */
#include "document/odb/PageHtml.h"

#include "core/document/IDocument.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/VBKParser.h"
#include "document/odb/DocumentFactory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// A null pointer becomes a null string, so an argument left out reads the same as an empty one.
QString fromUtf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// The process's application object, made once when the caller has none.
void ensureApplication(int argc, char** argv)
{
    static const QString name = QStringLiteral("Parser");
    // QCoreApplication keeps a reference to the count and not a copy, so the variable has to live
    // as long as the application.
    static int count = 0;
    // The initialiser of a static runs once, so the arguments of later calls are ignored. The
    // pointer stays null when the host program already has an application.
    static std::unique_ptr<QCoreApplication> application = [&] {
        std::unique_ptr<QCoreApplication> made;
        if (!QCoreApplication::instance()) {
            count = argc > 0 && argv ? argc : 0;
            static char empty[] = "";
            // The fallback vector is static for the same reason as the count: the application goes
            // on pointing to it.
            static char* none[] = {empty, nullptr};
            made = std::make_unique<QCoreApplication>(count, count ? argv : none);
            QCoreApplication::setApplicationName(name);
        }
        return made;
    }();
    Q_UNUSED(application);
}

QString render(const QString& path, const QString& section, const QString& pageNumber)
{
    using namespace Vesk::Document;
    // A missing file would otherwise surface as a database error.
    if (!QFileInfo(path).isFile())
        return QString();
    const auto document = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
    if (!document)
        return QString();
    QString markup;
    bool found = false;
    try {
        std::shared_ptr<IRange> range;
        // Without a page number the section is not looked at either.
        if (pageNumber.isEmpty()) {
            range = document->getMainContext();
        } else if (const auto page = document->getPageByNo(section, pageNumber)) {
            // A page may begin in several stories; the part in the main story is taken.
            range = page->getRange(document->getMainStory());
        }
        if (range && range->isValid()) {
            // The markup is copied into a string here because the range belongs to a document that
            // is closed before the parser runs.
            markup = range->getXml().getStructuredContent();
            found = true;
        }
    } catch (...) {
        // The book is closed on this path too, before the exception travels on to the exported
        // function.
        document->close();
        throw;
    }
    document->close();
    if (!found)
        return QString();
    Vesk::Document::VBKParser parser(Vesk::ParserSettings::DEFAULT_SETTINGS);
    return parser.parse(QVariant(markup), nullptr, {});
}

} // namespace

extern "C" {

void getDocumentPageHtml(int argc, char** argv, const char16_t* document, const char16_t* section,
                         const char16_t* page, char16_t** out, int* length)
{
    if (!length)
        return;
    *length = 0;
    if (!out)
        return;
    // Nothing may escape to a caller that knows no C++.
    try {
        ensureApplication(argc, argv);
        const QString path = fromUtf16(document);
        if (path.isEmpty())
            return;
        const QString html = render(path, fromUtf16(section), fromUtf16(page));
        if (html.isEmpty())
            return;
        // One unit more than the text for the terminating zero: a text of 3 units takes a buffer
        // of 4, of which 6 bytes are copied and the last unit is set to 0.
        auto* buffer = new char16_t[size_t(html.size()) + 1];
        std::memcpy(buffer, html.utf16(), sizeof(char16_t) * size_t(html.size()));
        buffer[html.size()] = 0;
        *out = buffer;
        *length = html.size();
    } catch (const std::exception& e) {
        qWarning("The page cannot be rendered: %s", e.what());
    } catch (...) {
        qWarning("The page cannot be rendered.");
    }
}

void deleteStringBuf(char16_t** buffer)
{
    if (!buffer)
        return;
    // Deleting null does nothing, so a second call on the same pointer is harmless once the first
    // has reset it.
    delete[] * buffer;
    *buffer = nullptr;
}
}
