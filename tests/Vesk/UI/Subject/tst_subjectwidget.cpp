#include "core/models/FacetModel.h"
#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Subject/SubjectFixture.h"
#include "Vesk/UI/Subject/Subject/CheckableModel.h"
#include "Vesk/UI/Subject/Subject/SubjectForm.h"
#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

#include <QAction>
#include <QBuffer>
#include <QMenu>

using namespace Vesk::Tests::SubjectFixture;

namespace {

QStringList column0(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data().toString();
    out.sort();
    return out;
}

void check(QAbstractItemModel& model, const QString& text)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.index(row, 0).data().toString() == text)
            model.setData(model.index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
}

} // namespace

namespace Vesk::UI::Subject {

class SubjectWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        const QString path = Vesk::Settings::getUserDataPath() + QStringLiteral("SubjectIndices.db");
        QVERIFY2(Tools::writeSubjectDatabase(path, data(), false, &error), qPrintable(error));
    }

    void construction()
    {
        SubjectWidget page;
        QCOMPARE(page.ui->tabWidget->count(), 3);
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::KeywordTab));
        fetchAllRows(page.keywordModel);
        QCOMPARE(column0(*page.keywordModel), QStringList({quoteAndPercent, "k1", "k2", "k3"}));
        QCOMPARE(column0(*page.keywordTypeModel), QStringList({"main", "side"}));
        QCOMPARE(page.bookModel->rowCount(), 2);
        QVERIFY(!page.ui->KeyBookIds_button->isHidden());
        QVERIFY(page.ui->keywordNavBtn->isHidden());
        QVERIFY(page.ui->relatedTabBgWidget->isHidden());
        QCOMPARE(page.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(SubjectWidget::toString(SubjectWidget::FieldName(15)), QString());
        QCOMPARE(SubjectWidget::filterItemsToString(SubjectWidget::FilterItems(6)), QString());
    }

    void navigation()
    {
        SubjectWidget page;
        fetchAllRows(page.keywordModel);
        check(*page.keywordModel, QStringLiteral("k1"));
        check(*page.keywordModel, QStringLiteral("k2"));

        // Results only carry the checks over.
        page.onShowResults();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::KeywordTab));
        QCOMPARE(page.subjectHideModel->rowCount(), 2);
        QVERIFY(page.subjectHideModel->selectedItems().isEmpty());

        page.onGoToTags();
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::TagTab));
        QCOMPARE(column0(*page.tagModel), QStringList({"t1", "t2"}));
        QCOMPARE(page.tagHideModel->fieldName(), QStringLiteral("Keyword"));
        QVERIFY(page.tagModel->checkedItems().isEmpty());

        // One item from the tag tab; its checks do not count.
        check(*page.tagModel, QStringLiteral("t2"));
        page.onGoToSubjectsSingle(QStringLiteral("t1"));
        QCOMPARE(page.currentTabIndex(), int(SubjectWidget::SubjectTab));
        QCOMPARE(column0(*page.subjectModel), QStringList({"s1", "s3"}));
    }

    // A keyword is a value: quotes, percent signs and SQL change nothing.
    void outsideText()
    {
        SubjectWidget page;
        page.onGoToTagsSingle(quoteAndPercent);
        QCOMPARE(column0(*page.tagModel), QStringList{"t4"});
        page.setCurrentTabIndex(SubjectWidget::KeywordTab);
        page.onGoToTagsSingle(hostile);
        QCOMPARE(page.tagModel->rowCount(), 0);
    }

    void viewOptions()
    {
        SubjectWidget page;
        QList<QAction*> actions = page.filterMenu->actions();
        QCOMPARE(actions.size(), 5);
        QCOMPARE(page.ui->filterButton->menu(), page.filterMenu);
        QVERIFY(!actions.at(2)->isChecked() && !actions.at(3)->isChecked());
        for (int i : {0, 1, 4})
            actions.at(i)->trigger();
        // The last part shown stays.
        QVERIFY(actions.at(4)->isChecked());
        QVERIFY(!actions.at(0)->isChecked() && !actions.at(1)->isChecked());
    }

    void savedState()
    {
        Vesk::Serialization::runQueuedRegistrations();
        QVERIFY(Vesk::Serialization::registeredObjectMap().contains(
            QStringLiteral("Vesk::UI::Subject::SubjectWidget")));
        QVERIFY(!Vesk::UI::registerSerializableObject<SubjectWidget>());
        SubjectWidget page;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(Vesk::Serialization::serialize(out, page));
        const QByteArray empty;
        QDataStream in(empty);
        QVERIFY(Vesk::Serialization::deserialize(in, page));
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(bytes.isEmpty());
    }
};

} // namespace Vesk::UI::Subject

VESK_TEST_MAIN(Vesk::UI::Subject::SubjectWidgetTest)
#include "tst_subjectwidget.moc"
