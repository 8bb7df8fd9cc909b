/*
 * Checks how a container links its child widgets to a buddy, the content widget they serve. A
 * child's object name is turned into a role, and the buddy is told of child and role through
 * IRelation, either when the buddy is set or when a child is named later. Recording widgets keep
 * these announcements in the order they arrive, so tests can compare order and repeats. The later
 * tests give a splitter or a stacked widget as the target instead, and check that checkable
 * buttons and panes or pages follow each other. The tests share no widgets.
 */
#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/Relation/IRelation.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"

#include "core/serialization/Serialization.h"

#include "tests/support/TestSupport.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>

using namespace Vesk::UI::Core;

namespace {
using Announcement = QPair<QObject*, WidgetRole>;

// A content widget that records what its panel announces.
class Content : public QWidget, public IRelation
{
public:
    // Appends without looking for repeats, since several tests count a second announcement of the
    // same widget as part of the expected result.
    void addRelatedWidget(QObject* widget, WidgetRole role) override { got << Announcement(widget, role); }
    QList<Announcement> got;
};

// A control that wants to know its content widget.
class AwareButton : public QPushButton, public IRelation
{
public:
    using QPushButton::QPushButton;
    // The reverse direction of Content: here the widget passed in is the content and the receiver
    // is the child.
    void addRelatedWidget(QObject* widget, WidgetRole role) override { told << Announcement(widget, role); }
    QList<Announcement> told;
};

// Made and named the way a form does it: added first, then named.
template <class T = QPushButton> T* named(QWidget* parent, const char* name)
{
    // The parent has to be set before the name: the container reacts to a child being named while
    // it is inside. With the two steps swapped, nothing would be announced, as
    // childNamedBeforeAddingIsNotAnnounced shows.
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Adds the button to the parent's layout if there is one, so the order of calls fixes the layout
// positions. The switch tests depend on that order to know which button opens which page.
QPushButton* checkable(QWidget* parent, const char* name)
{
    auto* b = named(parent, name);
    b->setCheckable(true);
    if (parent->layout())
        parent->layout()->addWidget(b);
    return b;
}
} // namespace

class TestContainer : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with roleNames by the _data suffix and runs roleNames once for each row,
    // so the two names must change together.
    void roleNames_data();
    void roleNames();
    void roleTable();
    void relationDefaults();

    void childNamedAfterBuddyIsAnnouncedAtOnce();
    void pendingChildrenAnnouncedOnSetBuddy();
    void renamingAndSecondBuddyAnnounceAgain();
    void relationAwareChildIsToldAboutContent();
    void nestedContainerTakesOuterBuddy();
    void nestedContainerCanRefuseOuterBuddy();
    void tabCornerContainersTakeBuddy();
    void childNamedBeforeAddingIsNotAnnounced();
    void sameNameAnnouncesFirstChild();
    void goneChildrenAndBuddyAreNotTouched();
    void windowOfMovedChildGoesWithTheContainer();

    void splitterSwitch();
    void stackedSwitch();
    void buttonsMustFillTheFirstPositions();
    void switchContainerUsesParentButtons();
    void stateIsEmpty();
};

// The rows show that the text before the first underscore decides the role and that case is
// ignored: "HideSplitter_container_2" gives HideSplitter, while "SEARCH" and "search" both give
// Search. A name without an underscore is used whole.
void TestContainer::roleNames_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("role");
    QTest::newRow("sectionBox_Combo") << "sectionBox_Combo" << int(WidgetRole::SectionBox);
    QTest::newRow("pageEdit_Page") << "pageEdit_Page" << int(WidgetRole::PageEdit);
    QTest::newRow("GotoBibliography_btn") << "GotoBibliography_btn" << int(WidgetRole::GoToBibliography);
    QTest::newRow("layout_widget") << "layout_widget" << int(WidgetRole::Layout);
    QTest::newRow("SEARCH") << "SEARCH" << int(WidgetRole::Search);
    QTest::newRow("search") << "search" << int(WidgetRole::Search);
    QTest::newRow("pageCount_") << "pageCount_" << int(WidgetRole::PageCount);
    QTest::newRow("HideSplitter_container_2") << "HideSplitter_container_2" << int(WidgetRole::HideSplitter);
    QTest::newRow("no role") << "label_3" << int(WidgetRole::None);
}

