#pragma once

#include "pdfviewer/plugin/interface/Model.h"

#include <QReadWriteLock>

#include <memory>

namespace Poppler {
class Document;
class Page;
} // namespace Poppler

namespace Model {

class PdfRenderer;

// Pages are rendered on the thread pool and searched on the search thread
// while the GUI thread reads the same document. Reading and rendering share
// the document's lock; anything that changes the document takes it alone.
//
// Renders, searches and text extraction run on a thread of their own that
// shares ownership of the poppler document and page: a caller asked to stop
// returns at once, even where poppler cannot be interrupted (decoding one
// huge image), and the work left behind ends by itself and frees what it
// held. The owner may delete the page and document meanwhile.
//
// Pages are drawn by the document's PdfRenderer (PdfRenderer.h), to the
// pixels poppler-qt5 gives, until the viewer is handed a note or field it
// may change; from then on poppler-qt5 draws them, as its document holds the
// changes.
class PdfDocument : public Document
{
public:
    PdfDocument(Poppler::Document* document, const QString& filePath);
    ~PdfDocument() override;

    int numberOfPages() const override;
    Page* page(int index) const override;
    bool isLocked() const override;
    bool unlock(const QString& password) override;
    QStringList saveFilter() const override;
    bool canSave() const override;
    bool save(const QString& filePath, bool withChanges) const override;
    bool hasOptionalCapability() const override;
    void setPaperColor(const QColor& paperColor) override;
    void loadOutline(QStandardItemModel* outlineModel) const override;
    void loadProperties(QStandardItemModel* propertiesModel) const override;
    void loadFonts(QStandardItemModel* fontsModel) const override;

private:
    bool textFieldsWritable(const QByteArray& password) const;

    std::shared_ptr<Poppler::Document> m_document;
    QString m_filePath;
    // Also the document's identity for its pages and editors.
    std::shared_ptr<QReadWriteLock> m_lock;
    // Whether poppler can set the text of a text field (see PdfFormResources.h).
    bool m_textFieldsWritable = false;
    std::shared_ptr<PdfRenderer> m_renderer;
};

class PdfPage : public Page
{
public:
    PdfPage(std::shared_ptr<QReadWriteLock> lock, std::shared_ptr<Poppler::Document> document,
            std::shared_ptr<PdfRenderer> renderer, Poppler::Page* page, bool textFieldsWritable);
    ~PdfPage() override;

    QSizeF size() const override;
    QImage render(qreal horizontalResolution, qreal verticalResolution, Rotation rotation,
                  const QRect& boundingRect = QRect()) const override;
    QList<Link*> links() const override;
    QString text(const QRectF& rect) const override;
    QList<QRectF> search(const QString& text, bool matchCase) const override;
    QList<Annotation*> annotations() const override;
    bool canAddAndRemoveAnnotations() const override;
    Annotation* addTextAnnotation(const QRectF& boundary, const QColor& color) override;
    Annotation* addHighlightAnnotation(const QRectF& boundary, const QColor& color) override;
    void removeAnnotation(Annotation* annotation) override;
    QList<FormField*> formFields() const override;

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    // Kept alive by the page, so that work left running on it can finish.
    std::shared_ptr<Poppler::Document> m_document;
    std::shared_ptr<PdfRenderer> m_renderer;
    std::shared_ptr<Poppler::Page> m_page;
    bool m_textFieldsWritable;
};

// Waits up to `msecs` for work that callers gave up on to end; true when
// none runs any more.
bool waitForAbandonedWork(int msecs);

} // namespace Model
