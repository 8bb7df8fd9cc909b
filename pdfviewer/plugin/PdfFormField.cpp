/*
 * Wraps poppler form fields and builds the editor widget that suits each kind. An editor loads its
 * value from the field under the document's read lock and only then connects its change signal;
 * from there each change is written to the field under the write lock and announced with
 * wasModified, which connected() passes on to the wrapper. Escape hides an editor without undoing
 * anything. Radio buttons also find each other through a registry, since the buttons of one group
 * are separate fields with separate editors.
 */
#include "pdfviewer/plugin/PdfFormField.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPair>
#include <QToolTip>

#include <poppler-form.h>
#include <poppler-qt5.h>

namespace {

// Checking a radio button unchecks the open editors of its siblings in the
// same document; the document is known by its lock.
using RadioKey = QPair<const void*, int>;
// Holds plain pointers and owns nothing: each editor enters itself in its constructor and leaves
// in its destructor. The map has no lock, so editors must live on one thread, as widgets must
// anyway.
QHash<RadioKey, RadioChoiceFieldWidget*>& radioRegistry()
{
    static QHash<RadioKey, RadioChoiceFieldWidget*> registry;
    return registry;
}

// True means the key is used up and the caller must not pass it to the base class.
bool hideOnEscape(QWidget* widget, QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    widget->hide();
    event->accept();
    return true;
}

const char* const notWritableText = QT_TRANSLATE_NOOP(
    "Model::PdfFormField", "This form cannot be filled in: the file lacks the fonts of its fields.");

// A text editor over a field poppler cannot write shows the value, takes no
// edit and says why as soon as the user tries one.
void refuseEdits(QWidget* editor)
{
    editor->setToolTip(QCoreApplication::translate("Model::PdfFormField", notWritableText));
}

// Only keys that would change the text are refused. The left arrow has no text and goes through,
// so the cursor still moves; Backspace and Delete are named because they edit whatever text they
// carry. The tip appears just below the editor.
bool refusedEdit(QWidget* editor, bool writable, QKeyEvent* event)
{
    if (writable ||
        (event->text().isEmpty() && event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete))
        return false;
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), editor->toolTip(), editor);
    event->accept();
    return true;
}

void setProxyZ(QWidget* widget, qreal z)
{
    if (QGraphicsProxyWidget* proxy = widget->graphicsProxyWidget())
        proxy->setZValue(z);
}

} // namespace

