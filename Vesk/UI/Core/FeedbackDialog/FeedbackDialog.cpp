/*
 * Asks the user for feedback, checks it and posts it to the service. execFeedbackDialog drives the
 * whole: it runs the dialog, whose accept() lets it close only with a type and a message, then
 * hands both to deliver(), which waits for the reply. If that fails, the same dialog object is run
 * again, so the text stays in its fields.
 */
#include "Vesk/UI/Core/FeedbackDialog/FeedbackDialog.h"

#include "ui_FeedbackDialog.h"

#include "core/i18n/Translation.h"
#include "core/service/Network.h"
#include "core/service/UserInfo.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QScroller>

namespace Vesk::UI::Core {

using Service::Content::FeedbackType;

namespace {
// Sets the defaults on the document, so they also hold for text typed later. AlignAbsolute
// matters: in right-to-left text Qt mirrors a plain AlignRight to the left edge.
void prepareTextField(QTextEdit* field)
{
    QFont font(QStringLiteral("Vazir"));
    font.setPixelSize(14);
    field->document()->setDefaultFont(font);
    QTextOption option = field->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    field->document()->setDefaultTextOption(option);
}
} // namespace

FeedbackDialog::FeedbackDialog(QWidget* parent) : FrameWidget(parent), ui(new Ui::FeedbackDialog)
{
    qRegisterMetaType<FeedbackType>("Vesk::Service::Content::FeedbackType");
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &FeedbackDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &FeedbackDialog::reject);
    prepareTextField(ui->textEdit);
    prepareTextField(ui->textEditOtherInfo);
    QScroller::grabGesture(ui->textEdit->viewport(), QScroller::TouchGesture);
    enableSizeAdjustment(false);
    // Without adjustment the window would keep its default size, not the form's.
    resize(size());

    const Service::UserInfo info = Settings::userInfo();
    ui->name->setText(info.name());
    ui->Email->setText(info.email());
    ui->MobileNumber->setText(info.mobile());

    // The blank first entry stands for "nothing chosen yet". Its -1 is what accept() looks for to
    // ask for a type.
    ui->comboBox->addItem(QString(), -1);
    ui->comboBox->addItem(vesk::tr("Software Bug", "Feedback Type"), QVariant::fromValue(FeedbackType::SoftwareBug));
    ui->comboBox->addItem(vesk::tr("Content Issue", "Feedback Type"), QVariant::fromValue(FeedbackType::ContentIssue));
    ui->comboBox->addItem(vesk::tr("Feature Suggestion", "Feedback Type"),
                          QVariant::fromValue(FeedbackType::FeatureSuggestion));
    ui->comboBox->addItem(vesk::tr("Book Suggestion", "Feedback Type"),
                          QVariant::fromValue(FeedbackType::BookSuggestion));
    ui->comboBox->addItem(vesk::tr("Criticism", "Feedback Type"), QVariant::fromValue(FeedbackType::Criticism));
    ui->comboBox->addItem(vesk::tr("Other", "Feedback Type"), QVariant::fromValue(FeedbackType::Other));

    // Connected after the entries are added, because adding the first one already changes the
    // current index. Page 1 has the book fields, page 0 the free text for the other types.
    connect(ui->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        ui->stackedWidget->setCurrentIndex(getFeedbackType() == FeedbackType::BookSuggestion ? 1 : 0);
    });
}

// Delegates first, so the entries and the page switch are in place when the index is set here. A
// type not among the entries leaves the blank one selected.
FeedbackDialog::FeedbackDialog(FeedbackType type, QWidget* parent) : FeedbackDialog(parent)
{
    for (int i = 0; i < ui->comboBox->count(); ++i) {
        if (ui->comboBox->itemData(i).toInt() == int(type)) {
            ui->comboBox->setCurrentIndex(i);
            ui->textEdit->setFocus();
            break;
        }
    }
}

