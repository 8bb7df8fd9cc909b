/*
 * Checks ListWidgetDialog, which lets the user tick rows of a model and confirm with OK. The cases
 * share a small tree of tickable items, change its ticks directly or through the dialog's buttons,
 * and look at the model and at whether OK is enabled. The dialog comes from a factory function as
 * a pair: the first half is the window, the second the widget inside it. The last case runs the
 * dialog modally and checks its answer and its deletion.
 */
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/ListDialog/ListWidgetDialog.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

using Vesk::UI::Core::ListWidgetDialog;

namespace {

// The new item has no owner yet. Appending it to a row or a model hands it over, and both uses in
// tree() do so straight away.
QStandardItem* checkable(const QString& text, Qt::CheckState state)
{
    auto* item = new QStandardItem(text);
    item->setCheckable(true);
    item->setCheckState(state);
    return item;
}

// Two top-level rows; the first (unticked) has a ticked and a partly ticked
// leaf, the second is a ticked leaf.
std::unique_ptr<QStandardItemModel> tree()
{
    auto model = std::make_unique<QStandardItemModel>();
    auto* parent = checkable(QStringLiteral("فقه"), Qt::Unchecked);
    parent->appendRow(checkable(QStringLiteral("طهارت"), Qt::Checked));
    parent->appendRow(checkable(QStringLiteral("صلاة"), Qt::PartiallyChecked));
    model->appendRow(parent);
    model->appendRow(checkable(QStringLiteral("تفسیر"), Qt::Unchecked));
    return model;
}

// A negative child means the top-level row itself; otherwise the child in the first column is
// read. The row and the child must exist, since a missing item is a null pointer.
Qt::CheckState state(QStandardItemModel& model, int row, int child = -1)
{
    QStandardItem* item = model.item(row);
    if (child >= 0)
        item = item->child(child);
    return item->checkState();
}

// The button is found through the first button box below the dialog, so a second box in it could
// make this return another OK.
QPushButton* ok(ListWidgetDialog* dialog)
{
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

} // namespace

// Each case declares its model before the dialog pair. Locals are destroyed in reverse order, so
// the model outlives the pair that shows it.
class TestListWidgetDialog : public QObject
{
    Q_OBJECT
private slots:
    // OK starts disabled and follows the top-level ticks: ticked leaves under
    // an unticked row do not count, a partly ticked row does, and a change of
    // another role leaves it alone.
    void okFollowsTopLevelTicks()
    {
        auto model = tree();
        model->item(1)->setCheckState(Qt::Checked);
        auto made = ListWidgetDialog::createListWidgetDialog(model.get(), QStringLiteral("کتاب‌ها"),
                                                             QString(), QString(), nullptr);
        ListWidgetDialog* dialog = made.second;
        // The second row is already ticked when the dialog is made, yet OK is off. The state at
        // the start is not looked at; the changes that follow are what counts.
        QVERIFY(!ok(dialog)->isEnabled());

        model->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(!ok(dialog)->isEnabled());
        model->item(0)->setCheckState(Qt::PartiallyChecked);
        QVERIFY(ok(dialog)->isEnabled());
        model->item(0)->setCheckState(Qt::Unchecked);
        QVERIFY(!ok(dialog)->isEnabled());

        dialog->setEnableOk(true);
        // No row is ticked at this point and OK was switched on by hand. If a change of text made
        // the dialog count the ticks, it would find none and switch OK off again.
        model->item(1)->setText(QStringLiteral("تاریخ"));
        QVERIFY(ok(dialog)->isEnabled());

        dialog->setAutoDisableOk(false);
        model->item(1)->setCheckState(Qt::Unchecked);
        QVERIFY(ok(dialog)->isEnabled());
    }

