/*
 * Checks that PluginHandler chooses a document's plug-in by what the file holds, not by its
 * suffix, and that a plug-in which cannot be loaded is reported once. The slots depend on their
 * order: the application directory first points at a temporary folder without plug-ins, then at
 * the build tree, which the last two slots need. Reports gather in one list over the whole run.
 */
#include "core/settings/Settings.h"
#include "pdfviewer/widget/PluginHandler.h"
#include "tests/support/TestSupport.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QTemporaryDir>

#include <memory>

using namespace Vesk;

class TestPluginHandler : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QStringList m_reports;

private slots:
    void initTestCase()
    {
        PluginHandler::setFailureReporter([this](const QString& text) { m_reports << text; });
        QVERIFY(PdfFixtures::writeTextPdf(m_dir.filePath("book.txt"), {"A PDF under another name"}));
        // The names mislead on purpose: book.txt is a PDF, text.pdf plain words and page.pdf
        // PostScript, so a choice by suffix would fail.
        QVERIFY(PdfFixtures::writeBytes(m_dir.filePath("text.pdf"), "only some words\n"));
        QVERIFY(
            PdfFixtures::writeBytes(m_dir.filePath("page.pdf"), "%!PS-Adobe-3.0\n%%Pages: 1\nshowpage\n"));
    }

    // Runs first: the plug-in is not in the installation yet.
    void aMissingPlugInIsReportedOnce()
    {
        Settings::setApplicationDirPath(m_dir.path());
        // An ignored message must be announced before the call that logs it and is used up by one
        // match, hence the same pair before the second attempt.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Could not load plug-in:.*"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
        QVERIFY(!PluginHandler::loadDocument(m_dir.filePath("book.txt")));
        QCOMPARE(m_reports, QStringList{"Could not load PDF plug-in!"});
        // Tried again at every request, reported no more.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Could not load plug-in:.*"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*"));
        QVERIFY(!PluginHandler::createPdfSettingsWidget(nullptr));
        QCOMPARE(m_reports.size(), 1);
    }

    void opensByContent()
    {
        Settings::setApplicationDirPath(Testing::buildRoot());
        std::unique_ptr<Model::Document> document(PluginHandler::loadDocument(m_dir.filePath("book.txt")));
        QVERIFY(document);
        QCOMPARE(document->numberOfPages(), 1);

        QTest::ignoreMessage(QtDebugMsg, "Unknown file type: \"text/plain\"");
        QVERIFY(!PluginHandler::loadDocument(m_dir.filePath("text.pdf")));
        // PostScript is known and has no plug-in: no word about it.
        QVERIFY(!PluginHandler::loadDocument(m_dir.filePath("page.pdf")));

        std::unique_ptr<QWidget> parent(new QWidget);
        QVERIFY(PluginHandler::createPdfSettingsWidget(parent.get()));
        // Still the one report of the first slot, as the list is never cleared.
        QCOMPARE(m_reports.size(), 1);
    }

    // Books are opened by the indexer's threads as well.
    void opensOffTheGuiThread()
    {
        // Declared before the thread, whose lambda writes to it, and read after wait() has
        // returned.
        std::unique_ptr<Model::Document> document;
        std::unique_ptr<QThread> thread(QThread::create(
            [&] { document.reset(PluginHandler::loadDocument(m_dir.filePath("book.txt"))); }));
        thread->start();
        QVERIFY(thread->wait(30000));
        QVERIFY(document);
    }
};

VESK_TEST_MAIN(TestPluginHandler)
#include "tst_pluginhandler.moc"
