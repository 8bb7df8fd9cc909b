/*
 * Lets the user pick series on a read-only library page and hands back their ids. Each selection
 * change on the page runs onChangeSelectedBooks, which switches the OK button; onOk then copies
 * the selection into m_result. getSelectedBooks therefore answers for the last OK, while
 * getFirstSelectedBookTitle reads the page's selection as it is at the call.
 */
#include "Vesk/UI/Library/DomainForm/DomainForm.h"

#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "ui_DomainForm.h"
#include "Vesk/UI/Library/Library/LibraryWidget.h"

#include <QPushButton>

namespace Vesk::UI::Library {

using Vesk::Library::LibraryService;

DomainForm::DomainForm(QWidget* parent) : Core::FrameWidget(parent, false), m_form(new Ui::DomainForm)
{
    m_form->setupUi(this);
    LibraryWidget* page = m_form->widget_library;
    page->setModel(LibraryService::getInstance()->getLibraryModel().get());
    page->setShowOverViewWidget(false);
    page->setReadOnlyLibrary(true);
    connect(m_form->buttonBox, &QDialogButtonBox::accepted, this, &DomainForm::onOk);
    connect(m_form->buttonBox, &QDialogButtonBox::rejected, this, &DomainForm::onCancel);
    connect(page, &LibraryWidget::selectionChanged, this, &DomainForm::onChangeSelectedBooks);
    m_form->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

DomainForm::~DomainForm()
{
    delete m_form;
}

QString DomainForm::getFirstSelectedBookTitle() const
{
    const QStringList selected = m_form->widget_library->getSelectedBooksOnline();
    if (selected.isEmpty())
        return QString();
    const auto series = LibraryService::getInstance()->getSeries(selected.first());
    return series ? series->getTitle() : QString();
}

void DomainForm::setSelectMultiple(bool multiple)
{
    // The OK button is not touched here: it follows the new mode from the next selection change
    // on, so set the mode before the user starts to select.
    m_singleSelection = !multiple;
    m_form->messageWidget->setVisible(m_singleSelection);
}

void DomainForm::showEvent(QShowEvent* event)
{
    m_form->messageLabel->setText(
        vesk::tr("For select more than one book you have to create new collection and use it."));
    Core::FrameWidget::showEvent(event);
}

void DomainForm::onOk()
{
    // Stored before accept(), so that code reacting to the acceptance already finds the ids.
    m_result = m_form->widget_library->getSelectedBooksOnline();
    accept();
}

void DomainForm::onCancel()
{
    reject();
}

void DomainForm::onChangeSelectedBooks()
{
    m_form->buttonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(!m_singleSelection || m_form->widget_library->getSelectedBooksOnline().size() == 1);
}

} // namespace Vesk::UI::Library
