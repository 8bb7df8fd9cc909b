<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa_IR">
<context>
    <name>BookmarkMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>با&amp;ز کردن</translation>
    </message>
    <message>
        <source>Open in new &amp;tab</source>
        <translation>با&amp;ز کردن در زبانهٔ تازه</translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation>حذ&amp;ف نشانک</translation>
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
        <translation>از</translation>
    </message>
</context>
<context>
    <name>DocumentCoverView</name>
    <message>
        <source>DocumentCoverView</source>
        <translation>تصویر جلد</translation>
    </message>
    <message>
        <source>Next Book</source>
        <translation>کتاب بعدی</translation>
    </message>
    <message>
        <source>Previous Book</source>
        <translation>کتاب قبلی</translation>
    </message>
</context>
<context>
    <name>DocumentForm</name>
    <message>
        <source>Previous Relation</source>
        <translation>ارتباط قبلی</translation>
    </message>
    <message>
        <source>Next Relation</source>
        <translation>ارتباط بعدی</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>کتاب‌های مرتبط</translation>
    </message>
    <message>
        <source>Select Books To Display Links</source>
        <translation>انتخاب کتاب‌ها برای نمایش پیوندها</translation>
    </message>
</context>
<context>
    <name>DocumentSetting</name>
    <message>
        <source>Display Setting</source>
        <translation>تنظیمات نمایش</translation>
    </message>
    <message>
        <source>Show Footnote</source>
        <translation>نمایش پانوشت</translation>
    </message>
    <message>
        <source>Show Diacritics</source>
        <translation>نمایش اعراب</translation>
    </message>
    <message>
        <source>Show Page Breakes</source>
        <translation>نمایش صفحه‌بندی</translation>
    </message>
    <message>
        <source>Show Caret</source>
        <translation>نمایش مکان‌نما</translation>
    </message>
    <message>
        <source>Show End of Line</source>
        <translation>نمایش پایان سطر</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>رنگ زمینه</translation>
    </message>
    <message>
        <source>No Color</source>
        <translation>بدون رنگ</translation>
    </message>
    <message>
        <source>More Color</source>
        <translation>رنگ‌های بیشتر</translation>
    </message>
    <message>
        <source>Text Font</source>
        <translation>قلم متن</translation>
    </message>
    <message>
        <source>Vesk Nazli Font</source>
        <translation>قلم نازلی وسک</translation>
    </message>
    <message>
        <source>Arabic Font</source>
        <translation>قلم عربی</translation>
    </message>
    <message>
        <source>Vazir Font</source>
        <translation>قلم وزیر</translation>
    </message>
    <message>
        <source>Vesk Roya Font</source>
        <translation>قلم رویای وسک</translation>
    </message>
    <message>
        <source>Naskh Font</source>
        <translation>قلم نسخ</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>بزرگ‌نمایی</translation>
    </message>
