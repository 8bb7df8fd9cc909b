// Everything the library registers when it is loaded, in this order. Kept in
// one translation unit so that the order is the order of the file.

#include "document/pdf/Document.h"
#include "document/pdf/DocumentFactory.h"

namespace Vesk::Document::PDF {

// 1. the document information key of the metadata XML
const QString Document::EXTRA_INFO = QStringLiteral("KAVLOInfo");

namespace {

// 2. the document factory for format 3
const bool g_factory = [] {
    installDocumentFactory();
    return true;
}();

// 3. the metadata template (:/Resources/PDF/info.xml) registers itself
// with the library's resources.

} // namespace

} // namespace Vesk::Document::PDF