    void selectionButtons()
    {
        auto model = tree();
        auto made = ListWidgetDialog::createListWidgetDialog(model.get(), QStringLiteral("t"), QString(),
                                                             QString(), nullptr);
        ListWidgetDialog* dialog = made.second;

        dialog->selectInverse();
        QCOMPARE(state(*model, 0), Qt::Unchecked); // a row with children is only descended into
        QCOMPARE(state(*model, 0, 0), Qt::Unchecked);
        QCOMPARE(state(*model, 0, 1), Qt::Unchecked); // partly ticked counts as ticked
        // The second row has no children, so it is turned over itself, from unticked to ticked.
        // This tick is what enables OK, as the first row remains unticked.
        QCOMPARE(state(*model, 1), Qt::Checked);
        QVERIFY(ok(dialog)->isEnabled());

        dialog->findChild<QPushButton*>(QStringLiteral("pushButton_selectNone"))->click();
        QCOMPARE(state(*model, 1), Qt::Unchecked);
        QVERIFY(!ok(dialog)->isEnabled());

        dialog->findChild<QPushButton*>(QStringLiteral("pushButton_selectAll"))->click();
        // Select all ticks the top-level row itself, unlike the inversion above, which passes over
        // a row with children and turns its leaves.
        QCOMPARE(state(*model, 0), Qt::Checked);
        QCOMPARE(state(*model, 0, 0), Qt::Unchecked); // leaves are not touched
        QVERIFY(ok(dialog)->isEnabled());
    }

    void messageAndOkText()
    {
        auto model = tree();
        auto plain = ListWidgetDialog::createListWidgetDialog(model.get(), QStringLiteral("t"), QString(),
                                                              QString(), nullptr);
        // The dialog has not been shown, so isVisible would be false for the label in any case.
        // isHidden tells whether it was hidden on purpose, which an empty message must cause.
        QVERIFY(plain.second->findChild<QLabel*>(QStringLiteral("label"))->isHidden());
        const QString standardOk = ok(plain.second)->text();
        // The standard text depends on platform and language, so it is just required to be there:
        // an empty text for OK must not blank the button.
        QVERIFY(!standardOk.isEmpty());

        auto named = ListWidgetDialog::createListWidgetDialog(
            model.get(), QStringLiteral("t"), QStringLiteral("کتاب‌ها را برگزینید"),
            QStringLiteral("حذف"), nullptr);
        auto* label = named.second->findChild<QLabel*>(QStringLiteral("label"));
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("کتاب‌ها را برگزینید"));
        QCOMPARE(ok(named.second)->text(), QStringLiteral("حذف"));
        QCOMPARE(named.first->windowTitle(), QStringLiteral("t"));
    }

    void replacedModelIsNoLongerWatched()
    {
        auto first = tree();
        auto second = tree();
        auto made = ListWidgetDialog::createListWidgetDialog(first.get(), QStringLiteral("t"), QString(),
                                                             QString(), nullptr);
        ListWidgetDialog* dialog = made.second;
        dialog->setModel(second.get(), {});
        QCOMPARE(dialog->model(), second.get());
        // Were the dialog still connected to the first model, this tick would enable OK. The same
        // tick in the second model then shows that the new one is watched.
        first->item(1)->setCheckState(Qt::Checked);
        QVERIFY(!ok(dialog)->isEnabled());
        second->item(1)->setCheckState(Qt::Checked);
        QVERIFY(ok(dialog)->isEnabled());
    }

    void execAnswers()
    {
        // An empty pair has nothing to run and counts as rejected, and a missing model yields no
        // dialog. Callers have to test the second half for null before using it.
        QCOMPARE(ListWidgetDialog::execListWidgetDialog(ListWidgetDialog::Dialog()), QDialog::Rejected);
        QCOMPARE(ListWidgetDialog::createListWidgetDialog(nullptr, QStringLiteral("t"), QString(), QString(),
                                                          nullptr)
                     .second,
                 nullptr);

        auto model = tree();
        auto made = ListWidgetDialog::createListWidgetDialog(model.get(), QStringLiteral("t"), QString(),
                                                             QString(), nullptr);
        QPointer<ListWidgetDialog> dialog = made.second;
        // The call below blocks until the dialog closes, so the clicks are queued first and run
        // inside its event loop. With the dialog as context, the timer does nothing if the dialog
        // is gone by then.
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->selectAll();
            ok(dialog)->click();
        });
        QCOMPARE(ListWidgetDialog::execListWidgetDialog(std::move(made)), QDialog::Accepted);
        // The dialog is deleted through the event queue. Such deletions wait for an event loop to
        // come round, and none runs here, so they are delivered by name before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
    }
};

VESK_TEST_MAIN(TestListWidgetDialog)
#include "tst_listwidgetdialog.moc"
