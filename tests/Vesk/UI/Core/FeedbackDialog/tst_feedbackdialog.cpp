/*
 * Drives the feedback dialog through its real widgets and checks what it shows, refuses, composes
 * and sends. A local web double stands in for the service and records the requests, while stored
 * account values supply the details shown and the bearer token. Fields finds the dialog's widgets
 * by object name. Message boxes and the modal dialog run their own event loops, so timers started
 * beforehand must answer them; otherwise the test would wait for ever.
 */
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/FeedbackDialog/FeedbackDialog.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

using Vesk::Settings;
using Vesk::Service::Content::FeedbackType;
using Vesk::Testing::WebDouble;
using Vesk::UI::Core::FeedbackDialog;

namespace {
// Closes each message box that comes up with OK and keeps its text.
class BoxReader : public QObject
{
public:
    BoxReader()
    {
        // The timer keeps firing inside a box's own event loop, which is how a box can be closed
        // while the code that opened it is still waiting. findChild looks only below each
        // top-level widget, so the box is found as a child of its window.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = top->findChild<Vesk::UI::Core::MessageBox*>())
                    if (box->isVisible()) {
                        // The text is taken before the click, since closing may take the box away.
                        // Hidden boxes are passed over, so one already answered is not recorded
                        // again.
                        shown << box->text();
                        box->button(QMessageBox::Ok)->click();
                    }
        });
        m_timer.start(20);
    }
    QStringList shown;

private:
    QTimer m_timer;
};

// Borrowed pointers into one dialog, which must outlive this struct. A renamed widget gives a null
// pointer here, and the button box is used at once, so changing its object name would crash the
// constructor.
struct Fields
{
    explicit Fields(FeedbackDialog& d)
        : type(d.findChild<QComboBox*>(QStringLiteral("comboBox"))),
          pages(d.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))),
          text(d.findChild<QTextEdit*>(QStringLiteral("textEdit"))),
          title(d.findChild<QLineEdit*>(QStringLiteral("lineEditBookTitle"))),
          author(d.findChild<QLineEdit*>(QStringLiteral("lineEditAuthor"))),
          publisher(d.findChild<QLineEdit*>(QStringLiteral("lineEditPublisher"))),
          otherInfo(d.findChild<QTextEdit*>(QStringLiteral("textEditOtherInfo"))),
          ok(d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok))
    {}
    // Selects by the stored type value, because the entries do not stand in numeric order. A type
    // missing from the list would give index -1 and clear the selection.
    void choose(FeedbackType t) { type->setCurrentIndex(type->findData(int(t))); }

    QComboBox* type;
    QStackedWidget* pages;
    QTextEdit* text;
    QLineEdit *title, *author, *publisher;
    QTextEdit* otherInfo;
    QPushButton* ok;
};
} // namespace

class FeedbackDialogTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;

    QVector<WebDouble::Request> sent() const { return m_double.requestsTo(QStringLiteral("/desktop/feedback")); }

