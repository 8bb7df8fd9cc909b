// The gallery page over the sample gallery: categories, tiles, pictures,
// sound, video and flash, and stepping through everything.
#include "core/models/Roles.h"
#include "core/settings/Settings.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidgetForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowForm.h"
#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

#include <QBuffer>
#include <QLabel>
#include <QListView>
#include <QResource>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>

using namespace Vesk;
using namespace Vesk::UI::Gallery;

class TestGalleryWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstCategoryListsItsSubtree();
    void pictureOpensLarge();
    void soundAndVideoPlay();
    void flashShowsTheMovieOrSaysItIsMissing();
    void tilesRunAsTheInterfaceReads();
    void steppingStopsAtTheEnds();
    void backspaceReturnsToTheList();
    void keepsNoState();

private:
    void selectCategory(const QString& title);
    QModelIndex listRow(int mediaId);
    QTemporaryDir m_dir;
    QString m_data;
    GalleryWidget* m_page = nullptr;
};

void TestGalleryWidget::initTestCase()
{
    Settings::setApplicationDirPath(m_dir.path());
    m_data = m_dir.path() + "/Data";
    QString error;
    QVERIFY2(Vesk::Tools::GalleryBuilder::buildSample(m_data, &error), qPrintable(error));
    QVERIFY(GalleryService::getInstance().open());
}

void TestGalleryWidget::init()
{
    m_page = new GalleryWidget;
    m_page->resize(1064, 600);
    m_page->show();
    QCOMPARE(m_page->form().titleLabel->text(), QString("TextLabel"));
    m_page->setParentNode(GalleryService::getInstance().getTreeRoot());
    QTRY_VERIFY(m_page->isInitialized());
}

void TestGalleryWidget::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void TestGalleryWidget::selectCategory(const QString& title)
{
    QTreeView* tree = m_page->form().galleryTreeWidget->getTreeView();
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchRecursive);
    QVERIFY2(!found.isEmpty(), qPrintable(title));
    tree->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect);
}

QModelIndex TestGalleryWidget::listRow(int mediaId)
{
    QAbstractItemModel* model = m_page->form().listWidgetGallery->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data(IdRole).toInt() == mediaId)
            return model->index(row, 0);
    return {};
}

void TestGalleryWidget::firstCategoryListsItsSubtree()
{
    const auto& ui = m_page->form();
    // "Pictures" holds two pictures and a sub-category with a third.
    QCOMPARE(ui.stackedWidget->currentIndex(), 0);
    QCOMPARE(ui.listWidgetGallery->model()->rowCount(), 3);
    QVERIFY(!ui.playerControlBgWidget->isVisible());
    ui.listWidgetGallery->selectionModel()->select(listRow(2), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(ui.listDescLabel->text(), QString("گل‌بوته‌ای با هشت گلبرگ"));
    // Another category: no tile is chosen, so none is described.
    selectCategory("صدا و فیلم");
    QCOMPARE(ui.listDescLabel->text(), QString());
}

void TestGalleryWidget::pictureOpensLarge()
{
    const auto& ui = m_page->form();
    // The picture filed in a sub-folder with "\" in its name.
    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(3)));
    QCOMPARE(ui.stackedWidget->currentIndex(), 1);
    UI::SlideShow::SlideShowForm* slides = ui.slideShowWidget->form();
    QVERIFY(slides->hasPicture());
    QCOMPARE(slides->currentNumber(), 3);
    QCOMPARE(ui.slideShowWidget->findChild<QLabel*>("imageDescLabel")->text(),
             QString("ستاره‌ی هشت‌پر"));
    // The tree follows the picture to its own category.
    QTreeView* tree = ui.galleryTreeWidget->getTreeView();
    QCOMPARE(tree->currentIndex().data(IdRole).toInt(), 3);
    QCOMPARE(ui.listWidgetGallery->model()->rowCount(), 3); // the list stays

    // The show moving on by itself brings the next picture's title along.
    const QString third = ui.titleLabel->text();
    QVERIFY(!third.isEmpty());
    emit ui.slideShowWidget->changeItem(0);
    QVERIFY(!ui.titleLabel->text().isEmpty());
    QVERIFY(ui.titleLabel->text() != third);
}

