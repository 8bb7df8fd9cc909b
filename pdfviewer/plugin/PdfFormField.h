/*
 * Declares the wrapper around a poppler form field and the editors it creates, one for each kind
 * of field. The wrapper owns the field; the editors only point into it and are deleted after the
 * wrapper is destroyed. All of them share the document's lock, which keeps edits apart from
 * rendering on other threads.
 */
#pragma once

#include "pdfviewer/plugin/interface/Model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QReadWriteLock>

#include <memory>

namespace Poppler {
class FormField;
class FormFieldButton;
class FormFieldChoice;
class FormFieldText;
} // namespace Poppler

namespace Model {

// Adapts one poppler field to the viewer's FormField interface. Its wasModified is sent whenever
// one of its editors changes the field.
class PdfFormField : public FormField
{
    Q_OBJECT
public:
    PdfFormField(std::shared_ptr<QReadWriteLock> lock, Poppler::FormField* formField,
                 bool textWritable = true);
    ~PdfFormField() override;

    QRectF boundary() const override;
    QString name() const override;
    // Makes a new editor at each call, or returns null when the field's kind has none. The wrapper
    // does not store it.
    QWidget* createWidget() override;

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    // Owned, and deleted under the write lock.
    Poppler::FormField* m_formField;
    // False when poppler cannot set the text of this form's fields; the text editors then only
    // show it.
    bool m_textWritable;
};

} // namespace Model

// The editors write every change into poppler at once; Escape hides them.

class NormalTextFieldWidget : public QLineEdit
{
    Q_OBJECT
public:
    // Reads the field at once, so the field must be valid here and for as long as the editor is
    // used.
    NormalTextFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldText* field,
                          bool writable = true, QWidget* parent = nullptr);
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_textChanged(const QString& text);

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldText* m_field;
    bool m_writable;
};

// Like the single-line editor, but without a length limit, alignment or password mode.
class MultilineTextFieldWidget : public QPlainTextEdit
{
    Q_OBJECT
public:
    MultilineTextFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldText* field,
                             bool writable = true, QWidget* parent = nullptr);
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_textChanged();

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldText* m_field;
    bool m_writable;
};

class ComboBoxChoiceFieldWidget : public QComboBox
{
    Q_OBJECT
public:
    ComboBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldChoice* field,
                              QWidget* parent = nullptr);
    // The popup overrides only change the stacking order on the page around the base class's work.
    void showPopup() override;
    void hidePopup() override;
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_currentIndexChanged(int index);

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldChoice* m_field;
};

// Serves lists of one or of many choices; the field decides which.
class ListBoxChoiceFieldWidget : public QListWidget
{
    Q_OBJECT
public:
    ListBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldChoice* field,
                             QWidget* parent = nullptr);
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_itemSelectionChanged();

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldChoice* m_field;
};

class CheckBoxChoiceFieldWidget : public QCheckBox
{
    Q_OBJECT
public:
    CheckBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldButton* field,
                              QWidget* parent = nullptr);
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_toggled(bool checked);

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldButton* m_field;
};

// The one editor that affects others: checking it unchecks the open editors of its siblings.
class RadioChoiceFieldWidget : public QRadioButton
{
    Q_OBJECT
public:
    RadioChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock, Poppler::FormFieldButton* field,
                           QWidget* parent = nullptr);
    // Takes the editor out of the registry, which would otherwise keep a dangling pointer.
    ~RadioChoiceFieldWidget() override;
signals:
    void wasModified();

protected:
    void keyPressEvent(QKeyEvent* event) override;
private slots:
    void on_toggled(bool checked);

private:
    std::shared_ptr<QReadWriteLock> m_lock;
    Poppler::FormFieldButton* m_field;
    // The field's id, kept so that the destructor can build the registry key without asking the
    // field.
    int m_id;
};
