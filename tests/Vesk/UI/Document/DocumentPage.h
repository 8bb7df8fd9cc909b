#pragma once

// What the book page's tests share: the books they open, the controls a
// book tab hands its page, and a PDF viewer of their own.

#include "tests/Vesk/UI/Document/BookLibrary.h"
#include "tests/Vesk/UI/Document/PageHelpers.h"
#include "tests/Vesk/UI/Document/RecordingTextView.h"
#include "tests/Vesk/UI/Document/SampleBooks.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"
#include "Vesk/UI/Core/Count/CountWidget.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"
#include "Vesk/UI/Core/FindWidget/FindWidget.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Note/EditNoteWidget.h"
#include "Vesk/UI/Core/PDFWindow/PDFWindowBase.h"
#include "Vesk/UI/Core/TabWidget/TabWidget.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"
#include "Vesk/UI/Document/Document/ItemClicks.h"

#include "core/controller/ApplicationController.h"
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/document/Model.h"
#include "core/i18n/Translation.h"
#include "core/library/BookTocNode.h"
#include "core/library/LibraryService.h"
#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "core/research/Note.h"
#include "core/research/NoteColorModel.h"
#include "core/research/NoteManager.h"
#include "core/serialization/Serialization.h"
#include "core/settings/AppConfig.h"
#include "core/settings/ThemeValues.h"
#include "platform/db/Exceptions.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

using Vesk::Settings;
using Vesk::Library::LibraryService;
using Vesk::UI::Core::ContainerWidget;
using Vesk::UI::Document::DocumentWidget;
namespace Core = Vesk::UI::Core;
namespace Doc = Vesk::Document;
using Fixture::bookTitle;
using Fixture::isChild;
using Fixture::linkTarget;
using Fixture::volumeOne;
using Fixture::volumeTwo;

// Takes the web addresses the page hands the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

// A commentary on the link target, with a link (symbol "L") and a footnote.
const char* const commentary = R"(story 1 MainText
story 2 Footnote : Footnote
section 1 Chapter 1 : شرح
item 1 story=1 section=1 : شرح<lfootnote noteId="n1">۱</lfootnote> بند <format class="ayah" surah="2" ayah="255">آیه</format>.
item 2 story=2 section=1 no=n1 : پانوشت شرح که کوتاه است.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
break page=1 item=1 offset=0
break page=1 item=2 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : شرح
)";

// Types any text, as a keyboard of its script would.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &release);
    }
}

// How often the PDF form of a book was asked for.
int pdfFormsAsked = 0;

// The controls a book tab hands its page, as children of a panel
// container named by their roles.
struct Host
{
    Host()
    {
        window.resize(1000, 650);
        auto* layout = new QVBoxLayout(&window);
        bar = new ContainerWidget(&window);
        new QHBoxLayout(bar);
        volumes = add<QComboBox>("VolumeBox_1");
        sections = add<QComboBox>("SectionBox_1");
        pageEdit = add<QLineEdit>("PageEdit_1");
        pageCount = add<QPushButton>("PageCount_1");
        next = add<QPushButton>("NextPage_1");
        previous = add<QPushButton>("PreviousPage_1");
        relation = add<QPushButton>("RelationBook_1");
        zoom = add<Core::ZoomWidget>("ZoomSlider_1");
        ignored = add<QPushButton>("Layout_1");
        switchFormat = add<QPushButton>("SwitchDocFormat_1");
        page = new DocumentWidget(&window);
        layout->addWidget(bar);
        layout->addWidget(page);
        bar->setBuddy(page);
    }

    template <class W> W* add(const char* name)
    {
        auto* w = new W(bar);
        w->setObjectName(QLatin1String(name));
        bar->layout()->addWidget(w);
        return w;
    }

    RecordingTextView* view() const { return qobject_cast<RecordingTextView*>(page->lazyTextView()); }
    // The page's contents pane, made as the page first shows it.
    Core::TOCWidget* contentsPane()
    {
        window.show();
        return page->findChild<Core::TOCWidget*>(QStringLiteral("TOC"));
    }
    // The page's display-settings pane, opened as the reader opens it with
    // its key: it is made when first shown.
    Core::DocumentSettingWidget* settingsPane()
    {
        window.show();
        page->setVisibleSettingPane(true);
        page->documentShortcutHandler(Vesk::Shortcut::SettingsPane, false);
        return page->findChild<Core::DocumentSettingWidget*>();
    }
    QString documentId() const { return page->getDocument() ? page->getDocument()->getId() : QString(); }