</context>
<context>
    <name>DocumentTabWidget</name>
    <message>
        <source>Indices (Ctrl+L)</source>
        <translation>فهرست‌ها (Ctrl+L)</translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>تنظیمات کتاب (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>جست‌وجو (Ctrl+F)</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>کتاب‌های مرتبط</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>رفتن به کتاب‌شناسی (Ctrl+B)</translation>
    </message>
    <message>
        <source>Add/Remove Bookmark</source>
        <translation>افزودن/حذف نشانه</translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation>جابه‌جایی متن/PDF </translation>
    </message>
</context>
<context>
    <name>DocumentView</name>
    <message>
        <source>Open link</source>
        <translation>باز کردن پیوند</translation>
    </message>
    <message>
        <source>The document links to &apos;%1&apos;. Open it?</source>
        <translation>سند به «%1» پیوند دارد. باز شود؟</translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation>باز کردن قفل %1</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>گذرواژه:</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>صفحهٔ %1</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>آگاهی</translation>
    </message>
    <message>
        <source>Opening URL is disabled in the settings.</source>
        <translation>باز کردن نشانی‌ها در تنظیمات خاموش است.</translation>
    </message>
    <message>
        <source>Supported formats (%1)</source>
        <translation>قالب‌های پشتیبانی‌شده (%1)</translation>
    </message>
    <message>
        <source>Portable document format (*.pdf)</source>
        <translation>قالب سند قابل‌حمل (*.pdf)</translation>
    </message>
    <message>
        <source>Printing &apos;%1&apos;...</source>
        <translation>در حال چاپ «%1»...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>SyncTeX data for &apos;%1&apos; could not be found.</source>
        <translation>داده‌های SyncTeX برای «%1» پیدا نشد.</translation>
    </message>
</context>
<context>
    <name>DomainDialogForm</name>
    <message>
        <source>Domain</source>
        <translation>مجموعه</translation>
    </message>
    <message>
        <source>CatalogName:</source>
        <translation>نام مجموعه:</translation>
    </message>
    <message>
        <source>Check selected items</source>
        <translation>علامت زدن موارد انتخاب‌شده</translation>
    </message>
</context>
<context>
    <name>DomainForm</name>
    <message>
        <source>Domain</source>
        <translation>مجموعه</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download Manager</source>
        <translation>مدیریت دریافت‌ها</translation>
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
        <translation>بازخورد</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>نام:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>پست الکترونیک:</translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation>شماره همراه:</translation>
    </message>
    <message>
        <source>Please enter your feedback:</source>
        <translation>لطفاً بازخورد خود را بنویسید:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>نوع:</translation>
    </message>
    <message>
        <source>Enter your feedback</source>
        <translation>بازخورد خود را وارد کنید</translation>
    </message>
    <message>
        <source>Book Title:</source>
        <translation>عنوان کتاب:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>نویسنده:</translation>
    </message>
    <message>
        <source>Publisher:</source>
        <translation>ناشر:</translation>
    </message>
    <message>
        <source>Other Info:</source>
        <translation>سایر اطلاعات:</translation>
    </message>
</context>
<context>
    <name>FileAttachmentAnnotationWidget</name>
    <message>
        <source>Save...</source>
        <translation>ذخیره...</translation>
    </message>
    <message>
        <source>Save and open...</source>
        <translation>ذخیره و باز کردن...</translation>
    </message>
    <message>
        <source>Save file attachment</source>
        <translation>ذخیره‌ی پرونده‌ی پیوست</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Could not save file attachment to &apos;%1&apos;.</source>
        <translation>پرونده‌ی پیوست در «%1» ذخیره نشد.</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find</source>
        <translation>یافتن</translation>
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
        <translation>شناسهٔ شیء :</translation>
    </message>
    <message>
        <source>Related path :</source>
        <translation>مسیر مرتبط :</translation>
    </message>
    <message>
        <source>Accordion :</source>
        <translation>بخش تاشو :</translation>
    </message>
</context>
<context>
    <name>HelpWidget</name>
    <message>
        <source>Help</source>
        <translation>راهنما</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>بازگشت</translation>
    </message>
</context>
<context>
    <name>LayoutButton</name>
    <message>
        <source>layouts</source>
        <translation>چیدمان</translation>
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
        <translation>نمای جزئیات</translation>
    </message>
    <message>
        <source>Tiles View</source>
        <translation>نمای کاشی‌ها</translation>
    </message>
    <message>
        <source>Hide Incomplete Books</source>
        <translation>پنهان کردن کتاب‌های ناقص</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>همگام‌سازی</translation>
    </message>
    <message>
        <source>Add New Collection (Alt+D)</source>
        <translation>افزودن مجموعهٔ جدید (Alt+D)</translation>
    </message>
    <message>
        <source>new collection</source>
        <translation>مجموعهٔ جدید</translation>
    </message>
    <message>
        <source>Delete Collection</source>
        <translation>حذف مجموعه</translation>
    </message>
    <message>
        <source>Show Collections</source>
        <translation>نمایش مجموعه‌ها</translation>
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
        <translation>نمای کاشی‌ها</translation>
    </message>
    <message>
        <source>Details View</source>
        <translation>نمای جزئیات</translation>
    </message>
</context>
<context>
    <name>ListWidgetDialog</name>
    <message>
        <source>Select All</source>
        <translation>انتخاب همه</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>هیچ‌کدام</translation>
    </message>
    <message>
        <source>Select Inverse</source>
        <translation>وارونهٔ انتخاب</translation>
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
        <translation>فروشگاه وسک</translation>
    </message>
    <message>
        <source>library</source>
        <translation>کتابخانه</translation>
    </message>
    <message>
        <source>View</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جست‌وجو</translation>
    </message>
    <message>
        <source>No book is open. Open one from the &lt;a href=&quot;library&quot;&gt;library&lt;/a&gt;: double-click a book.</source>
        <translation>هیچ کتابی باز نیست. از &lt;a href=&quot;library&quot;&gt;کتابخانه&lt;/a&gt; کتابی را با دوبار کلیک باز کنید.</translation>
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
        <translation>تمام‌صفحه (F11)</translation>
    </message>
</context>
<context>
    <name>MenuWidget</name>
    <message>
        <source>Menu</source>
        <translation>منو</translation>
    </message>
</context>
<context>
    <name>Model::PdfDocument</name>
    <message>
        <source>Name</source>
        <translation>نام</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>نوع</translation>
    </message>
    <message>
        <source>Embedded</source>
        <translation>جاسازی‌شده</translation>
    </message>
    <message>
        <source>Subset</source>
        <translation>زیرمجموعه</translation>
    </message>
    <message>
        <source>File</source>
        <translation>پرونده</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>بله</translation>
    </message>
    <message>
        <source>No</source>
        <translation>نه</translation>
    </message>
</context>
<context>
    <name>Model::PdfFormField</name>
    <message>
        <source>This form cannot be filled in: the file lacks the fonts of its fields.</source>
        <translation>این فرم را نمی‌توان پر کرد: پرونده قلم‌های فیلدهایش را ندارد.</translation>
    </message>
</context>
<context>
    <name>NewTag</name>
    <message>
        <source>New Tag ....</source>
        <translation>برچسب تازه ....</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Untitled</source>
        <translation>بی‌عنوان</translation>
    </message>
    <message>
        <source>annotate</source>
        <translation>حاشیه‌نویسی</translation>
    </message>
</context>
<context>
    <name>PDFWindow</name>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Could not open &apos;%1&apos;.</source>
        <translation>«%1» باز نشد.</translation>
    </message>
    <message>
        <source>The document &apos;%1&apos; has been modified. Do you want to save your changes?</source>
        <translation>سند «%1» تغییر کرده است. می‌خواهید تغییرها را ذخیره کنید؟</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>ذخیره با نام</translation>
    </message>
    <message>
        <source>Could not save as &apos;%1&apos;.</source>
        <translation>ذخیره با نام «%1» انجام نشد.</translation>
    </message>
    <message>
        <source>Close all tabs but this one</source>
        <translation>بستن همهٔ زبانه‌ها جز این</translation>
    </message>
    <message>
        <source>Close all tabs to the left</source>
        <translation>بستن زبانه‌های سمت چپ</translation>
    </message>
    <message>
        <source>Close all tabs to the right</source>
        <translation>بستن زبانه‌های سمت راست</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>باز کردن</translation>
    </message>
    <message>
        <source>Open in new tab</source>
        <translation>باز کردن در زبانهٔ تازه</translation>
    </message>
    <message>
        <source>Could not refresh &apos;%1&apos;.</source>
        <translation>«%1» تازه نشد.</translation>
    </message>
    <message>
        <source>Save copy</source>
        <translation>ذخیرهٔ رونوشت</translation>
    </message>
    <message>
        <source>Could not save copy at &apos;%1&apos;.</source>
        <translation>رونوشت در «%1» ذخیره نشد.</translation>
    </message>
    <message>
        <source>Could not print &apos;%1&apos;.</source>
        <translation>«%1» چاپ نشد.</translation>
    </message>
    <message>
        <source>Jump to page</source>
        <translation>رفتن به صفحه</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>صفحه:</translation>
    </message>
    <message>
        <source>About folvoview</source>
        <translation>دربارهٔ folvoview</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;folvoview %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;folvoview is a tabbed document viewer using Qt.&lt;/p&gt;&lt;p&gt;This version includes:&lt;ul&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;folvoview %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;folvoview نمایشگر زبانه‌دار سندها با Qt است.&lt;/p&gt;&lt;p&gt;این نگارش دارای این‌هاست:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;PDF support using Poppler&lt;/li&gt;</source>
        <translation>&lt;li&gt;پشتیبانی از PDF با Poppler&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;/ul&gt;&lt;/p&gt;&lt;p&gt;It is the PDF viewer of this reader; its help pages tell more.&lt;/p&gt;</source>
        <translation>&lt;/ul&gt;&lt;/p&gt;&lt;p&gt;این نمایشگر PDF همین کتاب‌خوان است؛ راهنمای آن بیشتر می‌گوید.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation>افزودن نشانک</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>برچسب</translation>
    </message>
    <message>
        <source>Jump to page %1</source>
        <translation>رفتن به صفحهٔ %1</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>پهنای صفحه</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>اندازهٔ صفحه</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>بز&amp;رگی و کوچکی حروف</translation>
    </message>
    <message>
        <source>Highlight &amp;all</source>
        <translation>برجسته کر&amp;دن همه</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>با&amp;ز کردن...</translation>
    </message>
    <message>
        <source>Open in new &amp;tab...</source>
        <translation>با&amp;ز کردن در زبانهٔ تازه...</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>باز کردن پوشهٔ فایل</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>تا&amp;زه کردن</translation>
    </message>
    <message>
        <source>&amp;Save copy...</source>
        <translation>&amp;ذخیرهٔ رونوشت...</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>&amp;ذخیره با نام...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>چا&amp;پ...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>خر&amp;وج</translation>
    </message>
    <message>
        <source>&amp;Previous page</source>
        <translation>&amp;صفحهٔ قبلی</translation>
    </message>
    <message>
        <source>&amp;Next page</source>
        <translation>صفحهٔ بعد&amp;ی</translation>
    </message>
    <message>
        <source>&amp;First page</source>
        <translation>&amp;نخستین صفحه</translation>
    </message>
    <message>
        <source>&amp;Last page</source>
        <translation>&amp;واپسین صفحه</translation>
    </message>
    <message>
        <source>&amp;Jump to page...</source>
        <translation>&amp;رفتن به صفحه...</translation>
    </message>
    <message>
        <source>Jump &amp;backward</source>
        <translation>با&amp;زگشت</translation>
    </message>
    <message>
        <source>Jump for&amp;ward</source>
        <translation>پیشر&amp;وی</translation>
    </message>
    <message>
        <source>&amp;Search...</source>
        <translation>جست‌&amp;وجو...</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>یافتن قبلی</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>یافتن بعدی</translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation>لغو جست‌وجو</translation>
    </message>
    <message>
        <source>&amp;Copy to clipboard</source>
        <translation>&amp;رونوشت در حافظه</translation>
    </message>
    <message>
        <source>&amp;Add annotation</source>
        <translation>&amp;افزودن حاشیه</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>تنظیمات...</translation>
    </message>
    <message>
        <source>&amp;Continuous</source>
        <translation>&amp;پیوسته</translation>
    </message>
    <message>
        <source>&amp;Two pages</source>
        <translation>&amp;دو صفحه</translation>
    </message>
    <message>
        <source>Two pages &amp;with cover page</source>
        <translation>&amp;دو صفحه با صفحهٔ جلد</translation>
    </message>
    <message>
        <source>&amp;Multiple pages</source>
        <translation>&amp;چند صفحه</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>بز&amp;رگ‌نمایی</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>&amp;کوچک‌نمایی</translation>
    </message>
    <message>
        <source>Original &amp;size</source>
        <translation>&amp;اندازهٔ اصلی</translation>
    </message>
    <message>
        <source>Fit to page width</source>
        <translation>هم‌اندازهٔ پهنای صفحه</translation>
    </message>
    <message>
        <source>Fit to page size</source>
        <translation>هم‌اندازهٔ صفحه</translation>
    </message>
    <message>
        <source>Rotate &amp;left</source>
        <translation>&amp;چرخش به چپ</translation>
    </message>
    <message>
        <source>Rotate &amp;right</source>
        <translation>چرخش به &amp;راست</translation>
    </message>
    <message>
        <source>Invert colors</source>
        <translation>وارونه کردن رنگ‌ها</translation>
    </message>
    <message>
        <source>Fonts...</source>
        <translation>قلم‌ها...</translation>
    </message>
    <message>
        <source>&amp;Fullscreen</source>
        <translation>تما&amp;م‌صفحه</translation>
    </message>
    <message>
        <source>&amp;Presentation...</source>
        <translation>&amp;نمایش...</translation>
    </message>
    <message>
        <source>&amp;Previous tab</source>
        <translation>&amp;زبانهٔ قبلی</translation>
    </message>
    <message>
        <source>&amp;Next tab</source>
        <translation>&amp;زبانهٔ بعدی</translation>
    </message>
    <message>
        <source>&amp;Close tab</source>
        <translation>بستن &amp;زبانه</translation>
    </message>
    <message>
        <source>Close &amp;all tabs</source>
        <translation>بستن همهٔ &amp;زبانه‌ها</translation>
    </message>
    <message>
        <source>Close all tabs &amp;but current tab</source>
        <translation>بستن همه جز &amp;زبانهٔ کنونی</translation>
    </message>
    <message>
        <source>&amp;Previous bookmark</source>
        <translation>&amp;نشانک قبلی</translation>
    </message>
    <message>
        <source>&amp;Next bookmark</source>
        <translation>نشانک بعد&amp;ی</translation>
    </message>
    <message>
        <source>&amp;Add bookmark</source>
        <translation>&amp;افزودن نشانک</translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation>حذ&amp;ف نشانک</translation>
    </message>
    <message>
        <source>Remove all bookmarks</source>
        <translation>حذف همهٔ نشانک‌ها</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>فهرست &amp;راهنما</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;درباره</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>پر&amp;ونده</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;ویرایش</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;نما</translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation>&amp;فهرست مطالب</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;ویژگی‌ها</translation>
    </message>
    <message>
        <source>&amp;Thumbnails</source>
        <translation>&amp;پیش‌نماها</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>جست‌&amp;وجو</translation>
    </message>
    <message>
        <source>&amp;Tool bars</source>
        <translation>نو&amp;ارابزارها</translation>
    </message>
    <message>
        <source>&amp;Docks</source>
        <translation>&amp;پنل‌ها</translation>
    </message>
    <message>
        <source>&amp;Tabs</source>
        <translation>&amp;زبانه‌ها</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;نشانک‌ها</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;راهنما</translation>
    </message>
    <message>
        <source>Pages too heavy to search were skipped: %1</source>
        <translation>صفحه‌هایی که برای جست‌وجو بیش از حد سنگین بودند، جست‌وجو نشدند: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>، </translation>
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
        <translation>رفتن به صفحهٔ %1.</translation>
    </message>
    <message>
        <source>Go to page %1 of file &apos;%2&apos;.</source>
        <translation>رفتن به صفحهٔ %1 از پروندهٔ «%2».</translation>
    </message>
    <message>
        <source>Open &apos;%1&apos;.</source>
        <translation>باز کردن «%1».</translation>
    </message>
    <message>
        <source>Edit form field &apos;%1&apos;.</source>
        <translation>ویرایش فیلد فرم «%1».</translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation>&amp;رونوشت متن</translation>
    </message>
    <message>
        <source>Copy &amp;image</source>
        <translation>رونوشت &amp;از تصویر</translation>
    </message>
    <message>
        <source>Save image to &amp;file...</source>
        <translation>&amp;ذخیرهٔ تصویر در پرونده...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Could not save image to file &apos;%1&apos;.</source>
        <translation>تصویر در پروندهٔ «%1» ذخیره نشد.</translation>
    </message>
    <message>
        <source>Add &amp;text</source>
        <translation>&amp;افزودن یادداشت</translation>
    </message>
    <message>
        <source>Add &amp;highlight</source>
        <translation>&amp;رنگ زدن به متن</translation>
    </message>
    <message>
        <source>&amp;Remove annotation</source>
        <translation>حذ&amp;ف یادداشت</translation>
    </message>
    <message>
        <source>This page is too heavy to draw.</source>
        <translation>این صفحه سنگین‌تر از آن است که کشیده شود.</translation>
    </message>
    <message>
        <source>This page is too heavy to read its text.</source>
        <translation>این صفحه سنگین‌تر از آن است که متنش خوانده شود.</translation>
    </message>
</context>
<context>
    <name>PdfSettingsWidget</name>
    <message>
        <source>Antialiasing:</source>
        <translation>هموارسازی:</translation>
    </message>
    <message>
        <source>Text antialiasing:</source>
        <translation>هموارسازی متن:</translation>
    </message>
    <message>
        <source>Text hinting:</source>
        <translation>راهنمای قلم متن:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>پررنگ</translation>
    </message>
    <message>
        <source>Shaped</source>
        <translation>شکل‌دار</translation>
    </message>
    <message>
        <source>Thin line mode:</source>
        <translation>حالت خط نازک:</translation>
    </message>
</context>
<context>
    <name>PluginHandler</name>
    <message>
        <source>Could not load PDF plug-in!</source>
        <translation>افزونه‌ی PDF بار نشد!</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>خطای جدی</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>Fit to page:</source>
        <translation>هم‌اندازهٔ کاغذ:</translation>
    </message>
    <message>
        <source>Page ranges:</source>
        <translation>بازهٔ صفحه‌ها:</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>همهٔ صفحه‌ها</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>صفحه‌های زوج</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>صفحه‌های فرد</translation>
    </message>
    <message>
        <source>Page set:</source>
        <translation>صفحه‌ها:</translation>
    </message>
    <message>
        <source>Single page</source>
        <translation>یک صفحه</translation>
    </message>
    <message>
        <source>Two pages</source>
        <translation>دو صفحه</translation>
    </message>
    <message>
        <source>Four pages</source>
        <translation>چهار صفحه</translation>
    </message>
    <message>
        <source>Six pages</source>
        <translation>شش صفحه</translation>
    </message>
    <message>
        <source>Nine pages</source>
        <translation>نه صفحه</translation>
    </message>
    <message>
        <source>Sixteen pages</source>
        <translation>شانزده صفحه</translation>
    </message>
    <message>
        <source>Number-up:</source>
        <translation>صفحه در هر برگ:</translation>
    </message>
    <message>
        <source>Bottom to top and left to right</source>
        <translation>پایین به بالا و چپ به راست</translation>
    </message>
    <message>
        <source>Bottom to top and right to left</source>
        <translation>پایین به بالا و راست به چپ</translation>
    </message>
    <message>
        <source>Left to right and bottom to top</source>
        <translation>چپ به راست و پایین به بالا</translation>
    </message>
    <message>
        <source>Left to right and top to bottom</source>
        <translation>چپ به راست و بالا به پایین</translation>
    </message>
    <message>
        <source>Right to left and bottom to top</source>
        <translation>راست به چپ و پایین به بالا</translation>
    </message>
    <message>
        <source>Right to left and top to bottom</source>
        <translation>راست به چپ و بالا به پایین</translation>
    </message>
    <message>
        <source>Top to bottom and left to right</source>
        <translation>بالا به پایین و چپ به راست</translation>
    </message>
    <message>
        <source>Top to bottom and right to left</source>
        <translation>بالا به پایین و راست به چپ</translation>
    </message>
    <message>
        <source>Number-up layout:</source>
        <translation>چینش صفحه‌ها در برگ:</translation>
    </message>
    <message>
        <source>Extended options</source>
        <translation>گزینه‌های بیشتر</translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;بله</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;خیر</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>اعمال</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>حذف</translation>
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
        <translation>به‌تا&amp;زگی به‌کاررفته</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>پا&amp;ک کردن فهرست</translation>
    </message>
</context>
<context>
    <name>RelationDocumentTabWidget</name>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation>فهرست مطالب (Ctrl+L)</translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>تنظیمات کتاب (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>جست‌وجو (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>رفتن به کتاب‌شناسی (Ctrl+B)</translation>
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
        <translation>پیش‌فرض</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>ترتیب</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>دقت</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>بخش‌ها</translation>
    </message>
    <message>
        <source>Item For Search</source>
        <translation>موارد جست‌وجو</translation>
    </message>
    <message>
        <source>all books</source>
        <translation>همهٔ کتاب‌ها</translation>
    </message>
    <message>
        <source>show tools</source>
        <translation>نمایش ابزارها</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>General</source>
        <translation>عمومی</translation>
    </message>
    <message>
        <source>&amp;Behavior</source>
        <translation>&amp;رفتار</translation>
    </message>
    <message>
        <source>&amp;Graphics</source>
        <translation>&amp;نمایش</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>&amp;رابط</translation>
    </message>
    <message>
        <source>&amp;Shortcuts</source>
        <translation>میا&amp;ن‌برها</translation>
    </message>
    <message>
        <source>&amp;Modifiers</source>
        <translation>کلیدها&amp;ی کمکی</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>پیش‌فرض‌ها</translation>
    </message>
    <message>
        <source>Defaults on current tab</source>
        <translation>پیش‌فرض‌های این زبانه</translation>
    </message>
    <message>
        <source>Effective after restart.</source>
        <translation>پس از اجرای دوباره اثر می‌کند.</translation>
    </message>
    <message>
        <source>Open URL:</source>
        <translation>باز کردن نشانی‌ها:</translation>
    </message>
    <message>
        <source>Auto-refresh:</source>
        <translation>تازه شدن خودکار:</translation>
    </message>
    <message>
        <source>Track recently used:</source>
        <translation>نگه داشتن فهرست فایل‌های اخیر:</translation>
    </message>
    <message>
        <source>Restore tabs:</source>
        <translation>بازگرداندن زبانه‌ها:</translation>
    </message>
    <message>
        <source>Restore bookmarks:</source>
        <translation>بازگرداندن نشانک‌ها:</translation>
    </message>
    <message>
        <source>Restore per-file settings:</source>
        <translation>بازگرداندن تنظیمات هر فایل:</translation>
    </message>
    <message>
        <source>Synchronize presentation:</source>
        <translation>هم‌گامی نمایش:</translation>
    </message>
    <message>
        <source>Presentation screen:</source>
        <translation>صفحه‌نمایش ارائه:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>پیش‌فرض</translation>
    </message>
    <message>
        <source>Highlight duration:</source>
        <translation>مدت برجستگی:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Highlight color:</source>
        <translation>رنگ برجستگی:</translation>
    </message>
    <message>
        <source>Annotation color:</source>
        <translation>رنگ حاشیه:</translation>
    </message>
    <message>
        <source>Source editor:</source>
        <translation>ویرایشگر منبع:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is replaced by the absolute file path. &apos;%2&apos; resp. &apos;%3&apos; is replaced by line resp. column number.</source>
        <translation>به جای «%1» مسیر کامل فایل و به جای «%2» و «%3» شمارهٔ سطر و ستون می‌نشیند.</translation>
    </message>
    <message>
        <source>Keep obsolete pixmaps:</source>
        <translation>نگه داشتن تصویرهای کهنه:</translation>
    </message>
    <message>
        <source>Use device pixel ratio:</source>
        <translation>به‌کاربردن نسبت نقطه‌های دستگاه:</translation>
    </message>
    <message>
        <source>Decorate pages:</source>
        <translation>آراستن صفحه‌ها:</translation>
    </message>
    <message>
        <source>Decorate links:</source>
        <translation>آراستن پیوندها:</translation>
    </message>
    <message>
        <source>Decorate form fields:</source>
        <translation>آراستن خانه‌های فرم:</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>رنگ زمینه:</translation>
    </message>
    <message>
        <source>Paper color:</source>
        <translation>رنگ کاغذ:</translation>
    </message>
    <message>
        <source>Presentation background color:</source>
        <translation>رنگ زمینهٔ نمایش:</translation>
    </message>
    <message>
        <source>Pages per row:</source>
        <translation>صفحه در هر ردیف:</translation>
    </message>
    <message>
        <source>Page spacing:</source>
        <translation>فاصلهٔ صفحه‌ها:</translation>
    </message>
    <message>
        <source>Thumbnail spacing:</source>
        <translation>فاصلهٔ پیش‌نماها:</translation>
    </message>
    <message>
        <source>Thumbnail size:</source>
        <translation>اندازهٔ پیش‌نما:</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 مگابایت</translation>
    </message>
    <message>
        <source>Cache size:</source>
        <translation>اندازهٔ حافظهٔ نهان:</translation>
    </message>
    <message>
        <source>Prefetch:</source>
        <translation>آماده‌سازی پیشاپیش:</translation>
    </message>
    <message>
        <source>Prefetch distance:</source>
        <translation>گسترهٔ آماده‌سازی:</translation>
    </message>
    <message>
        <source>Tab position:</source>
        <translation>جای زبانه‌ها:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>بالا</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>پایین</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>چپ</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>راست</translation>
    </message>
    <message>
        <source>Tab visibility:</source>
        <translation>نمایش زبانه‌ها:</translation>
    </message>
    <message>
        <source>As needed</source>
        <translation>هنگام نیاز</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>همیشه</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>هرگز</translation>
    </message>
    <message>
        <source>New tab next to current tab:</source>
        <translation>زبانهٔ تازه کنار زبانهٔ کنونی:</translation>
    </message>
    <message>
        <source>Recently used count:</source>
        <translation>شمار فایل‌های اخیر:</translation>
    </message>
    <message>
        <source>File tool bar:</source>
        <translation>نوارابزار پرونده:</translation>
    </message>
    <message>
        <source>Edit tool bar:</source>
        <translation>نوارابزار ویرایش:</translation>
    </message>
    <message>
        <source>View tool bar:</source>
        <translation>نوارابزار نما:</translation>
    </message>
    <message>
        <source>Current page in window title:</source>
        <translation>صفحهٔ کنونی در عنوان پنجره:</translation>
    </message>
    <message>
        <source>Instance name in window title:</source>
        <translation>نام نمونه در عنوان پنجره:</translation>
    </message>
    <message>
        <source>Synchronize outline view:</source>
        <translation>هم‌گامی فهرست مطالب:</translation>
    </message>
    <message>
        <source>Highlight current thumbnail:</source>
        <translation>برجسته کردن پیش‌نمای کنونی:</translation>
    </message>
    <message>
        <source>Limit thumbnails to results:</source>
        <translation>تنها پیش‌نمای صفحه‌های یافته:</translation>
    </message>
    <message>
        <source>Annotation overlay:</source>
        <translation>ویرایش همهٔ حاشیه‌ها با هم:</translation>
    </message>
    <message>
        <source>Form field overlay:</source>
        <translation>ویرایش همهٔ خانه‌های فرم با هم:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>بزرگ‌نمایی:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>چرخش:</translation>
    </message>
    <message>
        <source>Scroll:</source>
        <translation>لغزش:</translation>
    </message>
    <message>
        <source>Copy to clipboard:</source>
        <translation>رونوشت در حافظه:</translation>
    </message>
    <message>
        <source>Add annotation:</source>
        <translation>افزودن حاشیه:</translation>
    </message>
</context>
<context>
    <name>ShortcutHandler</name>
    <message>
        <source>Skip backward</source>
        <translation>پرش به عقب</translation>
    </message>
    <message>
        <source>Skip forward</source>
        <translation>پرش به جلو</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>حرکت به بالا</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>حرکت به پایین</translation>
    </message>
    <message>
        <source>Move left</source>
        <translation>حرکت به چپ</translation>
    </message>
    <message>
        <source>Move right</source>
        <translation>حرکت به راست</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>فرمان</translation>
    </message>
    <message>
        <source>Key sequence</source>
        <translation>کلیدها</translation>
    </message>
</context>
<context>
    <name>SubjectForm</name>
    <message>
        <source>Subjects</source>
        <translation>موضوعات</translation>
    </message>
    <message>
        <source>menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Options</source>
        <translation>گزینه‌های نما</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>کتاب‌ها</translation>
    </message>
    <message>
        <source>Keyword Type</source>
        <translation>نوع کلیدواژه</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>مرتبط</translation>
    </message>
    <message>
        <source>Derived</source>
        <translation>مشتق</translation>
    </message>
    <message>
        <source>Related keywords</source>
        <translation>کلیدواژه‌های مرتبط</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جست‌وجو</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>کلیدواژه</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>نمایه</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>موضوع</translation>
    </message>
</context>
<context>
    <name>SubjectTree</name>
    <message>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <source>Articles</source>
        <translation>مقاله‌ها</translation>
    </message>
    <message>
        <source>images</source>
        <translation>تصاویر</translation>
    </message>
    <message>
        <source>Subjects</source>
        <translation>موضوعات</translation>
    </message>
    <message>
        <source>Mashahir</source>
        <translation>مشاهیر</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>نمایش</translation>
    </message>
</context>
<context>
    <name>TOC</name>
    <message>
        <source>Sync Index By Text (Ctrl+Enter)</source>
        <translation>همگام‌سازی فهرست با متن (Ctrl+Enter)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>یادداشت‌ها</translation>
    </message>
    <message>
        <source>Page Marks</source>
        <translation>نشانه‌ها</translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>فهرست مطالب</translation>
    </message>
</context>
<context>
    <name>TreeView</name>
    <message>
        <source>&amp;Expand all</source>
        <translation>همه را با&amp;ز کن</translation>
    </message>
    <message>
        <source>&amp;Collapse all</source>
        <translation>همه &amp;را ببند</translation>
    </message>
</context>
<context>
    <name>UpdateForm</name>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
</context>
<context>
    <name>UserInfo</name>
    <message>
        <source>User Information</source>
        <translation>اطلاعات کاربر</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>نام:</translation>
    </message>
    <message>
        <source>Family:</source>
        <translation>نام خانوادگی:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>نام کاربری:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>پست الکترونیک:</translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation>شماره همراه:</translation>
    </message>
</context>
<context>
    <name>VeskNote</name>
    <message>
        <source>Add Note</source>
        <translation>یادداشت جدید</translation>
    </message>
    <message>
        <source>color</source>
        <translation>رنگ</translation>
    </message>
    <message>
        <source>Save Note Changes</source>
        <translation>ذخیرهٔ تغییرات یادداشت</translation>
    </message>
    <message>
        <source>VeskNote</source>
        <translation>یادداشت‌های وسک</translation>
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
        <translation>کوچک‌نمایی</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>بزرگ‌نمایی</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>عرض صفحه</translation>
    </message>
    <message>
        <source>Page Size</source>
        <translation>کل صفحه</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>%1 %2 Error Report</source>
        <translation>گزارش خطای %1 %2</translation>
    </message>
    <message>
        <source>Download Manager</source>
        <translation>مدیریت دریافت‌ها</translation>
    </message>
    <message>
        <source>The list of downloads cannot be opened.</source>
        <translation>فهرست دریافت‌ها باز نمی‌شود.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>عنوان</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>پیشرفت</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>لغو دریافت</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>راهنما</translation>
    </message>
    <message>
        <source>About</source>
        <translation>درباره</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>کپی</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>برش</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>چسباندن</translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation>ترتیب صعودی</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>ورود</translation>
    </message>
    <message>
        <source>Logging in...
Please wait.</source>
        <translation>در حال ورود...
لطفاً صبر کنید.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
    <message>
        <source>Login Failed.</source>
        <translation>ورود ناموفق بود.</translation>
    </message>
    <message>
        <source>An error occured during logging in.</source>
        <translation>هنگام ورود خطایی رخ داد.</translation>
    </message>
    <message>
        <source>Import Book</source>
        <translation>وارد کردن کتاب</translation>
    </message>
    <message>
        <source>Quran</source>
        <translation>قرآن</translation>
    </message>
    <message>
        <source>Dictionary</source>
        <translation>فرهنگ لغت</translation>
    </message>
    <message>
        <source>Memorandum</source>
        <translation>دفتر یادداشت</translation>
    </message>
    <message>
        <source>Research</source>
        <translation>پژوهش</translation>
    </message>
    <message>
        <source>Bibliography</source>
        <translation>کتاب‌شناسی</translation>
    </message>
    <message>
        <source>Personality</source>
        <translation>شخصیت‌ها</translation>
    </message>
    <message>
        <source>Send Comment</source>
        <translation>ارسال نظر</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>به‌روزرسانی</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;راهنما</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>خرو&amp;ج</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>زبان‌ها</translation>
    </message>
    <message>
        <source>Vesk (Alt+F)</source>
        <translation>وسک (Alt+F)</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>صفحهٔ %1</translation>
    </message>
    <message>
        <source>Open Menu</source>
        <translation>باز کردن منو</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>بیشتر...</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>بستن زبانه</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Close All But This</source>
        <translation>بستن همه به‌جز این</translation>
    </message>
    <message>
        <source>Go To Next</source>
        <translation>زبانهٔ بعدی</translation>
    </message>
    <message>
        <source>Go To Previous</source>
        <translation>زبانهٔ قبلی</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>حذف</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>حذف همه</translation>
    </message>
    <message>
        <source>Index Tool (Ctrl+K)</source>
        <translation>ابزار فهرست (Ctrl+K)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>قبلی</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>بعدی</translation>
    </message>
    <message>
        <source>Checking the Internet connection...
Please wait.</source>
        <translation>در حال بررسی اتصال به اینترنت...
لطفاً صبر کنید.</translation>
    </message>
    <message>
        <source>There is no connection to the Internet.
Please check the connection and try again.</source>
        <translation>اتصال به اینترنت برقرار نیست.
لطفاً اتصال را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Sort by ...</source>
        <translation>مرتب‌سازی بر اساس ...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>دریافت</translation>
    </message>
    <message>
        <source>All</source>
        <translation>همه</translation>
    </message>
    <message>
        <source>Volume %L1</source>
        <translation>جلد %L1</translation>
    </message>
    <message>
        <source>Some of books aren&apos;t downloaded. Do you want to download them?</source>
        <translation>برخی از کتاب‌ها دریافت نشده‌اند. می‌خواهید آن‌ها را دریافت کنید؟</translation>
    </message>
    <message>
        <source>Do you want to download the book &apos;%1&apos;?</source>
        <translation>می‌خواهید کتاب «%1» را دریافت کنید؟</translation>
    </message>
    <message>
        <source>Download Book</source>
        <translation>دریافت کتاب</translation>
    </message>
    <message>
        <source>Open Book(s)</source>
        <translation>باز کردن کتاب(ها)</translation>
    </message>
    <message>
        <source>Remove From Current Collection</source>
        <translation>حذف از مجموعهٔ کنونی</translation>
    </message>
    <message>
        <source>The book package %1 cannot be found.</source>
        <translation>بستهٔ کتاب %1 پیدا نشد.</translation>
    </message>
    <message>
        <source>The file %1 is not a book package.</source>
        <translation>فایل %1 بستهٔ کتاب نیست.</translation>
    </message>
    <message>
        <source>Book packages cannot be checked: no public key for their signatures is set.</source>
        <translation>بسته‌های کتاب را نمی‌توان بررسی کرد: کلید عمومی‌ای برای امضای آن‌ها تنظیم نشده است.</translation>
    </message>
    <message>
        <source>The signature of the book package %1 is not valid.</source>
        <translation>امضای بستهٔ کتاب %1 معتبر نیست.</translation>
    </message>
    <message>
        <source>The book package %1 is damaged.</source>
        <translation>بستهٔ کتاب %1 آسیب دیده است.</translation>
    </message>
    <message>
        <source>The book package %1 holds a file whose name is not allowed: %2</source>
        <translation>بستهٔ کتاب %1 فایلی با نام غیرمجاز دارد: %2</translation>
    </message>
    <message>
        <source>The book package %1 holds the file %2 twice.</source>
        <translation>بستهٔ کتاب %1 فایل %2 را دو بار دارد.</translation>
    </message>
    <message>
        <source>The book package %1 holds a file its description does not list: %2</source>
        <translation>بستهٔ کتاب %1 فایلی دارد که در شرح آن نیامده است: %2</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is encrypted.</source>
        <translation>فایل %2 از بستهٔ کتاب %1 رمزگذاری شده است.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is damaged (wrong CRC).</source>
        <translation>فایل %2 از بستهٔ کتاب %1 آسیب دیده است (CRC نادرست).</translation>
    </message>
    <message>
        <source>The file %2 listed in the book package %1 is missing.</source>
        <translation>فایل %2 که در بستهٔ کتاب %1 فهرست شده، وجود ندارد.</translation>
    </message>
    <message>
        <source>The book package %1 holds no book database.</source>
        <translation>بستهٔ کتاب %1 هیچ پایگاه دادهٔ کتابی ندارد.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be read.</source>
        <translation>بستهٔ کتاب %1 خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The book package %1 has changed while it was read.</source>
        <translation>بستهٔ کتاب %1 هنگام خوانده شدن تغییر کرد.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 cannot be read.</source>
        <translation>فایل %2 از بستهٔ کتاب %1 خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>فایل %1 نوشته نمی‌شود.</translation>
    </message>
    <message>
        <source>Book packages cannot be checked: the cipher module is missing.</source>
        <translation>بسته‌های کتاب را نمی‌توان بررسی کرد: ماژول رمزنگاری موجود نیست.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: the library folder cannot be written.</source>
        <translation>بستهٔ کتاب %1 وارد نمی‌شود: در پوشهٔ کتابخانه نمی‌توان نوشت.</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>برگزیده</translation>
    </message>
    <message>
        <source>SeriesOrder</source>
        <translation>ردیف</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>نویسنده</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Volume Count</source>
        <translation>تعداد جلد</translation>
    </message>
    <message>
        <source>Century</source>
        <translation>قرن</translation>
    </message>
    <message>
        <source>Author Religion</source>
        <translation>مذهب نویسنده</translation>
    </message>
    <message>
        <source>Publish Year</source>
        <translation>سال نشر</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>ناشر</translation>
    </message>
    <message>
        <source>Publish Place</source>
        <translation>محل نشر</translation>
    </message>
    <message>
        <source>Creators</source>
        <translation>پدیدآورندگان</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>موضوع</translation>
    </message>
    <message>
        <source>Dead Date</source>
        <translation>تاریخ وفات</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>نویسندگان</translation>
    </message>
    <message>
        <source>All Books</source>
        <translation>همهٔ کتاب‌ها</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>فارسی</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>عربی</translation>
    </message>
    <message>
        <source>English</source>
        <translation>انگلیسی</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>اردو</translation>
    </message>
    <message>
        <source>library</source>
        <translation>کتابخانه</translation>
    </message>
    <message>
        <source>View</source>
        <translation>نمایش</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جست‌وجو</translation>
    </message>
    <message>
        <source>Vesk Shop</source>
        <translation>فروشگاه وسک</translation>
    </message>
    <message>
        <source>This book is a PDF book. PDF books cannot be shown yet.</source>
        <translation>این کتاب PDF است. کتاب‌های PDF هنوز نمایش داده نمی‌شوند.</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>پیام</translation>
    </message>
    <message>
        <source>The book cannot be shown in its other form.</source>
        <translation>کتاب در قالب دیگرش نمایش داده نمی‌شود.</translation>
    </message>
    <message>
        <source>The library cannot be read.</source>
        <translation>کتابخانه خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>This book is not in the library.</source>
        <translation>این کتاب در کتابخانه نیست.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; is not in the library.</source>
        <translation>کتاب «%1» در کتابخانه نیست.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has not been downloaded yet.</source>
        <translation>«%1» هنوز دریافت نشده است.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be found on this computer.</source>
        <translation>کتاب «%1» در این رایانه پیدا نشد.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be opened.</source>
        <translation>کتاب «%1» باز نمی‌شود.</translation>
    </message>
    <message>
        <source>The volume cannot be opened.</source>
        <translation>این جلد باز نمی‌شود.</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>کتاب‌های مرتبط</translation>
    </message>
    <message>
        <source>Something went wrong and what you asked for was not done. You can go on working; the details are in the program&apos;s log.</source>
        <translation>مشکلی پیش آمد و کاری که خواستید انجام نشد. می‌توانید به کار ادامه دهید؛ جزئیات در گزارش برنامه آمده است.</translation>
    </message>
    <message>
        <source>Another instance of this application is running.
Only one instance can be running at one time.
If you can&apos;t find it, maybe the System Monitor can help you.</source>
        <translation>نسخهٔ دیگری از این برنامه در حال اجراست.
در هر زمان تنها یک نسخه از آن می‌تواند اجرا شود.
اگر آن را پیدا نمی‌کنید، شاید «پایشگر سامانه» کمکتان کند.</translation>
    </message>
    <message>
        <source>The folders where your library and settings are kept cannot be written:
%1
%2
Make them writable for your user and start again.</source>
        <translation>در پوشه‌هایی که کتابخانه و تنظیمات شما در آن‌ها نگه داشته می‌شود نمی‌توان نوشت:
%1
%2
آن‌ها را برای کاربر خود نوشتنی کنید و برنامه را دوباره باز کنید.</translation>
    </message>
    <message>
        <source>%1 could not be read because its file is damaged, so a new, empty one was started.
The damaged file is kept as:
%2</source>
        <translation>%1 خوانده نشد، چون پرونده‌اش آسیب دیده است؛ پس یک نسخهٔ تازه و خالی آغاز شد.
پروندهٔ آسیب‌دیده این‌جا نگه داشته شده است:
%2</translation>
    </message>
    <message>
        <source>Your library</source>
        <translation>کتابخانهٔ شما</translation>
    </message>
    <message>
        <source>Your notes</source>
        <translation>یادداشت‌های شما</translation>
    </message>
    <message>
        <source>Your download list</source>
        <translation>فهرست بارگیری‌های شما</translation>
    </message>
    <message>
        <source>The notes of a book</source>
        <translation>یادداشت‌های یک کتاب</translation>
    </message>
    <message>
        <source>The book database in the book package %1 is damaged.</source>
        <translation>پایگاه دادهٔ کتاب در بستهٔ کتاب %1 آسیب دیده است.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 lacks parts that every book has.</source>
        <translation>پایگاه دادهٔ کتاب در بستهٔ کتاب %1 بخش‌هایی را که هر کتابی دارد ندارد.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 holds stored commands, which books never hold.</source>
        <translation>پایگاه دادهٔ کتاب در بستهٔ کتاب %1 فرمان‌های ذخیره‌شده دارد، که هیچ کتابی ندارد.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 refers to parts of the book that it does not hold.</source>
        <translation>پایگاه دادهٔ کتاب در بستهٔ کتاب %1 به بخش‌هایی از کتاب ارجاع می‌دهد که در آن نیستند.</translation>
    </message>
    <message>
        <source>The sections or the table of contents of the book database in the book package %1 are nested in a loop or too deeply.</source>
        <translation>بخش‌ها یا فهرست مطالب پایگاه دادهٔ کتاب در بستهٔ کتاب %1 چرخه‌ای یا بیش از اندازه تودرتو هستند.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 uses kinds of text or sections that this reader does not know.</source>
        <translation>پایگاه دادهٔ کتاب در بستهٔ کتاب %1 گونه‌هایی از متن یا بخش را به کار می‌برد که این برنامه نمی‌شناسد.</translation>
    </message>
    <message>
        <source>The book package %1 has no valid description.</source>
        <translation>بستهٔ کتاب %1 شرح معتبری ندارد.</translation>
    </message>
    <message>
        <source>The book package %1 holds %2 as a link or a special file, not as a plain file.</source>
        <translation>بستهٔ کتاب %1 فایل %2 را به‌صورت پیوند یا فایل ویژه دارد، نه به‌صورت فایل ساده.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is too large: %3 MB, where at most %4 MB are allowed.</source>
        <translation>فایل %2 از بستهٔ کتاب %1 بیش از اندازه بزرگ است: %3 مگابایت، در حالی که حداکثر %4 مگابایت مجاز است.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is packed more tightly than the files of a book can be.</source>
        <translation>فایل %2 از بستهٔ کتاب %1 فشرده‌تر از آن است که فایل‌های یک کتاب می‌توانند باشند.</translation>
    </message>
    <message>
        <source>The book package %1 unpacks to more than the %2 MB a book package may hold.</source>
        <translation>بستهٔ کتاب %1 پس از باز شدن از %2 مگابایتی که یک بستهٔ کتاب می‌تواند داشته باشد بزرگ‌تر است.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: its files need %2 MB of free disk space, and %3 MB more must stay free.</source>
        <translation>بستهٔ کتاب %1 وارد نمی‌شود: فایل‌های آن %2 مگابایت فضای آزاد دیسک می‌خواهند و %3 مگابایت دیگر باید آزاد بماند.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is larger than the package says.</source>
        <translation>فایل %2 از بستهٔ کتاب %1 بزرگ‌تر از آن است که بسته می‌گوید.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be recorded in the library.</source>
        <translation>بستهٔ کتاب %1 در کتابخانه ثبت نمی‌شود.</translation>
    </message>
    <message>
        <source>A search is already running.</source>
        <translation>جست‌وجوی دیگری در کار است.</translation>
    </message>
    <message>
        <source>The search index cannot be read.</source>
        <translation>نمایهٔ جست‌وجو خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The search failed.</source>
        <translation>جست‌وجو انجام نشد.</translation>
    </message>
    <message>
        <source>Zofra Site</source>
        <translation>سایت زفرا</translation>
    </message>
    <message>
        <source>Update Test</source>
        <translation>آزمون به‌روزرسانی</translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; is OK.</source>
        <translation>«آزمون به‌روزرسانی» درست است.</translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; has a problem. Please check it.</source>
        <translation>«آزمون به‌روزرسانی» مشکل دارد. لطفاً آن را بررسی کنید.</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>بایت</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>کیلوبایت</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>مگابایت</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>گیگابایت</translation>
    </message>
    <message>
        <source>Downloading patch...</source>
        <translation>در حال دریافت وصله...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not installed! Please install it first.</source>
        <translation>«%1» نصب نشده است! لطفاً نخست آن را نصب کنید.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;But you can&apos;t update from this version.</source>
        <translation>نسخهٔ تازه‌ای از این برنامه آمده است.&lt;br&gt;نسخهٔ کنونی: %1&lt;br&gt;نسخهٔ تازه: %2&lt;br&gt;اما از این نسخه نمی‌توانید به‌روزرسانی کنید.</translation>
    </message>
    <message>
        <source>This program is up to date.&lt;br&gt;Current Version: %1</source>
        <translation>این برنامه به‌روز است.&lt;br&gt;نسخهٔ کنونی: %1</translation>
    </message>
    <message>
        <source>&lt;br&gt;Description: </source>
        <translation>&lt;br&gt;توضیح: </translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;Patch Size: %L3 %4.%5&lt;br&gt;Do you want to download?</source>
        <translation>نسخهٔ تازه‌ای از این برنامه آمده است.&lt;br&gt;نسخهٔ کنونی: %1&lt;br&gt;نسخهٔ تازه: %2&lt;br&gt;اندازهٔ وصله: %L3 %4.%5&lt;br&gt;آیا می‌خواهید آن را دریافت کنید؟</translation>
    </message>
    <message>
        <source>&apos;Vesk.Updater.exe&apos; not found. Please repair the application.</source>
        <translation>«Vesk.Updater.exe» پیدا نشد. لطفاً برنامه را ترمیم کنید.</translation>
    </message>
    <message>
        <source>The update patch is not signed properly. Nothing was changed.</source>
        <translation>امضای وصلهٔ به‌روزرسانی درست نیست. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>Can&apos;t run updater.&lt;br&gt;Error Code: %L1</source>
        <translation>به‌روزرسان اجرا نشد.&lt;br&gt;کد خطا: %L1</translation>
    </message>
    <message>
        <source>Update is ready!&lt;br&gt;Program must be restart. Please wait to complete the update.&lt;br&gt;Program restarts automatically.</source>
        <translation>به‌روزرسانی آماده است!&lt;br&gt;برنامه باید دوباره راه‌اندازی شود. لطفاً تا پایان به‌روزرسانی صبر کنید.&lt;br&gt;برنامه خودکار دوباره باز می‌شود.</translation>
    </message>
    <message>
        <source>A connection with the server could not be established.&lt;br&gt;Please check your Internet connection.&lt;br&gt;Error code : %L1(%2)</source>
        <translation>ارتباط با کارساز برقرار نشد.&lt;br&gt;لطفاً اتصال اینترنت خود را بررسی کنید.&lt;br&gt;کد خطا: %L1%2</translation>
    </message>
    <message>
        <source>Network error!&lt;br&gt;Error code: %L1 (%2)</source>
        <translation>خطای شبکه!&lt;br&gt;کد خطا: %L1%2</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>در حال به‌روزرسانی...</translation>
    </message>
    <message>
        <source>Can&apos;t restart application automatically.&lt;br&gt;Please restart it manually.&lt;br&gt;Error Code: %L1</source>
        <translation>برنامه خودکار دوباره باز نشد.&lt;br&gt;لطفاً خودتان آن را باز کنید.&lt;br&gt;کد خطا: %L1</translation>
    </message>
    <message>
        <source>Initialize Update: Error</source>
        <translation>آغاز به‌روزرسانی: خطا</translation>
    </message>
    <message>
        <source>Can&apos;t copy files necessary for update!</source>
        <translation>پرونده‌های لازم برای به‌روزرسانی رونوشت نشدند!</translation>
    </message>
    <message>
        <source>Update patch not found!</source>
        <translation>وصلهٔ به‌روزرسانی پیدا نشد!</translation>
    </message>
    <message>
        <source>Update failed!&lt;br&gt;Exit Code: %L1</source>
        <translation>به‌روزرسانی انجام نشد!&lt;br&gt;کد پایان: %L1</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>در حال یافتن...</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>صفحه</translation>
    </message>
    <message>
        <source>FootNote:</source>
        <translation>پانوشت:</translation>
    </message>
    <message>
        <source>Results Number:%L1</source>
        <translation>تعداد نتایج: %L1</translation>
    </message>
    <message>
        <source>This book has no page %1.</source>
        <translation>این کتاب صفحهٔ %1 ندارد.</translation>
    </message>
    <message>
        <source>Exit Full Screen (Esc)</source>
        <translation>بیرون آمدن از تمام‌صفحه (Esc)</translation>
    </message>
    <message>
        <source>Indexing books for search</source>
        <translation>نمایه‌سازی کتاب‌ها برای جست‌وجو</translation>
    </message>
    <message>
        <source>Do you want to remove book(s) from current collection?</source>
        <translation>آیا می‌خواهید کتاب(ها) را از مجموعهٔ کنونی بردارید؟</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>برگزیده‌ها</translation>
    </message>
    <message>
        <source>My Collections</source>
        <translation>مجموعه‌های من</translation>
    </message>
    <message>
        <source>Remove Collection</source>
        <translation>حذف مجموعه</translation>
    </message>
    <message>
        <source>Do you want to remove collection?</source>
        <translation>آیا می‌خواهید مجموعه را حذف کنید؟</translation>
    </message>
    <message>
        <source>Please enter name for your research desk</source>
        <translation>لطفاً نامی برای مجموعه وارد کنید</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>ساخت مجموعه</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>مجموعه</translation>
    </message>
    <message>
        <source>Rename Collection</source>
        <translation>تغییر نام مجموعه</translation>
    </message>
    <message>
        <source>Search In Books</source>
        <translation>جست‌وجو در کتاب‌ها</translation>
    </message>
    <message>
        <source>There is collection with this name!</source>
        <translation>مجموعه‌ای با این نام هست!</translation>
    </message>
    <message>
        <source>Do you want to navigate to to existed collection?</source>
        <translation>آیا می‌خواهید به آن مجموعه بروید؟</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>هشدار</translation>
    </message>
    <message>
        <source>Add To User Collection&apos;s</source>
        <translation>افزودن به مجموعه‌های من</translation>
    </message>
    <message>
        <source>Delete Book(s)</source>
        <translation>حذف کتاب(ها)</translation>
    </message>
    <message>
        <source>New Collection ...</source>
        <translation>مجموعهٔ جدید ...</translation>
    </message>
    <message>
        <source>The books could not be deleted; nothing was removed.</source>
        <translation>کتاب‌ها حذف نشدند؛ چیزی پاک نشد.</translation>
    </message>
    <message>
        <source>For select more than one book you have to create new collection and use it.</source>
        <translation>برای انتخاب بیش از یک کتاب، مجموعهٔ جدیدی بسازید و آن را به کار ببرید.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>انتخاب همه</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>لغو انتخاب همه</translation>
    </message>
    <message>
        <source>Invert Selections</source>
        <translation>وارونه کردن انتخاب</translation>
    </message>
    <message>
        <source>The Flash movie %1 is damaged and cannot be played.</source>
        <translation>فیلم فلش %1 آسیب دیده است و پخش نمی‌شود.</translation>
    </message>
    <message>
        <source>%1 is a Flash movie, which cannot be played here.</source>
        <translation>%1 فیلم فلش است و این‌جا پخش نمی‌شود.</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>گالری</translation>
    </message>
    <message>
        <source>This media cannot be played: %1</source>
        <translation>این رسانه پخش نمی‌شود: %1</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>پخش</translation>
    </message>
    <message>
        <source>Send To Word Document</source>
        <translation>ارسال به سند واژه‌پرداز</translation>
    </message>
    <message>
        <source>The selection could not be written to a document in %1.</source>
        <translation>متن انتخاب‌شده در %1 به سند نوشته نشد.</translation>
    </message>
    <message>
        <source>No program opens the document %1; the selection is on the clipboard.</source>
        <translation>برنامه‌ای سند %1 را باز نمی‌کند؛ متن انتخاب‌شده در حافظه است.</translation>
    </message>
    <message>
        <source>Send To Memory</source>
        <translation>ارسال به حافظه</translation>
    </message>
    <message>
        <source>Send To</source>
        <translation>ارسال به</translation>
    </message>
    <message>
        <source>Copy To Tenvaro</source>
        <translation>ارسال به فرهنگ لغت</translation>
    </message>
    <message>
        <source>Find Similar Text</source>
        <translation>یافتن متن‌های مشابه</translation>
    </message>
    <message>
        <source>Goto Shelvra</source>
        <translation>رفتن به کتابخانهٔ برخط</translation>
    </message>
    <message>
        <source>Make note</source>
        <translation>یادداشت‌گذاری</translation>
    </message>
    <message>
        <source>Search In Quran</source>
        <translation>جست‌وجو در قرآن</translation>
    </message>
    <message>
        <source>Search In ALL Books</source>
        <translation>جست‌وجو در همهٔ کتاب‌ها</translation>
    </message>
    <message>
        <source>Search In Subjects</source>
        <translation>جست‌وجو در موضوعات</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>چاپ</translation>
    </message>
    <message>
        <source>Search In Current Text</source>
        <translation>جست‌وجو در متن جاری</translation>
    </message>
    <message>
        <source>New Note</source>
        <translation>یادداشت تازه</translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation>ویرایش یادداشت</translation>
    </message>
    <message>
        <source>Your notes cannot be read.</source>
        <translation>یادداشت‌های شما خوانده نمی‌شوند.</translation>
    </message>
    <message>
        <source>The note cannot be stored.</source>
        <translation>یادداشت ذخیره نمی‌شود.</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>ناسازگاری</translation>
    </message>
    <message>
        <source>This note has been deleted by another program.
You cant change it anymore.</source>
        <translation>این یادداشت را برنامهٔ دیگری حذف کرده است.
دیگر نمی‌توانید آن را تغییر دهید.</translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and lose your changes?</source>
        <translation>این یادداشت را برنامهٔ دیگری تغییر داده است.
آیا می‌خواهید آن را دوباره بخوانید و تغییرهای خود را از دست بدهید؟</translation>
    </message>
    <message>
        <source>This note has been deleted by another program already.</source>
        <translation>این یادداشت را برنامهٔ دیگری پیش‌تر حذف کرده است.</translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and see the changes?</source>
        <translation>این یادداشت را برنامهٔ دیگری تغییر داده است.
آیا می‌خواهید آن را دوباره بخوانید و تغییرها را ببینید؟</translation>
    </message>
    <message>
        <source>The note cannot be removed.</source>
        <translation>یادداشت حذف نمی‌شود.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>جلد</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1، صفحهٔ %2</translation>
    </message>
    <message>
        <source>My Notes</source>
        <translation>یادداشت‌های من</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>زرد</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>سبز</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>آبی</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>صورتی</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>نارنجی</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>بنفش</translation>
    </message>
    <message>
        <source>The page mark cannot be stored.</source>
        <translation>نشانهٔ صفحه ذخیره نمی‌شود.</translation>
    </message>
    <message>
        <source>The page mark cannot be removed.</source>
        <translation>نشانهٔ صفحه حذف نمی‌شود.</translation>
    </message>
    <message>
        <source>The colour tag cannot be stored.</source>
        <translation>برچسب رنگی ذخیره نمی‌شود.</translation>
    </message>
    <message>
        <source>The note cannot be opened.</source>
        <translation>یادداشت باز نمی‌شود.</translation>
    </message>
    <message>
        <source>Your page marks</source>
        <translation>نشانه‌های صفحهٔ شما</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>متن</translation>
    </message>
    <message>
        <source>Phrase Indices</source>
        <translation>نمایه‌های عبارت</translation>
    </message>
    <message>
        <source>Results Order By Century</source>
        <translation>ترتیب نتایج بر پایهٔ سده</translation>
    </message>
    <message>
        <source>Results Order By Title</source>
        <translation>ترتیب نتایج بر پایهٔ عنوان</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>کتاب‌ها</translation>
    </message>
    <message>
        <source>Surah</source>
        <translation>سوره</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>دیگر</translation>
    </message>
    <message>
        <source>Quran Verses</source>
        <translation>آیات قرآن</translation>
    </message>
    <message>
        <source>Hadiths</source>
        <translation>احادیث</translation>
    </message>
    <message>
        <source>Poems</source>
        <translation>اشعار</translation>
    </message>
    <message>
        <source>PhraseIndices</source>
        <translation>نمایه‌ها</translation>
    </message>
    <message>
        <source>Ayat</source>
        <translation>آیات</translation>
    </message>
    <message>
        <source>Hadith</source>
        <translation>حدیث</translation>
    </message>
    <message>
        <source>Poem</source>
        <translation>شعر</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>نتایج</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>خروج از حساب</translation>
    </message>
    <message>
        <source>If you log out, all your data from this device will be deleted.
Are you sure?</source>
        <translation>با خروج از حساب، همه داده‌های شما از این دستگاه پاک می‌شود.
آیا مطمئن هستید؟</translation>
    </message>
    <message>
        <source>Cannot connect to the server.
May be you don&apos;t have a connection with the Internet.
Either you can retry or you can log out whitout informing the server.</source>
        <translation>اتصال به کارگزار ممکن نیست.
شاید به اینترنت وصل نیستید.
می‌توانید دوباره تلاش کنید یا بدون آگاه کردن کارگزار از حساب خارج شوید.</translation>
    </message>
    <message>
        <source>Log out without informing the server</source>
        <translation>خروج بدون آگاه کردن کارگزار</translation>
    </message>
    <message>
        <source>Software Bug</source>
        <comment>Feedback Type</comment>
        <translation>اشکال نرم‌افزار</translation>
    </message>
    <message>
        <source>Content Issue</source>
        <comment>Feedback Type</comment>
        <translation>اشکال محتوا</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <comment>Feedback Type</comment>
        <translation>پیشنهاد امکان</translation>
    </message>
    <message>
        <source>Book Suggestion</source>
        <comment>Feedback Type</comment>
        <translation>پیشنهاد کتاب</translation>
    </message>
    <message>
        <source>Criticism</source>
        <comment>Feedback Type</comment>
        <translation>انتقاد</translation>
    </message>
    <message>
        <source>Other</source>
        <comment>Feedback Type</comment>
        <translation>سایر</translation>
    </message>
    <message>
        <source>Please select feedback type.</source>
        <translation>لطفاً نوع بازخورد را انتخاب کنید.</translation>
    </message>
    <message>
        <source>Message text is empty.</source>
        <translation>متن پیام خالی است.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>بازخورد</translation>
    </message>
    <message>
        <source>Your feedback was sent. Thank you.</source>
        <translation>بازخورد شما فرستاده شد. سپاسگزاریم.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please check your connection to the Internet and try again; what you wrote is kept.</source>
        <translation>بازخورد شما فرستاده نشد. لطفاً اتصال اینترنت را بررسی کنید و دوباره تلاش کنید؛ نوشته شما نگه داشته شده است.</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>ویرایش نمایه</translation>
    </message>
    <message>
        <source>The search text is too long: at most %L1 characters are searched.</source>
        <translation>متن جست‌وجو بسیار بلند است: حداکثر %L1 نویسه جست‌وجو می‌شود.</translation>
    </message>
    <message>
        <source>A quotation mark is not closed: write a phrase between two quotation marks.</source>
        <translation>یک نشانهٔ نقل‌قول بسته نشده است: عبارت را میان دو نشانهٔ نقل‌قول بنویسید.</translation>
    </message>
    <message>
        <source>The brackets do not match: every &quot;(&quot; needs a &quot;)&quot; after it.</source>
        <translation>پرانتزها با هم جور نیستند: هر «(» یک «)» پس از خود می‌خواهد.</translation>
    </message>
    <message>
        <source>The search text holds only operators: type at least one word.</source>
        <translation>متن جست‌وجو فقط عملگر دارد: دست‌کم یک واژه بنویسید.</translation>
    </message>
    <message>
        <source>advance search</source>
        <translation>جست‌وجوی پیشرفته</translation>
    </message>
    <message>
        <source>simple search</source>
        <translation>جست‌وجوی ساده</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation>عملگرها</translation>
    </message>
    <message>
        <source>search</source>
        <translation>جست‌وجو</translation>
    </message>
    <message>
        <source>all these words</source>
        <translation>همهٔ این واژه‌ها</translation>
    </message>
    <message>
        <source>any of these words</source>
        <translation>هر یک از این واژه‌ها</translation>
    </message>
    <message>
        <source>this exact word or phrase</source>
        <translation>دقیقاً این واژه یا عبارت</translation>
    </message>
    <message>
        <source>none of these words</source>
        <translation>هیچ‌یک از این واژه‌ها</translation>
    </message>
    <message>
        <source>Words and roots list</source>
        <translation>فهرست واژه‌ها و ریشه‌ها</translation>
    </message>
    <message>
        <source>The words-and-roots list cannot be opened.</source>
        <translation>فهرست واژه‌ها و ریشه‌ها باز نمی‌شود.</translation>
    </message>
    <message>
        <source>Phrase without distance</source>
        <translation>عبارت بدون فاصله</translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks side by side, in this order.</source>
        <translation>واژه‌های میان دو نشانهٔ نقل‌قول را کنار هم و به همین ترتیب می‌یابد.</translation>
    </message>
    <message>
        <source>Required match</source>
        <translation>واژهٔ لازم</translation>
    </message>
    <message>
        <source>Finds only results that hold the word after the plus sign.</source>
        <translation>فقط نتیجه‌هایی را می‌یابد که واژهٔ پس از نشانهٔ مثبت را دارند.</translation>
    </message>
    <message>
        <source>Prohibited match</source>
        <translation>واژهٔ ممنوع</translation>
    </message>
    <message>
        <source>Leaves out the results that hold the word after the minus sign.</source>
        <translation>نتیجه‌هایی را که واژهٔ پس از نشانهٔ منفی را دارند کنار می‌گذارد.</translation>
    </message>
    <message>
        <source>Phrase with max distance</source>
        <translation>عبارت با بیشینهٔ فاصله</translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks with at most the given number of words between them.</source>
        <translation>واژه‌های میان دو نشانهٔ نقل‌قول را با حداکثر شمار داده‌شدهٔ واژه میانشان می‌یابد.</translation>
    </message>
    <message>
        <source>Zero or more characters</source>
        <translation>صفر یا چند نویسه</translation>
    </message>
    <message>
        <source>Stands for any run of characters, or none, inside or at the end of a word.</source>
        <translation>جای هر رشته نویسه، یا هیچ، در میان یا پایان واژه می‌نشیند.</translation>
    </message>
    <message>
        <source>Zero or one character</source>
        <translation>صفر یا یک نویسه</translation>
    </message>
    <message>
        <source>Stands for one character, or none, inside a word.</source>
        <translation>جای یک نویسه، یا هیچ، در میان واژه می‌نشیند.</translation>
    </message>
    <message>
        <source>Similar term</source>
        <translation>واژهٔ همانند</translation>
    </message>
    <message>
        <source>Finds words spelt like the word before the tilde; the number, from 0 to 1, says how alike they must be.</source>
        <translation>واژه‌هایی با نگارش همانند واژهٔ پیش از مد را می‌یابد؛ عدد، از ۰ تا ۱، میزان همانندی را می‌گوید.</translation>
    </message>
    <message>
        <source>All results</source>
        <translation>همهٔ نتیجه‌ها</translation>
    </message>
    <message>
        <source>Finds every document.</source>
        <translation>همهٔ سندها را می‌یابد.</translation>
    </message>
    <message>
        <source>Boosting query</source>
        <translation>وزن‌دهی</translation>
    </message>
    <message>
        <source>Gives the word before the caret more weight (above 1) or less (below 1) in the order of the results.</source>
        <translation>به واژهٔ پیش از ^ در ترتیب نتیجه‌ها وزن بیشتر (بالای ۱) یا کمتر (زیر ۱) می‌دهد.</translation>
    </message>
    <message>
        <source>Grouping queries</source>
        <translation>گروه‌بندی</translation>
    </message>
    <message>
        <source>Groups the words between the brackets so that one operator applies to all of them.</source>
        <translation>واژه‌های میان پرانتزها را گروه می‌کند تا یک عملگر بر همهٔ آن‌ها اثر کند.</translation>
    </message>
    <message>
        <source>Example: </source>
        <translation>نمونه: </translation>
    </message>
    <message>
        <source>Description</source>
        <translation>توضیح</translation>
    </message>
    <message>
        <source>Words/Roots List</source>
        <translation>فهرست واژه‌ها/ریشه‌ها</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>ریشه</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>واژه</translation>
    </message>
    <message>
        <source>stems</source>
        <translation>ریشه‌ها</translation>
    </message>
    <message>
        <source>words</source>
        <translation>واژه‌ها</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation>برگزیده:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>گزینش</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>لغو</translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;</source>
        <comment>Search Operator Example</comment>
        <translation>&quot;روش چابک&quot;</translation>
    </message>
    <message>
        <source>+methodology</source>
        <comment>Search Operator Example</comment>
        <translation>+روش</translation>
    </message>
    <message>
        <source>-methodology</source>
        <comment>Search Operator Example</comment>
        <translation>-روش</translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;~2</source>
        <comment>Search Operator Example</comment>
        <translation>&quot;روش چابک&quot;~2</translation>
    </message>
    <message>
        <source>method*</source>
        <comment>Search Operator Example</comment>
        <translation>روش*</translation>
    </message>
    <message>
        <source>met?odology</source>
        <comment>Search Operator Example</comment>
        <translation>رو?ش</translation>
    </message>
    <message>
        <source>metodolojy~0.8</source>
        <comment>Search Operator Example</comment>
        <translation>روشن~0.8</translation>
    </message>
    <message>
        <source>agile^2.0 methodology^0.5</source>
        <comment>Search Operator Example</comment>
        <translation>چابک^2.0 روش^0.5</translation>
    </message>
    <message>
        <source>+(agile extreme) +methodology</source>
        <comment>Search Operator Example</comment>
        <translation>+(چابک سریع) +روش</translation>
    </message>
    <message>
        <source>Search Decorated Words</source>
        <translation>جست‌وجوی واژه‌های هم‌ریشه</translation>
    </message>
    <message>
        <source>Search Exact Words</source>
        <translation>جست‌وجوی واژهٔ دقیق</translation>
    </message>
    <message>
        <source>Search Exact Letters</source>
        <translation>جست‌وجوی حروف دقیق</translation>
    </message>
    <message>
        <source>help.html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>یافتن قبلی</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>یافتن بعدی</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>نمایه</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>کلیدواژه</translation>
    </message>
    <message>
        <source>The subject database cannot be read; it may be damaged. Subject search is not available.</source>
        <translation>پایگاه دادهٔ موضوعی خوانده نمی‌شود؛ شاید آسیب دیده باشد. جست‌وجوی موضوعی در دسترس نیست.</translation>
    </message>
    <message>
        <source>Please enter your subject</source>
        <translation>موضوع خود را وارد کنید</translation>
    </message>
    <message>
        <source>Results Order By Rank</source>
        <translation>ترتیب نتایج بر پایهٔ رتبه</translation>
    </message>
    <message>
        <source>Results Order By Book Pages</source>
        <translation>ترتیب نتایج بر پایهٔ صفحه‌های کتاب</translation>
    </message>
    <message>
        <source>Item for Search</source>
        <translation>موارد جست‌وجو</translation>
    </message>
    <message>
        <source>All Context</source>
        <translation>همهٔ متن</translation>
    </message>
    <message>
        <source>Nemayeh</source>
        <translation>نمایه</translation>
    </message>
    <message>
        <source>Being Word</source>
        <translation>بودن واژه</translation>
    </message>
    <message>
        <source>Not Word</source>
        <translation>نبودن واژه</translation>
    </message>
    <message>
        <source>Every thing and every one</source>
        <translation>هر چیز و هر کس</translation>
    </message>
    <message>
        <source>Every letter once time</source>
        <translation>هر حرف یک بار</translation>
    </message>
    <message>
        <source>Same phrase</source>
        <translation>عبارت یکسان</translation>
    </message>
    <message>
        <source>Proximity</source>
        <translation>نزدیکی</translation>
    </message>
    <message>
        <source>Subject search</source>
        <translation>جست‌وجوی موضوعی</translation>
    </message>
    <message>
        <source> Subject Results Found: %L2</source>
        <translation> نتایج یافته‌شده: %L2</translation>
    </message>
    <message>
        <source>No Permission for display book</source>
        <translation>نمایش این کتاب مجاز نیست</translation>
    </message>
    <message>
        <source>click here to see article</source>
        <translation>برای دیدن مقاله اینجا را بزنید</translation>
    </message>
    <message>
        <source>Subject Trees</source>
        <translation>درخت‌های موضوعی</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>نمای فهرست</translation>
    </message>
    <message>
        <source>Vertical View</source>
        <translation>نمای عمودی</translation>
    </message>
    <message>
        <source>Horizontal View</source>
        <translation>نمای افقی</translation>
    </message>
    <message>
        <source>Select a Book</source>
        <translation>انتخاب یک کتاب</translation>
    </message>
    <message>
        <source>new books search</source>
        <translation>جست‌وجوی تازه در کتاب‌ها</translation>
    </message>
    <message>
        <source>new subject search</source>
        <translation>جست‌وجوی تازه در موضوعات</translation>
    </message>
    <message>
        <source>New Tree Search</source>
        <translation>جست‌وجوی تازه در درخت</translation>
    </message>
    <message>
        <source>The search could not be made: %1</source>
        <translation>جست‌وجو انجام نشد: %1</translation>
    </message>
    <message>
        <source>The books are not indexed yet: search needs the library to be indexed first.</source>
        <translation>کتاب‌ها هنوز نمایه نشده‌اند: برای جست‌وجو باید نخست کتابخانه نمایه شود.</translation>
    </message>
    <message>
        <source>Indexing is under way: only the books indexed so far were searched.</source>
        <translation>نمایه‌سازی در جریان است: تنها کتاب‌هایی که تا کنون نمایه شده‌اند جست‌وجو شدند.</translation>
    </message>
    <message>
        <source>Search operation is in progress. Press Cancel button to stop operation and try again</source>
        <translation>جست‌وجویی در جریان است. برای توقف آن دکمهٔ لغو را بزنید و دوباره بکوشید</translation>
    </message>
    <message>
        <source>Error accord in search</source>
        <translation>خطا در جست‌وجو</translation>
    </message>
    <message>
        <source>results count : &lt;b&gt;%L1&lt;/b&gt;</source>
        <translation>تعداد نتایج: &lt;b&gt;%L1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Look Up In Dictionary</source>
        <translation>جست‌وجو در فرهنگ لغت</translation>
    </message>
    <message>
        <source>Without Root</source>
        <translation>بدون ریشه</translation>
    </message>
    <message>
        <source>Without Source</source>
        <translation>بدون منبع</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>مدخل‌ها</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>ریشه‌ها</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>منابع</translation>
    </message>
    <message>
        <source>A word to look up</source>
        <translation>واژه‌ای برای جست‌وجو</translation>
    </message>
    <message>
        <source>The dictionary cannot search: no search engine is installed.</source>
        <translation>فرهنگ لغت نمی‌تواند جست‌وجو کند: هیچ موتور جست‌وجویی نصب نیست.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is missing.</source>
        <translation>فرهنگ لغت باز نمی‌شود: پایگاه دادهٔ آن یافت نشد.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked and no database key is set.</source>
        <translation>فرهنگ لغت باز نمی‌شود: پایگاه دادهٔ آن قفل است و کلید پایگاه داده تعیین نشده است.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked with another key or damaged.</source>
        <translation>فرهنگ لغت باز نمی‌شود: پایگاه دادهٔ آن با کلید دیگری قفل شده یا آسیب دیده است.</translation>
    </message>
    <message>
        <source>The dictionary cannot be read: its database is damaged.</source>
        <translation>فرهنگ لغت خوانده نمی‌شود: پایگاه دادهٔ آن آسیب دیده است.</translation>
    </message>
    <message>
        <source>The dictionary cannot search: its index is missing.</source>
        <translation>فرهنگ لغت نمی‌تواند جست‌وجو کند: نمایهٔ آن یافت نشد.</translation>
    </message>
    <message>
        <source>Seacrh In Text</source>
        <translation>جست‌وجو در متن‌ها</translation>
    </message>
    <message>
        <source>root</source>
        <translation>ریشه</translation>
    </message>
    <message>
        <source>%L1 Book Selected</source>
        <translation>%L1 کتاب انتخاب شده</translation>
    </message>
    <message>
        <source>Other creators</source>
        <translation>دیگر پدیدآورندگان</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>همگام‌سازی</translation>
    </message>
    <message>
        <source>The store&apos;s answer could not be used; the library was not changed.</source>
        <translation>پاسخ فروشگاه قابل استفاده نبود؛ کتابخانه تغییری نکرد.</translation>
    </message>
    <message>
        <source>Book Title</source>
        <translation>عنوان کتاب</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>حجم فایل</translation>
    </message>
    <message>
        <source>Password is incorrect!</source>
        <translation>گذرواژه نادرست است!</translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation>باز کردن قفل %1</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>گذرواژه:</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be given: another item has it.</source>
        <translation>نام «%1» را نمی‌توان داد: مورد دیگری این نام را دارد.</translation>
    </message>
    <message>
        <source>Your notes cannot be read or written at the moment: another program may be using them, or their file cannot be opened.
Nothing was changed. Please try again in a moment.</source>
        <translation>یادداشت‌های شما اکنون خوانده یا نوشته نمی‌شوند: شاید برنامهٔ دیگری با آن‌ها کار می‌کند یا پرونده‌شان باز نمی‌شود.
چیزی تغییر نکرد. لطفاً کمی بعد دوباره بکوشید.</translation>
    </message>
    <message>
        <source>Cant delete default notebook</source>
        <translation>دفتر پیش‌فرض را نمی‌توان حذف کرد.</translation>
    </message>
    <message>
        <source>Confirm Action</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the notebook.
this action will remove all of the notes in the notebook.</source>
        <translation>آیا از حذف این دفتر مطمئن هستید؟
همهٔ یادداشت‌های این دفتر حذف می‌شوند.</translation>
    </message>
    <message>
        <source>Specifications</source>
        <translation>مشخصات</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>منابع</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>تاریخ</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>دیروز</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>ماه گذشته</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>سال گذشته</translation>
    </message>
    <message>
        <source>create notebook</source>
        <translation>دفتر جدید</translation>
    </message>
    <message>
        <source>rename</source>
        <translation>تغییر نام</translation>
    </message>
    <message>
        <source>delete...</source>
        <translation>حذف...</translation>
    </message>
    <message>
        <source>set default notebook</source>
        <translation>دفتر پیش‌فرض</translation>
    </message>
    <message>
        <source>create tag</source>
        <translation>برچسب جدید</translation>
    </message>
    <message>
        <source>edit note</source>
        <translation>ویرایش یادداشت</translation>
    </message>
    <message>
        <source>delete note</source>
        <translation>حذف یادداشت</translation>
    </message>
    <message>
        <source>Notebooks</source>
        <translation>دفترها</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>برچسب‌ها</translation>
    </message>
    <message>
        <source>keyword</source>
        <translation>کلیدواژه</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>برچسب</translation>
    </message>
    <message>
        <source>tagCount</source>
        <translation>تعداد برچسب</translation>
    </message>
    <message>
        <source>subCount</source>
        <translation>تعداد موضوع</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>اعمال</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>نشانی</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is missing.</source>
        <translation>نمایهٔ موضوعی باز نمی‌شود: پایگاه دادهٔ آن یافت نشد.</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked and no database key is set.</source>
        <translation>نمایهٔ موضوعی باز نمی‌شود: پایگاه دادهٔ آن قفل است و کلید پایگاه داده تعیین نشده است.</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked with another key or damaged.</source>
        <translation>نمایهٔ موضوعی باز نمی‌شود: پایگاه دادهٔ آن با کلید دیگری قفل شده یا آسیب دیده است.</translation>
    </message>
    <message>
        <source>These books of yours are not in the library. Check the ones to download.</source>
        <translation>این کتاب‌های شما در کتابخانه نیستند. کتاب‌هایی را که می‌خواهید دریافت شوند علامت بزنید.</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>موضوع</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>کتاب</translation>
    </message>
    <message>
        <source>The library cannot be opened; the bibliography has no books to show.</source>
        <translation>کتابخانه باز نمی‌شود؛ کتاب‌شناسی کتابی برای نمایش ندارد.</translation>
    </message>
    <message>
        <source>Filter by title or author</source>
        <translation>پالایش با عنوان یا نویسنده</translation>
    </message>
    <message>
        <source>Open Book</source>
        <translation>گشودن کتاب</translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>فهرست مطالب</translation>
    </message>
    <message>
        <source>Biography</source>
        <translation>زندگی‌نامه</translation>
    </message>
    <message>
        <source>Book Info</source>
        <translation>شناسنامهٔ کتاب</translation>
    </message>
    <message>
        <source>Book Introduction</source>
        <translation>معرفی کتاب</translation>
    </message>
    <message>
        <source>Author Introduction</source>
        <translation>معرفی نویسنده</translation>
    </message>
    <message>
        <source>The introduction cannot be read: its database is damaged or locked.</source>
        <translation>معرفی خوانده نمی‌شود: پایگاه دادهٔ آن آسیب دیده یا قفل است.</translation>
    </message>
    <message>
        <source>No Data Exist This Time</source>
        <translation>اکنون داده‌ای وجود ندارد</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>معرفی</translation>
    </message>
    <message>
        <source>Religion</source>
        <translation>مذهب</translation>
    </message>
    <message>
        <source>C</source>
        <translation>نامشخص</translation>
    </message>
    <message>
        <source>The biography cannot be read: its database is damaged or locked.</source>
        <translation>زندگی‌نامه خوانده نمی‌شود: پایگاه دادهٔ آن آسیب دیده یا قفل است.</translation>
    </message>
    <message>
        <source>Table Of Content</source>
        <translation>فهرست مطالب</translation>
    </message>
    <message>
        <source>File not exist. Please put disk %1 to drive or download from the Internet.</source>
        <translation>پرونده وجود ندارد. لطفاً دیسک %1 را در دیسک‌گردان بگذارید یا آن را از اینترنت بارگیری کنید.</translation>
    </message>
    <message>
        <source>No forward relation</source>
        <translation>پیوند بعدی وجود ندارد</translation>
    </message>
    <message>
        <source>No backward relation</source>
        <translation>پیوند قبلی وجود ندارد</translation>
    </message>
    <message>
        <source>FullDocument</source>
        <translation>نمایش کامل کتاب</translation>
    </message>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation>فهرست مطالب (Ctrl+L)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>جست‌وجو (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>رفتن به کتاب‌شناسی (Ctrl+B)</translation>
    </message>
    <message>
        <source>The book package %1 holds both a book database and a PDF book.</source>
        <translation>بستهٔ کتاب %1 هم پایگاه دادهٔ کتاب دارد و هم کتاب PDF.</translation>
    </message>
    <message>
        <source>The book package %1 holds no PDF book.</source>
        <translation>بستهٔ کتاب %1 هیچ کتاب PDF ندارد.</translation>
    </message>
    <message>
        <source>Tree View</source>
        <translation>نمای درختی</translation>
    </message>
    <message>
        <source>Single Level View</source>
        <translation>نمای تک‌سطحی</translation>
    </message>
    <message>
        <source>Open Siblings</source>
        <translation>باز کردن هم‌سطح‌ها</translation>
    </message>
    <message>
        <source>Close Siblings</source>
        <translation>بستن هم‌سطح‌ها</translation>
    </message>
    <message>
        <source>Open(Close) Current Toc</source>
        <translation>باز/بسته کردن فهرست جاری</translation>
    </message>
    <message>
        <source>None</source>
        <translation>هیچ</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>ارجاع</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>مرتبط</translation>
    </message>
    <message>
        <source>Synonym</source>
        <translation>مترادف</translation>
    </message>
    <message>
        <source>TreeAddressView</source>
        <translation>نشانی‌های درخت</translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation>تغییر متن/PDF </translation>
    </message>
    <message>
        <source>The selected piece of text ...</source>
        <translation>بخش انتخاب‌شده از متن ...</translation>
    </message>
    <message>
        <source>Reference To : </source>
        <translation>ارجاع به : </translation>
    </message>
    <message>
        <source>no item found!</source>
        <translation>موردی یافت نشد!</translation>
    </message>
    <message>
        <source>&lt;b&gt;%L1&lt;/b&gt; item found for : &lt;b&gt;%2&lt;/b&gt;</source>
        <translation>&lt;b&gt;%L1&lt;/b&gt; مورد یافت شد برای : &lt;b&gt;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>پرونده‌ی %1 وجود ندارد.</translation>
    </message>
    <message>
        <source>find</source>
        <translation>یافتن</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>یافتن</translation>
    </message>
    <message>
        <source>The recordings of the book cannot be read.</source>
        <translation>صداهای کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The recording cannot be played.</source>
        <translation>صدای ضبط‌شده پخش نمی‌شود.</translation>
    </message>
    <message>
        <source>The page shown cannot be read.</source>
        <translation>صفحهٔ نمایش‌داده‌شده خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The selection of a book page cannot be read.</source>
        <translation>متن انتخاب‌شدهٔ صفحهٔ کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The book shown cannot be read.</source>
        <translation>کتاب نمایش‌داده‌شده خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>A place of the book cannot be read.</source>
        <translation>جایی از کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The book cannot be read again.</source>
        <translation>کتاب دوباره خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The book&apos;s texts cannot be read again.</source>
        <translation>متن‌های کتاب دوباره خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>An item click of the book cannot be followed.</source>
        <translation>پیوندی که در کتاب زده شد دنبال نمی‌شود.</translation>
    </message>
    <message>
        <source>A page mark&apos;s volume cannot be opened.</source>
        <translation>جلدِ نشانهٔ صفحه باز نمی‌شود.</translation>
    </message>
    <message>
        <source>The page marks cannot be read.</source>
        <translation>نشانه‌های صفحه خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The page&apos;s mark cannot be shown.</source>
        <translation>نشانهٔ این صفحه نمایش داده نمی‌شود.</translation>
    </message>
    <message>
        <source>The page cannot be drawn again.</source>
        <translation>صفحه دوباره نمایش داده نمی‌شود.</translation>
    </message>
    <message>
        <source>A section of the book cannot be read.</source>
        <translation>بخشی از کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>A page of the book cannot be read.</source>
        <translation>صفحه‌ای از کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The place shown cannot be read.</source>
        <translation>جای نمایش‌داده‌شده خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The selection of the book cannot be read.</source>
        <translation>متن انتخاب‌شدهٔ کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The notes of the book cannot be read.</source>
        <translation>یادداشت‌های کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>A note&apos;s place in the book cannot be read.</source>
        <translation>جای یادداشت در کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The selection cannot be cleared.</source>
        <translation>انتخاب متن برداشته نمی‌شود.</translation>
    </message>
    <message>
        <source>The book&apos;s series cannot be read.</source>
        <translation>مجموعهٔ کتاب خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The related books cannot be read.</source>
        <translation>کتاب‌های مرتبط خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>The related book cannot be opened.</source>
        <translation>کتاب مرتبط باز نمی‌شود.</translation>
    </message>
    <message>
        <source>The book cannot be opened.</source>
        <translation>کتاب باز نمی‌شود.</translation>
    </message>
    <message>
        <source>File exist</source>
        <translation>پرونده پیدا نشد</translation>
    </message>
    <message>
        <source>Copy from Disk</source>
        <translation>رونوشت از دیسک</translation>
    </message>
    <message>
        <source>Play from Disk</source>
        <translation>پخش از روی دیسک</translation>
    </message>
    <message>
        <source>%1 is not in the folder %2.</source>
        <translation>%1 در پوشهٔ %2 نیست.</translation>
    </message>
    <message>
        <source>Choose the disk or folder that holds %1</source>
        <translation>دیسک یا پوشه‌ای را که %1 در آن است برگزینید</translation>
    </message>
    <message>
        <source>The file could not be copied from %1.</source>
        <translation>رونوشت پرونده از %1 گرفته نشد.</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>بی‌صدا</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>رونوشت پرونده</translation>
    </message>
    <message>
        <source>Sound volume</source>
        <translation>بلندی صدا</translation>
    </message>
    <message>
        <source>The subject database is locked and no database key is set. Subject search is not available.</source>
        <translation>پایگاه داده‌ی نمایه‌ی موضوعی قفل است و کلید پایگاه داده تعیین نشده است. جستجوی موضوعی در دسترس نیست.</translation>
    </message>
    <message>
        <source>Please enter your text for search</source>
        <translation>متن جست‌وجو را بنویسید</translation>
    </message>
    <message>
        <source>All book Context</source>
        <translation>همهٔ متن کتاب</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>عنوان‌ها</translation>
    </message>
    <message>
        <source>Ayates</source>
        <translation>آیات</translation>
    </message>
    <message>
        <source>Revaiat</source>
        <translation>روایات</translation>
    </message>
    <message>
        <source>All book Parts</source>
        <translation>همهٔ بخش‌های کتاب</translation>
    </message>
    <message>
        <source>Main Text</source>
        <translation>متن اصلی</translation>
    </message>
    <message>
        <source>FootNote</source>
        <translation>پانوشت</translation>
    </message>
    <message>
        <source>Preface</source>
        <translation>پیشگفتار</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>کتاب</translation>
    </message>
    <message>
        <source>Search Parts</source>
        <translation>بخش‌های جست‌وجو</translation>
    </message>
    <message>
        <source>Book Type</source>
        <translation>گونهٔ کتاب</translation>
    </message>
    <message>
        <source>Results Order By Date</source>
        <translation>ترتیب نتایج بر پایهٔ تاریخ</translation>
    </message>
    <message>
        <source>Select Domain</source>
        <translation>گزینش محدوده</translation>
    </message>
    <message>
        <source>Search is not completed.Some books has not downloaded or indexed.</source>
        <translation>جست‌وجو کامل نیست: برخی کتاب‌ها دانلود یا نمایه نشده‌اند.</translation>
    </message>
    <message>
        <source>The PDF book in the package %1 is damaged and cannot be read.</source>
        <translation>کتاب PDF درون بستهٔ %1 آسیب‌دیده است و خوانده نمی‌شود.</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so it cannot be opened now.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>کتابخانهٔ شما در دست برنامهٔ دیگری است و اکنون باز نمی‌شود.
آن برنامه را ببندید یا صبر کنید تا کارش تمام شود، سپس دوباره تلاش کنید. چیزی در کتابخانهٔ شما تغییر نکرده است.</translation>
    </message>
    <message>
        <source>Book and PDF-book packages</source>
        <translation>بسته‌های کتاب و کتاب PDF</translation>
    </message>
    <message>
        <source>Importing books</source>
        <translation>در حال وارد کردن کتاب‌ها</translation>
    </message>
    <message>
        <source>%1 of %2 book files were imported.</source>
        <translation>%1 پرونده از %2 پروندهٔ کتاب وارد شد.</translation>
    </message>
    <message>
        <source>Delete %1 book(s) and their files from the library? Your notes, page marks and collections stay.</source>
        <translation>%1 کتاب و پرونده‌هایشان از کتابخانه حذف شوند؟ یادداشت‌ها، نشانه‌های صفحه و مجموعه‌هایتان می‌مانند.</translation>
    </message>
    <message>
        <source>Import book or PDF-book files into the library (Ctrl+O)</source>
        <translation>وارد کردن پرونده‌های کتاب یا کتاب PDF به کتابخانه (Ctrl+O)</translation>
    </message>
    <message>
        <source>Importing %1</source>
        <translation>در حال وارد کردن %1</translation>
    </message>
    <message>
        <source>The book could not be imported.</source>
        <translation>کتاب وارد نشد.</translation>
    </message>
    <message>
        <source>The program closed unexpectedly last time. A crash report was written to:
%1</source>
        <translation>برنامه دفعهٔ پیش به‌طور ناگهانی بسته شد. گزارش خرابی در این‌جا نوشته شد:
%1</translation>
    </message>
    <message>
        <source>The program closed unexpectedly %L1 times. Crash reports were written to the folder:
%2</source>
        <translation>برنامه %L1 بار به‌طور ناگهانی بسته شد. گزارش‌های خرابی در این پوشه نوشته شدند:
%2</translation>
    </message>
    <message>
        <source>fa</source>
        <translation>فارسی</translation>
    </message>
    <message>
        <source>ar</source>
        <translation>عربی</translation>
    </message>
    <message>
        <source>en</source>
        <translation>انگلیسی</translation>
    </message>
    <message>
        <source>Download from Internet</source>
        <translation>دریافت از اینترنت</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded.</source>
        <translation>%1 را نمی‌توان دریافت کرد.</translation>
    </message>
    <message>
        <source>The folder where your library is kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>در پوشه‌ای که کتابخانه‌ی شما در آن نگه‌داری می‌شود نمی‌توان نوشت:
%1
آن را برای کاربر خود نوشتنی کنید و دوباره اجرا کنید.</translation>
    </message>
    <message>
        <source>The folder where your settings are kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>در پوشه‌ای که تنظیمات شما در آن نگه‌داری می‌شود نمی‌توان نوشت:
%1
آن را برای کاربر خود نوشتنی کنید و دوباره اجرا کنید.</translation>
    </message>
    <message>
        <source>Crash reports cannot be kept: their folder cannot be made or written:
%1
The program works as usual, but should it close unexpectedly, no report of it is written.</source>
        <translation>گزارش‌های خرابی را نمی‌توان نگه داشت: پوشه‌ی آن‌ها ساخته نمی‌شود یا نمی‌توان در آن نوشت:
%1
برنامه مانند همیشه کار می‌کند، ولی اگر ناگهان بسته شود، گزارشی از آن نوشته نمی‌شود.</translation>
    </message>
    <message>
        <source>This part of the query cannot be searched: %1</source>
        <translation>این بخش از عبارت جست‌وجو را نمی‌توان جست‌وجو کرد: %1</translation>
    </message>
    <message>
        <source>This part of the query stands for too many words to search: %1</source>
        <translation>این بخش از عبارت جست‌وجو واژه‌های بیش از اندازه‌ای را در بر می‌گیرد و جست‌وجو نمی‌شود: %1</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so what you asked for was not done.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>کتابخانه‌ی شما در دست برنامه‌ی دیگری است، از این رو آنچه خواستید انجام نشد.
آن برنامه را ببندید یا صبر کنید تا کارش تمام شود، سپس دوباره امتحان کنید. چیزی در کتابخانه‌ی شما تغییر نکرده است.</translation>
    </message>
    <message>
        <source>No book matches the filter.</source>
        <translation>هیچ کتابی با این پالایش پیدا نشد.</translation>
    </message>
    <message>
        <source>The update patch is damaged and cannot be unpacked. Nothing was changed.</source>
        <translation>وصلهٔ به‌روزرسانی آسیب دیده است و باز نمی‌شود. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>The update patch is damaged or is no archive, and cannot be unpacked. Nothing was changed.</source>
        <translation>وصلهٔ به‌روزرسانی آسیب دیده یا بایگانی نیست و باز نمی‌شود. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>There is not enough memory to unpack the update patch. Nothing was changed.</source>
        <translation>حافظهٔ کافی برای باز کردن وصلهٔ به‌روزرسانی نیست. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: it holds files that may not be unpacked, or the temporary folder %1 cannot be written. Nothing was changed.</source>
        <translation>وصلهٔ به‌روزرسانی باز نمی‌شود: یا پرونده‌هایی دارد که نباید باز شوند، یا در پوشهٔ موقت %1 نمی‌توان نوشت. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: no temporary folder can be made in %1. Nothing was changed.</source>
        <translation>وصلهٔ به‌روزرسانی باز نمی‌شود: در %1 نمی‌توان پوشهٔ موقتی ساخت. چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>The PDF viewer</source>
        <translation>نمایشگر PDF</translation>
    </message>
    <message>
        <source>The text view</source>
        <translation>نمایشگر متن</translation>
    </message>
    <message>
        <source>The search engine</source>
        <translation>موتور جست‌وجو</translation>
    </message>
    <message>
        <source>The unpacker of updates</source>
        <translation>بازکنندهٔ به‌روزرسانی‌ها</translation>
    </message>
    <message>
        <source>A part of the program</source>
        <translation>بخشی از برنامه</translation>
    </message>
    <message>
        <source>The Flash movie %1 has %2 frames, which the player cannot show.</source>
        <translation>پخش‌کننده نمی‌تواند فیلم فلش %1 را نشان دهد؛ این فیلم %2 فریم دارد.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>امتیاز</translation>
    </message>
    <message>
        <source>%1 is missing: the file %2 is not in the installation. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>%1 پیدا نشد: پروندهٔ %2 در پوشهٔ نصب برنامه نیست. برای بازگرداندن آن، نصب برنامه را از مدخل «%3» در منوی برنامه‌ها ترمیم کنید.</translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 cannot be loaded. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>%1 آسیب دیده است: پروندهٔ %2 بار نمی‌شود. برای درست کردن آن، نصب برنامه را از مدخل «%3» در منوی برنامه‌ها ترمیم کنید.</translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 lacks what the program needs of it. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>%1 آسیب دیده است: پروندهٔ %2 آنچه را برنامه از آن نیاز دارد ندارد. برای درست کردن آن، نصب برنامه را از مدخل «%3» در منوی برنامه‌ها ترمیم کنید.</translation>
    </message>
    <message>
        <source>B</source>
        <translation>بایت</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>ترابایت</translation>
    </message>
</context>
</TS>
