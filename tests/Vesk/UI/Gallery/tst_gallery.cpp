// The gallery's database, category tree, item model and tiles over small
// gallery.db files built here.
#include "core/models/Roles.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/SchemaCatalog.h"
#include "tests/support/TestSupport.h"
#include "tools/gallerybuilder/GalleryBuilder.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModeDelegate.h"
#include "Vesk/UI/Gallery/GalleryModel/GalleryModel.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryTree/GalleryTreeNode.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::UI::Gallery;
using Vesk::Tools::GalleryBuilder;

namespace {

// Loads one node inside a transaction that ends when the function returns; nothing is written, so
// nothing is committed. No session is opened here: two calls share objects only while the caller
// holds a GallerySession.
std::shared_ptr<GalleryTreeNode> node(Db::Database& db, int id)
{
    auto tm = TransactionManager(db.begin());
    return Db::find<GalleryTreeNode>(db, id);
}

// Keeps list order and repeats, so comparing the result checks the order of the media and how
// often each one appears.
QList<int> ids(const GalleryItems& items)
{
    QList<int> result;
    for (const auto& item : items)
        result << item.first->id();
    return result;
}

// The node is the second half of a pair and is asked for its id through data(). Read position by
// position beside ids(), the result tells which category filed which media.
QList<int> nodeIds(const GalleryItems& items)
{
    QList<int> result;
    for (const auto& item : items)
        result << item.second->data(0, IdRole).toInt();
    return result;
}

// Reaches the record's storing constructor, which only the mapper's users see.
struct StoredMedia : GalleryMedia
{
    // Constructing one inside a transaction that is then committed is enough to add a row;
    // schemaAndStoredRecord relies on that.
    explicit StoredMedia(Db::Database* db) : GalleryMedia(db) {}
};

} // namespace

// Qt Test runs the slots in the order they are declared, and that order matters: initTestCase
// builds tree.db, and serviceWaitsForTheFile copies it to where the service looks. mediaRecords
// and modelByPairsAndIds read through the service and need that copy.
class TestGallery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void serviceWaitsForTheFile();
    void mediaRecords();
    void itemsInGalleryOrder();
    void damagedTree();
    void sessionSharesObjects();
    void aLoadedTreeIsFreed();
    void nodeData();
    void modelByPairsAndIds();
    void tileGeometryAndBorders();
    void tileDescription();
    void tileWithoutPicture_data();
    void tileWithoutPicture();
    void sampleGallery();
    void schemaAndStoredRecord();

private:
    // Serves as the application directory for the whole run and is removed with the test object.
    QTemporaryDir m_dir;
    // The sound tree built by initTestCase. Later tests open it read-only, so none of them can
    // change what the next one sees.
    QString m_treePath;
};

void TestGallery::initTestCase()
{
    QVERIFY(m_dir.isValid());
    Settings::setApplicationDirPath(m_dir.path());
    // Only the folder is made. The service test first needs gallery.db to be absent, and
    // QFile::copy would not create a missing folder.
    QDir().mkpath(m_dir.path() + "/Data");

    // 1 root; 2 and 3 below it (3 inserted first, titled before 2); 4 below 2;
    // 10 a second root. Media 1 is filed under 2 and under its child 4.
    m_treePath = m_dir.path() + "/tree.db";
    GalleryBuilder b;
    QVERIFY(b.create(m_treePath));
    // After the id come the file, the description, the background file and the kind; nulls are
    // stored on purpose to see them come back as null strings.
    b.addMedia(1, "a.png", "first", QVariant(), Image);
    b.addMedia(2, "b.ogv", QVariant(), QVariant(), Video);
    b.addMedia(3, "c.wav", "third", "speaker.png", Sound);
    // 7 is none of the known kinds; mediaRecords expects it back as it is.
    b.addMedia(4, QVariant(), QVariant(), QVariant(), 7);
    // The last argument is the parent's id, null for a root.
    b.addCategory(1, "root", 0, QVariant());
    b.addCategory(3, "Alpha", 1, 1);
    b.addCategory(2, "Beta 12", 1, 1);
    b.addCategory(4, QVariant(), 2, 2);
    b.addCategory(10, "second root", 0, QVariant());
    // Category first, then media: this files media 3 directly under the root.
    b.file(1, 3);
    b.file(2, 1);
    b.file(2, QVariant()); // names no media: left out
    b.file(3, 2);
    b.file(4, 1);
    b.file(4, 4);
    QVERIFY2(b.ok(), qPrintable(b.error()));
}

