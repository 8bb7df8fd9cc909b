/*
 * Opens PDF books through the document factory once the viewer is bound to it, and checks the
 * password dialogs and the import check on the way. The fixtures are written once into a temporary
 * directory, and the later tests build on them. Opening a locked book blocks in modal dialogs, so
 * a test first queues its answers with answer() and only then calls open().
 */
#include "core/document/IDocumentFactory.h"
#include "core/settings/Settings.h"
#include "document/pdf/Document.h"
#include "pdfviewer/widget/PdfBooks.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace Vesk;

// Binding the viewer lets PDF books open through its plug-in handler and ask
// for passwords with its dialogs.
class TestPdfBooks : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only creates the document for a file in the temporary directory; opening it is left to the
    // test. The factory is looked up on each call, after bindPdfBooks() has run.
    std::shared_ptr<Document::IDocument> book(const QString& name)
    {
        return Document::IDocumentFactory::registeredFactory(Document::DocumentFormat::Pbk)
            ->createDocument(m_dir.filePath(name), Document::DocumentFormat::Pbk);
    }

    // Answers the modal dialogs as they come, in order.
    void answer(QList<std::function<void(QWidget*)>> answers)
    {
        auto* timer = new QTimer(this);
        timer->setInterval(10);
        connect(timer, &QTimer::timeout, this, [timer, answers]() mutable {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || answers.isEmpty())
                return;
            // A dialog can still be the active one at the next tick, and must not use up the
            // answer meant for its successor.
            if (dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            answers.takeFirst()(dialog);
            if (answers.isEmpty())
                timer->deleteLater();
        });
        timer->start();
    }

private slots:
    void initTestCase()
    {
        Settings::setApplicationDirPath(Testing::buildRoot());
        bindPdfBooks();
        // Turns a failure reported by the plug-in handler into a test failure.
        PluginHandler::setFailureReporter([](const QString& text) { QFAIL(qPrintable(text)); });
        QVERIFY(PdfFixtures::writeTextPdf(m_dir.filePath("plain.pdf"), {"one", "two"}));
        // Encrypts the two-page file just written, so the order matters. "reader" is the password
        // that opens the copy in the tests below.
        QVERIFY(PdfFixtures::encrypt(m_dir.filePath("plain.pdf"), m_dir.filePath("locked.pdf"), "reader",
                                     "owner"));
    }

    void opensThroughTheViewer()
    {
        auto document = book("plain.pdf");
        QVERIFY(document->open());
        QCOMPARE(document->getPageCount(), 2);
        document->close();
    }

    void asksForThePassword()
    {
        // Collects titles and texts in the order in which the dialogs come, so one comparison
        // checks both wording and sequence.
        QStringList seen;
        answer({[&](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    QVERIFY(box);
                    seen << box->windowTitle() << box->text();
                    box->button(QMessageBox::Ok)->click();
                },
                [&](QWidget* w) {
                    auto* input = qobject_cast<QInputDialog*>(w);
                    QVERIFY(input);
                    seen << input->windowTitle() << input->labelText();
                    QCOMPARE(input->textEchoMode(), QLineEdit::Password);
                    input->setTextValue("reader");
                    input->accept();
                }});
        // The open() that takes a password is called on the concrete type, hence the cast.
        auto document = std::dynamic_pointer_cast<Document::PDF::Document>(book("locked.pdf"));
        // The wrong password brings the error box first and then the prompt; open() returns only
        // after the second answer, with the book open.
        QVERIFY(document->open("wrong"));
        QCOMPARE(seen, (QStringList{"Error", "Password is incorrect!", "Unlock locked", "Password:"}));
        QCOMPARE(document->getPageCount(), 2);
        document->close();
    }

    // The import reads a PDF book through the viewer before it takes it.
    void checksEveryPageItCounts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("detail"); // empty: taken
        const QByteArray plain = PdfFixtures::readBytes(m_dir.filePath("plain.pdf"));
        QTest::newRow("plain") << plain << QString();
        // Read with its password when it is opened.
        QTest::newRow("locked") << PdfFixtures::readBytes(m_dir.filePath("locked.pdf")) << QString();
        // This file counts two pages but its second cannot be reached; the message numbers pages
        // from 1.
        QTest::newRow("looping page tree")
            << PdfFixtures::loopingPdf() << QStringLiteral("page 2 of the 2 it counts cannot be read");
        QTest::newRow("damaged") << PdfFixtures::damaged(plain)
                                 << QStringLiteral("the PDF reader cannot open it");
    }

    void checksEveryPageItCounts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, detail);
        const QString path = m_dir.filePath("checked.pdf");
        QVERIFY(PdfFixtures::writeBytes(path, bytes));
        QString said;
        // The check returns true exactly when it has nothing to say, so one column describes both
        // results.
        QCOMPARE(checkPdfBook(path, &said), detail.isEmpty());
        QCOMPARE(said, detail);
    }

    void cancellingGivesUp()
    {
        answer({[](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click(); },
                [](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); }});
        auto document = std::dynamic_pointer_cast<Document::PDF::Document>(book("locked.pdf"));
        QVERIFY(!document->open("wrong"));
        // Rejecting the prompt ends the attempt: there is no second prompt, and the document stays
        // closed.
        QVERIFY(!document->isOpen());
    }
};

VESK_TEST_MAIN(TestPdfBooks)
#include "tst_pdfbooks.moc"
