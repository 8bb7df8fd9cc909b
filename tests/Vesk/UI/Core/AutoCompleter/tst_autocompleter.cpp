// Completion on a line edit: the prefix a pause in typing hands on, the
// minimum it needs, and a completion put in place of the word typed.
#include "tests/support/TestSupport.h"
#include "Vesk/UI/Core/AutoCompleter/AutoCompleter.h"

#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

namespace {

// Records the prefixes, as an engine's completer that queries anew does.
class RecordingCompleter : public Vesk::AutoCompleter
{
public:
    using AutoCompleter::AutoCompleter;
    QStringList prefixes;
    bool setCompletionPrefix(const QString& prefix) override
    {
        prefixes << prefix;
        return AutoCompleter::setCompletionPrefix(prefix);
    }
};

// Types a text as the keyboard does (QTest's key clicks know ASCII only).
void type(QLineEdit& edit, const QString& text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&edit, &press);
    }
}

Vesk::AutoCompleterSettings wordSettings()
{
    Vesk::AutoCompleterSettings settings;
    settings.delay = 0;
    settings.wordMode = 1;
    return settings;
}

} // namespace

class TestAutoCompleter : public QObject
{
    Q_OBJECT

private slots:
    void completesTheWordBeforeTheCursor()
    {
        QLineEdit edit;
        edit.show();
        QStringListModel words({QStringLiteral("علم"), QStringLiteral("علی"), QStringLiteral("کتب")});
        auto* completer = new RecordingCompleter(&edit);
        completer->setSettings(wordSettings());
        completer->setModel(&words);
        QCOMPARE(completer->parent(), &edit);

        type(edit, QStringLiteral("کتاب عل"));
        QTRY_COMPARE(completer->prefixes.value(completer->prefixes.size() - 1), QStringLiteral("عل"));
        QCOMPARE(completer->completer()->completionCount(), 2);

        QSignalSpy activated(completer, &Vesk::AutoCompleter::activated);
        const QModelIndex first = completer->completer()->completionModel()->index(0, 0);
        emit completer->completer()->activated(first);
        QCOMPARE(edit.text(), QStringLiteral("کتاب علم"));
        QCOMPARE(edit.cursorPosition(), edit.text().size());
        QCOMPARE(activated.size(), 1);
        // The row of the model the completer was given.
        const QModelIndex row = activated.first().first().value<QModelIndex>();
        QCOMPARE(row.model(), &words);
        QCOMPARE(row.row(), 0);
    }

    void shortPrefixesAreNotCompleted()
    {
        QLineEdit edit;
        QStringListModel words({QStringLiteral("علم")});
        Vesk::AutoCompleter completer(&edit);
        Vesk::AutoCompleterSettings settings = wordSettings();
        settings.minimumPrefixLength = 3;
        completer.setSettings(settings);
        completer.setModel(&words);
        QVERIFY(!completer.setCompletionPrefix(QStringLiteral("عل")));
        QVERIFY(completer.setCompletionPrefix(QStringLiteral("علم")));

        settings.wordMode = 0;
        completer.setSettings(settings);
        edit.setText(QStringLiteral("a b"));
        QCOMPARE(completer.currentPrefix(), QStringLiteral("a b"));
        Vesk::AutoCompleter withoutModel(&edit);
        QVERIFY(!withoutModel.setCompletionPrefix(QStringLiteral("abc")));
    }
};

VESK_TEST_MAIN(TestAutoCompleter)

#include "tst_autocompleter.moc"