namespace Model {

// Takes ownership of the field. textWritable only matters to the two text editors; choices and
// buttons ignore it.
PdfFormField::PdfFormField(std::shared_ptr<QReadWriteLock> lock, Poppler::FormField* formField,
                           bool textWritable)
    : m_lock(std::move(lock)), m_formField(formField), m_textWritable(textWritable)
{}

PdfFormField::~PdfFormField()
{
    QWriteLocker locker(m_lock.get());
    delete m_formField;
}

QRectF PdfFormField::boundary() const
{
    QReadLocker locker(m_lock.get());
    return m_formField->rect().normalized();
}

QString PdfFormField::name() const
{
    QReadLocker locker(m_lock.get());
    return m_formField->name();
}

// A template because every editor class declares its own wasModified, with no common base to
// connect through.
template <class Editor> static QWidget* connected(FormField* wrapper, Editor* editor)
{
    QObject::connect(editor, &Editor::wasModified, wrapper, &FormField::wasModified);
    // The editor points into the field: it goes when the field goes.
    QObject::connect(wrapper, &QObject::destroyed, editor, &QObject::deleteLater);
    return editor;
}

// Returns null for kinds without an editor, such as push buttons and file-select text fields.
// PdfPage::formFields() filters by the same kinds, so a kind added here must be let through there
// too. A choice field that is not a combo box gets the list.
QWidget* PdfFormField::createWidget()
{
    switch (m_formField->type()) {
    case Poppler::FormField::FormText: {
        auto* field = static_cast<Poppler::FormFieldText*>(m_formField);
        if (field->textType() == Poppler::FormFieldText::Normal)
            return connected<NormalTextFieldWidget>(this,
                                                    new NormalTextFieldWidget(m_lock, field, m_textWritable));
        if (field->textType() == Poppler::FormFieldText::Multiline)
            return connected<MultilineTextFieldWidget>(
                this, new MultilineTextFieldWidget(m_lock, field, m_textWritable));
        return nullptr;
    }
    case Poppler::FormField::FormChoice: {
        auto* field = static_cast<Poppler::FormFieldChoice*>(m_formField);
        if (field->choiceType() == Poppler::FormFieldChoice::ComboBox)
            return connected<ComboBoxChoiceFieldWidget>(this, new ComboBoxChoiceFieldWidget(m_lock, field));
        return connected<ListBoxChoiceFieldWidget>(this, new ListBoxChoiceFieldWidget(m_lock, field));
    }
    case Poppler::FormField::FormButton: {
        auto* field = static_cast<Poppler::FormFieldButton*>(m_formField);
        if (field->buttonType() == Poppler::FormFieldButton::CheckBox)
            return connected<CheckBoxChoiceFieldWidget>(this, new CheckBoxChoiceFieldWidget(m_lock, field));
        if (field->buttonType() == Poppler::FormFieldButton::Radio)
            return connected<RadioChoiceFieldWidget>(this, new RadioChoiceFieldWidget(m_lock, field));
        return nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace Model

NormalTextFieldWidget::NormalTextFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                             Poppler::FormFieldText* field, bool writable, QWidget* parent)
    : QLineEdit(parent), m_lock(std::move(lock)), m_field(field), m_writable(writable)
{
    if (!m_writable) {
        setReadOnly(true);
        refuseEdits(this);
    }
    QReadLocker locker(m_lock.get());
    setText(m_field->text());
    // A negative maximum means no limit. The limit is set before the signal is connected, so text
    // cut to fit the editor is not written back on opening.
    if (m_field->maximumLength() >= 0)
        setMaxLength(m_field->maximumLength());
    setAlignment(m_field->textAlignment());
    setEchoMode(m_field->isPassword() ? QLineEdit::Password : QLineEdit::Normal);
    // Must stay after setText(): the slot takes the write lock, and this thread still holds the
    // read lock here, so it would wait for itself for ever.
    connect(this, &QLineEdit::textChanged, this, &NormalTextFieldWidget::on_textChanged);
}

void NormalTextFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (hideOnEscape(this, event))
        return;
    // Return closes a single-line editor. It is tested before refusedEdit(), which would otherwise
    // refuse it for the text it carries, so a read-only editor can be closed as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hide();
        event->accept();
        return;
    }
    if (!refusedEdit(this, m_writable, event))
        QLineEdit::keyPressEvent(event);
}

void NormalTextFieldWidget::on_textChanged(const QString& text)
{
    // Poppler must not be asked to set the text of such a field, even if the editor's text is
    // changed by code rather than by keys.
    if (!m_writable)
        return;
    {
        QWriteLocker locker(m_lock.get());
        m_field->setText(text);
    }
    // Outside the lock, so that listeners may read the field.
    emit wasModified();
}

MultilineTextFieldWidget::MultilineTextFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                                   Poppler::FormFieldText* field, bool writable,
                                                   QWidget* parent)
    : QPlainTextEdit(parent), m_lock(std::move(lock)), m_field(field), m_writable(writable)
{
    if (!m_writable) {
        setReadOnly(true);
        refuseEdits(this);
    }
    {
        QReadLocker locker(m_lock.get());
        setPlainText(m_field->text());
    }
    moveCursor(QTextCursor::End);
    connect(this, &QPlainTextEdit::textChanged, this, &MultilineTextFieldWidget::on_textChanged);
}

// Return is not caught here as it is in the single-line editor: it starts a new line.
void MultilineTextFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!hideOnEscape(this, event) && !refusedEdit(this, m_writable, event))
        QPlainTextEdit::keyPressEvent(event);
}

void MultilineTextFieldWidget::on_textChanged()
{
    if (!m_writable)
        return;
    {
        QWriteLocker locker(m_lock.get());
        m_field->setText(toPlainText());
    }
    emit wasModified();
}

ComboBoxChoiceFieldWidget::ComboBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                                     Poppler::FormFieldChoice* field, QWidget* parent)
    : QComboBox(parent), m_lock(std::move(lock)), m_field(field)
{
    QReadLocker locker(m_lock.get());
    addItems(m_field->choices());
    const QList<int> current = m_field->currentChoices();
    // addItems() has already made the first entry current. With no choice in the field the box
    // therefore shows that entry, while the field stays unset until the user changes the index.
    if (!current.isEmpty())
        setCurrentIndex(current.first());
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ComboBoxChoiceFieldWidget::on_currentIndexChanged);
    // activated also fires when the user picks the entry that is already current, so the editor
    // closes even though currentIndexChanged stays silent.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &QWidget::hide);
}

void ComboBoxChoiceFieldWidget::showPopup()
{
    QComboBox::showPopup();
    // Lifts the editor over its neighbours on the page while the list is open; hidePopup() puts it
    // back.
    setProxyZ(this, 1);
}