// Before the file exists, open() reports false and the lookups give null instead of throwing. The
// failure must not stick either: the same instance has to open the file once it is there.
void TestGallery::serviceWaitsForTheFile()
{
    const QString path = Settings::getApplicationDirDataPath() + "gallery.db";
    auto& service = GalleryService::getInstance();
    QVERIFY(!service.open());
    QVERIFY(!service.getTreeRoot());
    QVERIFY(!service.getMedia(1));
    QVERIFY(!QFile::exists(path)); // nothing is created

    QVERIFY(QFile::copy(m_treePath, path));
    // Fetched again only to show that it is the same object, not a new one made after the file
    // appeared.
    auto& again = GalleryService::getInstance();
    QCOMPARE(&again, &service);
    QVERIFY(again.open());
    auto root = again.getTreeRoot();
    QVERIFY(root);
    QCOMPARE(root->data(0, IdRole).toInt(), 1); // the first of two roots
    QCOMPARE(root->getTitle(), QString("root"));
}

void TestGallery::mediaRecords()
{
    auto& service = GalleryService::getInstance();
    auto image = service.getMedia(1);
    QVERIFY(image);
    QCOMPARE(image->media(), QString("a.png"));
    QCOMPARE(image->type(), Image);
    // isNull() and not isEmpty(): a missing value must stay distinguishable from an empty text.
    QVERIFY(image->backgroundFile().isNull());

    auto video = service.getMedia(2);
    QVERIFY(video->description().isNull());
    QVERIFY(video->description().isEmpty());
    QCOMPARE(service.getMedia(3)->backgroundFile(), QString("speaker.png"));
    QCOMPARE(int(service.getMedia(4)->type()), 7); // handed on unchanged
    QVERIFY(!service.getMedia(99));
}

// For the tree from initTestCase the walk gives 3 from node 1, 1 from node 2, 1 and 4 from node 4,
// then 2 from node 3. The row of node 2 that names no media adds nothing, which leaves five pairs.
void TestGallery::itemsInGalleryOrder()
{
    auto db = Db::Database::open(m_treePath, Db::Database::ReadOnly);
    auto root = node(*db, 1);
    QVERIFY(root);
    QCOMPARE(root->type(), Category);
    // Own media first, then children by id (2 before 3 whatever the titles),
    // depth first; media 1 twice, each time with the node that files it.
    const GalleryItems items = root->getItems(true);
    QCOMPARE(ids(items), (QList<int>{3, 1, 1, 4, 2}));
    QCOMPARE(nodeIds(items), (QList<int>{1, 2, 4, 4, 3}));
    // Built once: the same list again, without reading.
    QCOMPARE(ids(root->getItems(false)), ids(items));

    // A freshly loaded node asked with false still gives its own media, though no list was built
    // for it before.
    auto leaf = node(*db, 3);
    QCOMPARE(ids(leaf->getItems(false)), QList<int>{2});
    // No media and no children: an empty list, not an error.
    QVERIFY(node(*db, 10)->getItems(true).isEmpty());
}

// The two kinds of damage show at different moments. A missing media lets the root load and throws
// only when the items are gathered, even though it is filed one level down; a missing parent
// already throws while the node itself is loaded.
void TestGallery::damagedTree()
{
    const QString path = m_dir.path() + "/damaged.db";
    GalleryBuilder b;
    QVERIFY(b.create(path));
    b.addCategory(1, "root", 0, QVariant());
    b.addCategory(2, "child", 1, 1);
    b.file(2, 42); // no such media
    // The parent 77 is never added.
    b.addCategory(5, "orphan", 1, 77);
    QVERIFY2(b.ok(), qPrintable(b.error()));

    auto db = Db::Database::open(path, Db::Database::ReadOnly);
    auto root = node(*db, 1);
    QVERIFY_EXCEPTION_THROWN(root->getItems(true), Db::ObjectNotPersistent);
    QVERIFY_EXCEPTION_THROWN(node(*db, 5), Db::ObjectNotPersistent);
}

// Within one session a record has one object, however it is reached. In the last check, outside
// the session, both temporaries live until the whole comparison is done, so the second node cannot
// reuse the first one's address.
void TestGallery::sessionSharesObjects()
{
    auto db = Db::Database::open(m_treePath, Db::Database::ReadOnly);
    {
        // Has to be alive across both loads, or the pointers below would differ.
        GallerySession session;
        auto two = node(*db, 2);
        auto four = node(*db, 4);
        // getParent() hands out the base type, so the node is cast to the same type before the
        // addresses are compared.
        QCOMPARE(four->getParent().get(), static_cast<ITreeNode*>(two.get()));
        // Media 1 is filed under both nodes and comes first in each.
        QCOMPARE(two->getMedias().first().get(), four->getMedias().first().get());
    }
    // Without a session every load is fresh.
    QVERIFY(node(*db, 2).get() != node(*db, 2).get());
}

