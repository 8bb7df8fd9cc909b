// Read by lupdate only, never compiled: texts the code translates through a
// variable or a helper lupdate cannot see, listed here so that the
// translation files keep them. Keep each text exactly as the code has it.

void runtimeTexts()
{
    // vesk::tr of the library's column names (FieldName), the library domain
    // "All Books" and language names (QLocale::languageToString).
    vesk::tr("Favorite");
    vesk::tr("SeriesOrder");
    vesk::tr("Title");
    vesk::tr("Author");
    vesk::tr("Language");
    vesk::tr("Volume Count");
    vesk::tr("Century");
    vesk::tr("Author Religion");
    vesk::tr("Publish Year");
    vesk::tr("Publisher");
    vesk::tr("Publish Place");
    vesk::tr("Creators");
    vesk::tr("Subject");
    vesk::tr("Dead Date");
    vesk::tr("Authors");
    vesk::tr("All Books");
    vesk::tr("Persian");
    vesk::tr("Arabic");
    vesk::tr("English");
    vesk::tr("Urdu");
    // The books' own language codes, shown in the library's overview.
    vesk::tr("fa");
    vesk::tr("ar");
    vesk::tr("en");

    // Titles of the book search's facets (their names, translated by the
    // facet column).
    vesk::tr("Series");
    vesk::tr("subject");

    // The main window's tab texts are vesk::tr of the pages' titles.
    vesk::tr("library");
    vesk::tr("View");
    vesk::tr("Search");
    vesk::tr("Vesk Shop");

    // The buttons of the message boxes and dialogs: Qt's own texts, used
    // where Qt's translation of the language is not installed.
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK");
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel");
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes");
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No");
    QT_TRANSLATE_NOOP("QPlatformTheme", "Apply");
    QT_TRANSLATE_NOOP("QPlatformTheme", "Retry");
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close");
    QT_TRANSLATE_NOOP("QPlatformTheme", "Discard");

    // The names of the user's files that can be kept aside when damaged
    // (platform/db/UserDatabase).
    vesk::tr("Your library");
    vesk::tr("Your notes");
    vesk::tr("Your page marks");
    vesk::tr("Your download list");
    vesk::tr("The notes of a book");

    // The search line's captions, from the search settings
    // (UiSettings::searchButtonText and cancelButtonText).
    vesk::tr("Search");
    vesk::tr("Cancel");

    // The search tool bar's accuracy entries.
    vesk::tr("Search Decorated Words");
    vesk::tr("Search Exact Words");
    vesk::tr("Search Exact Letters");

    // The book search's labels, menu titles and messages
    // (DocumentSearchSettings), translated where they are shown.
    vesk::tr("Please enter your text for search");
    vesk::tr("All book Context");
    vesk::tr("Titles");
    vesk::tr("Ayates");
    vesk::tr("Revaiat");
    vesk::tr("All book Parts");
    vesk::tr("Main Text");
    vesk::tr("FootNote");
    vesk::tr("Preface");
    vesk::tr("Book");
    vesk::tr("Search Parts");
    vesk::tr("Book Type");
    vesk::tr("Results Order By Date");
    vesk::tr("Select Domain");
    vesk::tr("Search is not completed.Some books has not downloaded or indexed.");
}
