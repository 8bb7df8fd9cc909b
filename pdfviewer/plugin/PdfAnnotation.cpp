/*
 * Wraps poppler annotations for the viewer and builds the widgets that edit or save them.
 * PdfAnnotation::createWidget() chooses the widget by the annotation's subtype and keeps a guarded
 * pointer to it, so that the widgets can go when the page removes the annotation. The wrapper and
 * its widgets hold the same raw poppler pointer and the same shared lock. Text and attachments are
 * read under the read lock and new text is written under the write lock; wasModified then travels
 * from the text editor through the wrapper to its listeners.
 */
#include "pdfviewer/plugin/PdfAnnotation.h"

#include "core/text/TextDirection.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <poppler-qt5.h>

namespace Model {

// Takes ownership of the annotation: the destructor deletes it unless removed() has cleared the
// pointer first.
PdfAnnotation::PdfAnnotation(std::shared_ptr<QReadWriteLock> lock, Poppler::Annotation* annotation)
    : m_lock(std::move(lock)), m_annotation(annotation)
{}

PdfAnnotation::~PdfAnnotation()
{
    // The write lock keeps out threads that are reading the document, such as one rendering a
    // page. After removed() the pointer is null and the delete does nothing.
    QWriteLocker locker(m_lock.get());
    delete m_annotation;
}

QRectF PdfAnnotation::boundary() const
{
    QReadLocker locker(m_lock.get());
    // Once the annotation is removed the rectangle is empty. normalized() turns a negative width
    // or height positive.
    return m_annotation ? m_annotation->boundary().normalized() : QRectF();
}

QString PdfAnnotation::contents() const
{
    QReadLocker locker(m_lock.get());
    return m_annotation ? m_annotation->contents() : QString();
}

QWidget* PdfAnnotation::createWidget()
{
    if (!m_annotation)
        return nullptr;
    QWidget* widget = nullptr;
    switch (m_annotation->subType()) {
    case Poppler::Annotation::AText:
    case Poppler::Annotation::AHighlight: {
        auto* editor = new AnnotationWidget(m_lock, m_annotation);
        connect(editor, &AnnotationWidget::wasModified, this, &Annotation::wasModified);
        widget = editor;
        break;
    }
    case Poppler::Annotation::AFileAttachment:
        widget = new FileAttachmentAnnotationWidget(
            m_lock, static_cast<Poppler::FileAttachmentAnnotation*>(m_annotation));
        break;
    default:
        break;
    }
    // The editor points into this annotation: it goes when the annotation goes.
    if (widget) {
        connect(this, &QObject::destroyed, widget, &QObject::deleteLater);
        // A QPointer turns null when its widget is deleted elsewhere, so removed() has to test
        // each entry.
        m_widgets.append(widget);
    }
    return widget;
}

// Called by PdfPage::removeAnnotation() with the write lock held, so it must not lock again.
// Poppler has already deleted the annotation: the pointer is only cleared, which also keeps the
// destructor from deleting it twice. deleteLater() leaves each widget to the event loop instead of
// destroying it inside one of its own handlers.
void PdfAnnotation::removed()
{
    m_annotation = nullptr;
    for (const QPointer<QWidget>& widget : qAsConst(m_widgets))
        if (widget)
            widget->deleteLater();
    m_widgets.clear();
}

} // namespace Model

AnnotationWidget::AnnotationWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::Annotation* annotation,
                                   QWidget* parent)
    : QPlainTextEdit(parent), m_lock(std::move(lock)), m_annotation(annotation)
{
    setTabChangesFocus(true);
    {
        QReadLocker locker(m_lock.get());
        setPlainText(m_annotation->contents());
    }
    moveCursor(QTextCursor::End);
    // Connected after the text is loaded: otherwise opening the editor would write the text back
    // and report a change the user did not make.
    connect(this, &QPlainTextEdit::textChanged, this, &AnnotationWidget::on_textChanged);
}