void TestGalleryWidget::soundAndVideoPlay()
{
    const auto& ui = m_page->form();
    selectCategory("صدا و فیلم");
    QCOMPARE(ui.stackedWidget->currentIndex(), 0);
    QCOMPARE(ui.listWidgetGallery->model()->rowCount(), 2);
    // The page and its bar are made without the player: its module, and the
    // media libraries with it, are loaded on the first play.
    QVERIFY(!UI::Core::MediaPlayer::existing());

    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(4)));
    QCOMPARE(ui.stackedWidget->currentIndex(), 2);
    QVERIFY(ui.playerControlBgWidget->isVisible());
    QCOMPARE(ui.PlayerShow->currentPage(), 3);
    QCOMPARE(ui.PlayerShow->spokemanImage(), m_data + "/Gallery/Images/speaker.png");
    QCOMPARE(ui.PlayerControls->source(), m_data + "/Gallery/Sounds/tone.wav");
    QCOMPARE(ui.titleLabel->text(), QString("صدا و فیلم"));
    // The controls took the player over and gave it the file; without a
    // sound device the player either plays or says why it cannot.
    QVERIFY(ui.PlayerControls->drivesPlayer());
    UI::Core::MediaPlayer* player = UI::Core::PlayerControlsWidget::mediaPlayer();
    QCOMPARE(player->metaObject()->className(), "Vesk::UI::Player::SystemMediaPlayer");
    QCOMPARE(player->media(), QUrl::fromLocalFile(m_data + "/Gallery/Sounds/tone.wav"));
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == UI::Core::MediaPlayer::PlayingState ||
                                 !ui.PlayerControls->message().isEmpty(),
                             10000);

    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(5)));
    QCOMPARE(ui.PlayerShow->currentPage(), 0);
    QCOMPARE(ui.PlayerControls->source(), m_data + "/Gallery/Videos/ball.ogv");
    QCOMPARE(player->media(), QUrl::fromLocalFile(m_data + "/Gallery/Videos/ball.ogv"));
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == UI::Core::MediaPlayer::PlayingState ||
                                 !ui.PlayerControls->message().isEmpty(),
                             10000);
    ui.PlayerControls->stop();

    // A media whose file is gone: the bar asks where it is, and once the
    // reader cancels says so and plays nothing.
    ui.PlayerControls->setSource(m_data + "/Gallery/Sounds/gone.wav");
    Vesk::Testing::clickInNextMessageBox(QMessageBox::Cancel);
    ui.PlayerControls->play();
    QVERIFY(ui.PlayerControls->message().startsWith(QString("File not exist. Please put disk ")));
    QVERIFY(player->state() != UI::Core::MediaPlayer::PlayingState);

    // A speaker picture gone from disk gives the default picture (the
    // theme's), not the one shown before.
    QVERIFY(QResource::registerResource(Vesk::Testing::buildRoot() + "/Bin/Vesk.UI.Theme.bin"));
    QVERIFY(QFile::rename(m_data + "/Gallery/Images/speaker.png", m_data + "/Gallery/Images/speaker.bak"));
    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(4)));
    const QString shown = ui.PlayerShow->spokemanImage();
    QVERIFY(QFile::rename(m_data + "/Gallery/Images/speaker.bak", m_data + "/Gallery/Images/speaker.png"));
    QCOMPARE(shown, QString(":/Resources/images/DefaultSoundBg.png"));
    ui.PlayerControls->stop();
}

void TestGalleryWidget::flashShowsTheMovieOrSaysItIsMissing()
{
    const auto& ui = m_page->form();
    // A category with a single item shows it at once.
    selectCategory("پویانمایی");
    QCOMPARE(ui.stackedWidget->currentIndex(), 3);
    QCOMPARE(m_page->currentFlashWidget()->filePath(), m_data + "/Gallery/Flash/intro.swf");
    // Missing from the flash folder, the movie is looked for among the
    // videos; it is not there either.
    const QString movie = m_data + "/Gallery/Flash/intro.swf";
    QVERIFY(QFile::rename(movie, movie + ".bak"));
    selectCategory("صدا و فیلم");
    selectCategory("پویانمایی");
    UI::Core::FlashWidget* flash = m_page->currentFlashWidget();
    QVERIFY(flash->filePath().endsWith("Videos/intro.swf"));
    QTRY_COMPARE(flash->message(), QString("The file \u2066intro.swf\u2069 does not exist."));
    QVERIFY(QFile::rename(movie + ".bak", movie));
    QCOMPARE(ui.flashBgWidget->findChildren<UI::Core::FlashWidget*>().size(), 1);
}

// In a right-to-left interface the first tile is on the right.
void TestGalleryWidget::tilesRunAsTheInterfaceReads()
{
    QListView* list = m_page->form().listWidgetGallery;
    QCOMPARE(list->layoutDirection(), Qt::LeftToRight);
    qApp->setLayoutDirection(Qt::RightToLeft);
    const Qt::LayoutDirection direction = list->layoutDirection();
    const QRect first = list->visualRect(list->model()->index(0, 0));
    const QRect second = list->visualRect(list->model()->index(1, 0));
    qApp->setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(direction, Qt::RightToLeft);
    QVERIFY(first.left() > second.left());
}

void TestGalleryWidget::steppingStopsAtTheEnds()
{
    const auto& ui = m_page->form();
    // Everything below the root, in gallery order: pictures 1, 2, 3, then
    // sound 4, video 5, flash 6.
    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(1)));
    QCOMPARE(m_page->currentItemPosition(), 0);
    QMetaObject::invokeMethod(m_page, "onPrev");
    QCOMPARE(m_page->currentItemPosition(), 0);
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(m_page, "onNext");
    QCOMPARE(ui.stackedWidget->currentIndex(), 2);
    QCOMPARE(ui.PlayerControls->source(), m_data + "/Gallery/Sounds/tone.wav");
    QCOMPARE(ui.galleryTreeWidget->getTreeView()->currentIndex().data(IdRole).toInt(), 4);
    QCOMPARE(ui.titleLabel->text(), QString("صدا و فیلم")); // not the pictures' category
    for (int i = 0; i < 5; ++i)
        QMetaObject::invokeMethod(m_page, "onNext");
    QCOMPARE(m_page->currentItemPosition(), 5);
    QCOMPARE(ui.stackedWidget->currentIndex(), 3);
}

void TestGalleryWidget::backspaceReturnsToTheList()
{
    const auto& ui = m_page->form();
    QMetaObject::invokeMethod(m_page, "onItemDoubleClicked", Q_ARG(QModelIndex, listRow(1)));
    QTest::keyClick(m_page, Qt::Key_Backspace);
    QCOMPARE(ui.stackedWidget->currentIndex(), 0);
    selectCategory("پویانمایی"); // one item: nothing to return to
    QTest::keyClick(m_page, Qt::Key_Backspace);
    QCOMPARE(ui.stackedWidget->currentIndex(), 3);
}

void TestGalleryWidget::keepsNoState()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << *m_page;
    QVERIFY(bytes.isEmpty());
}

VESK_TEST_MAIN(TestGalleryWidget)
#include "tst_gallerywidget.moc"
