#pragma once

#include "pdfviewer/plugin/interface/Model.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QReadWriteLock>
#include <QToolButton>

#include <memory>

class QAction;
class QMenu;

namespace Poppler {
class Annotation;
class FileAttachmentAnnotation;
} // namespace Poppler

namespace Model {

class PdfPage;

class PdfAnnotation : public Annotation
{
    Q_OBJECT
public:
    PdfAnnotation(std::shared_ptr<QReadWriteLock> lock, Poppler::Annotation* annotation);
    ~PdfAnnotation() override;

    QRectF boundary() const override;
    QString contents() const override;
    QWidget* createWidget() override;

private:
    friend class PdfPage;

    // The page removed the annotation: its editors point into it and go.
    void removed();

    std::shared_ptr<QReadWriteLock> m_lock;
    // Null once the page has removed (and poppler deleted) the annotation.
    Poppler::Annotation* m_annotation;
    QList<QPointer<QWidget>> m_widgets;
};

} // namespace Model

// Edits the text of a note or a highlight.
class AnnotationWidget : public QPlainTextEdit
{
    Q_OBJECT
public:
    AnnotationWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::Annotation* annotation,
                     QWidget* parent = nullptr);

signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void on_textChanged();

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::Annotation* m_annotation;
};

// Saves the file a file-attachment annotation carries, and opens it if asked.
class FileAttachmentAnnotationWidget : public QToolButton
{
    Q_OBJECT
public:
    FileAttachmentAnnotationWidget(std::shared_ptr<QReadWriteLock> lock,
                                   Poppler::FileAttachmentAnnotation* annotation, QWidget* parent = nullptr);

private slots:
    void on_aboutToShow();
    void on_aboutToHide();
    void on_save_triggered();
    void on_saveAndOpen_triggered();

private:
    void save(bool open);

    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FileAttachmentAnnotation* m_annotation;
    QMenu* m_menu;
    QAction* m_saveAction;
    QAction* m_saveAndOpenAction;
};