void TestContainer::roleNames()
{
    QFETCH(QString, objectName);
    QFETCH(int, role);
    // Through the container, as a form wires it.
    Content content;
    ContainerWidget container;
    container.setBuddy(&content);
    QWidget* child = named<QWidget>(&container, objectName.toLatin1().constData());
    // With the buddy already set, a name without a role produces no announcement, so there is no
    // first entry to look at and the test has to stop here.
    if (role == int(WidgetRole::None)) {
        QVERIFY(content.got.isEmpty());
        return;
    }
    QCOMPARE(content.got.size(), 1);
    QCOMPARE(content.got.first().first, child);
    QCOMPARE(int(content.got.first().second), role);
}

void TestContainer::roleTable()
{
    // The count is fixed on purpose: adding or removing a role makes this fail until the number is
    // updated.
    QCOMPARE(Vesk::enumNameCount<WidgetRole>(), 31);
    QCOMPARE(Vesk::enumFromName<WidgetRole>("BookMark"), WidgetRole::BookMark);
    QCOMPARE(Vesk::enumFromName<WidgetRole>("switchdocformat"), WidgetRole::SwitchDocFormat);
    QCOMPARE(Vesk::enumFromName<WidgetRole>("nothing", WidgetRole::None), WidgetRole::None);
    QVERIFY_EXCEPTION_THROWN(Vesk::enumFromName<WidgetRole>("nothing"), std::runtime_error);
    // Only the message is checked here. If nothing were thrown, this block would pass silently,
    // which is why the check before it insists on the exception.
    try {
        Vesk::enumFromName<WidgetRole>("nothing");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("the conversion failed"));
    }
}

void TestContainer::relationDefaults()
{
    Content content;
    // Content overrides only addRelatedWidget, so the calls through this reference reach the
    // interface's own defaults: a null selection model, and a triggered() that can be called
    // without any handling.
    IRelation& relation = content;
    QVERIFY(!relation.selectionModel());
    QAction action(QStringLiteral("Find"));
    relation.triggered(&action);
}

// No event loop runs between naming the child and the comparison, so the announcement has to
// happen within setObjectName itself.
void TestContainer::childNamedAfterBuddyIsAnnouncedAtOnce()
{
    Content content;
    ContainerWidget container;
    container.setBuddy(&content);
    auto* filter = named<QWidget>(&container, "Search_Filter");
    QCOMPARE(content.got, (QList<Announcement>{{filter, WidgetRole::Search}}));
}

// Setting the buddy announces the children already there, even those whose name has no role, which
// arrive as None. Once the buddy is set, a name without a role is passed over. The order of the
// two pending children is left open, hence contains().
void TestContainer::pendingChildrenAnnouncedOnSetBuddy()
{
    Content content;
    ContainerWidget container;
    auto* before = named<QWidget>(&container, "label_1");
    auto* next = named<QWidget>(&container, "NextPage_btnNext");
    QVERIFY(content.got.isEmpty());
    container.setBuddy(&content);
    QCOMPARE(content.got.size(), 2);
    QVERIFY(content.got.contains({before, WidgetRole::None}));
    QVERIFY(content.got.contains({next, WidgetRole::NextPage}));
    // Named after the buddy with no role: not announced.
    named<QWidget>(&container, "label_2");
    QCOMPARE(content.got.size(), 2);
}

// A rename announces the same button again under its new role. A buddy set later hears only the
// current name: the second one gets NextPage and nothing of the earlier PreviousPage.
void TestContainer::renamingAndSecondBuddyAnnounceAgain()
{
    Content first;
    Content second;
    ContainerWidget container;
    auto* button = named(&container, "PreviousPage_btn");
    container.setBuddy(&first);
    button->setObjectName(QStringLiteral("NextPage_btn"));
    QCOMPARE(first.got,
             (QList<Announcement>{{button, WidgetRole::PreviousPage}, {button, WidgetRole::NextPage}}));
    container.setBuddy(&second);
    QCOMPARE(second.got, (QList<Announcement>{{button, WidgetRole::NextPage}}));
}

void TestContainer::relationAwareChildIsToldAboutContent()
{
    Content content;
    ContainerWidget container;
    auto* aware = named<AwareButton>(&container, "AddNote_btn");
    container.setBuddy(&content);
    aware->setObjectName(QStringLiteral("AddNote_btn2"));
    // One entry comes from setBuddy and one from the rename. The role is None both times, because
    // the role describes the child and not the content it is told about.
    QCOMPARE(aware->told, (QList<Announcement>{{&content, WidgetRole::None}, {&content, WidgetRole::None}}));
}