void ComboBoxChoiceFieldWidget::hidePopup()
{
    QComboBox::hidePopup();
    setProxyZ(this, 0);
}

void ComboBoxChoiceFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!hideOnEscape(this, event))
        QComboBox::keyPressEvent(event);
}

void ComboBoxChoiceFieldWidget::on_currentIndexChanged(int index)
{
    {
        QWriteLocker locker(m_lock.get());
        m_field->setCurrentChoices({index});
    }
    emit wasModified();
}

ListBoxChoiceFieldWidget::ListBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                                   Poppler::FormFieldChoice* field, QWidget* parent)
    : QListWidget(parent), m_lock(std::move(lock)), m_field(field)
{
    QReadLocker locker(m_lock.get());
    addItems(m_field->choices());
    setSelectionMode(m_field->multiSelect() ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::SingleSelection);
    // The indices come from the file, so those outside the list are skipped. Selecting before the
    // connect below keeps the loaded state from being written back.
    for (int index : m_field->currentChoices()) {
        if (index >= 0 && index < count())
            item(index)->setSelected(true);
    }
    connect(this, &QListWidget::itemSelectionChanged, this,
            &ListBoxChoiceFieldWidget::on_itemSelectionChanged);
}

void ListBoxChoiceFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!hideOnEscape(this, event))
        QListWidget::keyPressEvent(event);
}

void ListBoxChoiceFieldWidget::on_itemSelectionChanged()
{
    // The whole selection is rebuilt each time: with rows 0 and 2 selected the field gets {0, 2},
    // with none an empty list.
    QList<int> chosen;
    for (int i = 0; i < count(); ++i) {
        if (item(i)->isSelected())
            chosen << i;
    }
    {
        QWriteLocker locker(m_lock.get());
        m_field->setCurrentChoices(chosen);
    }
    emit wasModified();
}

CheckBoxChoiceFieldWidget::CheckBoxChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                                     Poppler::FormFieldButton* field, QWidget* parent)
    : QCheckBox(parent), m_lock(std::move(lock)), m_field(field)
{
    {
        QReadLocker locker(m_lock.get());
        setChecked(m_field->state());
    }
    connect(this, &QCheckBox::toggled, this, &CheckBoxChoiceFieldWidget::on_toggled);
}

void CheckBoxChoiceFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!hideOnEscape(this, event))
        QCheckBox::keyPressEvent(event);
}

void CheckBoxChoiceFieldWidget::on_toggled(bool checked)
{
    {
        QWriteLocker locker(m_lock.get());
        m_field->setState(checked);
    }
    emit wasModified();
}

RadioChoiceFieldWidget::RadioChoiceFieldWidget(std::shared_ptr<QReadWriteLock> lock,
                                               Poppler::FormFieldButton* field, QWidget* parent)
    : QRadioButton(parent), m_lock(std::move(lock)), m_field(field)
{
    {
        QReadLocker locker(m_lock.get());
        m_id = m_field->id();
        setChecked(m_field->state());
    }
    // A second editor for the same field replaces the first in the registry.
    radioRegistry().insert(qMakePair(static_cast<const void*>(m_lock.get()), m_id), this);
    // Qt would group buttons by parent widget and refuse to uncheck the checked one. The groups
    // come from the PDF instead, and on_toggled() has to be able to uncheck siblings.
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, &RadioChoiceFieldWidget::on_toggled);
}

RadioChoiceFieldWidget::~RadioChoiceFieldWidget()
{
    const RadioKey key(m_lock.get(), m_id);
    // Only removes its own entry: a newer editor may have taken the key.
    if (radioRegistry().value(key) == this)
        radioRegistry().remove(key);
}

void RadioChoiceFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!hideOnEscape(this, event))
        QRadioButton::keyPressEvent(event);
}

void RadioChoiceFieldWidget::on_toggled(bool checked)
{
    // The sibling ids are copied under the lock but used after it, because setChecked(false) runs
    // the sibling's own on_toggled(), which takes the write lock. Checking A while B is checked
    // calls B with false; B stores that, skips the loop and reports its change, so the calls end
    // there. Siblings without an open editor are not in the registry and are passed over.
    QList<int> siblings;
    {
        QWriteLocker locker(m_lock.get());
        m_field->setState(checked);
        siblings = m_field->siblings();
    }
    if (checked) {
        for (int id : siblings) {
            if (RadioChoiceFieldWidget* sibling = radioRegistry().value(RadioKey(m_lock.get(), id)))
                sibling->setChecked(false);
        }
    }
    emit wasModified();
}
