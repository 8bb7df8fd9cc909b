<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BookmarkMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in new &amp;tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Container</name>
    <message>
        <source>ContainerWidget</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountWidget</name>
    <message>
        <source>From</source>
        <translation>of</translation>
    </message>
</context>
<context>
    <name>DocumentCoverView</name>
    <message>
        <source>DocumentCoverView</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Next Book</source>
        <translation>Next Book</translation>
    </message>
    <message>
        <source>Previous Book</source>
        <translation>Previous Book</translation>
    </message>
</context>
<context>
    <name>DocumentForm</name>
    <message>
        <source>Previous Relation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Relation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Books To Display Links</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentSetting</name>
    <message>
        <source>Display Setting</source>
        <translation>Display Settings</translation>
    </message>
    <message>
        <source>Show Footnote</source>
        <translation>Show footnotes</translation>
    </message>
    <message>
        <source>Show Diacritics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Page Breakes</source>
        <translation>Show Page Breaks</translation>
    </message>
    <message>
        <source>Show Caret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show End of Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Color</source>
        <translation>More Colors</translation>
    </message>
    <message>
        <source>Text Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesk Nazli Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vazir Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesk Roya Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naskh Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentTabWidget</name>
    <message>
        <source>Indices (Ctrl+L)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>Book settings (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add/Remove Bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DocumentView</name>
    <message>
        <source>Open link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document links to &apos;%1&apos;. Open it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening URL is disabled in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supported formats (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable document format (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing &apos;%1&apos;...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SyncTeX data for &apos;%1&apos; could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DomainDialogForm</name>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CatalogName:</source>
        <translation>Collection name:</translation>
    </message>
    <message>
        <source>Check selected items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DomainForm</name>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>veskFooterBgWidget</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedbackDialog</name>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your feedback:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publisher:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other Info:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileAttachmentAnnotationWidget</name>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save file attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save file attachment to &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpEditWidget</name>
    <message>
        <source>HelpEditWidget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object ID :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related path :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accordion :</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWidget</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LayoutButton</name>
    <message>
        <source>layouts</source>
        <translation>Layouts</translation>
    </message>
</context>
<context>
    <name>LazyTextView</name>
    <message>
        <source>LazyTextView</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LazyWebEngine</name>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Library</name>
    <message>
        <source>Details View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiles View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Incomplete Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add New Collection (Alt+D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new collection</source>
        <translation>New collection</translation>
    </message>
    <message>
        <source>Delete Collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Collections</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>List</name>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiles View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details View</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListWidgetDialog</name>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Inverse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesk Shop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No book is open. Open one from the &lt;a href=&quot;library&quot;&gt;library&lt;/a&gt;: double-click a book.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindowWidget</name>
    <message>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Maximum</name>
    <message>
        <source>Maximum (F11)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuWidget</name>
    <message>
        <source>Menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Model::PdfDocument</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Embedded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Model::PdfFormField</name>
    <message>
        <source>This form cannot be filled in: the file lacks the fonts of its fields.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewTag</name>
    <message>
        <source>New Tag ....</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>annotate</source>
        <translation>Annotate</translation>
    </message>
</context>
<context>
    <name>PDFWindow</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document &apos;%1&apos; has been modified. Do you want to save your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save as &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all tabs but this one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all tabs to the left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all tabs to the right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in new tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not refresh &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save copy at &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not print &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About folvoview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;folvoview %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;folvoview is a tabbed document viewer using Qt.&lt;/p&gt;&lt;p&gt;This version includes:&lt;ul&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;li&gt;PDF support using Poppler&lt;/li&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;/ul&gt;&lt;/p&gt;&lt;p&gt;It is the PDF viewer of this reader; its help pages tell more.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight &amp;all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in new &amp;tab...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save copy...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;First page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Last page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Jump to page...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump &amp;backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump for&amp;ward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add annotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continuous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Two pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two pages &amp;with cover page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Multiple pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original &amp;size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to page width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to page size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate &amp;left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate &amp;right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fullscreen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Presentation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close &amp;all tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close all tabs &amp;but current tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove all bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Thumbnails</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tool bars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Docks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages too heavy to search were skipped: %1</source>
        <translation>Pages too heavy to search were skipped: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>Page1</name>
    <message>
        <source>Page1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PageItem</name>
    <message>
        <source>Go to page %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to page %1 of file &apos;%2&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit form field &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy &amp;image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save image to &amp;file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save image to file &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;highlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove annotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This page is too heavy to draw.</source>
        <translation>This page is too heavy to draw.</translation>
    </message>
    <message>
        <source>This page is too heavy to read its text.</source>
        <translation>This page is too heavy to read its text.</translation>
    </message>
</context>
<context>
    <name>PdfSettingsWidget</name>
    <message>
        <source>Antialiasing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text antialiasing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text hinting:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shaped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thin line mode:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PluginHandler</name>
    <message>
        <source>Could not load PDF plug-in!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>Fit to page:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page ranges:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Four pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Six pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nine pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sixteen pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number-up:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom to top and left to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom to top and right to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to right and bottom to top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left to right and top to bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to left and bottom to top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right to left and top to bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top to bottom and left to right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top to bottom and right to left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number-up layout:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extended options</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>LTR</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QShortcut</name>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift and Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift and Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl and Alt</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecentlyUsedMenu</name>
    <message>
        <source>Recently &amp;used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RelationDocumentTabWidget</name>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation>Table of Contents (Ctrl+L)</translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>Book settings (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchToolBar</name>
    <message>
        <source>Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item For Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all books</source>
        <translation>All books</translation>
    </message>
    <message>
        <source>show tools</source>
        <translation>Show tools</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Behavior</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Graphics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Modifiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaults on current tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effective after restart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open URL:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto-refresh:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track recently used:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore tabs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore bookmarks:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore per-file settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize presentation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presentation screen:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annotation color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source editor:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is replaced by the absolute file path. &apos;%2&apos; resp. &apos;%3&apos; is replaced by line resp. column number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep obsolete pixmaps:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use device pixel ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decorate pages:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decorate links:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decorate form fields:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presentation background color:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages per row:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cache size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefetch:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prefetch distance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab visibility:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New tab next to current tab:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently used count:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File tool bar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit tool bar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View tool bar:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current page in window title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instance name in window title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronize outline view:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlight current thumbnail:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limit thumbnails to results:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annotation overlay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Form field overlay:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to clipboard:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add annotation:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutHandler</name>
    <message>
        <source>Skip backward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key sequence</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubjectForm</name>
    <message>
        <source>Subjects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>View Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyword Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Derived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related keywords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubjectTree</name>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Subjects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mashahir</source>
        <translation>Well-known People</translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TOC</name>
    <message>
        <source>Sync Index By Text (Ctrl+Enter)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>Contents</translation>
    </message>
</context>
<context>
    <name>TreeView</name>
    <message>
        <source>&amp;Expand all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Collapse all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateForm</name>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserInfo</name>
    <message>
        <source>User Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Family:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VeskNote</name>
    <message>
        <source>VeskNote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Save Note Changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Zoom</name>
    <message>
        <source>Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>%1 %2 Error Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list of downloads cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logging in...
Please wait.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login Failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occured during logging in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quran</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dictionary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memorandum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Research</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibliography</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personality</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Comment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesk (Alt+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close All But This</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go To Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index Tool (Ctrl+K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking the Internet connection...
Please wait.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no connection to the Internet.
Please check the connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sort by ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume %L1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some of books aren&apos;t downloaded. Do you want to download them?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to download the book &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Book(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove From Current Collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 cannot be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is not a book package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book packages cannot be checked: no public key for their signatures is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The signature of the book package %1 is not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds a file whose name is not allowed: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds the file %2 twice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds a file its description does not list: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is encrypted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is damaged (wrong CRC).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 listed in the book package %1 is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds no book database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 has changed while it was read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book packages cannot be checked: the cipher module is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: the library folder cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SeriesOrder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume Count</source>
        <translation>Volumes</translation>
    </message>
    <message>
        <source>Century</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Author Religion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Publish Place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dead Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesk Shop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This book is a PDF book. PDF books cannot be shown yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book cannot be shown in its other form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This book is not in the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; is not in the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; has not been downloaded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be found on this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The volume cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Something went wrong and what you asked for was not done. You can go on working; the details are in the program&apos;s log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another instance of this application is running.
Only one instance can be running at one time.
If you can&apos;t find it, maybe the System Monitor can help you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folders where your library and settings are kept cannot be written:
%1
%2
Make them writable for your user and start again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be read because its file is damaged, so a new, empty one was started.
The damaged file is kept as:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your download list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book database in the book package %1 is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book database in the book package %1 lacks parts that every book has.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book database in the book package %1 holds stored commands, which books never hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book database in the book package %1 refers to parts of the book that it does not hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sections or the table of contents of the book database in the book package %1 are nested in a loop or too deeply.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book database in the book package %1 uses kinds of text or sections that this reader does not know.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 has no valid description.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds %2 as a link or a special file, not as a plain file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is too large: %3 MB, where at most %4 MB are allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is packed more tightly than the files of a book can be.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 unpacks to more than the %2 MB a book package may hold.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: its files need %2 MB of free disk space, and %3 MB more must stay free.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is larger than the package says.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 cannot be recorded in the library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A search is already running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search index cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes of a book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zofra Site</source>
        <translation></translation>
    </message>
    <message>
        <source>Update Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; is OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; has a problem. Please check it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading patch...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not installed! Please install it first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;But you can&apos;t update from this version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program is up to date.&lt;br&gt;Current Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;br&gt;Description: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;Patch Size: %L3 %4.%5&lt;br&gt;Do you want to download?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;Vesk.Updater.exe&apos; not found. Please repair the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update patch is not signed properly. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t run updater.&lt;br&gt;Error Code: %L1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update is ready!&lt;br&gt;Program must be restart. Please wait to complete the update.&lt;br&gt;Program restarts automatically.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A connection with the server could not be established.&lt;br&gt;Please check your Internet connection.&lt;br&gt;Error code : %L1(%2)</source>
        <translation>A connection with the server could not be established.&lt;br&gt;Please check your Internet connection.&lt;br&gt;Error code: %L1 (%2)</translation>
    </message>
    <message>
        <source>Network error!&lt;br&gt;Error code: %L1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t restart application automatically.&lt;br&gt;Please restart it manually.&lt;br&gt;Error Code: %L1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialize Update: Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t copy files necessary for update!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update patch not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update failed!&lt;br&gt;Exit Code: %L1</source>
        <translation></translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FootNote:</source>
        <translation>Footnote:</translation>
    </message>
    <message>
        <source>Results Number:%L1</source>
        <translation></translation>
    </message>
    <message>
        <source>This book has no page %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Full Screen (Esc)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing books for search</source>
        <translation></translation>
    </message>
    <message>
        <source>Do you want to remove book(s) from current collection?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Collections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to remove collection?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter name for your research desk</source>
        <translation>Please enter a name for the collection</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Collection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search In Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is collection with this name!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to navigate to to existed collection?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add To User Collection&apos;s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Book(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Collection ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The books could not be deleted; nothing was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For select more than one book you have to create new collection and use it.</source>
        <translation></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invert Selections</source>
        <translation></translation>
    </message>
    <message>
        <source>The Flash movie %1 is damaged and cannot be played.</source>
        <translation>The Flash movie %1 is damaged and cannot be played.</translation>
    </message>
    <message>
        <source>%1 is a Flash movie, which cannot be played here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This media cannot be played: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send To Word Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection could not be written to a document in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program opens the document %1; the selection is on the clipboard.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send To Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy To Tenvaro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Similar Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goto Shelvra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make note</source>
        <translation>Make Note</translation>
    </message>
    <message>
        <source>Search In Quran</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search In ALL Books</source>
        <translation>Search in All Books</translation>
    </message>
    <message>
        <source>Search In Subjects</source>
        <translation>Search in Subjects</translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search In Current Text</source>
        <translation>Search in Current Text</translation>
    </message>
    <message>
        <source>New Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The note cannot be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This note has been deleted by another program.
You cant change it anymore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and lose your changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This note has been deleted by another program already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and see the changes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The note cannot be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Purple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page mark cannot be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page mark cannot be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The colour tag cannot be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The note cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your page marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation></translation>
    </message>
    <message>
        <source>Phrase Indices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results Order By Century</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results Order By Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Books</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surah</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quran Verses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hadiths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PhraseIndices</source>
        <translation>Phrase Indices</translation>
    </message>
    <message>
        <source>Ayat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hadith</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you log out, all your data from this device will be deleted.
Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot connect to the server.
May be you don&apos;t have a connection with the Internet.
Either you can retry or you can log out whitout informing the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log out without informing the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software Bug</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Content Issue</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book Suggestion</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Criticism</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <comment>Feedback Type</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select feedback type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message text is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback was sent. Thank you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please check your connection to the Internet and try again; what you wrote is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search text is too long: at most %L1 characters are searched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A quotation mark is not closed: write a phrase between two quotation marks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The brackets do not match: every &quot;(&quot; needs a &quot;)&quot; after it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search text holds only operators: type at least one word.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>advance search</source>
        <translation>Advanced search</translation>
    </message>
    <message>
        <source>simple search</source>
        <translation>Simple search</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>all these words</source>
        <translation>All these words</translation>
    </message>
    <message>
        <source>any of these words</source>
        <translation>Any of these words</translation>
    </message>
    <message>
        <source>this exact word or phrase</source>
        <translation>This exact word or phrase</translation>
    </message>
    <message>
        <source>none of these words</source>
        <translation>None of these words</translation>
    </message>
    <message>
        <source>Words and roots list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The words-and-roots list cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phrase without distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks side by side, in this order.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds only results that hold the word after the plus sign.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prohibited match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leaves out the results that hold the word after the minus sign.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phrase with max distance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks with at most the given number of words between them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero or more characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stands for any run of characters, or none, inside or at the end of a word.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero or one character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stands for one character, or none, inside a word.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Similar term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds words spelt like the word before the tilde; the number, from 0 to 1, says how alike they must be.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finds every document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Boosting query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gives the word before the caret more weight (above 1) or less (below 1) in the order of the results.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grouping queries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups the words between the brackets so that one operator applies to all of them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words/Roots List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stems</source>
        <translation>Stems</translation>
    </message>
    <message>
        <source>words</source>
        <translation>Words</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+methodology</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-methodology</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;~2</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>method*</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>met?odology</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>metodolojy~0.8</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>agile^2.0 methodology^0.5</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+(agile extreme) +methodology</source>
        <comment>Search Operator Example</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Decorated Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Exact Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Exact Letters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>help.html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subject database cannot be read; it may be damaged. Subject search is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your subject</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results Order By Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results Order By Book Pages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item for Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nemayeh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Being Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every thing and every one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every letter once time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proximity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subject search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Subject Results Found: %L2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Permission for display book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>click here to see article</source>
        <translation>Click here to see the article</translation>
    </message>
    <message>
        <source>Subject Trees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>new books search</source>
        <translation>New book search</translation>
    </message>
    <message>
        <source>new subject search</source>
        <translation>New subject search</translation>
    </message>
    <message>
        <source>New Tree Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search could not be made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The books are not indexed yet: search needs the library to be indexed first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing is under way: only the books indexed so far were searched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search operation is in progress. Press Cancel button to stop operation and try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error accord in search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>results count : &lt;b&gt;%L1&lt;/b&gt;</source>
        <translation>Results: &lt;b&gt;%L1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Look Up In Dictionary</source>
        <translation>Look Up in Dictionary</translation>
    </message>
    <message>
        <source>Without Root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A word to look up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot search: no search engine is installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked and no database key is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked with another key or damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot be read: its database is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dictionary cannot search: its index is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seacrh In Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 Book Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other creators</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The store&apos;s answer could not be used; the library was not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password is incorrect!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keyword</source>
        <translation>Keyword</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>tagCount</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>subCount</source>
        <translation>Subjects</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be given: another item has it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes cannot be read or written at the moment: another program may be using them, or their file cannot be opened.
Nothing was changed. Please try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cant delete default notebook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete the notebook.
this action will remove all of the notes in the notebook.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Specifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sources</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>create notebook</source>
        <translation>Create notebook</translation>
    </message>
    <message>
        <source>rename</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>delete...</source>
        <translation>Delete...</translation>
    </message>
    <message>
        <source>set default notebook</source>
        <translation>Set as default notebook</translation>
    </message>
    <message>
        <source>create tag</source>
        <translation>Create tag</translation>
    </message>
    <message>
        <source>edit note</source>
        <translation>Edit note</translation>
    </message>
    <message>
        <source>delete note</source>
        <translation>Delete note</translation>
    </message>
    <message>
        <source>Notebooks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked and no database key is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked with another key or damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These books of yours are not in the library. Check the ones to download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>The library cannot be opened; the bibliography has no books to show.</source>
        <translation>The library cannot be opened; the bibliography has no books to show.</translation>
    </message>
    <message>
        <source>Filter by title or author</source>
        <translation>Filter by title or author</translation>
    </message>
    <message>
        <source>Open Book</source>
        <translation>Open Book</translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>Table of Contents</translation>
    </message>
    <message>
        <source>Biography</source>
        <translation>Biography</translation>
    </message>
    <message>
        <source>Book Info</source>
        <translation>Book Info</translation>
    </message>
    <message>
        <source>Book Introduction</source>
        <translation>Book Introduction</translation>
    </message>
    <message>
        <source>Author Introduction</source>
        <translation>Author Introduction</translation>
    </message>
    <message>
        <source>The introduction cannot be read: its database is damaged or locked.</source>
        <translation>The introduction cannot be read: its database is damaged or locked.</translation>
    </message>
    <message>
        <source>No Data Exist This Time</source>
        <translation>No Data Exist This Time</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>Religion</source>
        <translation>Religion</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>The biography cannot be read: its database is damaged or locked.</source>
        <translation>The biography cannot be read: its database is damaged or locked.</translation>
    </message>
    <message>
        <source>Table Of Content</source>
        <translation>Table Of Content</translation>
    </message>
    <message>
        <source>File not exist. Please put disk %1 to drive or download from the Internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No forward relation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backward relation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FullDocument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation type="unfinished">Table of Contents (Ctrl+L)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>Find (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds both a book database and a PDF book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book package %1 holds no PDF book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tree View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single Level View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Siblings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Siblings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open(Close) Current Toc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Related</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synonym</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeAddressView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected piece of text ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference To : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no item found!</source>
        <translation>No item found.</translation>
    </message>
    <message>
        <source>&lt;b&gt;%L1&lt;/b&gt; item found for : &lt;b&gt;%2&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recordings of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording cannot be played.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page shown cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection of a book page cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book shown cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A place of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book cannot be read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book&apos;s texts cannot be read again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An item click of the book cannot be followed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A page mark&apos;s volume cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page marks cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page&apos;s mark cannot be shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page cannot be drawn again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A section of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A page of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The place shown cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes of the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A note&apos;s place in the book cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection cannot be cleared.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book&apos;s series cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The related books cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The related book cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The book cannot be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy from Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play from Disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not in the folder %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the disk or folder that holds %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be copied from %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The subject database is locked and no database key is set. Subject search is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your text for search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All book Context</source>
        <translation>The whole text of the book</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ayates</source>
        <translation>Verses</translation>
    </message>
    <message>
        <source>Revaiat</source>
        <translation>Narrations</translation>
    </message>
    <message>
        <source>All book Parts</source>
        <translation>All parts of the book</translation>
    </message>
    <message>
        <source>Main Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FootNote</source>
        <translation>Footnote</translation>
    </message>
    <message>
        <source>Preface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Parts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Book Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Results Order By Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search is not completed.Some books has not downloaded or indexed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF book in the package %1 is damaged and cannot be read.</source>
        <translation>The PDF book in the package %1 is damaged and cannot be read.</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so it cannot be opened now.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>Your library is in use by another program, so it cannot be opened now.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</translation>
    </message>
    <message>
        <source>Book and PDF-book packages</source>
        <translation>Book and PDF-book packages</translation>
    </message>
    <message>
        <source>Importing books</source>
        <translation>Importing books</translation>
    </message>
    <message>
        <source>%1 of %2 book files were imported.</source>
        <translation>%1 of %2 book files were imported.</translation>
    </message>
    <message>
        <source>Delete %1 book(s) and their files from the library? Your notes, page marks and collections stay.</source>
        <translation>Delete %1 book(s) and their files from the library? Your notes, page marks and collections stay.</translation>
    </message>
    <message>
        <source>Import book or PDF-book files into the library (Ctrl+O)</source>
        <translation>Import book or PDF-book files into the library (Ctrl+O)</translation>
    </message>
    <message>
        <source>Importing %1</source>
        <translation>Importing %1</translation>
    </message>
    <message>
        <source>The book could not be imported.</source>
        <translation>The book could not be imported.</translation>
    </message>
    <message>
        <source>The program closed unexpectedly last time. A crash report was written to:
%1</source>
        <translation>The program closed unexpectedly last time. A crash report was written to:
%1</translation>
    </message>
    <message>
        <source>The program closed unexpectedly %L1 times. Crash reports were written to the folder:
%2</source>
        <translation>The program closed unexpectedly %L1 times. Crash reports were written to the folder:
%2</translation>
    </message>
    <message>
        <source>fa</source>
        <translation>Persian</translation>
    </message>
    <message>
        <source>ar</source>
        <translation>Arabic</translation>
    </message>
    <message>
        <source>en</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Download from Internet</source>
        <translation>Download from Internet</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded.</source>
        <translation>%1 cannot be downloaded.</translation>
    </message>
    <message>
        <source>The folder where your library is kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>The folder where your library is kept cannot be written:
%1
Make it writable for your user and start again.</translation>
    </message>
    <message>
        <source>The folder where your settings are kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>The folder where your settings are kept cannot be written:
%1
Make it writable for your user and start again.</translation>
    </message>
    <message>
        <source>Crash reports cannot be kept: their folder cannot be made or written:
%1
The program works as usual, but should it close unexpectedly, no report of it is written.</source>
        <translation>Crash reports cannot be kept: their folder cannot be made or written:
%1
The program works as usual, but should it close unexpectedly, no report of it is written.</translation>
    </message>
    <message>
        <source>This part of the query cannot be searched: %1</source>
        <translation>This part of the query cannot be searched: %1</translation>
    </message>
    <message>
        <source>This part of the query stands for too many words to search: %1</source>
        <translation>This part of the query stands for too many words to search: %1</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so what you asked for was not done.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>Your library is in use by another program, so what you asked for was not done.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</translation>
    </message>
    <message>
        <source>No book matches the filter.</source>
        <translation>No book matches the filter.</translation>
    </message>
    <message>
        <source>The update patch is damaged and cannot be unpacked. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update patch is damaged or is no archive, and cannot be unpacked. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to unpack the update patch. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: it holds files that may not be unpacked, or the temporary folder %1 cannot be written. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: no temporary folder can be made in %1. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The search engine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unpacker of updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A part of the program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Flash movie %1 has %2 frames, which the player cannot show.</source>
        <translation>The Flash movie %1 has %2 frames, which the player cannot show.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>%1 is missing: the file %2 is not in the installation. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 cannot be loaded. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 lacks what the program needs of it. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