// Children hold the parent that loaded them weakly: once the caller lets
// the root go, the whole tree goes, with or without a session.
void TestGallery::aLoadedTreeIsFreed()
{
    auto db = Db::Database::open(m_treePath, Db::Database::ReadOnly);
    for (const bool inSession : {false, true}) {
        // Weak pointers, declared outside the inner block, so they can be asked after the owners
        // are gone without keeping a node alive themselves.
        QList<std::weak_ptr<ITreeNode>> nodes;
        {
            // Declared before root, so it is destroyed after it; the nodes are let go while the
            // session still exists.
            std::unique_ptr<GallerySession> session(inSession ? new GallerySession : nullptr);
            auto root = node(*db, 1);
            // Gathering all the items loads the whole tree, which the walk below then visits.
            QCOMPARE(ids(root->getItems(true)), (QList<int>{3, 1, 1, 4, 2}));
            QList<ITreeNode::Pointer> open{root};
            // Visits level by level. The strong pointers in the queue are used up by the end, so
            // after the block nothing here still owns a node.
            while (!open.isEmpty()) {
                const ITreeNode::Pointer next = open.takeFirst();
                nodes << next;
                for (const auto& child : next->children()) {
                    QCOMPARE(child->getParent().get(), next.get());
                    open << child;
                }
            }
            // Nodes 1 to 4 must have been reached; with an empty list the expiry check below would
            // pass without testing anything.
            QVERIFY(nodes.size() > 3);
        }
        for (const auto& weak : nodes)
            QVERIFY2(weak.expired(), inSession ? "in a session" : "without a session");
    }
}

void TestGallery::nodeData()
{
    auto db = Db::Database::open(m_treePath, Db::Database::ReadOnly);
    auto beta = node(*db, 2);
    // The default locale belongs to the whole process, so it is put back to C further down.
    QLocale::setDefault(QLocale(QLocale::Persian, QLocale::Iran));
    // U+06F1 and U+06F2 are the Persian digits one and two, so "Beta 12" keeps its letters and
    // changes only its digits.
    const QString persian = QString("Beta ") + QChar(0x06F1) + QChar(0x06F2);
    for (int role : {int(Qt::DisplayRole), int(Qt::EditRole), int(Qt::ToolTipRole)})
        QCOMPARE(beta->data(0, role).toString(), persian);
    QLocale::setDefault(QLocale::c());
    // The same node now gives plain digits: the locale is applied when the text is asked for, not
    // when the node is loaded.
    QCOMPARE(beta->data(0, Qt::DisplayRole).toString(), QString("Beta 12"));
    QVERIFY(!beta->data(0, Qt::DecorationRole).isValid());
    QCOMPARE(beta->data(0, IdRole).toInt(), 2);
    QVERIFY(node(*db, 4)->getTitle().isNull());
}

void TestGallery::modelByPairsAndIds()
{
    auto db = Db::Database::open(m_treePath, Db::Database::ReadOnly);
    auto root = node(*db, 1);
    GalleryModel model;
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.headerData(3, Qt::Vertical, Qt::TextAlignmentRole).toInt(), 4);
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());

    model.setItems(root->getItems(true));
    QCOMPARE(model.rowCount(), 5);
    const QModelIndex sound = model.index(0, 0);
    QCOMPARE(sound.data(IdRole).toInt(), 3);
    QCOMPARE(sound.data(TypeRole).toInt(), int(Sound));
    QCOMPARE(sound.data(MediaRole).toString(), QString("c.wav"));
    QCOMPARE(sound.data(DescriptionRole).toString(), QString("third"));
    QCOMPARE(sound.data(BackgroundFileRole).toString(), QString("speaker.png"));
    // The model offers no display text; the values are reached through the roles above.
    QVERIFY(!sound.data(Qt::DisplayRole).isValid());
    // Row 1 is media 1 as filed under node 2. Row 2 is the same media under node 4, so the node
    // has to come from the pair and not from the media.
    auto holder = model.index(1, 0).data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>();
    QVERIFY(holder);
    QCOMPARE(holder->data(0, IdRole).toInt(), 2);

    // Ids go through the service (the gallery.db put in place above); an id
    // repeated gives the same record, one that names nothing gives no values.
    model.setItemsId({1, 1, 99});
    // The unknown id 99 keeps its row, so rows still match the positions in the list passed in.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(1, 0).data(MediaRole).toString(), QString("a.png"));
    QCOMPARE(model.index(0, 0).data(IdRole), model.index(1, 0).data(IdRole));
    // Rows set by id have no category to name.
    QVERIFY(!model.index(0, 0).data(TreeNodeRole).isValid());
    for (int role : {int(IdRole), int(TypeRole), int(MediaRole), int(DescriptionRole)})
        QVERIFY(!model.index(2, 0).data(role).isValid());

    // Replaces the three rows instead of adding to them.
    model.setItems(node(*db, 3)->getItems(true));
    QCOMPARE(model.rowCount(), 1);
}