private slots:
    void initTestCase()
    {
        m_double.useAsServiceBase();
        QVERIFY(Settings::storeAccountValues({{QStringLiteral("personId"), QStringLiteral("p1001")},
                                              {QStringLiteral("accessToken"), QStringLiteral("token-5f1c")},
                                              {QStringLiteral("name"), QStringLiteral("Sara Karimi")},
                                              {QStringLiteral("email"), QStringLiteral("reader@example.org")},
                                              {QStringLiteral("mobile"), QStringLiteral("+98 912")}},
                                             true));
    }

    void init()
    {
        m_double.reset();
        // Runs before each data row as well as each test, so the exact request count in
        // sendsToTheService covers one send only.
        m_double.clearRequests();
    }

    void showsTheAccountAndTheTypes()
    {
        FeedbackDialog d;
        Fields f(d);
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Sara Karimi"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("Email"))->text(), QStringLiteral("reader@example.org"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("MobileNumber"))->text(), QStringLiteral("+98 912"));
        QStringList entries;
        QList<int> data;
        for (int i = 0; i < f.type->count(); ++i) {
            entries << f.type->itemText(i);
            data << f.type->itemData(i).toInt();
        }
        QCOMPARE(entries, (QStringList{"", "Software Bug", "Content Issue", "Feature Suggestion",
                                       "Book Suggestion", "Criticism", "Other"}));
        // The data, not the index, is the type: entry 1, Software Bug, holds 3. The empty entry
        // needs -1 because 0 is a real type, Other.
        QCOMPARE(data, (QList<int>{-1, 3, 2, 4, 5, 6, 0}));
        QCOMPARE(int(d.getFeedbackType()), -1);

        FeedbackDialog chosen(FeedbackType::Criticism, nullptr);
        QCOMPARE(chosen.getFeedbackType(), FeedbackType::Criticism);
    }

    void validation_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("warning");
        QTest::newRow("no type, text written") << -1 << "hello" << "Please select feedback type.";
        QTest::newRow("spaces and line breaks") << int(FeedbackType::SoftwareBug) << " \n\t \n"
                                                << "Message text is empty.";
        // The text is typed on the ordinary page while the book form is chosen and empty, so it
        // must not count as a message.
        QTest::newRow("empty book form, text on the other page")
            << int(FeedbackType::BookSuggestion) << "hello" << "Message text is empty.";
        QTest::newRow("valid") << int(FeedbackType::Other) << "  hello  " << "";
    }

    void validation()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, warning);
        FeedbackDialog d;
        Fields f(d);
        f.text->setPlainText(text);
        // Looks the value up directly because the type may be -1, which selects the empty first
        // entry.
        f.type->setCurrentIndex(f.type->findData(type));
        QSignalSpy accepted(&d, &FeedbackDialog::accepted);
        // Must exist before OK is clicked: a warning box opens within the click, and nothing else
        // would close it.
        BoxReader boxes;
        d.show();
        f.ok->click();
        QCOMPARE(boxes.shown, warning.isEmpty() ? QStringList() : QStringList{warning});
        // A warning has to keep the dialog from being accepted; only the valid row gives the
        // signal, once.
        QCOMPARE(accepted.size(), warning.isEmpty() ? 1 : 0);
        if (warning.isEmpty())
            QCOMPARE(d.geFeedbacktMessage(), QStringLiteral("hello"));
    }

    void bookSuggestionIsJson()
    {
        FeedbackDialog d;
        Fields f(d);
        f.choose(FeedbackType::BookSuggestion);
        QCOMPARE(f.pages->currentIndex(), 1);
        f.otherInfo->setPlainText(QStringLiteral("  چاپ دوم، ۱۳۹۰ \n"));
        const QString message = d.geFeedbacktMessage();
        QVERIFY(message.contains(QLatin1Char('\n'))); // indented
        const QJsonObject book = QJsonDocument::fromJson(message.toUtf8()).object();
        // Fields left blank are still present as empty strings, and the other text loses its outer
        // blanks and line break but keeps its Persian digits. The comparison does not depend on
        // key order.
        QCOMPARE(book, (QJsonObject{{"title", ""}, {"author", ""}, {"publisher", ""},
                                    {"otherInfo", QStringLiteral("چاپ دوم، ۱۳۹۰")}}));
    }

    // Only the page of the chosen type counts; the other keeps its text.
    void switchingPagesKeepsText()
    {
        FeedbackDialog d;
        Fields f(d);
        f.choose(FeedbackType::SoftwareBug);
        f.text->setPlainText(QStringLiteral("crash on open"));
        f.choose(FeedbackType::BookSuggestion);
        f.title->setText(QStringLiteral("Title"));
        // The space after the colon comes from the indented JSON form, so compact output would
        // fail this check too.
        QVERIFY(d.geFeedbacktMessage().contains(QStringLiteral("\"title\": \"Title\"")));
        f.choose(FeedbackType::ContentIssue);
        QCOMPARE(f.pages->currentIndex(), 0);
        QCOMPARE(d.geFeedbacktMessage(), QStringLiteral("crash on open"));
        f.choose(FeedbackType::BookSuggestion);
        QCOMPARE(f.title->text(), QStringLiteral("Title"));
    }

    // A send the service takes; then one it refuses: the dialog comes back
    // with the text kept, and is cancelled.
    void sendsToTheService_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("delivered") << 0;
        QTest::newRow("refused") << 500;
    }

    void sendsToTheService()
    {
        QFETCH(int, status);
        // Status 0 means no override: the double answers as it does by default.
        if (status)
            m_double.setStatus(QStringLiteral("/desktop/feedback"), status);
        int rounds = 0;
        QString keptText;
        QTimer dialogs;
        // execFeedbackDialog blocks until the dialog is finished, so this timer plays the user
        // from inside it. A tick that finds no visible feedback dialog in the active modal window
        // does nothing and waits for the next.
        connect(&dialogs, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* d = modal ? modal->findChild<FeedbackDialog*>() : nullptr;
            if (!d || !d->isVisible())
                return;
            Fields f(*d);
            // The first round fills in the form and sends it. A second comes only if the dialog
            // returns after a refusal; it notes the text still there and cancels, which lets the
            // call end.
            if (rounds++ == 0) {
                f.choose(FeedbackType::FeatureSuggestion);
                f.text->setPlainText(QStringLiteral("Night mode, please."));
                f.ok->click();
            } else {
                keptText = f.text->toPlainText();
                d->reject();
            }
        });
        dialogs.start(20);
        BoxReader boxes;
        const int result = Vesk::UI::Core::execFeedbackDialog(nullptr);
        dialogs.stop();

        // One request in both cases: a refusal is not retried by itself, and cancelling sends
        // nothing.
        QCOMPARE(sent().size(), 1);
        const WebDouble::Request request = sent().at(0);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer token-5f1c"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // Type 4 is the value that the Feature Suggestion entry carries in the type list.
        QCOMPARE(body, (QJsonObject{{"type", 4}, {"message", "Night mode, please."}}));
        QCOMPARE(boxes.shown.size(), 1);
        if (!status) {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(rounds, 1);
            QCOMPARE(boxes.shown.at(0), QStringLiteral("Your feedback was sent. Thank you."));
        } else {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(rounds, 2);
            // Only the opening sentence is fixed here; the box may add more after it.
            QVERIFY(boxes.shown.at(0).startsWith(QStringLiteral("Your feedback could not be sent.")));
            QCOMPARE(keptText, QStringLiteral("Night mode, please."));
        }
    }
};

VESK_TEST_MAIN(FeedbackDialogTest)
#include "tst_feedbackdialog.moc"
