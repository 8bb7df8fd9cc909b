#pragma once

#include "platform/os/Export.h"

#include <QLocale>
#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

namespace Vesk {

// The edition's feature switches, by the numbers the edition file uses. A
// switch named "No..." takes a feature away when it is on.
enum class Feature : int
{
    NoStartPage = 2,         // the main window opens on its pages
    SubjectFacet = 4,        // the library offers the subject facet
    CenturyFacet = 5,        // ... the century facet
    AuthorReligion = 6,      // ... the author-religion facet and column
    CatalogueNumber = 7,     // book information shows the series id as catalogue number
    Downloads = 8,           // the download manager, and the library's sync with the user's books
    NoSignIn = 9,            // the edition has no sign-in
    ImportBook = 10,         // books can be imported into and deleted from the library
    Personality = 11,        // the menu offers the personality index
    NoCrashReports = 12,     // release builds send no crash reports
    NoQuran = 15,            // the menu and the text menu offer no Quran
    NoMemorandum = 16,       // the memorandum takes no part in the menu's separator rule
    NoResearch = 17,         // the menu offers no research notes program
    NoDictionary = 18,       // the menu offers no dictionary
    AuthorReligionInfo = 21, // book information shows the author's religion
    Booklets = 24,           // books are split into booklets
    NoFormatSwitch = 25,     // the book page offers no switch between text and PDF
    DictionaryView = 30,     // the text menu's dictionary entry asks the view of the selection
    NoDateOrder = 31,        // book search offers no order by date
    SideBySideOverview = 33, // the library shows its list and overview side by side
    SearchScore = 34,        // book search tracks and shows scores
    SimilarText = 36,        // the text menu offers similar text and the web view of the book
    NoAyahQuery = 37,        // book search leaves out its query items, one switch each
    NoHadithQuery = 38,
    NoTitlesQuery = 39,
    NoPoemQuery = 40,
    SimpleTextView = 41,     // books are shown in the text browser, not the web engine
    NoWordsAndRoots = 42,    // search hides its words-and-roots list
    SubjectSearchFacet = 43, // book search adds the subject facet
};

// The edition's text properties, by the numbers the edition file uses.
enum class EditionProperty : int
{
    LibraryColumns = 0, // the library's column list, names joined with ","
    BookInfoRows = 1,   // the rows of the book information
    StoreAddress = 6,   // base address of the store page
    StoreVersion = 7,   // version the store page is asked for
    AppListId = 8,      // a fixed list of books the sync asks for instead of the user's
    SeriesOrder = 10,   // "SeriesOrder" when series sort by their order
};

// The folders of the installation's media, by kind; a file name is appended
// to the folder text directly.
enum class DataProperty : int
{
    GalleryImages = 0,
    GalleryVideos = 1,
    GallerySounds = 2,
    GalleryFlash = 3,
};

// A kind of phrase index the edition offers (a
// Vesk::Document::PhraseIndex::CategoryName value), and whether it gets a
// page of its own.
struct PhraseIndexCategory
{
    int name = 0;
    bool exclusive = false;
};

// The edition's numbered feature switches and properties, read from
// <root>/Bin/edition.ini ([Switches], [Properties], [AppTitle]). A switch the
// file does not name is off.
class VESK_EXPORT AppConfig
{
public:
    static AppConfig* instance();
    // Replaces the process-wide configuration (tests); null restores the
    // edition file's.
    static void setInstance(std::shared_ptr<AppConfig> config);

    AppConfig();
    explicit AppConfig(const QString& editionFile);

    bool hasConfig(int feature) const;
    bool hasConfig(Feature feature) const { return hasConfig(int(feature)); }
    // Changes a switch for this run only.
    void setConfig(int feature, bool on);
    void setConfig(Feature feature, bool on) { setConfig(int(feature), on); }
    // The edition's title in the locale's language; empty when it has none.
    QString getAppTitle(const QLocale& locale) const;
    QString getPropertyValue(int property) const;
    QString getPropertyValue(EditionProperty property) const { return getPropertyValue(int(property)); }
    // A size in pixels the edition sets ([ItemSizes]); 0 when it sets none.
    int getItemSize(int item) const { return m_itemSizes.value(item, 0); }
    void setItemSize(int item, int size) { m_itemSizes.insert(item, size); }
    // A media folder, ending in "/": the edition's [Data] entry (relative to
    // the data folder unless absolute), else Data/Gallery/<kind>/.
    QString getDataProperty(int property) const;
    QString getDataProperty(DataProperty property) const { return getDataProperty(int(property)); }

    // The kinds of phrase index in display order: the edition file's
    // [PhraseIndices] Categories (codes joined with ","; Exclusive lists those
    // with a page of their own), else verses, sayings and poems on one page.
    QVector<PhraseIndexCategory> getPhraseIndexCategories() const { return m_phraseCategories; }
    void setPhraseIndexCategories(const QVector<PhraseIndexCategory>& categories)
    {
        m_phraseCategories = categories;
    }

private:
    QVector<PhraseIndexCategory> m_phraseCategories;
    QMap<int, bool> m_switches;
    QMap<int, QString> m_properties;
    QMap<int, QString> m_data;
    QMap<int, int> m_itemSizes;
    QMap<QString, QString> m_titles;
};

} // namespace Vesk