// Canvas, rectangle and item size are 320, 310 and 300, all different, so a tile that followed the
// wrong one would put its edge elsewhere. The border is 3 pixels wide: the panel covers 3 to 296,
// and 297 is border again.
void TestGallery::tileGeometryAndBorders()
{
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), int(Image), TypeRole);
    GalleryModeDelegate delegate;
    delegate.setItemSize(300, 300);
    // The hint comes from setItemSize alone; an empty option and index are enough.
    QCOMPARE(delegate.sizeHint({}, {}), QSize(300, 300));

    struct Case
    {
        QStyle::State state;
        QColor border;
    };
    // Selected and hovered together has a colour of its own, so the delegate must test for the
    // pair before either state alone.
    const Case cases[] = {
        {QStyle::State_Selected | QStyle::State_MouseOver, QColor("#f1f1f1")},
        {QStyle::State_Selected, QColor("#c2c2c2")},
        {QStyle::State_MouseOver, QColor("#b5b5b5")},
        {QStyle::State_None, QColor(Qt::white)}, // transparent: the canvas shows
    };
    for (const Case& c : cases) {
        QImage canvas(320, 320, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 310, 310);
        option.state = c.state;
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();
        QCOMPARE(canvas.pixelColor(1, 1), c.border);
        // The panel follows the item size, not the rectangle.
        QCOMPARE(canvas.pixelColor(3, 3), QColor("#b5b5b5"));
        QCOMPARE(canvas.pixelColor(296, 296), QColor("#b5b5b5"));
        QCOMPARE(canvas.pixelColor(297, 297), c.border);
    }
}

void TestGallery::tileDescription()
{
    // A video or a movie with a picture of its own shows it at full size
    // and no caption; a sound carries its description under its (smaller)
    // picture, which shows the speaker and not the sound.
    const QString pictures = AppConfig::instance()->getDataProperty(DataProperty::GalleryImages);
    QVERIFY(QDir().mkpath(pictures));
    // Twice as wide as high, so the scaled sizes are easy to tell apart: 264 by 132 at full size,
    // 150 by 75 inside a sound's box.
    QImage own(200, 100, QImage::Format_RGB32);
    own.fill(Qt::magenta);
    QVERIFY(own.save(pictures + "wide.png"));
    for (int kind : {Sound, Video, Flash}) {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), kind, TypeRole);
        model.setData(model.index(0, 0), "wide.png", BackgroundFileRole);
        GalleryModeDelegate delegate;
        // Paints the same tile with a given description and returns the picture, so two results
        // differ only by what the description adds.
        auto paint = [&](const QString& description) {
            model.setData(model.index(0, 0), description, DescriptionRole);
            QImage canvas(270, 270, QImage::Format_ARGB32);
            canvas.fill(Qt::white);
            QPainter painter(&canvas);
            QStyleOptionViewItem option;
            option.rect = canvas.rect();
            delegate.paint(&painter, option, model.index(0, 0));
            return canvas;
        };
        const QImage described = paint("A tone");
        // Compares just the bottom 90 rows, with and without a description; a difference there
        // means a caption was drawn.
        const bool captioned = described.copy(0, 180, 270, 90) != paint(QString()).copy(0, 180, 270, 90);
        QCOMPARE(captioned, kind == Sound);
        // Full size: 264 by 132 in the middle; a sound's picture fits 150 by
        // 150 from 30 pixels down.
        const bool whole = described.pixelColor(5, 135) == QColor(Qt::magenta) &&
                           described.pixelColor(264, 70) == QColor(Qt::magenta);
        // At full size the picture covers rows 69 to 200 and columns 3 to 266, so both points lie
        // inside it. A centred picture 150 wide covers columns 60 to 209 and reaches neither.
        QCOMPARE(whole, kind != Sound);
        if (kind == Sound)
            QCOMPARE(described.pixelColor(135, 40), QColor(Qt::magenta));
    }

    // The limit is inclusive: 100 characters stay as they are, while 101 are cut to 100 and get
    // three dots.
    const QString hundred(100, QLatin1Char('x'));
    QCOMPARE(GalleryModeDelegate::tileDescription(hundred), hundred);
    QCOMPARE(GalleryModeDelegate::tileDescription(hundred + "y"), hundred + "...");
    QCOMPARE(GalleryModeDelegate::mediaPath("/g/", "sub\\a.png"), QString("/g/sub/a.png"));
}

