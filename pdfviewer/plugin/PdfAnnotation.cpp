#include "pdfviewer/plugin/PdfAnnotation.h"

#include <QKeyEvent>

#include <poppler-qt5.h>

namespace Model {

PdfAnnotation::PdfAnnotation(std::shared_ptr<QReadWriteLock> lock, Poppler::Annotation* annotation)
    : m_lock(std::move(lock)), m_annotation(annotation)
{}

PdfAnnotation::~PdfAnnotation()
{
    QWriteLocker locker(m_lock.get());
    delete m_annotation;
}

QRectF PdfAnnotation::boundary() const
{
    QReadLocker locker(m_lock.get());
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
    default:
        break;
    }
    // The editor points into this annotation: it goes when the annotation goes.
    if (widget)
        connect(this, &QObject::destroyed, widget, &QObject::deleteLater);
    return widget;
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
    connect(this, &QPlainTextEdit::textChanged, this, &AnnotationWidget::on_textChanged);
}

void AnnotationWidget::keyPressEvent(QKeyEvent* event)
{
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
    emit wasModified();
}