void TestContainer::nestedContainerTakesOuterBuddy()
{
    Content content;
    ContainerWidget outer;
    auto* inner = named<ContainerWidget>(&outer, "HideSplitter_container");
    auto* innerButton = named(inner, "DetailView_btn");
    outer.setBuddy(&content);
    QCOMPARE(inner->buddy(), &content);
    // The nested container's children reach the content before it does.
    QCOMPARE(content.got,
             (QList<Announcement>{{innerButton, WidgetRole::DetailView}, {inner, WidgetRole::HideSplitter}}));
}

// Refusing only keeps the buddy from being handed down: the inner container is still announced to
// the content as a child of the outer one, but its own button is not.
void TestContainer::nestedContainerCanRefuseOuterBuddy()
{
    Content content;
    ContainerWidget outer;
    auto* inner = named<ContainerWidget>(&outer, "ChangeStackWidgetIndex_c");
    inner->setAcceptParentBuddy(false);
    named(inner, "IconView_btn");
    outer.setBuddy(&content);
    QVERIFY(!inner->buddy());
    QCOMPARE(content.got, (QList<Announcement>{{inner, WidgetRole::ChangeStackWidgetIndex}}));
}

void TestContainer::tabCornerContainersTakeBuddy()
{
    Content content;
    ContainerWidget outer;
    auto* tabs = named<TabWidget>(&outer, "tabWidget");
    tabs->setCornerCloseButtonVisibility(true);
    auto* corner = qobject_cast<ContainerWidget*>(tabs->cornerWidget(Qt::TopRightCorner));
    QVERIFY(corner);
    // The corner container refuses a parent's buddy, yet it must end up with the content, so the
    // buddy has to reach it by another way than the one nested containers use.
    QVERIFY(!corner->getAcceptParentBuddy());
    outer.setBuddy(&content);
    QCOMPARE(corner->buddy(), &content);
    QStringList roles;
    for (const Announcement& a : content.got)
        roles << QString::fromStdString(Vesk::enumToName(a.second));
    // Sorted because the order of these announcements is not part of what is checked.
    roles.sort();
    // The tab widget itself and the corner's layout have names without role.
    QCOMPARE(roles, (QStringList{"None", "None", "RelationClose", "RelationViewState"}));
}

void TestContainer::childNamedBeforeAddingIsNotAnnounced()
{
    Content content;
    ContainerWidget container;
    container.setBuddy(&content);
    auto* button = new QPushButton;
    button->setObjectName(QStringLiteral("Search_btn"));
    button->setParent(&container);
    QVERIFY(content.got.isEmpty());
    // The new name must differ from the old one, since Qt signals a name change only when the name
    // really changes.
    button->setObjectName(QStringLiteral("Search_btn2"));
    QCOMPARE(content.got.size(), 1);
}

// The child is found by its name, so when the second button takes a name already in use, the first
// button is announced again in its place.
void TestContainer::sameNameAnnouncesFirstChild()
{
    Content content;
    ContainerWidget container;
    container.setBuddy(&content);
    auto* first = named(&container, "first");
    auto* second = named(&container, "second");
    first->setObjectName(QStringLiteral("BookMark_btn"));
    second->setObjectName(QStringLiteral("BookMark_btn"));
    QCOMPARE(content.got,
             (QList<Announcement>{{first, WidgetRole::BookMark}, {first, WidgetRole::BookMark}}));
}

// Three cases: a child deleted before the buddy is set, a child moved to another parent, and a
// buddy deleted while still set. In the last, buddy() must turn null and naming a new child must
// not reach the deleted object.
void TestContainer::goneChildrenAndBuddyAreNotTouched()
{
    Content content;
    ContainerWidget container;
    auto* gone = named(&container, "Search_gone");
    auto* moved = named(&container, "Search_moved");
    QWidget elsewhere;
    delete gone;
    moved->setParent(&elsewhere);
    container.setBuddy(&content);
    QVERIFY(content.got.isEmpty());

    auto* buddy = new Content;
    ContainerWidget other;
    other.setBuddy(buddy);
    delete buddy;
    named(&other, "Search_late");
    QVERIFY(!other.buddy());
}