FeedbackDialog::~FeedbackDialog()
{
    // Frees just the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

// For the blank entry the result is -1 cast to the enum, which is none of the types offered, so
// callers compare it as an int. Other is returned only when the box has no current entry.
FeedbackType FeedbackDialog::getFeedbackType() const
{
    if (ui->comboBox->currentIndex() < 0)
        return FeedbackType::Other;
    return FeedbackType(ui->comboBox->currentData().toInt());
}

// Gives the trimmed text, or for a book suggestion a JSON object of the four book fields. With
// only the title filled in, the other three keys are present with empty strings.
QString FeedbackDialog::geFeedbacktMessage() const
{
    if (getFeedbackType() != FeedbackType::BookSuggestion)
        return ui->textEdit->toPlainText().trimmed();
    const QString title = ui->lineEditBookTitle->text().trimmed();
    const QString author = ui->lineEditAuthor->text().trimmed();
    const QString publisher = ui->lineEditPublisher->text().trimmed();
    const QString otherInfo = ui->textEditOtherInfo->toPlainText().trimmed();
    // Without this check four blank fields would still produce JSON text, and accept() would not
    // see the message as empty.
    if (title.isEmpty() && author.isEmpty() && publisher.isEmpty() && otherInfo.isEmpty())
        return QString();
    const QJsonObject book{{QStringLiteral("title"), title},
                           {QStringLiteral("author"), author},
                           {QStringLiteral("publisher"), publisher},
                           {QStringLiteral("otherInfo"), otherInfo}};
    return QString::fromUtf8(QJsonDocument(book).toJson(QJsonDocument::Indented));
}

// Reports the first problem found and returns without calling the base class, which keeps the
// dialog open with its contents. The type comes first, since it decides which fields make up the
// message.
void FeedbackDialog::accept()
{
    QString problem;
    if (int(getFeedbackType()) == -1)
        problem = vesk::tr("Please select feedback type.");
    else if (geFeedbacktMessage().isEmpty())
        problem = vesk::tr("Message text is empty.");
    if (!problem.isEmpty()) {
        MessageBox::warning(this, vesk::tr("Feedback"), problem, QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    FrameWidget::accept();
}

namespace {
// Posts the message and blocks until a reply or the timeout. True means finished, without a
// network error and with status 200 exactly; a 204, for instance, counts as not delivered.
bool deliver(FeedbackType type, const QString& message)
{
    using Service::Content::Request;
    // A QPointer, because the reply could be deleted during the wait; it is checked again
    // afterwards before use.
    QPointer<QNetworkReply> reply =
        Service::post(Request::sendFeedback(), Request::feedbackBody(type, message), true);
    if (!reply)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool finished = waitForNetworkReply(reply, kFeedbackReplyTimeoutMs);
    // Restored before the early return below, as override cursors stack and an unmatched one would
    // leave the wait cursor on.
    QApplication::restoreOverrideCursor();
    if (!reply)
        return false;
    const bool delivered = finished && reply->error() == QNetworkReply::NoError &&
                           reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    // The outcome is computed before this, since aborting changes the reply's error. The abort
    // ends a request that ran out of time, so that it does not go on after the user is told it
    // failed.
    if (!finished)
        reply->abort();
    reply->deleteLater();
    return delivered;
}
} // namespace

// Returns Accepted only after a delivery, and Rejected when the user cancels, also after failed
// attempts. The dialog is made outside the loop, so each new round shows what was written before.
int execFeedbackDialog(QWidget* parent)
{
    FeedbackDialog dialog(parent);
    while (dialog.exec() == QDialog::Accepted) {
        if (deliver(dialog.getFeedbackType(), dialog.geFeedbacktMessage())) {
            MessageBox::information(parent, vesk::tr("Feedback"), vesk::tr("Your feedback was sent. Thank you."));
            return QDialog::Accepted;
        }
        MessageBox::warning(parent, vesk::tr("Feedback"),
                            vesk::tr("Your feedback could not be sent. Please check your connection to the "
                                     "Internet and try again; what you wrote is kept."));
    }
    return QDialog::Rejected;
}

} // namespace Vesk::UI::Core
