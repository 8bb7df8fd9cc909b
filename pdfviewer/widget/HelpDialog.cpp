/*
 * Shows a help page in a text browser and searches it for the text typed below. The constructor
 * builds the widgets and loads the page, and return in the line or either button leads through a
 * slot to find(), which differs only in direction. The dialog owns its widgets through Qt's parent
 * relation.
 */
#include "pdfviewer/widget/HelpDialog.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

HelpDialog::HelpDialog(QWidget* parent) : QDialog(parent)
{
    m_browser = new QTextBrowser(this);
    m_browser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard |
                                       Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The data folder first, so a help page there wins.
    m_browser->setSearchPaths({Vesk::Settings::getApplicationDirDataPath(),
                               Vesk::Settings::getApplicationDirPath()});
    // A translation may name a help page of its own language.
    m_browser->setSource(QUrl(vesk::tr("help.html")));
    // An empty document means the translated name led to no content, so the untranslated page is
    // loaded instead.
    if (m_browser->document()->isEmpty())
        m_browser->setSource(QUrl(QStringLiteral("help.html")));

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The Close button has the reject role, so it arrives here and not through accepted.
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_findLineEdit = new QLineEdit(this);
    connect(m_findLineEdit, &QLineEdit::returnPressed, this, &HelpDialog::on_findNext_triggered);

    m_findPreviousButton = m_buttonBox->addButton(vesk::tr("Find previous"), QDialogButtonBox::ActionRole);
    m_findPreviousButton->setShortcut(QKeySequence::FindPrevious);
    connect(m_findPreviousButton, &QPushButton::clicked, this, &HelpDialog::on_findPrevious_triggered);

    m_findNextButton = m_buttonBox->addButton(vesk::tr("Find next"), QDialogButtonBox::ActionRole);
    m_findNextButton->setShortcut(QKeySequence::FindNext);
    connect(m_findNextButton, &QPushButton::clicked, this, &HelpDialog::on_findNext_triggered);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(m_findLineEdit);
    layout->addWidget(m_buttonBox);

    m_findLineEdit->setFocus();
}

void HelpDialog::on_findPrevious_triggered()
{
    find(true);
}

void HelpDialog::on_findNext_triggered()
{
    find(false);
}

void HelpDialog::find(bool backward)
{
    const QString text = m_findLineEdit->text();
    if (text.isEmpty())
        return;
    // The search starts at the browser's cursor and doesn't wrap round. On a hit the browser takes
    // the focus; on a miss it stays in the line, ready for another text.
    if (m_browser->find(text, backward ? QTextDocument::FindBackward : QTextDocument::FindFlags()))
        m_browser->setFocus();
}
