/*
 * Reports work of the page that has failed. failed() writes to the log first, and then, depending
 * on the report, stops, warns over the page, or refuses the page by disabling it and queueing a
 * message box. The log keeps the untranslated text, while the user gets the translated one.
 */
#include "Vesk/UI/Document/Document/PageGuard.h"

#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/i18n/Translation.h"
#include "platform/db/Exceptions.h"

#include <QCoreApplication>
#include <QTimer>

namespace Vesk::UI::Document {

namespace {

// Without a name the text is returned as it is, so messages without a placeholder can be used.
QString filled(QString text, const QString& name)
{
    return name.isEmpty() ? text : text.arg(name);
}

} // namespace

void PageGuard::refuse(const QString& message) const
{
    QWidget* page = m_page;
    if (!page)
        return;
    page->setEnabled(false);
    // The box waits until the tab that asked is gone and belongs to the
    // window that is left.
    QPointer<QWidget> owner = page->window() != page ? page->window() : nullptr;
    QTimer::singleShot(0, qApp,
                       [owner, message] { Core::MessageBox::warning(owner, vesk::tr("Message"), message); });
}

void PageGuard::log(const QString& failure, const std::exception* cause)
{
    QString detail = QStringLiteral("unknown error");
    // Database errors are tried first because they carry a code. A null cause fails both tests and
    // leaves "unknown error".
    if (const auto* database = dynamic_cast<const Db::DatabaseException*>(cause))
        detail = QStringLiteral("database error %1: %2")
                     .arg(database->code())
                     .arg(QString::fromUtf8(cause->what()));
    else if (cause)
        detail = QString::fromUtf8(cause->what());
    qWarning("%s (%s)", qUtf8Printable(failure), qUtf8Printable(detail));
}

void PageGuard::failed(Report report, const char* failure, const QString& name,
                       const std::exception* cause) const
{
    log(filled(QString::fromUtf8(failure), name), cause);
    if (report == Report::Log)
        return;
    const QString message = filled(vesk::tr(failure), name);
    if (report == Report::Warn)
        Core::MessageBox::warning(m_page, vesk::tr("Message"), message);
    else
        refuse(message);
}

} // namespace Vesk::UI::Document