    QWidget window;
    ContainerWidget* bar;
    QComboBox* volumes;
    QComboBox* sections;
    QLineEdit* pageEdit;
    QPushButton* pageCount;
    QPushButton* next;
    QPushButton* previous;
    QPushButton* relation;
    Core::ZoomWidget* zoom;
    QPushButton* ignored;
    QPushButton* switchFormat;
    DocumentWidget* page;
};

// The books every page test opens: a series of two volumes, a book not
// downloaded, a commentary, a PDF book, a missing and a damaged file, and a
// text with a commentary linking into it.
inline void importPageBooks(Fixture::BookLibrary& library)
{
    using Fixture::volume;
    const QString english = QStringLiteral("The Sample Book");
    QVERIFY(library.import(volume("00100", 1, 2, bookTitle), volumeOne, english));
    QVERIFY(library.import(volume("00100", 2, 2, bookTitle), volumeTwo, english));
    QVERIFY(library.describe(volume("00200", 1, 1, QStringLiteral("کتاب دانلودنشده"))));
    QVERIFY(library.import(volume("00300", 1, 1, QStringLiteral("شرح کتاب نمونه")), volumeTwo, QString(),
                           QStringLiteral("<group-link guid-group=\"g1\" link-name=\"A\" link-type=\"شرح\" "
                                          "linked-localId=\"00100\"/>")));
    QVERIFY(library.describe(volume("00400", 1, 2, QStringLiteral("کتاب پی‌دی‌اف"))));
    QVERIFY(library.import(
        volume("00400", 2, 2, QStringLiteral("کتاب پی‌دی‌اف"), QStringLiteral("pbk")),
        volumeTwo));
    QVERIFY(library.import(volume("00500", 1, 1, QStringLiteral("کتاب گم‌شده")), volumeTwo));
    QVERIFY(QFile::remove(Settings::getDocumentFilePath(QStringLiteral("00500_001"))));
    QVERIFY(library.import(volume("00600", 1, 1, QStringLiteral("کتاب خراب")), volumeTwo));
    QFile broken(Settings::getDocumentFilePath(QStringLiteral("00600_001")));
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("this is no book database, only some text of the same length or so");
    QVERIFY(library.import(volume("00800", 1, 1, QStringLiteral("متن اصلی")), linkTarget));
    QVERIFY(library.import(volume("00810", 1, 1, QStringLiteral("شرح متن")), commentary, QString(),
                           QStringLiteral("<group-link guid-group=\"g2\" link-name=\"L\" link-type=\"شرح\" "
                                          "linked-localId=\"00800\"/>")));
}

} // namespace

// A PDF viewer of the tests' own: it records what the page asks and, like
// a viewer, reports back the scale it takes.
class FakePdfWindow : public PDFWindowBase
{
    Q_OBJECT
public:
    bool openInNewTab(const QString& file, int, const QRectF&, bool) override
    {
        opened << file;
        m_tab = this;
        return true;
    }
    bool open(const QString& file, int, const QRectF&, bool) override
    {
        opened << file;
        return true;
    }
    QWidget* currentTab() const override { return m_tab; }
    int currentPage() const override { return shownPage; }
    int currentNumberOfPages() const override { return 30; }
    void jumpToPage(int page) override { jumps << page; }
    void onPageZoomFactorValueChanged(float factor) override
    {
        factors << factor;
        emit scaleFactorChanged(factor * 2);
    }
    void onCurrentTabCurrentPageEdited(int page) override { edited << page; }
    void onPreviousPageTriggered() override { ++back; }
    void onNextPageTriggered() override { ++forward; }
    // The last page is larger than the others.
    const QSizeF& size(int index) const override
    {
        m_size = index == 29 ? QSizeF(600, 800) : QSizeF(300, 400);
        return m_size;
    }
    void setHighlights(int index, const QList<QRectF>& marks) override { highlights.append({index, marks}); }
    void setNoteMarks(const QMap<int, QList<QColor>>& marks) override { noteMarks = marks; }
    void markWords(int index, const QStringList& words) override { markedWords.append({index, words}); }

    QStringList opened;
    QList<QPair<int, QList<QRectF>>> highlights;
    QList<QPair<int, QStringList>> markedWords;
    QMap<int, QList<QColor>> noteMarks;
    QList<int> jumps;
    QList<float> factors;
    QList<int> edited;
    int back = 0;
    int forward = 0;
    int shownPage = 1;

private:
    QWidget* m_tab = nullptr;
    mutable QSizeF m_size;
};
