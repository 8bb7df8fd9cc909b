#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTextBrowser>
#include <QThread>

#include <memory>

using namespace Vesk::UI::Core;

namespace {

std::unique_ptr<QMimeData> ask(QWidget* widget, SelectionTypes::EnumAction action = SelectionTypes::Copy)
{
    return std::unique_ptr<QMimeData>(
        SelectedText::getSelectedText(SelectedTextArgs(widget, SelectionTypes::Range, action, QColor())));
}

class Panel : public QWidget
{
    Q_OBJECT
};

class Inner : public QWidget
{
    Q_OBJECT
};

class Outer : public QWidget
{
    Q_OBJECT
};

} // namespace

// One process for the whole registry: the cases run in order.
class TestSelectedText : public QObject
{
    Q_OBJECT
private slots:
    void registryInOrder()
    {
        // A null widget answers an empty text and registers nothing built in,
        // so a provider registered now for "QLineEdit" wins.
        auto none = ask(nullptr);
        QVERIFY(none && none->text().isEmpty());
        QVERIFY(SelectedText::registerWidget(QStringLiteral("QLineEdit"), [](SelectedTextArgs) {
            return SelectedText::getMimeDataForText("mine");
        }));
        QLineEdit edit("hello world");
        edit.setSelection(6, 5);
        QCOMPARE(ask(&edit)->text(), QString("mine"));

        // The built-in text browser provider.
        QTextBrowser browser;
        browser.setPlainText("abc def");
        QTextCursor cursor = browser.textCursor();
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        browser.setTextCursor(cursor);
        QCOMPARE(ask(&browser)->text(), QString("def"));

        // Unregistered classes, and subclasses of registered ones, answer
        // an empty text, never null.
        Panel panel;
        auto unregistered = ask(&panel);
        QVERIFY(unregistered && unregistered->text().isEmpty());
        QVERIFY(!SelectedText::registerWidget(static_cast<const QWidget*>(nullptr), nullptr));

        // A second registration is refused and keeps the first provider.
        QVERIFY(SelectedText::registerWidget(&panel, [](SelectedTextArgs a) {
            return SelectedText::getMimeDataForText(QString::number(a.action));
        }));
        QVERIFY(!SelectedText::registerWidget(&panel, [](SelectedTextArgs) { return nullptr; }));
        QCOMPARE(ask(&panel, SelectionTypes::AddNote)->text(), QString("2"));
    }

    // A provider may ask the registry again and register, while another
    // thread registers too: it runs with the registry unlocked.
    void providerRunsUnlocked()
    {
        Inner inner;
        QVERIFY(SelectedText::registerWidget(
            &inner, [](SelectedTextArgs) { return SelectedText::getMimeDataForText("inner"); }));
        Outer outer;
        bool writerFinished = false;
        QVERIFY(SelectedText::registerWidget(&outer, [&](SelectedTextArgs) {
            std::unique_ptr<QThread> writer(QThread::create(
                [] { SelectedText::registerWidget(QStringLiteral("FromOtherThread"), nullptr); }));
            writer->start();
            writerFinished = writer->wait(5000);
            SelectedText::registerWidget(QStringLiteral("FromProvider"), nullptr);
            return SelectedText::getSelectedText(
                SelectedTextArgs(&inner, SelectionTypes::Range, SelectionTypes::Copy, QColor()));
        }));
        QCOMPARE(ask(&outer)->text(), QString("inner"));
        QVERIFY(writerFinished);
        QVERIFY(!SelectedText::registerWidget(QStringLiteral("FromOtherThread"), nullptr));
        QVERIFY(!SelectedText::registerWidget(QStringLiteral("FromProvider"), nullptr));
    }
};

VESK_TEST_MAIN(TestSelectedText)
#include "tst_selectedtext.moc"