void AnnotationWidget::keyPressEvent(QKeyEvent* event)
{
    // Escape only closes the editor; the text typed so far is already in the annotation.
    if (event->key() == Qt::Key_Escape) {
        hide();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void AnnotationWidget::on_textChanged()
{
    {
        QWriteLocker locker(m_lock.get());
        m_annotation->setContents(toPlainText());
    }
    // Sent after the lock is released, so that a listener reading the annotation can take it.
    emit wasModified();
}

FileAttachmentAnnotationWidget::FileAttachmentAnnotationWidget(std::shared_ptr<QReadWriteLock> lock,
                                                               Poppler::FileAttachmentAnnotation* annotation,
                                                               QWidget* parent)
    : QToolButton(parent), m_lock(std::move(lock)), m_annotation(annotation), m_menu(new QMenu(this))
{
    m_saveAction = m_menu->addAction(tr("Save..."));
    m_saveAndOpenAction = m_menu->addAction(tr("Save and open..."));
    setMenu(m_menu);
    setPopupMode(QToolButton::InstantPopup);
    setIcon(QIcon::fromTheme(QStringLiteral("mail-attachment"),
                             QIcon(QStringLiteral(":/icons/mail-attachment.svg"))));
    {
        QReadLocker locker(m_lock.get());
        // An annotation whose file is missing has nothing to save.
        const bool hasFile = m_annotation->embeddedFile() && m_annotation->embeddedFile()->isValid();
        m_saveAction->setEnabled(hasFile);
        m_saveAndOpenAction->setEnabled(hasFile);
    }
    connect(m_menu, &QMenu::aboutToShow, this, &FileAttachmentAnnotationWidget::on_aboutToShow);
    connect(m_menu, &QMenu::aboutToHide, this, &FileAttachmentAnnotationWidget::on_aboutToHide);
    connect(m_saveAction, &QAction::triggered, this, &FileAttachmentAnnotationWidget::on_save_triggered);
    connect(m_saveAndOpenAction, &QAction::triggered, this,
            &FileAttachmentAnnotationWidget::on_saveAndOpen_triggered);
}

void FileAttachmentAnnotationWidget::on_aboutToShow()
{
    // The menu opens over the page beside the button: keep them above it.
    if (QGraphicsProxyWidget* proxy = graphicsProxyWidget())
        proxy->setZValue(1.0);
}

void FileAttachmentAnnotationWidget::on_aboutToHide()
{
    if (QGraphicsProxyWidget* proxy = graphicsProxyWidget())
        proxy->setZValue(0.0);
}

void FileAttachmentAnnotationWidget::on_save_triggered()
{
    save(false);
}

void FileAttachmentAnnotationWidget::on_saveAndOpen_triggered()
{
    save(true);
}

// Copies the name, and later the data, out of the annotation under short read locks. Neither the
// dialog nor the disk write holds the lock, so edits need not wait for the user.
void FileAttachmentAnnotationWidget::save(bool open)
{
    QString name;
    {
        QReadLocker locker(m_lock.get());
        if (Poppler::EmbeddedFile* file = m_annotation->embeddedFile())
            name = file->name();
    }
    // The name comes from the PDF: offer only its last part, so that it
    // cannot point the dialog at another folder or an existing file there.
    const QString path = QFileDialog::getSaveFileName(nullptr, tr("Save file attachment"),
                                                      QFileInfo(name).fileName(), QString());
    if (path.isEmpty())
        return;

    QFile target(path);
    bool saved = false;
    if (target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QByteArray data;
        {
            QReadLocker locker(m_lock.get());
            if (Poppler::EmbeddedFile* file = m_annotation->embeddedFile())
                data = file->data();
        }
        // A short write is a failure too: the copy would pass for the file.
        saved = target.write(data) == data.size() && target.flush();
        // Closed before openUrl(), so that the other program finds the finished file.
        target.close();
    }
    if (!saved) {
        QMessageBox::warning(
            nullptr, tr("Warning"),
            tr("Could not save file attachment to '%1'.").arg(Vesk::Utility::isolateLeftToRight(path)),
            QMessageBox::Ok);
        return;
    }
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