// A child moved into a window of the container (a dialog's frame takes its
// content) is destroyed while the container is torn down; the container
// must not hear of it any more.
void TestContainer::windowOfMovedChildGoesWithTheContainer()
{
    auto* container = new ContainerWidget;
    auto* content = named<QWidget>(container, "Search_content");
    // QPointer becomes null when its object is destroyed, which lets the test see after the delete
    // that both the frame and the moved child are gone.
    QPointer<Frame> frame = Frame::create(content, container);
    QPointer<QWidget> moved = content;
    frame->show();
    delete container;
    QVERIFY(!frame && !moved);
}

void TestContainer::splitterSwitch()
{
    QWidget window;
    auto* container = new ContainerWidget(&window);
    auto* layout = new QHBoxLayout(container);
    QPushButton* button = checkable(container, "HideSplitter_btn");
    QSplitter splitter;
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    // isVisible() is true only if the parents are shown too, so without this the check after the
    // first click would fail.
    splitter.show();
    container->setBuddy(&splitter);
    // The button starts unchecked, and setting the buddy already brings the second pane in line
    // with it.
    QVERIFY(splitter.widget(1)->isHidden());
    button->click();
    QVERIFY(splitter.widget(1)->isVisible());
    button->click();
    QVERIFY(splitter.widget(1)->isHidden());

    // The button follows the pane when other code shows or hides it.
    splitter.widget(1)->show();
    QVERIFY(button->isChecked());
    splitter.widget(1)->hide();
    QVERIFY(!button->isChecked());
    Q_UNUSED(layout);
}

void TestContainer::stackedSwitch()
{
    ContainerWidget container;
    new QHBoxLayout(&container);
    QList<QPushButton*> buttons;
    for (const char* name : {"p0", "p1", "p2"})
        buttons << checkable(&container, name);
    QStackedWidget stack;
    // Four pages for three buttons, so that page 3 has no button: switching to it must leave all
    // three unchecked.
    for (int i = 0; i < 4; ++i)
        stack.addWidget(new QWidget);
    container.setBuddy(&stack);

    buttons[2]->click();
    QCOMPARE(stack.currentIndex(), 2);
    QVERIFY(buttons[2]->isChecked() && !buttons[0]->isChecked() && !buttons[1]->isChecked());
    // Clicking the button of the current page must not leave that page.
    buttons[2]->click();
    QCOMPARE(stack.currentIndex(), 2);
    stack.setCurrentIndex(1);
    QVERIFY(buttons[1]->isChecked() && !buttons[0]->isChecked() && !buttons[2]->isChecked());
    stack.setCurrentIndex(3);
    QVERIFY(!buttons[0]->isChecked() && !buttons[1]->isChecked() && !buttons[2]->isChecked());
}

// The label takes layout position 0, which puts b1 at 1 and b2 at 2, with two pages in the stack.
// A click on b2 leaves page 1 showing, while b1 opens page 0, so a button's page is not simply its
// layout position.
void TestContainer::buttonsMustFillTheFirstPositions()
{
    ContainerWidget container;
    auto* layout = new QHBoxLayout(&container);
    auto* label = named<QLabel>(&container, "caption");
    layout->addWidget(label);
    QPushButton* first = checkable(&container, "b1");
    QPushButton* second = checkable(&container, "b2");
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    stack.addWidget(new QWidget);
    // Starting on page 1 makes the switch to page 0 by the first button visible.
    stack.setCurrentIndex(1);
    container.setBuddy(&stack);
    second->click();
    QCOMPARE(stack.currentIndex(), 1);
    first->click();
    QCOMPARE(stack.currentIndex(), 0);
}

// The inner container has no buttons and gets the stack directly, without a buddy. The buttons
// beside it in the outer container then do the switching: the first opens page 0 and the second
// page 1.
void TestContainer::switchContainerUsesParentButtons()
{
    ContainerWidget outer;
    new QHBoxLayout(&outer);
    QPushButton* first = checkable(&outer, "a");
    QPushButton* second = checkable(&outer, "b");
    auto* inner = new ContainerWidget(&outer);
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    stack.addWidget(new QWidget);
    inner->setStackedWidget(&stack);
    second->click();
    QCOMPARE(stack.currentIndex(), 1);
    first->click();
    QCOMPARE(stack.currentIndex(), 0);
}

// Serializing must report success and still write no bytes, so a container adds nothing to a
// stream it is saved into.
void TestContainer::stateIsEmpty()
{
    ContainerWidget container;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    QVERIFY(Vesk::Serialization::serialize(out, container));
    QCOMPARE(bytes.size(), 0);
}

VESK_TEST_MAIN(TestContainer)
#include "tst_container.moc"