// A video or a sound without a picture of its own shows its kind's with the
// description as title; a movie or a picture without one shows the panel
// only.
void TestGallery::tileWithoutPicture_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("panelOnly");
    QTest::newRow("picture") << int(Image) << true;
    QTest::newRow("video") << int(Video) << false;
    QTest::newRow("sound") << int(Sound) << false;
    QTest::newRow("movie") << int(Flash) << true;
}

// No background file is set in the model, which is the case under test; the description is there
// for every kind, so a kind that shows only the panel must ignore it.
void TestGallery::tileWithoutPicture()
{
    QFETCH(int, kind);
    QFETCH(bool, panelOnly);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), kind, TypeRole);
    model.setData(model.index(0, 0), "An animation of the night sky", DescriptionRole);
    GalleryModeDelegate delegate;
    QImage canvas(270, 270, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.rect = canvas.rect();
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    // A square of one colour, taken from the panel's own corner. The tile equals it only if no
    // picture and no text was drawn on the panel.
    QImage panel(264, 264, QImage::Format_ARGB32);
    panel.fill(canvas.pixelColor(3, 3));
    QCOMPARE(canvas.copy(3, 3, 264, 264) == panel, panelOnly);
    QCOMPARE(canvas.pixelColor(1, 1), QColor(Qt::white)); // no border, not hovered
}

void TestGallery::sampleGallery()
{
    // The installation's sample: every kind, and a picture whose file sits
    // in a subfolder named with "\".
    QTemporaryDir data;
    QString error;
    QVERIFY2(GalleryBuilder::buildSample(data.path(), &error), qPrintable(error));
    auto db = Db::Database::open(data.path() + "/gallery.db", Db::Database::ReadOnly);
    GallerySession session;
    auto root = node(*db, 1);
    const GalleryItems items = root->getItems(true);
    QSet<int> kinds;
    for (const auto& item : items) {
        kinds << item.first->type();
        // The kind serves as index into the folder list, so the list has to keep the order of the
        // enum's values.
        const QString folder = data.path() + "/Gallery/" +
                               QStringList{"Images/", "Videos/", "Sounds/", "Flash/"}.at(item.first->type());
        const QString path = GalleryModeDelegate::mediaPath(folder, item.first->media());
        // QFileInfo gives size 0 for a file that does not exist, so this catches missing and empty
        // files alike.
        QVERIFY2(QFileInfo(path).size() > 0, qPrintable(path));
    }
    QCOMPARE(kinds, (QSet<int>{Image, Video, Sound, Flash}));
}

void TestGallery::schemaAndStoredRecord()
{
    QTemporaryDir dir;
    auto db = Db::Database::open(dir.path() + "/g.db", Db::Database::ReadWrite | Db::Database::Create);
    QCOMPARE(Db::SchemaCatalog::entries("gallery"), (QStringList{"GalleryMedia", "GalleryTree"}));
    Db::SchemaCatalog::createSchema(*db, "gallery", false);
    // sqlite_master lists indexes and other objects beside tables, so the count is higher than the
    // two record types.
    QCOMPARE(db->select("SELECT name FROM sqlite_master").size(), 4);
    {
        // The transaction is begun before the record is made and committed while the record still
        // exists; the row is read back after both are gone.
        auto tm = TransactionManager(db->begin());
        StoredMedia stored(db.get());
        tm.commitIfOwner();
        QVERIFY(stored.getDB() == db.get());
    }
    const auto rows = db->select("SELECT \"id\", \"media\", \"description\", \"backgroundfile\", \"type\" "
                                 "FROM \"GalleryMedia\"");
    QCOMPARE(rows.size(), 1);
    // Nothing was set on the record, so these are its defaults: id 0, no media and the kind Image.
    QCOMPARE(rows[0].value(0).toInt(), 0);
    QVERIFY(rows[0].value(1).isNull());
    QCOMPARE(rows[0].value(4).toInt(), int(Image));
    // Asked to drop first, creation starts from empty tables.
    Db::SchemaCatalog::createSchema(*db, "gallery", true);
    // The select still works and finds no row: the table was made anew and the stored record went
    // with the old one.
    QCOMPARE(db->select("SELECT 1 FROM \"GalleryMedia\"").size(), 0);
}

VESK_TEST_MAIN(TestGallery)
#include "tst_gallery.moc"
