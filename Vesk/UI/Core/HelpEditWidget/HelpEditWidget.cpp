/*
 * Lets a help author pick a page and an accordion for one object id and previews the choice in a
 * web view. The form and the view are built late, by refresh, so most methods check them for null
 * first. Changes to the path line arrive in on_PathLineEdit_textChanged, which stores the path and
 * moves the preview along. The dialog saves nothing itself: its owner reads the stored values
 * after apply or acceptance.
 */
#include "Vesk/UI/Core/HelpEditWidget/HelpEditWidget.h"

#include "Vesk/UI/Core/HelpWidget/HelpPaths.h"
#include "Vesk/UI/Core/HelpWidget/HelpWidget.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"

#include "ui_HelpEditWidget.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QTextBrowser>

namespace Vesk::UI::Core {

HelpEditWidget::HelpEditWidget(QString helpFolder, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags()), m_helpFolder(std::move(helpFolder))
{}

// m_form only holds pointers to widgets that the dialog owns as children. m_report has no parent,
// so nothing else would delete it.
HelpEditWidget::~HelpEditWidget()
{
    if (m_view)
        m_view->deregisterObject(QStringLiteral("QtHelp"), this);
    delete m_report;
    delete m_form;
}

QLineEdit* HelpEditWidget::idLineEdit() const
{
    return m_form ? m_form->IDLineEdit : nullptr;
}

QLineEdit* HelpEditWidget::pathLineEdit() const
{
    return m_form ? m_form->PathLineEdit : nullptr;
}

QLineEdit* HelpEditWidget::accordionLineEdit() const
{
    return m_form ? m_form->accordionLineEdit : nullptr;
}

// A path that fileInside refuses, an empty one included, leaves the preview as it is.
void HelpEditWidget::load(const QString& relative, const QString& fragment)
{
    const QString file = Help::fileInside(m_helpFolder, relative);
    if (!m_view || file.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(file);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    m_view->setUrl(url);
}

// May run many times: the form and the view are made once, while the label and page follow the
// current folder. The owner also calls it on a language change, so the form can exist before the
// first showing.
void HelpEditWidget::refresh()
{
    if (!m_form) {
        m_form = new Ui::HelpEditWidget;
        m_form->setupUi(this);
    }
    if (!m_view) {
        m_view = IWebEngineViewFactory::createEx(m_form->webWidget, QUrl());
        if (m_view)
            m_view->registerObject(QStringLiteral("QtHelp"), this);
    }
    m_form->PathLabel->setText(QStringLiteral("Related Path From \" %1 \" : ").arg(m_helpFolder));
    load(m_relatedPath, QString());
}

QString HelpEditWidget::toRelativePath(QString file)
{
    if (file.isEmpty())
        return {};
    if (file.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        file = QUrl(file).toLocalFile();
    const QFileInfo info(file);
    if (!info.exists())
        return {};
    // For a file beside the help folder this yields a path such as "../other/a.html", which
    // fileInside then refuses.
    const QString relative = QDir(m_helpFolder).relativeFilePath(info.absoluteFilePath());
    // A page outside the help folder cannot be a help topic.
    return Help::fileInside(m_helpFolder, relative).isEmpty() ? QString() : relative;
}

void HelpEditWidget::openFileDialog()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open help File"), m_helpFolder,
                                                      QStringLiteral("helps (*.htm *.html)"));
    // A cancelled dialog keeps the path the author had.
    if (file.isEmpty())
        return;
    // A file from outside the help folder gives an empty path here and so clears the former one.
    const QString relative = toRelativePath(file);
    m_relatedPath = relative;
    if (m_form)
        m_form->PathLineEdit->setText(relative);
}

// Runs for typed text and for setText alike, so openFileDialog, linkHovered and onQtHelpSlot need
// no preview code of their own. An empty text is stored but does not move the preview.
void HelpEditWidget::on_PathLineEdit_textChanged(QString text)
{
    m_relatedPath = text;
    if (m_view && !text.isEmpty())
        m_view->runJavaScript(QStringLiteral("navigateTo(%1)").arg(Help::scriptString(text)),
                              [](const QVariant&) {});
}

void HelpEditWidget::on_accordionLineEdit_textChanged(QString text)
{
    m_accordion = text;
    if (!text.isEmpty() && m_view && !m_relatedPath.isEmpty())
        load(m_relatedPath, text);
}

void HelpEditWidget::onUrlChang(QUrl) {}

void HelpEditWidget::linkHovered(QString url)
{
    // Only Ctrl alone picks up the hovered link; with other keys or none, moving over links leaves
    // the path untouched.
    if (!url.isEmpty() && QApplication::keyboardModifiers() == Qt::ControlModifier && m_form)
        m_form->PathLineEdit->setText(toRelativePath(url));
}

void HelpEditWidget::onClicked(QAbstractButton* btn)
{
    if (m_form && m_form->buttonBox->buttonRole(btn) == QDialogButtonBox::ApplyRole)
        emit apply();
}

void HelpEditWidget::onQtHelpSlot(QString id)
{
    if (m_form)
        m_form->PathLineEdit->setText(id);
}

void HelpEditWidget::showEvent(QShowEvent* event)
{
    // The form must exist by the time show() returns, because the owner fills the line edits right
    // after it.
    refresh();
    if (m_firstShowing) {
        m_firstShowing = false;
        reportDuplicateIds();
    }
    QDialog::showEvent(event);
}

// Climbs to the topmost parent, then visits its widget tree. Ids are computed without an event, so
// a tab bar counts with its first tab. Empty ids, and repeated ones that start with "CloseButton",
// are not reported.
void HelpEditWidget::reportDuplicateIds()
{
    QWidget* top = this;
    while (top->parentWidget())
        top = top->parentWidget();
    QSet<QString> seen;
    QSet<QString> duplicates;
    QList<QWidget*> pending{top};
    while (!pending.isEmpty()) {
        QWidget* widget = pending.takeFirst();
        const QString id = HelpWidget::getObjectId(widget, nullptr);
        if (!id.isEmpty()) {
            if (seen.contains(id)) {
                if (!id.startsWith(QLatin1String("CloseButton")))
                    duplicates.insert(id);
            } else {
                seen.insert(id);
            }
        }
        QList<QWidget*> children;
        for (QObject* child : widget->children())
            if (auto* w = qobject_cast<QWidget*>(child))
                children << w;
        // Children go in front of the waiting widgets, which gives a depth-first walk without
        // recursion.
        pending = children + pending;
    }
    if (duplicates.isEmpty())
        return;
    if (!m_report)
        m_report = new QTextBrowser;
    QStringList ids = duplicates.values();
    for (QString& id : ids)
        id = id.toHtmlEscaped();
    m_report->setHtml(
        QStringLiteral("<html><h1>Similar ids please send this message for programmers :</h1><p "
                       "style='text-align:right;'>") +
        ids.join(QStringLiteral(" </p><p style='text-align:right;'> ")) + QStringLiteral("</p></html>"));
    m_report->setLineWrapMode(QTextEdit::NoWrap);
    m_report->setLayoutDirection(Qt::LeftToRight);
    m_report->resize(800, 600);
    m_report->setWindowFlags(m_report->windowFlags() | Qt::WindowStaysOnTopHint);
    // Has to follow setWindowFlags, which hides a widget when its flags change.
    m_report->show();
}

} // namespace Vesk::UI::Core
