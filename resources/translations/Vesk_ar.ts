<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>BookmarkMenu</name>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;فتح</translation>
    </message>
    <message>
        <source>Open in new &amp;tab</source>
        <translation>&amp;فتح في تبويب جديد</translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation>حذ&amp;ف العلامة</translation>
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
        <translation>من</translation>
    </message>
</context>
<context>
    <name>DocumentCoverView</name>
    <message>
        <source>DocumentCoverView</source>
        <translation>صورة الغلاف</translation>
    </message>
    <message>
        <source>Next Book</source>
        <translation>الكتاب التالي</translation>
    </message>
    <message>
        <source>Previous Book</source>
        <translation>الكتاب السابق</translation>
    </message>
</context>
<context>
    <name>DocumentForm</name>
    <message>
        <source>Previous Relation</source>
        <translation>الارتباط السابق</translation>
    </message>
    <message>
        <source>Next Relation</source>
        <translation>الارتباط التالي</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>الكتب ذات الصلة</translation>
    </message>
    <message>
        <source>Select Books To Display Links</source>
        <translation>اختيار الكتب لعرض روابطها</translation>
    </message>
</context>
<context>
    <name>DocumentSetting</name>
    <message>
        <source>Display Setting</source>
        <translation>إعدادات العرض</translation>
    </message>
    <message>
        <source>Show Footnote</source>
        <translation>إظهار الحواشي</translation>
    </message>
    <message>
        <source>Show Diacritics</source>
        <translation>إظهار التشكيل</translation>
    </message>
    <message>
        <source>Show Page Breakes</source>
        <translation>إظهار فواصل الصفحات</translation>
    </message>
    <message>
        <source>Show Caret</source>
        <translation>إظهار المؤشر</translation>
    </message>
    <message>
        <source>Show End of Line</source>
        <translation>إظهار نهاية السطر</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>لون الخلفية</translation>
    </message>
    <message>
        <source>No Color</source>
        <translation>بدون لون</translation>
    </message>
    <message>
        <source>More Color</source>
        <translation>ألوان أخرى</translation>
    </message>
    <message>
        <source>Text Font</source>
        <translation>خط النص</translation>
    </message>
    <message>
        <source>Vesk Nazli Font</source>
        <translation>خط نازلي</translation>
    </message>
    <message>
        <source>Arabic Font</source>
        <translation>الخط العربي</translation>
    </message>
    <message>
        <source>Vazir Font</source>
        <translation>خط وزير</translation>
    </message>
    <message>
        <source>Vesk Roya Font</source>
        <translation>خط رؤيا</translation>
    </message>
    <message>
        <source>Naskh Font</source>
        <translation>خط النسخ</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>التكبير</translation>
    </message>
</context>
<context>
    <name>DocumentTabWidget</name>
    <message>
        <source>Indices (Ctrl+L)</source>
        <translation>الفهارس (Ctrl+L)</translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>إعدادات الكتاب (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>بحث (Ctrl+F)</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>الكتب ذات الصلة</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>الانتقال إلى بطاقة الكتاب (Ctrl+B)</translation>
    </message>
    <message>
        <source>Add/Remove Bookmark</source>
        <translation>إضافة/إزالة علامة مرجعية</translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation>التبديل بين النص وPDF </translation>
    </message>
</context>
<context>
    <name>DocumentView</name>
    <message>
        <source>Open link</source>
        <translation>فتح الرابط</translation>
    </message>
    <message>
        <source>The document links to &apos;%1&apos;. Open it?</source>
        <translation>يشير المستند إلى «%1». هل تريد فتحه؟</translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation>فتح قفل %1</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>كلمة المرور:</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>الصفحة %1</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>معلومات</translation>
    </message>
    <message>
        <source>Opening URL is disabled in the settings.</source>
        <translation>فتح العناوين معطّل في الإعدادات.</translation>
    </message>
    <message>
        <source>Supported formats (%1)</source>
        <translation>الصيغ المدعومة (%1)</translation>
    </message>
    <message>
        <source>Portable document format (*.pdf)</source>
        <translation>صيغة المستند المحمول (*.pdf)</translation>
    </message>
    <message>
        <source>Printing &apos;%1&apos;...</source>
        <translation>جارٍ طبع «%1»...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>SyncTeX data for &apos;%1&apos; could not be found.</source>
        <translation>تعذّر العثور على بيانات SyncTeX لـ «%1».</translation>
    </message>
</context>
<context>
    <name>DomainDialogForm</name>
    <message>
        <source>Domain</source>
        <translation>مجموعة</translation>
    </message>
    <message>
        <source>CatalogName:</source>
        <translation>اسم المجموعة:</translation>
    </message>
    <message>
        <source>Check selected items</source>
        <translation>تحديد العناصر المختارة</translation>
    </message>
</context>
<context>
    <name>DomainForm</name>
    <message>
        <source>Domain</source>
        <translation>مجموعة</translation>
    </message>
</context>
<context>
    <name>DownloadManager</name>
    <message>
        <source>Download Manager</source>
        <translation>مدير التنزيلات</translation>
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
        <translation>إرسال تعليق</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>الاسم:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>البريد الإلكتروني:</translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation>رقم الجوال:</translation>
    </message>
    <message>
        <source>Please enter your feedback:</source>
        <translation>يرجى كتابة تعليقك:</translation>
    </message>
    <message>
        <source>Type:</source>
        <translation>النوع:</translation>
    </message>
    <message>
        <source>Enter your feedback</source>
        <translation>اكتب تعليقك</translation>
    </message>
    <message>
        <source>Book Title:</source>
        <translation>عنوان الكتاب:</translation>
    </message>
    <message>
        <source>Author:</source>
        <translation>المؤلف:</translation>
    </message>
    <message>
        <source>Publisher:</source>
        <translation>الناشر:</translation>
    </message>
    <message>
        <source>Other Info:</source>
        <translation>معلومات أخرى:</translation>
    </message>
</context>
<context>
    <name>FileAttachmentAnnotationWidget</name>
    <message>
        <source>Save...</source>
        <translation>حفظ...</translation>
    </message>
    <message>
        <source>Save and open...</source>
        <translation>حفظ وفتح...</translation>
    </message>
    <message>
        <source>Save file attachment</source>
        <translation>حفظ الملف المرفق</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>Could not save file attachment to &apos;%1&apos;.</source>
        <translation>تعذّر حفظ الملف المرفق في «%1».</translation>
    </message>
</context>
<context>
    <name>Find</name>
    <message>
        <source>Find</source>
        <translation>بحث</translation>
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
        <translation>معرّف الكائن :</translation>
    </message>
    <message>
        <source>Related path :</source>
        <translation>المسار المرتبط :</translation>
    </message>
    <message>
        <source>Accordion :</source>
        <translation>القسم القابل للطي :</translation>
    </message>
</context>
<context>
    <name>HelpWidget</name>
    <message>
        <source>Help</source>
        <translation>المساعدة</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>رجوع</translation>
    </message>
</context>
<context>
    <name>LayoutButton</name>
    <message>
        <source>layouts</source>
        <translation>التخطيط</translation>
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
        <translation>عرض التفاصيل</translation>
    </message>
    <message>
        <source>Tiles View</source>
        <translation>عرض المربعات</translation>
    </message>
    <message>
        <source>Hide Incomplete Books</source>
        <translation>إخفاء الكتب غير المكتملة</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>مزامنة</translation>
    </message>
    <message>
        <source>Add New Collection (Alt+D)</source>
        <translation>إضافة مجموعة جديدة (Alt+D)</translation>
    </message>
    <message>
        <source>new collection</source>
        <translation>مجموعة جديدة</translation>
    </message>
    <message>
        <source>Delete Collection</source>
        <translation>حذف المجموعة</translation>
    </message>
    <message>
        <source>Show Collections</source>
        <translation>إظهار المجموعات</translation>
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
        <translation>عرض المربعات</translation>
    </message>
    <message>
        <source>Details View</source>
        <translation>عرض التفاصيل</translation>
    </message>
</context>
<context>
    <name>ListWidgetDialog</name>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
    <message>
        <source>Select None</source>
        <translation>إلغاء التحديد</translation>
    </message>
    <message>
        <source>Select Inverse</source>
        <translation>عكس التحديد</translation>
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
        <translation>متجر وسك</translation>
    </message>
    <message>
        <source>library</source>
        <translation>المكتبة</translation>
    </message>
    <message>
        <source>View</source>
        <translation>العرض</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>البحث</translation>
    </message>
    <message>
        <source>No book is open. Open one from the &lt;a href=&quot;library&quot;&gt;library&lt;/a&gt;: double-click a book.</source>
        <translation>لا يوجد كتاب مفتوح. افتح كتابًا من &lt;a href=&quot;library&quot;&gt;المكتبة&lt;/a&gt; بالنقر عليه مرتين.</translation>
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
        <translation>ملء الشاشة (F11)</translation>
    </message>
</context>
<context>
    <name>MenuWidget</name>
    <message>
        <source>Menu</source>
        <translation>القائمة</translation>
    </message>
</context>
<context>
    <name>Model::PdfDocument</name>
    <message>
        <source>Name</source>
        <translation>الاسم</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>النوع</translation>
    </message>
    <message>
        <source>Embedded</source>
        <translation>مضمّن</translation>
    </message>
    <message>
        <source>Subset</source>
        <translation>جزئي</translation>
    </message>
    <message>
        <source>File</source>
        <translation>الملف</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>نعم</translation>
    </message>
    <message>
        <source>No</source>
        <translation>لا</translation>
    </message>
</context>
<context>
    <name>Model::PdfFormField</name>
    <message>
        <source>This form cannot be filled in: the file lacks the fonts of its fields.</source>
        <translation>لا يمكن ملء هذا النموذج: الملف يفتقر إلى خطوط حقوله.</translation>
    </message>
</context>
<context>
    <name>NewTag</name>
    <message>
        <source>New Tag ....</source>
        <translation>وسم جديد ....</translation>
    </message>
</context>
<context>
    <name>Note</name>
    <message>
        <source>Untitled</source>
        <translation>بلا عنوان</translation>
    </message>
    <message>
        <source>annotate</source>
        <translation>تعليق</translation>
    </message>
</context>
<context>
    <name>PDFWindow</name>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>Could not open &apos;%1&apos;.</source>
        <translation>تعذر فتح «%1».</translation>
    </message>
    <message>
        <source>The document &apos;%1&apos; has been modified. Do you want to save your changes?</source>
        <translation>تم تعديل المستند «%1». هل تريد حفظ التغييرات؟</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>حفظ باسم</translation>
    </message>
    <message>
        <source>Could not save as &apos;%1&apos;.</source>
        <translation>تعذر الحفظ باسم «%1».</translation>
    </message>
    <message>
        <source>Close all tabs but this one</source>
        <translation>إغلاق كل التبويبات عدا هذا</translation>
    </message>
    <message>
        <source>Close all tabs to the left</source>
        <translation>إغلاق التبويبات على اليسار</translation>
    </message>
    <message>
        <source>Close all tabs to the right</source>
        <translation>إغلاق التبويبات على اليمين</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>فتح</translation>
    </message>
    <message>
        <source>Open in new tab</source>
        <translation>فتح في تبويب جديد</translation>
    </message>
    <message>
        <source>Could not refresh &apos;%1&apos;.</source>
        <translation>تعذر تحديث «%1».</translation>
    </message>
    <message>
        <source>Save copy</source>
        <translation>حفظ نسخة</translation>
    </message>
    <message>
        <source>Could not save copy at &apos;%1&apos;.</source>
        <translation>تعذر حفظ نسخة في «%1».</translation>
    </message>
    <message>
        <source>Could not print &apos;%1&apos;.</source>
        <translation>تعذرت طباعة «%1».</translation>
    </message>
    <message>
        <source>Jump to page</source>
        <translation>الانتقال إلى صفحة</translation>
    </message>
    <message>
        <source>Page:</source>
        <translation>الصفحة:</translation>
    </message>
    <message>
        <source>About folvoview</source>
        <translation>حول folvoview</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;folvoview %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;folvoview is a tabbed document viewer using Qt.&lt;/p&gt;&lt;p&gt;This version includes:&lt;ul&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;folvoview %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;folvoview عارض مستندات بتبويبات مبني على Qt.&lt;/p&gt;&lt;p&gt;يتضمن هذا الإصدار:&lt;ul&gt;</translation>
    </message>
    <message>
        <source>&lt;li&gt;PDF support using Poppler&lt;/li&gt;</source>
        <translation>&lt;li&gt;دعم PDF باستخدام Poppler&lt;/li&gt;</translation>
    </message>
    <message>
        <source>&lt;/ul&gt;&lt;/p&gt;&lt;p&gt;It is the PDF viewer of this reader; its help pages tell more.&lt;/p&gt;</source>
        <translation>&lt;/ul&gt;&lt;/p&gt;&lt;p&gt;هو عارض PDF في هذا القارئ؛ وفي صفحات المساعدة المزيد.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Add bookmark</source>
        <translation>إضافة علامة</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>التسمية</translation>
    </message>
    <message>
        <source>Jump to page %1</source>
        <translation>الانتقال إلى الصفحة %1</translation>
    </message>
    <message>
        <source>Page width</source>
        <translation>عرض الصفحة</translation>
    </message>
    <message>
        <source>Page size</source>
        <translation>حجم الصفحة</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>مطابقة حالة &amp;الأحرف</translation>
    </message>
    <message>
        <source>Highlight &amp;all</source>
        <translation>تمييز &amp;الكل</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;فتح...</translation>
    </message>
    <message>
        <source>Open in new &amp;tab...</source>
        <translation>&amp;فتح في تبويب جديد...</translation>
    </message>
    <message>
        <source>Open containing folder</source>
        <translation>فتح المجلد الحاوي</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;تحديث</translation>
    </message>
    <message>
        <source>&amp;Save copy...</source>
        <translation>&amp;حفظ نسخة...</translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation>&amp;حفظ باسم...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;طباعة...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>خر&amp;وج</translation>
    </message>
    <message>
        <source>&amp;Previous page</source>
        <translation>&amp;الصفحة السابقة</translation>
    </message>
    <message>
        <source>&amp;Next page</source>
        <translation>&amp;الصفحة التالية</translation>
    </message>
    <message>
        <source>&amp;First page</source>
        <translation>&amp;الصفحة الأولى</translation>
    </message>
    <message>
        <source>&amp;Last page</source>
        <translation>&amp;الصفحة الأخيرة</translation>
    </message>
    <message>
        <source>&amp;Jump to page...</source>
        <translation>&amp;الانتقال إلى صفحة...</translation>
    </message>
    <message>
        <source>Jump &amp;backward</source>
        <translation>&amp;الرجوع</translation>
    </message>
    <message>
        <source>Jump for&amp;ward</source>
        <translation>&amp;التقدم</translation>
    </message>
    <message>
        <source>&amp;Search...</source>
        <translation>&amp;بحث...</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>البحث عن السابق</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>البحث عن التالي</translation>
    </message>
    <message>
        <source>Cancel search</source>
        <translation>إلغاء البحث</translation>
    </message>
    <message>
        <source>&amp;Copy to clipboard</source>
        <translation>نسخ &amp;إلى الحافظة</translation>
    </message>
    <message>
        <source>&amp;Add annotation</source>
        <translation>&amp;إضافة تعليق</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>الإعدادات...</translation>
    </message>
    <message>
        <source>&amp;Continuous</source>
        <translation>&amp;متصل</translation>
    </message>
    <message>
        <source>&amp;Two pages</source>
        <translation>صفحتا&amp;ن</translation>
    </message>
    <message>
        <source>Two pages &amp;with cover page</source>
        <translation>صفحتا&amp;ن مع الغلاف</translation>
    </message>
    <message>
        <source>&amp;Multiple pages</source>
        <translation>صفحا&amp;ت متعددة</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;تكبير</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>&amp;تصغير</translation>
    </message>
    <message>
        <source>Original &amp;size</source>
        <translation>&amp;الحجم الأصلي</translation>
    </message>
    <message>
        <source>Fit to page width</source>
        <translation>ملاءمة عرض الصفحة</translation>
    </message>
    <message>
        <source>Fit to page size</source>
        <translation>ملاءمة حجم الصفحة</translation>
    </message>
    <message>
        <source>Rotate &amp;left</source>
        <translation>تد&amp;وير لليسار</translation>
    </message>
    <message>
        <source>Rotate &amp;right</source>
        <translation>تد&amp;وير لليمين</translation>
    </message>
    <message>
        <source>Invert colors</source>
        <translation>عكس الألوان</translation>
    </message>
    <message>
        <source>Fonts...</source>
        <translation>الخطوط...</translation>
    </message>
    <message>
        <source>&amp;Fullscreen</source>
        <translation>ملء &amp;الشاشة</translation>
    </message>
    <message>
        <source>&amp;Presentation...</source>
        <translation>&amp;العرض التقديمي...</translation>
    </message>
    <message>
        <source>&amp;Previous tab</source>
        <translation>&amp;التبويب السابق</translation>
    </message>
    <message>
        <source>&amp;Next tab</source>
        <translation>&amp;التبويب التالي</translation>
    </message>
    <message>
        <source>&amp;Close tab</source>
        <translation>&amp;إغلاق التبويب</translation>
    </message>
    <message>
        <source>Close &amp;all tabs</source>
        <translation>&amp;إغلاق كل التبويبات</translation>
    </message>
    <message>
        <source>Close all tabs &amp;but current tab</source>
        <translation>&amp;إغلاق الكل عدا التبويب الحالي</translation>
    </message>
    <message>
        <source>&amp;Previous bookmark</source>
        <translation>&amp;العلامة السابقة</translation>
    </message>
    <message>
        <source>&amp;Next bookmark</source>
        <translation>&amp;العلامة التالية</translation>
    </message>
    <message>
        <source>&amp;Add bookmark</source>
        <translation>&amp;إضافة علامة</translation>
    </message>
    <message>
        <source>&amp;Remove bookmark</source>
        <translation>حذ&amp;ف العلامة</translation>
    </message>
    <message>
        <source>Remove all bookmarks</source>
        <translation>حذف كل العلامات</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;المحتويات</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>حو&amp;ل</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;ملف</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;تحرير</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>عر&amp;ض</translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation>&amp;المخطط</translation>
    </message>
    <message>
        <source>&amp;Properties</source>
        <translation>&amp;الخصائص</translation>
    </message>
    <message>
        <source>&amp;Thumbnails</source>
        <translation>&amp;المصغرات</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;البحث</translation>
    </message>
    <message>
        <source>&amp;Tool bars</source>
        <translation>&amp;أشرطة الأدوات</translation>
    </message>
    <message>
        <source>&amp;Docks</source>
        <translation>&amp;اللوحات</translation>
    </message>
    <message>
        <source>&amp;Tabs</source>
        <translation>&amp;التبويبات</translation>
    </message>
    <message>
        <source>&amp;Bookmarks</source>
        <translation>&amp;العلامات</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;المساعدة</translation>
    </message>
    <message>
        <source>Pages too heavy to search were skipped: %1</source>
        <translation>تُخُطّيت الصفحات الأثقل من أن يُبحث فيها: %1</translation>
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
        <translation>الانتقال إلى الصفحة %1.</translation>
    </message>
    <message>
        <source>Go to page %1 of file &apos;%2&apos;.</source>
        <translation>الانتقال إلى الصفحة %1 من الملف «%2».</translation>
    </message>
    <message>
        <source>Open &apos;%1&apos;.</source>
        <translation>فتح «%1».</translation>
    </message>
    <message>
        <source>Edit form field &apos;%1&apos;.</source>
        <translation>تحرير حقل النموذج «%1».</translation>
    </message>
    <message>
        <source>Copy &amp;text</source>
        <translation>نسخ &amp;النص</translation>
    </message>
    <message>
        <source>Copy &amp;image</source>
        <translation>نسخ الصو&amp;رة</translation>
    </message>
    <message>
        <source>Save image to &amp;file...</source>
        <translation>حفظ الصورة &amp;داخل ملف...</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>Could not save image to file &apos;%1&apos;.</source>
        <translation>تعذّر حفظ الصورة في الملف «%1».</translation>
    </message>
    <message>
        <source>Add &amp;text</source>
        <translation>&amp;إضافة ملاحظة</translation>
    </message>
    <message>
        <source>Add &amp;highlight</source>
        <translation>&amp;وضع تظليل</translation>
    </message>
    <message>
        <source>&amp;Remove annotation</source>
        <translation>حذ&amp;ف الملاحظة</translation>
    </message>
    <message>
        <source>This page is too heavy to draw.</source>
        <translation>هذه الصفحة أثقل من أن تُرسم.</translation>
    </message>
    <message>
        <source>This page is too heavy to read its text.</source>
        <translation>هذه الصفحة أثقل من أن يُقرأ نصها.</translation>
    </message>
</context>
<context>
    <name>PdfSettingsWidget</name>
    <message>
        <source>Antialiasing:</source>
        <translation>تنعيم الحواف:</translation>
    </message>
    <message>
        <source>Text antialiasing:</source>
        <translation>تنعيم حواف النص:</translation>
    </message>
    <message>
        <source>Text hinting:</source>
        <translation>تلميح الخط:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>مصمت</translation>
    </message>
    <message>
        <source>Shaped</source>
        <translation>مشكّل</translation>
    </message>
    <message>
        <source>Thin line mode:</source>
        <translation>نمط الخطوط الرفيعة:</translation>
    </message>
</context>
<context>
    <name>PluginHandler</name>
    <message>
        <source>Could not load PDF plug-in!</source>
        <translation>تعذّر تحميل ملحق PDF!</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>خطأ حرج</translation>
    </message>
</context>
<context>
    <name>PrintDialog</name>
    <message>
        <source>Fit to page:</source>
        <translation>ملاءمة الورقة:</translation>
    </message>
    <message>
        <source>Page ranges:</source>
        <translation>نطاقات الصفحات:</translation>
    </message>
    <message>
        <source>All pages</source>
        <translation>كل الصفحات</translation>
    </message>
    <message>
        <source>Even pages</source>
        <translation>الصفحات الزوجية</translation>
    </message>
    <message>
        <source>Odd pages</source>
        <translation>الصفحات الفردية</translation>
    </message>
    <message>
        <source>Page set:</source>
        <translation>مجموعة الصفحات:</translation>
    </message>
    <message>
        <source>Single page</source>
        <translation>صفحة واحدة</translation>
    </message>
    <message>
        <source>Two pages</source>
        <translation>صفحتان</translation>
    </message>
    <message>
        <source>Four pages</source>
        <translation>أربع صفحات</translation>
    </message>
    <message>
        <source>Six pages</source>
        <translation>ست صفحات</translation>
    </message>
    <message>
        <source>Nine pages</source>
        <translation>تسع صفحات</translation>
    </message>
    <message>
        <source>Sixteen pages</source>
        <translation>ست عشرة صفحة</translation>
    </message>
    <message>
        <source>Number-up:</source>
        <translation>صفحات في كل ورقة:</translation>
    </message>
    <message>
        <source>Bottom to top and left to right</source>
        <translation>من الأسفل إلى الأعلى ومن اليسار إلى اليمين</translation>
    </message>
    <message>
        <source>Bottom to top and right to left</source>
        <translation>من الأسفل إلى الأعلى ومن اليمين إلى اليسار</translation>
    </message>
    <message>
        <source>Left to right and bottom to top</source>
        <translation>من اليسار إلى اليمين ومن الأسفل إلى الأعلى</translation>
    </message>
    <message>
        <source>Left to right and top to bottom</source>
        <translation>من اليسار إلى اليمين ومن الأعلى إلى الأسفل</translation>
    </message>
    <message>
        <source>Right to left and bottom to top</source>
        <translation>من اليمين إلى اليسار ومن الأسفل إلى الأعلى</translation>
    </message>
    <message>
        <source>Right to left and top to bottom</source>
        <translation>من اليمين إلى اليسار ومن الأعلى إلى الأسفل</translation>
    </message>
    <message>
        <source>Top to bottom and left to right</source>
        <translation>من الأعلى إلى الأسفل ومن اليسار إلى اليمين</translation>
    </message>
    <message>
        <source>Top to bottom and right to left</source>
        <translation>من الأعلى إلى الأسفل ومن اليمين إلى اليسار</translation>
    </message>
    <message>
        <source>Number-up layout:</source>
        <translation>ترتيب الصفحات في الورقة:</translation>
    </message>
    <message>
        <source>Extended options</source>
        <translation>خيارات إضافية</translation>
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
        <translation>موافق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;نعم</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;لا</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>تطبيق</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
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
        <translation>&amp;المستخدمة مؤخرا</translation>
    </message>
    <message>
        <source>&amp;Clear list</source>
        <translation>مسح &amp;القائمة</translation>
    </message>
</context>
<context>
    <name>RelationDocumentTabWidget</name>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation>فهرس المحتويات (Ctrl+L)</translation>
    </message>
    <message>
        <source>book settings (Ctrl+S)</source>
        <translation>إعدادات الكتاب (Ctrl+S)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>بحث (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>الانتقال إلى بطاقة الكتاب (Ctrl+B)</translation>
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
        <translation>الافتراضي</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>الترتيب</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>الدقة</translation>
    </message>
    <message>
        <source>Parts</source>
        <translation>الأجزاء</translation>
    </message>
    <message>
        <source>Item For Search</source>
        <translation>عناصر البحث</translation>
    </message>
    <message>
        <source>all books</source>
        <translation>جميع الكتب</translation>
    </message>
    <message>
        <source>show tools</source>
        <translation>إظهار الأدوات</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>General</source>
        <translation>عام</translation>
    </message>
    <message>
        <source>&amp;Behavior</source>
        <translation>&amp;السلوك</translation>
    </message>
    <message>
        <source>&amp;Graphics</source>
        <translation>&amp;الرسوميات</translation>
    </message>
    <message>
        <source>&amp;Interface</source>
        <translation>&amp;الواجهة</translation>
    </message>
    <message>
        <source>&amp;Shortcuts</source>
        <translation>&amp;الاختصارات</translation>
    </message>
    <message>
        <source>&amp;Modifiers</source>
        <translation>مفاتيح &amp;التعديل</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>الافتراضيات</translation>
    </message>
    <message>
        <source>Defaults on current tab</source>
        <translation>افتراضيات هذا التبويب</translation>
    </message>
    <message>
        <source>Effective after restart.</source>
        <translation>يسري بعد إعادة التشغيل.</translation>
    </message>
    <message>
        <source>Open URL:</source>
        <translation>فتح الروابط:</translation>
    </message>
    <message>
        <source>Auto-refresh:</source>
        <translation>التحديث التلقائي:</translation>
    </message>
    <message>
        <source>Track recently used:</source>
        <translation>تتبع الملفات الأخيرة:</translation>
    </message>
    <message>
        <source>Restore tabs:</source>
        <translation>استعادة التبويبات:</translation>
    </message>
    <message>
        <source>Restore bookmarks:</source>
        <translation>استعادة العلامات:</translation>
    </message>
    <message>
        <source>Restore per-file settings:</source>
        <translation>استعادة إعدادات كل ملف:</translation>
    </message>
    <message>
        <source>Synchronize presentation:</source>
        <translation>مزامنة العرض التقديمي:</translation>
    </message>
    <message>
        <source>Presentation screen:</source>
        <translation>شاشة العرض التقديمي:</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>الافتراضية</translation>
    </message>
    <message>
        <source>Highlight duration:</source>
        <translation>مدة التمييز:</translation>
    </message>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Highlight color:</source>
        <translation>لون التمييز:</translation>
    </message>
    <message>
        <source>Annotation color:</source>
        <translation>لون التعليق:</translation>
    </message>
    <message>
        <source>Source editor:</source>
        <translation>محرر المصدر:</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is replaced by the absolute file path. &apos;%2&apos; resp. &apos;%3&apos; is replaced by line resp. column number.</source>
        <translation>يحل محل «%1» المسار الكامل للملف، ومحل «%2» و«%3» رقما السطر والعمود.</translation>
    </message>
    <message>
        <source>Keep obsolete pixmaps:</source>
        <translation>الاحتفاظ بالصور القديمة:</translation>
    </message>
    <message>
        <source>Use device pixel ratio:</source>
        <translation>استخدام نسبة نقاط الجهاز:</translation>
    </message>
    <message>
        <source>Decorate pages:</source>
        <translation>تزيين الصفحات:</translation>
    </message>
    <message>
        <source>Decorate links:</source>
        <translation>تزيين الروابط:</translation>
    </message>
    <message>
        <source>Decorate form fields:</source>
        <translation>تزيين حقول النماذج:</translation>
    </message>
    <message>
        <source>Background color:</source>
        <translation>لون الخلفية:</translation>
    </message>
    <message>
        <source>Paper color:</source>
        <translation>لون الورق:</translation>
    </message>
    <message>
        <source>Presentation background color:</source>
        <translation>لون خلفية العرض التقديمي:</translation>
    </message>
    <message>
        <source>Pages per row:</source>
        <translation>صفحات في كل صف:</translation>
    </message>
    <message>
        <source>Page spacing:</source>
        <translation>المسافة بين الصفحات:</translation>
    </message>
    <message>
        <source>Thumbnail spacing:</source>
        <translation>المسافة بين المصغرات:</translation>
    </message>
    <message>
        <source>Thumbnail size:</source>
        <translation>حجم المصغرات:</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 ميغابايت</translation>
    </message>
    <message>
        <source>Cache size:</source>
        <translation>حجم الذاكرة المؤقتة:</translation>
    </message>
    <message>
        <source>Prefetch:</source>
        <translation>التحميل المسبق:</translation>
    </message>
    <message>
        <source>Prefetch distance:</source>
        <translation>مدى التحميل المسبق:</translation>
    </message>
    <message>
        <source>Tab position:</source>
        <translation>موضع التبويبات:</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>أعلى</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>أسفل</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>يسار</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>يمين</translation>
    </message>
    <message>
        <source>Tab visibility:</source>
        <translation>ظهور التبويبات:</translation>
    </message>
    <message>
        <source>As needed</source>
        <translation>عند الحاجة</translation>
    </message>
    <message>
        <source>Always</source>
        <translation>دائما</translation>
    </message>
    <message>
        <source>Never</source>
        <translation>أبدا</translation>
    </message>
    <message>
        <source>New tab next to current tab:</source>
        <translation>تبويب جديد بجانب الحالي:</translation>
    </message>
    <message>
        <source>Recently used count:</source>
        <translation>عدد الملفات الأخيرة:</translation>
    </message>
    <message>
        <source>File tool bar:</source>
        <translation>شريط أدوات الملف:</translation>
    </message>
    <message>
        <source>Edit tool bar:</source>
        <translation>شريط أدوات التحرير:</translation>
    </message>
    <message>
        <source>View tool bar:</source>
        <translation>شريط أدوات العرض:</translation>
    </message>
    <message>
        <source>Current page in window title:</source>
        <translation>الصفحة الحالية في عنوان النافذة:</translation>
    </message>
    <message>
        <source>Instance name in window title:</source>
        <translation>اسم النسخة في عنوان النافذة:</translation>
    </message>
    <message>
        <source>Synchronize outline view:</source>
        <translation>مزامنة المخطط:</translation>
    </message>
    <message>
        <source>Highlight current thumbnail:</source>
        <translation>تمييز المصغر الحالي:</translation>
    </message>
    <message>
        <source>Limit thumbnails to results:</source>
        <translation>قصر المصغرات على النتائج:</translation>
    </message>
    <message>
        <source>Annotation overlay:</source>
        <translation>تحرير كل التعليقات معا:</translation>
    </message>
    <message>
        <source>Form field overlay:</source>
        <translation>تحرير كل حقول النماذج معا:</translation>
    </message>
    <message>
        <source>Zoom:</source>
        <translation>التكبير:</translation>
    </message>
    <message>
        <source>Rotate:</source>
        <translation>التدوير:</translation>
    </message>
    <message>
        <source>Scroll:</source>
        <translation>التمرير:</translation>
    </message>
    <message>
        <source>Copy to clipboard:</source>
        <translation>النسخ إلى الحافظة:</translation>
    </message>
    <message>
        <source>Add annotation:</source>
        <translation>إضافة تعليق:</translation>
    </message>
</context>
<context>
    <name>ShortcutHandler</name>
    <message>
        <source>Skip backward</source>
        <translation>القفز إلى الخلف</translation>
    </message>
    <message>
        <source>Skip forward</source>
        <translation>القفز إلى الأمام</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>التحرك إلى الأعلى</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>التحرك إلى الأسفل</translation>
    </message>
    <message>
        <source>Move left</source>
        <translation>التحرك إلى اليسار</translation>
    </message>
    <message>
        <source>Move right</source>
        <translation>التحرك إلى اليمين</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>الأمر</translation>
    </message>
    <message>
        <source>Key sequence</source>
        <translation>المفاتيح</translation>
    </message>
</context>
<context>
    <name>SubjectForm</name>
    <message>
        <source>Subjects</source>
        <translation>الموضوعات</translation>
    </message>
    <message>
        <source>menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Options</source>
        <translation>خيارات العرض</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>الكتب</translation>
    </message>
    <message>
        <source>Keyword Type</source>
        <translation>نوع الكلمة المفتاحية</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>ذات صلة</translation>
    </message>
    <message>
        <source>Derived</source>
        <translation>مشتقة</translation>
    </message>
    <message>
        <source>Related keywords</source>
        <translation>الكلمات المفتاحية ذات الصلة</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>البحث</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>الكلمة المفتاحية</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>الوسم</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>الموضوع</translation>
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
        <translation>المقالات</translation>
    </message>
    <message>
        <source>images</source>
        <translation>الصور</translation>
    </message>
    <message>
        <source>Subjects</source>
        <translation>الموضوعات</translation>
    </message>
    <message>
        <source>Mashahir</source>
        <translation>المشاهير</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>العرض</translation>
    </message>
</context>
<context>
    <name>TOC</name>
    <message>
        <source>Sync Index By Text (Ctrl+Enter)</source>
        <translation>مزامنة الفهرس مع النص (Ctrl+Enter)</translation>
    </message>
    <message>
        <source>Notes</source>
        <translation>الملاحظات</translation>
    </message>
    <message>
        <source>Page Marks</source>
        <translation>العلامات</translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>فهرس المحتويات</translation>
    </message>
</context>
<context>
    <name>TreeView</name>
    <message>
        <source>&amp;Expand all</source>
        <translation>&amp;وسّع الكل</translation>
    </message>
    <message>
        <source>&amp;Collapse all</source>
        <translation>طي &amp;الكل</translation>
    </message>
</context>
<context>
    <name>UpdateForm</name>
    <message>
        <source>Update</source>
        <translation>التحديث</translation>
    </message>
</context>
<context>
    <name>UserInfo</name>
    <message>
        <source>User Information</source>
        <translation>معلومات المستخدم</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>الاسم:</translation>
    </message>
    <message>
        <source>Family:</source>
        <translation>اسم العائلة:</translation>
    </message>
    <message>
        <source>Username:</source>
        <translation>اسم المستخدم:</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>البريد الإلكتروني:</translation>
    </message>
    <message>
        <source>Mobile Number:</source>
        <translation>رقم الجوال:</translation>
    </message>
</context>
<context>
    <name>VeskNote</name>
    <message>
        <source>Add Note</source>
        <translation>إضافة ملاحظة</translation>
    </message>
    <message>
        <source>color</source>
        <translation>اللون</translation>
    </message>
    <message>
        <source>Save Note Changes</source>
        <translation>حفظ تغييرات الملاحظة</translation>
    </message>
    <message>
        <source>VeskNote</source>
        <translation>ملاحظات وسك</translation>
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
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Page Width</source>
        <translation>ملء العرض</translation>
    </message>
    <message>
        <source>Page Size</source>
        <translation>صفحة كاملة</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>%1 %2 Error Report</source>
        <translation>تقرير أخطاء %1 %2</translation>
    </message>
    <message>
        <source>Download Manager</source>
        <translation>مدير التنزيلات</translation>
    </message>
    <message>
        <source>The list of downloads cannot be opened.</source>
        <translation>تعذر فتح قائمة التنزيلات.</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>التقدم</translation>
    </message>
    <message>
        <source>Cancel download</source>
        <translation>إلغاء التنزيل</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>المساعدة</translation>
    </message>
    <message>
        <source>About</source>
        <translation>حول</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>قص</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>لصق</translation>
    </message>
    <message>
        <source>Ascending Order</source>
        <translation>ترتيب تصاعدي</translation>
    </message>
    <message>
        <source>Log in</source>
        <translation>تسجيل الدخول</translation>
    </message>
    <message>
        <source>Logging in...
Please wait.</source>
        <translation>جارٍ تسجيل الدخول...
يرجى الانتظار.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
    <message>
        <source>Login Failed.</source>
        <translation>فشل تسجيل الدخول.</translation>
    </message>
    <message>
        <source>An error occured during logging in.</source>
        <translation>حدث خطأ أثناء تسجيل الدخول.</translation>
    </message>
    <message>
        <source>Import Book</source>
        <translation>استيراد كتاب</translation>
    </message>
    <message>
        <source>Quran</source>
        <translation>القرآن</translation>
    </message>
    <message>
        <source>Dictionary</source>
        <translation>القاموس</translation>
    </message>
    <message>
        <source>Memorandum</source>
        <translation>دفتر الملاحظات</translation>
    </message>
    <message>
        <source>Research</source>
        <translation>الأبحاث</translation>
    </message>
    <message>
        <source>Bibliography</source>
        <translation>بطاقة الكتاب</translation>
    </message>
    <message>
        <source>Personality</source>
        <translation>الشخصيات</translation>
    </message>
    <message>
        <source>Send Comment</source>
        <translation>إرسال تعليق</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>التحديث</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;المساعدة</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>خرو&amp;ج</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>اللغات</translation>
    </message>
    <message>
        <source>Vesk (Alt+F)</source>
        <translation>وسك (Alt+F)</translation>
    </message>
    <message>
        <source>Page %1</source>
        <translation>الصفحة %1</translation>
    </message>
    <message>
        <source>Open Menu</source>
        <translation>فتح القائمة</translation>
    </message>
    <message>
        <source>More...</source>
        <translation>المزيد...</translation>
    </message>
    <message>
        <source>Close Tab</source>
        <translation>إغلاق علامة التبويب</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Close All But This</source>
        <translation>إغلاق الكل عدا هذه</translation>
    </message>
    <message>
        <source>Go To Next</source>
        <translation>علامة التبويب التالية</translation>
    </message>
    <message>
        <source>Go To Previous</source>
        <translation>علامة التبويب السابقة</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>إزالة</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>إزالة الكل</translation>
    </message>
    <message>
        <source>Index Tool (Ctrl+K)</source>
        <translation>أداة الفهرس (Ctrl+K)</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>السابق</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
    <message>
        <source>Checking the Internet connection...
Please wait.</source>
        <translation>جارٍ التحقق من الاتصال بالإنترنت...
يرجى الانتظار.</translation>
    </message>
    <message>
        <source>There is no connection to the Internet.
Please check the connection and try again.</source>
        <translation>لا يوجد اتصال بالإنترنت.
يرجى التحقق من الاتصال والمحاولة مرة أخرى.</translation>
    </message>
    <message>
        <source>Sort by ...</source>
        <translation>ترتيب حسب ...</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>تنزيل</translation>
    </message>
    <message>
        <source>All</source>
        <translation>الكل</translation>
    </message>
    <message>
        <source>Volume %L1</source>
        <translation>المجلد %L1</translation>
    </message>
    <message>
        <source>Some of books aren&apos;t downloaded. Do you want to download them?</source>
        <translation>بعض الكتب لم تُنزَّل بعد. هل تريد تنزيلها؟</translation>
    </message>
    <message>
        <source>Do you want to download the book &apos;%1&apos;?</source>
        <translation>هل تريد تنزيل الكتاب «%1»؟</translation>
    </message>
    <message>
        <source>Download Book</source>
        <translation>تنزيل الكتاب</translation>
    </message>
    <message>
        <source>Open Book(s)</source>
        <translation>فتح الكتب</translation>
    </message>
    <message>
        <source>Remove From Current Collection</source>
        <translation>إزالة من المجموعة الحالية</translation>
    </message>
    <message>
        <source>The book package %1 cannot be found.</source>
        <translation>تعذر العثور على حزمة الكتاب %1.</translation>
    </message>
    <message>
        <source>The file %1 is not a book package.</source>
        <translation>الملف %1 ليس حزمة كتاب.</translation>
    </message>
    <message>
        <source>Book packages cannot be checked: no public key for their signatures is set.</source>
        <translation>تعذر التحقق من حزم الكتب: لم يُعيَّن مفتاح عام لتواقيعها.</translation>
    </message>
    <message>
        <source>The signature of the book package %1 is not valid.</source>
        <translation>توقيع حزمة الكتاب %1 غير صالح.</translation>
    </message>
    <message>
        <source>The book package %1 is damaged.</source>
        <translation>حزمة الكتاب %1 تالفة.</translation>
    </message>
    <message>
        <source>The book package %1 holds a file whose name is not allowed: %2</source>
        <translation>تحتوي حزمة الكتاب %1 على ملف اسمه غير مسموح به: %2</translation>
    </message>
    <message>
        <source>The book package %1 holds the file %2 twice.</source>
        <translation>تحتوي حزمة الكتاب %1 على الملف %2 مرتين.</translation>
    </message>
    <message>
        <source>The book package %1 holds a file its description does not list: %2</source>
        <translation>تحتوي حزمة الكتاب %1 على ملف غير مذكور في وصفها: %2</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is encrypted.</source>
        <translation>الملف %2 من حزمة الكتاب %1 مشفر.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is damaged (wrong CRC).</source>
        <translation>الملف %2 من حزمة الكتاب %1 تالف (CRC غير صحيح).</translation>
    </message>
    <message>
        <source>The file %2 listed in the book package %1 is missing.</source>
        <translation>الملف %2 المذكور في حزمة الكتاب %1 مفقود.</translation>
    </message>
    <message>
        <source>The book package %1 holds no book database.</source>
        <translation>لا تحتوي حزمة الكتاب %1 على قاعدة بيانات للكتاب.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be read.</source>
        <translation>تعذرت قراءة حزمة الكتاب %1.</translation>
    </message>
    <message>
        <source>The book package %1 has changed while it was read.</source>
        <translation>تغيرت حزمة الكتاب %1 أثناء قراءتها.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 cannot be read.</source>
        <translation>تعذرت قراءة الملف %2 من حزمة الكتاب %1.</translation>
    </message>
    <message>
        <source>The file %1 cannot be written.</source>
        <translation>تعذرت الكتابة في الملف %1.</translation>
    </message>
    <message>
        <source>Book packages cannot be checked: the cipher module is missing.</source>
        <translation>تعذر التحقق من حزم الكتب: وحدة التشفير مفقودة.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: the library folder cannot be written.</source>
        <translation>تعذر استيراد حزمة الكتاب %1: لا يمكن الكتابة في مجلد المكتبة.</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>SeriesOrder</source>
        <translation>الترتيب</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>المؤلف</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Volume Count</source>
        <translation>المجلدات</translation>
    </message>
    <message>
        <source>Century</source>
        <translation>القرن</translation>
    </message>
    <message>
        <source>Author Religion</source>
        <translation>مذهب المؤلف</translation>
    </message>
    <message>
        <source>Publish Year</source>
        <translation>سنة النشر</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>الناشر</translation>
    </message>
    <message>
        <source>Publish Place</source>
        <translation>مكان النشر</translation>
    </message>
    <message>
        <source>Creators</source>
        <translation>المساهمون</translation>
    </message>
    <message>
        <source>Subject</source>
        <translation>الموضوع</translation>
    </message>
    <message>
        <source>Dead Date</source>
        <translation>تاريخ الوفاة</translation>
    </message>
    <message>
        <source>Authors</source>
        <translation>المؤلفون</translation>
    </message>
    <message>
        <source>All Books</source>
        <translation>جميع الكتب</translation>
    </message>
    <message>
        <source>Persian</source>
        <translation>الفارسية</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>العربية</translation>
    </message>
    <message>
        <source>English</source>
        <translation>الإنجليزية</translation>
    </message>
    <message>
        <source>Urdu</source>
        <translation>الأردية</translation>
    </message>
    <message>
        <source>library</source>
        <translation>المكتبة</translation>
    </message>
    <message>
        <source>View</source>
        <translation>العرض</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>البحث</translation>
    </message>
    <message>
        <source>Vesk Shop</source>
        <translation>متجر وسك</translation>
    </message>
    <message>
        <source>This book is a PDF book. PDF books cannot be shown yet.</source>
        <translation>هذا الكتاب بصيغة PDF. لا يمكن عرض كتب PDF بعد.</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>رسالة</translation>
    </message>
    <message>
        <source>The book cannot be shown in its other form.</source>
        <translation>تعذر عرض الكتاب بصيغته الأخرى.</translation>
    </message>
    <message>
        <source>The library cannot be read.</source>
        <translation>تعذرت قراءة المكتبة.</translation>
    </message>
    <message>
        <source>This book is not in the library.</source>
        <translation>هذا الكتاب ليس في المكتبة.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; is not in the library.</source>
        <translation>الكتاب «%1» ليس في المكتبة.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has not been downloaded yet.</source>
        <translation>لم يُنزَّل «%1» بعد.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be found on this computer.</source>
        <translation>تعذر العثور على الكتاب «%1» على هذا الحاسوب.</translation>
    </message>
    <message>
        <source>The book &quot;%1&quot; cannot be opened.</source>
        <translation>تعذر فتح الكتاب «%1».</translation>
    </message>
    <message>
        <source>The volume cannot be opened.</source>
        <translation>تعذر فتح المجلد.</translation>
    </message>
    <message>
        <source>Related Books</source>
        <translation>الكتب ذات الصلة</translation>
    </message>
    <message>
        <source>Something went wrong and what you asked for was not done. You can go on working; the details are in the program&apos;s log.</source>
        <translation>حدث خطأ ولم يُنفَّذ ما طلبته. يمكنك متابعة العمل؛ التفاصيل في سجلّ البرنامج.</translation>
    </message>
    <message>
        <source>Another instance of this application is running.
Only one instance can be running at one time.
If you can&apos;t find it, maybe the System Monitor can help you.</source>
        <translation>نسخة أخرى من هذا البرنامج قيد التشغيل.
لا يمكن تشغيل إلا نسخة واحدة منه في الوقت نفسه.
إن لم تجدها، فقد يساعدك «مراقب النظام».</translation>
    </message>
    <message>
        <source>The folders where your library and settings are kept cannot be written:
%1
%2
Make them writable for your user and start again.</source>
        <translation>لا يمكن الكتابة في المجلدات التي تُحفظ فيها مكتبتك وإعداداتك:
%1
%2
اجعلها قابلة للكتابة لمستخدمك ثم أعد تشغيل البرنامج.</translation>
    </message>
    <message>
        <source>%1 could not be read because its file is damaged, so a new, empty one was started.
The damaged file is kept as:
%2</source>
        <translation>تعذّرت قراءة %1 لأن ملفه تالف، فبُدئ بنسخة جديدة فارغة.
الملف التالف محفوظ باسم:
%2</translation>
    </message>
    <message>
        <source>Your library</source>
        <translation>مكتبتك</translation>
    </message>
    <message>
        <source>Your notes</source>
        <translation>ملاحظاتك</translation>
    </message>
    <message>
        <source>Your download list</source>
        <translation>قائمة تنزيلاتك</translation>
    </message>
    <message>
        <source>The notes of a book</source>
        <translation>ملاحظات كتاب</translation>
    </message>
    <message>
        <source>The book database in the book package %1 is damaged.</source>
        <translation>قاعدة بيانات الكتاب في حزمة الكتاب %1 تالفة.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 lacks parts that every book has.</source>
        <translation>تفتقر قاعدة بيانات الكتاب في حزمة الكتاب %1 إلى أجزاء يحتويها كل كتاب.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 holds stored commands, which books never hold.</source>
        <translation>تحتوي قاعدة بيانات الكتاب في حزمة الكتاب %1 على أوامر مخزنة، ولا يحتوي أي كتاب على مثلها.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 refers to parts of the book that it does not hold.</source>
        <translation>تشير قاعدة بيانات الكتاب في حزمة الكتاب %1 إلى أجزاء من الكتاب لا تحتويها.</translation>
    </message>
    <message>
        <source>The sections or the table of contents of the book database in the book package %1 are nested in a loop or too deeply.</source>
        <translation>أقسام قاعدة بيانات الكتاب في حزمة الكتاب %1 أو فهرس محتوياتها متداخلة في حلقة أو بعمق مفرط.</translation>
    </message>
    <message>
        <source>The book database in the book package %1 uses kinds of text or sections that this reader does not know.</source>
        <translation>تستخدم قاعدة بيانات الكتاب في حزمة الكتاب %1 أنواعًا من النصوص أو الأقسام لا يعرفها هذا البرنامج.</translation>
    </message>
    <message>
        <source>The book package %1 has no valid description.</source>
        <translation>ليس لحزمة الكتاب %1 وصف صالح.</translation>
    </message>
    <message>
        <source>The book package %1 holds %2 as a link or a special file, not as a plain file.</source>
        <translation>تحتوي حزمة الكتاب %1 على %2 كرابط أو ملف خاص، لا كملف عادي.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is too large: %3 MB, where at most %4 MB are allowed.</source>
        <translation>الملف %2 من حزمة الكتاب %1 كبير جدًا: %3 ميغابايت، والحد الأقصى المسموح به %4 ميغابايت.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is packed more tightly than the files of a book can be.</source>
        <translation>الملف %2 من حزمة الكتاب %1 مضغوط أكثر مما يمكن أن تكون عليه ملفات كتاب.</translation>
    </message>
    <message>
        <source>The book package %1 unpacks to more than the %2 MB a book package may hold.</source>
        <translation>يتجاوز حجم حزمة الكتاب %1 بعد فكها %2 ميغابايت، وهو أقصى ما يمكن أن تحتويه حزمة كتاب.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be imported: its files need %2 MB of free disk space, and %3 MB more must stay free.</source>
        <translation>تعذر استيراد حزمة الكتاب %1: تحتاج ملفاتها إلى %2 ميغابايت من المساحة الحرة على القرص، ويجب أن تبقى %3 ميغابايت أخرى حرة.</translation>
    </message>
    <message>
        <source>The file %2 of the book package %1 is larger than the package says.</source>
        <translation>الملف %2 من حزمة الكتاب %1 أكبر مما تذكره الحزمة.</translation>
    </message>
    <message>
        <source>The book package %1 cannot be recorded in the library.</source>
        <translation>تعذر تسجيل حزمة الكتاب %1 في المكتبة.</translation>
    </message>
    <message>
        <source>A search is already running.</source>
        <translation>هناك بحث قيد التنفيذ.</translation>
    </message>
    <message>
        <source>The search index cannot be read.</source>
        <translation>تتعذّر قراءة فهرس البحث.</translation>
    </message>
    <message>
        <source>The search failed.</source>
        <translation>فشل البحث.</translation>
    </message>
    <message>
        <source>Zofra Site</source>
        <translation>موقع زفرا</translation>
    </message>
    <message>
        <source>Update Test</source>
        <translation>اختبار التحديث</translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; is OK.</source>
        <translation>«اختبار التحديث» سليم.</translation>
    </message>
    <message>
        <source>&apos;Update Test&apos; has a problem. Please check it.</source>
        <translation>في «اختبار التحديث» مشكلة. يرجى فحصه.</translation>
    </message>
    <message>
        <source>Bytes</source>
        <translation>بايت</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>كيلوبايت</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>ميغابايت</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>غيغابايت</translation>
    </message>
    <message>
        <source>Downloading patch...</source>
        <translation>جارٍ تنزيل الرقعة...</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not installed! Please install it first.</source>
        <translation>«%1» غير مثبّت! يرجى تثبيته أولاً.</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;But you can&apos;t update from this version.</source>
        <translation>صدر إصدار جديد من هذا البرنامج.&lt;br&gt;الإصدار الحالي: %1&lt;br&gt;الإصدار الجديد: %2&lt;br&gt;لكن لا يمكنك التحديث من هذا الإصدار.</translation>
    </message>
    <message>
        <source>This program is up to date.&lt;br&gt;Current Version: %1</source>
        <translation>هذا البرنامج محدّث.&lt;br&gt;الإصدار الحالي: %1</translation>
    </message>
    <message>
        <source>&lt;br&gt;Description: </source>
        <translation>&lt;br&gt;الوصف: </translation>
    </message>
    <message>
        <source>This program has new updated version.&lt;br&gt;Current Version: %1&lt;br&gt;New Version: %2&lt;br&gt;Patch Size: %L3 %4.%5&lt;br&gt;Do you want to download?</source>
        <translation>صدر إصدار جديد من هذا البرنامج.&lt;br&gt;الإصدار الحالي: %1&lt;br&gt;الإصدار الجديد: %2&lt;br&gt;حجم الرقعة: %L3 %4.%5&lt;br&gt;هل تريد تنزيلها؟</translation>
    </message>
    <message>
        <source>&apos;Vesk.Updater.exe&apos; not found. Please repair the application.</source>
        <translation>لم يُعثر على «Vesk.Updater.exe». يرجى إصلاح البرنامج.</translation>
    </message>
    <message>
        <source>The update patch is not signed properly. Nothing was changed.</source>
        <translation>توقيع رقعة التحديث غير صحيح. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>Can&apos;t run updater.&lt;br&gt;Error Code: %L1</source>
        <translation>تعذّر تشغيل المحدِّث.&lt;br&gt;رمز الخطأ: %L1</translation>
    </message>
    <message>
        <source>Update is ready!&lt;br&gt;Program must be restart. Please wait to complete the update.&lt;br&gt;Program restarts automatically.</source>
        <translation>التحديث جاهز!&lt;br&gt;يجب إعادة تشغيل البرنامج. يرجى الانتظار حتى يكتمل التحديث.&lt;br&gt;سيُعاد تشغيل البرنامج تلقائياً.</translation>
    </message>
    <message>
        <source>A connection with the server could not be established.&lt;br&gt;Please check your Internet connection.&lt;br&gt;Error code : %L1(%2)</source>
        <translation>تعذّر الاتصال بالخادم.&lt;br&gt;يرجى التحقق من اتصالك بالإنترنت.&lt;br&gt;رمز الخطأ: %L1%2</translation>
    </message>
    <message>
        <source>Network error!&lt;br&gt;Error code: %L1 (%2)</source>
        <translation>خطأ في الشبكة!&lt;br&gt;رمز الخطأ: %L1%2</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>جارٍ التحديث...</translation>
    </message>
    <message>
        <source>Can&apos;t restart application automatically.&lt;br&gt;Please restart it manually.&lt;br&gt;Error Code: %L1</source>
        <translation>تعذّرت إعادة تشغيل البرنامج تلقائياً.&lt;br&gt;يرجى إعادة تشغيله يدوياً.&lt;br&gt;رمز الخطأ: %L1</translation>
    </message>
    <message>
        <source>Initialize Update: Error</source>
        <translation>بدء التحديث: خطأ</translation>
    </message>
    <message>
        <source>Can&apos;t copy files necessary for update!</source>
        <translation>تعذّر نسخ الملفات اللازمة للتحديث!</translation>
    </message>
    <message>
        <source>Update patch not found!</source>
        <translation>لم يُعثر على رقعة التحديث!</translation>
    </message>
    <message>
        <source>Update failed!&lt;br&gt;Exit Code: %L1</source>
        <translation>فشل التحديث!&lt;br&gt;رمز الخروج: %L1</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>جارٍ البحث...</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>الصفحة</translation>
    </message>
    <message>
        <source>FootNote:</source>
        <translation>حاشية:</translation>
    </message>
    <message>
        <source>Results Number:%L1</source>
        <translation>عدد النتائج: %L1</translation>
    </message>
    <message>
        <source>This book has no page %1.</source>
        <translation>ليس في هذا الكتاب صفحة %1.</translation>
    </message>
    <message>
        <source>Exit Full Screen (Esc)</source>
        <translation>الخروج من ملء الشاشة (Esc)</translation>
    </message>
    <message>
        <source>Indexing books for search</source>
        <translation>فهرسة الكتب للبحث</translation>
    </message>
    <message>
        <source>Do you want to remove book(s) from current collection?</source>
        <translation>هل تريد إزالة الكتاب (الكتب) من المجموعة الحالية؟</translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation>المفضلة</translation>
    </message>
    <message>
        <source>My Collections</source>
        <translation>مجموعاتي</translation>
    </message>
    <message>
        <source>Remove Collection</source>
        <translation>حذف المجموعة</translation>
    </message>
    <message>
        <source>Do you want to remove collection?</source>
        <translation>هل تريد حذف المجموعة؟</translation>
    </message>
    <message>
        <source>Please enter name for your research desk</source>
        <translation>يرجى إدخال اسم للمجموعة</translation>
    </message>
    <message>
        <source>Create Collection</source>
        <translation>إنشاء مجموعة</translation>
    </message>
    <message>
        <source>Domain</source>
        <translation>مجموعة</translation>
    </message>
    <message>
        <source>Rename Collection</source>
        <translation>إعادة تسمية المجموعة</translation>
    </message>
    <message>
        <source>Search In Books</source>
        <translation>البحث في الكتب</translation>
    </message>
    <message>
        <source>There is collection with this name!</source>
        <translation>توجد مجموعة بهذا الاسم!</translation>
    </message>
    <message>
        <source>Do you want to navigate to to existed collection?</source>
        <translation>هل تريد الانتقال إلى تلك المجموعة؟</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>تحذير</translation>
    </message>
    <message>
        <source>Add To User Collection&apos;s</source>
        <translation>إضافة إلى مجموعاتي</translation>
    </message>
    <message>
        <source>Delete Book(s)</source>
        <translation>حذف الكتاب (الكتب)</translation>
    </message>
    <message>
        <source>New Collection ...</source>
        <translation>مجموعة جديدة ...</translation>
    </message>
    <message>
        <source>The books could not be deleted; nothing was removed.</source>
        <translation>تعذّر حذف الكتب؛ لم يُحذف شيء.</translation>
    </message>
    <message>
        <source>For select more than one book you have to create new collection and use it.</source>
        <translation>لاختيار أكثر من كتاب أنشئ مجموعة جديدة واستخدمها.</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>تحديد الكل</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>إلغاء تحديد الكل</translation>
    </message>
    <message>
        <source>Invert Selections</source>
        <translation>عكس التحديد</translation>
    </message>
    <message>
        <source>The Flash movie %1 is damaged and cannot be played.</source>
        <translation>فيلم فلاش %1 تالف ولا يمكن تشغيله.</translation>
    </message>
    <message>
        <source>%1 is a Flash movie, which cannot be played here.</source>
        <translation>%1 فيلم فلاش لا يمكن تشغيله هنا.</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>المعرض</translation>
    </message>
    <message>
        <source>This media cannot be played: %1</source>
        <translation>لا يمكن تشغيل هذه الوسائط: %1</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>تشغيل</translation>
    </message>
    <message>
        <source>Send To Word Document</source>
        <translation>إرسال إلى مستند معالج النصوص</translation>
    </message>
    <message>
        <source>The selection could not be written to a document in %1.</source>
        <translation>تعذّرت كتابة النص المحدد في مستند في %1.</translation>
    </message>
    <message>
        <source>No program opens the document %1; the selection is on the clipboard.</source>
        <translation>لا يوجد برنامج يفتح المستند %1؛ النص المحدد في الحافظة.</translation>
    </message>
    <message>
        <source>Send To Memory</source>
        <translation>إرسال إلى الحافظة</translation>
    </message>
    <message>
        <source>Send To</source>
        <translation>إرسال إلى</translation>
    </message>
    <message>
        <source>Copy To Tenvaro</source>
        <translation>إرسال إلى المعجم</translation>
    </message>
    <message>
        <source>Find Similar Text</source>
        <translation>البحث عن نصوص مشابهة</translation>
    </message>
    <message>
        <source>Goto Shelvra</source>
        <translation>الانتقال إلى المكتبة على الإنترنت</translation>
    </message>
    <message>
        <source>Make note</source>
        <translation>إضافة ملاحظة</translation>
    </message>
    <message>
        <source>Search In Quran</source>
        <translation>البحث في القرآن</translation>
    </message>
    <message>
        <source>Search In ALL Books</source>
        <translation>البحث في جميع الكتب</translation>
    </message>
    <message>
        <source>Search In Subjects</source>
        <translation>البحث في الموضوعات</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>طباعة</translation>
    </message>
    <message>
        <source>Search In Current Text</source>
        <translation>البحث في النص الحالي</translation>
    </message>
    <message>
        <source>New Note</source>
        <translation>ملاحظة جديدة</translation>
    </message>
    <message>
        <source>Edit Note</source>
        <translation>تحرير الملاحظة</translation>
    </message>
    <message>
        <source>Your notes cannot be read.</source>
        <translation>لا يمكن قراءة ملاحظاتك.</translation>
    </message>
    <message>
        <source>The note cannot be stored.</source>
        <translation>لا يمكن حفظ الملاحظة.</translation>
    </message>
    <message>
        <source>Conflict</source>
        <translation>تعارض</translation>
    </message>
    <message>
        <source>This note has been deleted by another program.
You cant change it anymore.</source>
        <translation>حذف برنامج آخر هذه الملاحظة.
لم يعد بإمكانك تغييرها.</translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and lose your changes?</source>
        <translation>غيّر برنامج آخر هذه الملاحظة.
هل تريد إعادة تحميلها وفقدان تغييراتك؟</translation>
    </message>
    <message>
        <source>This note has been deleted by another program already.</source>
        <translation>حذف برنامج آخر هذه الملاحظة من قبل.</translation>
    </message>
    <message>
        <source>This note has been modified by another program.
Do you want to reload it and see the changes?</source>
        <translation>غيّر برنامج آخر هذه الملاحظة.
هل تريد إعادة تحميلها ورؤية التغييرات؟</translation>
    </message>
    <message>
        <source>The note cannot be removed.</source>
        <translation>لا يمكن حذف الملاحظة.</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>المجلد</translation>
    </message>
    <message>
        <source>%1, page %2</source>
        <translation>%1، الصفحة %2</translation>
    </message>
    <message>
        <source>My Notes</source>
        <translation>ملاحظاتي</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>أصفر</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>أخضر</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>أزرق</translation>
    </message>
    <message>
        <source>Pink</source>
        <translation>وردي</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>برتقالي</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>بنفسجي</translation>
    </message>
    <message>
        <source>The page mark cannot be stored.</source>
        <translation>لا يمكن حفظ علامة الصفحة.</translation>
    </message>
    <message>
        <source>The page mark cannot be removed.</source>
        <translation>لا يمكن حذف علامة الصفحة.</translation>
    </message>
    <message>
        <source>The colour tag cannot be stored.</source>
        <translation>لا يمكن حفظ الوسم الملوّن.</translation>
    </message>
    <message>
        <source>The note cannot be opened.</source>
        <translation>لا يمكن فتح الملاحظة.</translation>
    </message>
    <message>
        <source>Your page marks</source>
        <translation>علامات صفحاتك</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>النص</translation>
    </message>
    <message>
        <source>Phrase Indices</source>
        <translation>فهارس العبارات</translation>
    </message>
    <message>
        <source>Results Order By Century</source>
        <translation>ترتيب النتائج حسب القرن</translation>
    </message>
    <message>
        <source>Results Order By Title</source>
        <translation>ترتيب النتائج حسب العنوان</translation>
    </message>
    <message>
        <source>Books</source>
        <translation>الكتب</translation>
    </message>
    <message>
        <source>Surah</source>
        <translation>السورة</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>أخرى</translation>
    </message>
    <message>
        <source>Quran Verses</source>
        <translation>آيات القرآن</translation>
    </message>
    <message>
        <source>Hadiths</source>
        <translation>الأحاديث</translation>
    </message>
    <message>
        <source>Poems</source>
        <translation>الأشعار</translation>
    </message>
    <message>
        <source>PhraseIndices</source>
        <translation>فهارس العبارات</translation>
    </message>
    <message>
        <source>Ayat</source>
        <translation>الآيات</translation>
    </message>
    <message>
        <source>Hadith</source>
        <translation>الحديث</translation>
    </message>
    <message>
        <source>Poem</source>
        <translation>الشعر</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>النتائج</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>تسجيل الخروج</translation>
    </message>
    <message>
        <source>If you log out, all your data from this device will be deleted.
Are you sure?</source>
        <translation>إذا سجّلت الخروج فستُحذف جميع بياناتك من هذا الجهاز.
هل أنت متأكد؟</translation>
    </message>
    <message>
        <source>Cannot connect to the server.
May be you don&apos;t have a connection with the Internet.
Either you can retry or you can log out whitout informing the server.</source>
        <translation>تعذّر الاتصال بالخادم.
ربما لا يوجد اتصال بالإنترنت.
يمكنك إعادة المحاولة، أو تسجيل الخروج دون إبلاغ الخادم.</translation>
    </message>
    <message>
        <source>Log out without informing the server</source>
        <translation>تسجيل الخروج دون إبلاغ الخادم</translation>
    </message>
    <message>
        <source>Software Bug</source>
        <comment>Feedback Type</comment>
        <translation>خلل في البرنامج</translation>
    </message>
    <message>
        <source>Content Issue</source>
        <comment>Feedback Type</comment>
        <translation>مشكلة في المحتوى</translation>
    </message>
    <message>
        <source>Feature Suggestion</source>
        <comment>Feedback Type</comment>
        <translation>اقتراح ميزة</translation>
    </message>
    <message>
        <source>Book Suggestion</source>
        <comment>Feedback Type</comment>
        <translation>اقتراح كتاب</translation>
    </message>
    <message>
        <source>Criticism</source>
        <comment>Feedback Type</comment>
        <translation>نقد</translation>
    </message>
    <message>
        <source>Other</source>
        <comment>Feedback Type</comment>
        <translation>غير ذلك</translation>
    </message>
    <message>
        <source>Please select feedback type.</source>
        <translation>يرجى اختيار نوع التعليق.</translation>
    </message>
    <message>
        <source>Message text is empty.</source>
        <translation>نص الرسالة فارغ.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>إرسال تعليق</translation>
    </message>
    <message>
        <source>Your feedback was sent. Thank you.</source>
        <translation>أُرسل تعليقك. شكرًا لك.</translation>
    </message>
    <message>
        <source>Your feedback could not be sent. Please check your connection to the Internet and try again; what you wrote is kept.</source>
        <translation>تعذّر إرسال تعليقك. يرجى التحقق من اتصالك بالإنترنت والمحاولة مرة أخرى؛ ما كتبته محفوظ.</translation>
    </message>
    <message>
        <source>Edit Profile</source>
        <translation>تحرير الملف الشخصي</translation>
    </message>
    <message>
        <source>The search text is too long: at most %L1 characters are searched.</source>
        <translation>نص البحث طويل جدًا: أقصى عدد من الأحرف يُبحث فيه هو %L1.</translation>
    </message>
    <message>
        <source>A quotation mark is not closed: write a phrase between two quotation marks.</source>
        <translation>علامة تنصيص غير مغلقة: اكتب العبارة بين علامتي تنصيص.</translation>
    </message>
    <message>
        <source>The brackets do not match: every &quot;(&quot; needs a &quot;)&quot; after it.</source>
        <translation>الأقواس غير متطابقة: كل «(» يحتاج إلى «)» بعده.</translation>
    </message>
    <message>
        <source>The search text holds only operators: type at least one word.</source>
        <translation>لا يحتوي نص البحث إلا على عوامل: اكتب كلمة واحدة على الأقل.</translation>
    </message>
    <message>
        <source>advance search</source>
        <translation>البحث المتقدم</translation>
    </message>
    <message>
        <source>simple search</source>
        <translation>البحث البسيط</translation>
    </message>
    <message>
        <source>Operators</source>
        <translation>العوامل</translation>
    </message>
    <message>
        <source>search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>all these words</source>
        <translation>كل هذه الكلمات</translation>
    </message>
    <message>
        <source>any of these words</source>
        <translation>أي من هذه الكلمات</translation>
    </message>
    <message>
        <source>this exact word or phrase</source>
        <translation>هذه الكلمة أو العبارة بالضبط</translation>
    </message>
    <message>
        <source>none of these words</source>
        <translation>لا شيء من هذه الكلمات</translation>
    </message>
    <message>
        <source>Words and roots list</source>
        <translation>قائمة الكلمات والجذور</translation>
    </message>
    <message>
        <source>The words-and-roots list cannot be opened.</source>
        <translation>تعذر فتح قائمة الكلمات والجذور.</translation>
    </message>
    <message>
        <source>Phrase without distance</source>
        <translation>عبارة بلا فاصل</translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks side by side, in this order.</source>
        <translation>يجد الكلمات الواقعة بين علامتي التنصيص متجاورةً وبهذا الترتيب.</translation>
    </message>
    <message>
        <source>Required match</source>
        <translation>كلمة مطلوبة</translation>
    </message>
    <message>
        <source>Finds only results that hold the word after the plus sign.</source>
        <translation>لا يجد إلا النتائج التي تحتوي على الكلمة الواقعة بعد علامة الجمع.</translation>
    </message>
    <message>
        <source>Prohibited match</source>
        <translation>كلمة مستبعدة</translation>
    </message>
    <message>
        <source>Leaves out the results that hold the word after the minus sign.</source>
        <translation>يستبعد النتائج التي تحتوي على الكلمة الواقعة بعد علامة الطرح.</translation>
    </message>
    <message>
        <source>Phrase with max distance</source>
        <translation>عبارة بفاصل أقصى</translation>
    </message>
    <message>
        <source>Finds the words between the quotation marks with at most the given number of words between them.</source>
        <translation>يجد الكلمات الواقعة بين علامتي التنصيص على ألا يفصل بينها أكثر من العدد المعطى من الكلمات.</translation>
    </message>
    <message>
        <source>Zero or more characters</source>
        <translation>أي عدد من الأحرف أو لا شيء</translation>
    </message>
    <message>
        <source>Stands for any run of characters, or none, inside or at the end of a word.</source>
        <translation>يقوم مقام أي سلسلة من الأحرف، أو لا شيء، داخل الكلمة أو في آخرها.</translation>
    </message>
    <message>
        <source>Zero or one character</source>
        <translation>حرف واحد أو لا شيء</translation>
    </message>
    <message>
        <source>Stands for one character, or none, inside a word.</source>
        <translation>يقوم مقام حرف واحد، أو لا شيء، داخل الكلمة.</translation>
    </message>
    <message>
        <source>Similar term</source>
        <translation>كلمة مشابهة</translation>
    </message>
    <message>
        <source>Finds words spelt like the word before the tilde; the number, from 0 to 1, says how alike they must be.</source>
        <translation>يجد الكلمات التي يقارب رسمها رسم الكلمة الواقعة قبل علامة التلدة؛ والعدد، من 0 إلى 1، يحدد مقدار التشابه المطلوب.</translation>
    </message>
    <message>
        <source>All results</source>
        <translation>جميع النتائج</translation>
    </message>
    <message>
        <source>Finds every document.</source>
        <translation>يجد كل المستندات.</translation>
    </message>
    <message>
        <source>Boosting query</source>
        <translation>ترجيح الوزن</translation>
    </message>
    <message>
        <source>Gives the word before the caret more weight (above 1) or less (below 1) in the order of the results.</source>
        <translation>يعطي الكلمة الواقعة قبل علامة ^ وزنًا أكبر (فوق 1) أو أقل (دون 1) في ترتيب النتائج.</translation>
    </message>
    <message>
        <source>Grouping queries</source>
        <translation>التجميع</translation>
    </message>
    <message>
        <source>Groups the words between the brackets so that one operator applies to all of them.</source>
        <translation>يجمع الكلمات الواقعة بين القوسين ليسري عامل واحد عليها جميعًا.</translation>
    </message>
    <message>
        <source>Example: </source>
        <translation>مثال: </translation>
    </message>
    <message>
        <source>Description</source>
        <translation>الوصف</translation>
    </message>
    <message>
        <source>Words/Roots List</source>
        <translation>قائمة الكلمات/الجذور</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>الجذر</translation>
    </message>
    <message>
        <source>Word</source>
        <translation>الكلمة</translation>
    </message>
    <message>
        <source>stems</source>
        <translation>الجذور</translation>
    </message>
    <message>
        <source>words</source>
        <translation>الكلمات</translation>
    </message>
    <message>
        <source>Selected:</source>
        <translation>المختار:</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>اختيار</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;</source>
        <comment>Search Operator Example</comment>
        <translation>&quot;منهجية مرنة&quot;</translation>
    </message>
    <message>
        <source>+methodology</source>
        <comment>Search Operator Example</comment>
        <translation>+منهجية</translation>
    </message>
    <message>
        <source>-methodology</source>
        <comment>Search Operator Example</comment>
        <translation>-منهجية</translation>
    </message>
    <message>
        <source>&quot;agile methodology&quot;~2</source>
        <comment>Search Operator Example</comment>
        <translation>&quot;منهجية مرنة&quot;~2</translation>
    </message>
    <message>
        <source>method*</source>
        <comment>Search Operator Example</comment>
        <translation>منهج*</translation>
    </message>
    <message>
        <source>met?odology</source>
        <comment>Search Operator Example</comment>
        <translation>من?جية</translation>
    </message>
    <message>
        <source>metodolojy~0.8</source>
        <comment>Search Operator Example</comment>
        <translation>منهجيه~0.8</translation>
    </message>
    <message>
        <source>agile^2.0 methodology^0.5</source>
        <comment>Search Operator Example</comment>
        <translation>مرنة^2.0 منهجية^0.5</translation>
    </message>
    <message>
        <source>+(agile extreme) +methodology</source>
        <comment>Search Operator Example</comment>
        <translation>+(مرنة سريعة) +منهجية</translation>
    </message>
    <message>
        <source>Search Decorated Words</source>
        <translation>البحث عن الكلمات ومشتقاتها</translation>
    </message>
    <message>
        <source>Search Exact Words</source>
        <translation>البحث بمطابقة الكلمات</translation>
    </message>
    <message>
        <source>Search Exact Letters</source>
        <translation>البحث بمطابقة الحروف</translation>
    </message>
    <message>
        <source>help.html</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>البحث عن السابق</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>البحث عن التالي</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>الوسم</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>الكلمة المفتاحية</translation>
    </message>
    <message>
        <source>The subject database cannot be read; it may be damaged. Subject search is not available.</source>
        <translation>تتعذر قراءة قاعدة بيانات الموضوعات؛ قد تكون تالفة. البحث في الموضوعات غير متاح.</translation>
    </message>
    <message>
        <source>Please enter your subject</source>
        <translation>أدخل موضوعك</translation>
    </message>
    <message>
        <source>Results Order By Rank</source>
        <translation>ترتيب النتائج حسب الرتبة</translation>
    </message>
    <message>
        <source>Results Order By Book Pages</source>
        <translation>ترتيب النتائج حسب صفحات الكتاب</translation>
    </message>
    <message>
        <source>Item for Search</source>
        <translation>عناصر البحث</translation>
    </message>
    <message>
        <source>All Context</source>
        <translation>كل النص</translation>
    </message>
    <message>
        <source>Nemayeh</source>
        <translation>الوسم</translation>
    </message>
    <message>
        <source>Being Word</source>
        <translation>وجود الكلمة</translation>
    </message>
    <message>
        <source>Not Word</source>
        <translation>عدم وجود الكلمة</translation>
    </message>
    <message>
        <source>Every thing and every one</source>
        <translation>أي شيء وأي أحد</translation>
    </message>
    <message>
        <source>Every letter once time</source>
        <translation>أي حرف مرة واحدة</translation>
    </message>
    <message>
        <source>Same phrase</source>
        <translation>العبارة نفسها</translation>
    </message>
    <message>
        <source>Proximity</source>
        <translation>التقارب</translation>
    </message>
    <message>
        <source>Subject search</source>
        <translation>البحث في الموضوعات</translation>
    </message>
    <message>
        <source> Subject Results Found: %L2</source>
        <translation> النتائج الموجودة: %L2</translation>
    </message>
    <message>
        <source>No Permission for display book</source>
        <translation>لا يُسمح بعرض هذا الكتاب</translation>
    </message>
    <message>
        <source>click here to see article</source>
        <translation>انقر هنا لرؤية المقالة</translation>
    </message>
    <message>
        <source>Subject Trees</source>
        <translation>الأشجار الموضوعية</translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation>عرض التفاصيل</translation>
    </message>
    <message>
        <source>Vertical View</source>
        <translation>عرض عمودي</translation>
    </message>
    <message>
        <source>Horizontal View</source>
        <translation>عرض أفقي</translation>
    </message>
    <message>
        <source>Select a Book</source>
        <translation>اختر كتابًا</translation>
    </message>
    <message>
        <source>new books search</source>
        <translation>بحث جديد في الكتب</translation>
    </message>
    <message>
        <source>new subject search</source>
        <translation>بحث جديد في الموضوعات</translation>
    </message>
    <message>
        <source>New Tree Search</source>
        <translation>بحث جديد في الشجرة</translation>
    </message>
    <message>
        <source>The search could not be made: %1</source>
        <translation>تعذر إجراء البحث: %1</translation>
    </message>
    <message>
        <source>The books are not indexed yet: search needs the library to be indexed first.</source>
        <translation>لم تُفهرس الكتب بعد: يحتاج البحث إلى فهرسة المكتبة أولًا.</translation>
    </message>
    <message>
        <source>Indexing is under way: only the books indexed so far were searched.</source>
        <translation>الفهرسة جارية: بُحث في الكتب المفهرسة حتى الآن فقط.</translation>
    </message>
    <message>
        <source>Search operation is in progress. Press Cancel button to stop operation and try again</source>
        <translation>عملية البحث جارية. اضغط زر الإلغاء لإيقافها ثم حاول مرة أخرى</translation>
    </message>
    <message>
        <source>Error accord in search</source>
        <translation>حدث خطأ في البحث</translation>
    </message>
    <message>
        <source>results count : &lt;b&gt;%L1&lt;/b&gt;</source>
        <translation>عدد النتائج: &lt;b&gt;%L1&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Look Up In Dictionary</source>
        <translation>البحث في المعجم</translation>
    </message>
    <message>
        <source>Without Root</source>
        <translation>بلا جذر</translation>
    </message>
    <message>
        <source>Without Source</source>
        <translation>بلا مصدر</translation>
    </message>
    <message>
        <source>Entries</source>
        <translation>المداخل</translation>
    </message>
    <message>
        <source>Roots</source>
        <translation>الجذور</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>المصادر</translation>
    </message>
    <message>
        <source>A word to look up</source>
        <translation>كلمة للبحث عنها</translation>
    </message>
    <message>
        <source>The dictionary cannot search: no search engine is installed.</source>
        <translation>لا يستطيع المعجم البحث: لم يُثبَّت محرك بحث.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is missing.</source>
        <translation>لا يمكن فتح المعجم: قاعدة بياناته مفقودة.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked and no database key is set.</source>
        <translation>لا يمكن فتح المعجم: قاعدة بياناته مقفلة ولم يُعيَّن مفتاح لقواعد البيانات.</translation>
    </message>
    <message>
        <source>The dictionary cannot be opened: its database is locked with another key or damaged.</source>
        <translation>لا يمكن فتح المعجم: قاعدة بياناته مقفلة بمفتاح آخر أو تالفة.</translation>
    </message>
    <message>
        <source>The dictionary cannot be read: its database is damaged.</source>
        <translation>لا يمكن قراءة المعجم: قاعدة بياناته تالفة.</translation>
    </message>
    <message>
        <source>The dictionary cannot search: its index is missing.</source>
        <translation>لا يستطيع المعجم البحث: فهرسه مفقود.</translation>
    </message>
    <message>
        <source>Seacrh In Text</source>
        <translation>البحث في النصوص</translation>
    </message>
    <message>
        <source>root</source>
        <translation>الجذر</translation>
    </message>
    <message>
        <source>%L1 Book Selected</source>
        <translation>%L1 كتاب محدد</translation>
    </message>
    <message>
        <source>Other creators</source>
        <translation>المساهمون الآخرون</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>مزامنة</translation>
    </message>
    <message>
        <source>The store&apos;s answer could not be used; the library was not changed.</source>
        <translation>تعذر استخدام رد المتجر؛ لم تتغير المكتبة.</translation>
    </message>
    <message>
        <source>Book Title</source>
        <translation>عنوان الكتاب</translation>
    </message>
    <message>
        <source>File Size</source>
        <translation>حجم الملف</translation>
    </message>
    <message>
        <source>Password is incorrect!</source>
        <translation>كلمة المرور غير صحيحة!</translation>
    </message>
    <message>
        <source>Unlock %1</source>
        <translation>فتح قفل %1</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>كلمة المرور:</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; cannot be given: another item has it.</source>
        <translation>لا يمكن إعطاء الاسم «%1»: عنصر آخر يحمله.</translation>
    </message>
    <message>
        <source>Your notes cannot be read or written at the moment: another program may be using them, or their file cannot be opened.
Nothing was changed. Please try again in a moment.</source>
        <translation>تتعذر قراءة ملاحظاتك أو كتابتها الآن: قد يستخدمها برنامج آخر، أو يتعذر فتح ملفها.
لم يتغير شيء. حاول مرة أخرى بعد قليل.</translation>
    </message>
    <message>
        <source>Cant delete default notebook</source>
        <translation>لا يمكن حذف الدفتر الافتراضي</translation>
    </message>
    <message>
        <source>Confirm Action</source>
        <translation>تأكيد الإجراء</translation>
    </message>
    <message>
        <source>Are you sure you want to delete the notebook.
this action will remove all of the notes in the notebook.</source>
        <translation>هل تريد حقًا حذف الدفتر؟
سيحذف هذا الإجراء كل الملاحظات التي في الدفتر.</translation>
    </message>
    <message>
        <source>Specifications</source>
        <translation>المواصفات</translation>
    </message>
    <message>
        <source>Sources</source>
        <translation>المصادر</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>التاريخ</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>أمس</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>الشهر الماضي</translation>
    </message>
    <message>
        <source>Last Year</source>
        <translation>العام الماضي</translation>
    </message>
    <message>
        <source>create notebook</source>
        <translation>إنشاء دفتر</translation>
    </message>
    <message>
        <source>rename</source>
        <translation>إعادة التسمية</translation>
    </message>
    <message>
        <source>delete...</source>
        <translation>حذف...</translation>
    </message>
    <message>
        <source>set default notebook</source>
        <translation>جعله الدفتر الافتراضي</translation>
    </message>
    <message>
        <source>create tag</source>
        <translation>إنشاء وسم</translation>
    </message>
    <message>
        <source>edit note</source>
        <translation>تحرير الملاحظة</translation>
    </message>
    <message>
        <source>delete note</source>
        <translation>حذف الملاحظة</translation>
    </message>
    <message>
        <source>Notebooks</source>
        <translation>الدفاتر</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>الوسوم</translation>
    </message>
    <message>
        <source>keyword</source>
        <translation>الكلمة المفتاحية</translation>
    </message>
    <message>
        <source>tag</source>
        <translation>الوسم</translation>
    </message>
    <message>
        <source>tagCount</source>
        <translation>عدد الوسوم</translation>
    </message>
    <message>
        <source>subCount</source>
        <translation>عدد الموضوعات</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>تطبيق</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>العنوان</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is missing.</source>
        <translation>لا يمكن فتح فهرس الموضوعات: قاعدة بياناته مفقودة.</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked and no database key is set.</source>
        <translation>لا يمكن فتح فهرس الموضوعات: قاعدة بياناته مقفلة ولم يُعيَّن مفتاح لقواعد البيانات.</translation>
    </message>
    <message>
        <source>The subject index cannot be opened: its database is locked with another key or damaged.</source>
        <translation>لا يمكن فتح فهرس الموضوعات: قاعدة بياناته مقفلة بمفتاح آخر أو تالفة.</translation>
    </message>
    <message>
        <source>These books of yours are not in the library. Check the ones to download.</source>
        <translation>كتبك هذه ليست في المكتبة. ضع علامة على ما تريد تنزيله منها.</translation>
    </message>
    <message>
        <source>subject</source>
        <translation>الموضوع</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>الكتاب</translation>
    </message>
    <message>
        <source>The library cannot be opened; the bibliography has no books to show.</source>
        <translation>تعذّر فتح المكتبة؛ لا توجد في الببليوغرافيا كتب للعرض.</translation>
    </message>
    <message>
        <source>Filter by title or author</source>
        <translation>التصفية بالعنوان أو المؤلف</translation>
    </message>
    <message>
        <source>Open Book</source>
        <translation>فتح الكتاب</translation>
    </message>
    <message>
        <source>Table of Content</source>
        <translation>فهرس المحتويات</translation>
    </message>
    <message>
        <source>Biography</source>
        <translation>السيرة</translation>
    </message>
    <message>
        <source>Book Info</source>
        <translation>بطاقة الكتاب</translation>
    </message>
    <message>
        <source>Book Introduction</source>
        <translation>التعريف بالكتاب</translation>
    </message>
    <message>
        <source>Author Introduction</source>
        <translation>التعريف بالمؤلف</translation>
    </message>
    <message>
        <source>The introduction cannot be read: its database is damaged or locked.</source>
        <translation>تعذّرت قراءة التعريف: قاعدة بياناته تالفة أو مقفلة.</translation>
    </message>
    <message>
        <source>No Data Exist This Time</source>
        <translation>لا توجد بيانات في الوقت الحاضر</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>التعريف بـ</translation>
    </message>
    <message>
        <source>Religion</source>
        <translation>المذهب</translation>
    </message>
    <message>
        <source>C</source>
        <translation>غير محدد</translation>
    </message>
    <message>
        <source>The biography cannot be read: its database is damaged or locked.</source>
        <translation>تعذّرت قراءة السيرة: قاعدة بياناتها تالفة أو مقفلة.</translation>
    </message>
    <message>
        <source>Table Of Content</source>
        <translation>فهرس المحتويات</translation>
    </message>
    <message>
        <source>File not exist. Please put disk %1 to drive or download from the Internet.</source>
        <translation>الملف غير موجود. يرجى وضع القرص %1 في محرك الأقراص أو تنزيله من الإنترنت.</translation>
    </message>
    <message>
        <source>No forward relation</source>
        <translation>لا توجد صلة تالية</translation>
    </message>
    <message>
        <source>No backward relation</source>
        <translation>لا توجد صلة سابقة</translation>
    </message>
    <message>
        <source>FullDocument</source>
        <translation>عرض الكتاب كاملاً</translation>
    </message>
    <message>
        <source>Table of Content (Ctrl+L)</source>
        <translation>فهرس المحتويات (Ctrl+L)</translation>
    </message>
    <message>
        <source>find (Ctrl+F)</source>
        <translation>بحث (Ctrl+F)</translation>
    </message>
    <message>
        <source>Go to Bibliography (Ctrl+B)</source>
        <translation>الانتقال إلى بطاقة الكتاب (Ctrl+B)</translation>
    </message>
    <message>
        <source>The book package %1 holds both a book database and a PDF book.</source>
        <translation>تحتوي حزمة الكتاب %1 على قاعدة بيانات للكتاب وعلى كتاب PDF معًا.</translation>
    </message>
    <message>
        <source>The book package %1 holds no PDF book.</source>
        <translation>لا تحتوي حزمة الكتاب %1 على كتاب PDF.</translation>
    </message>
    <message>
        <source>Tree View</source>
        <translation>عرض شجري</translation>
    </message>
    <message>
        <source>Single Level View</source>
        <translation>عرض بمستوى واحد</translation>
    </message>
    <message>
        <source>Open Siblings</source>
        <translation>فتح العناصر الشقيقة</translation>
    </message>
    <message>
        <source>Close Siblings</source>
        <translation>إغلاق العناصر الشقيقة</translation>
    </message>
    <message>
        <source>Open(Close) Current Toc</source>
        <translation>فتح/إغلاق الفهرس الحالي</translation>
    </message>
    <message>
        <source>None</source>
        <translation>لا شيء</translation>
    </message>
    <message>
        <source>Reference</source>
        <translation>إحالة</translation>
    </message>
    <message>
        <source>Related</source>
        <translation>ذو صلة</translation>
    </message>
    <message>
        <source>Synonym</source>
        <translation>مرادف</translation>
    </message>
    <message>
        <source>TreeAddressView</source>
        <translation>عناوين الشجرة</translation>
    </message>
    <message>
        <source>Switch Text/PDF </source>
        <translation>التبديل بين النص/PDF </translation>
    </message>
    <message>
        <source>The selected piece of text ...</source>
        <translation>الجزء المحدد من النص ...</translation>
    </message>
    <message>
        <source>Reference To : </source>
        <translation>إحالة إلى : </translation>
    </message>
    <message>
        <source>no item found!</source>
        <translation>لم يتم العثور على أي عنصر!</translation>
    </message>
    <message>
        <source>&lt;b&gt;%L1&lt;/b&gt; item found for : &lt;b&gt;%2&lt;/b&gt;</source>
        <translation>&lt;b&gt;%L1&lt;/b&gt; عنصر تم العثور عليه لـ : &lt;b&gt;%2&lt;/b&gt;</translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation>الملف %1 غير موجود.</translation>
    </message>
    <message>
        <source>find</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>The recordings of the book cannot be read.</source>
        <translation>تعذرت قراءة تسجيلات الكتاب الصوتية.</translation>
    </message>
    <message>
        <source>The recording cannot be played.</source>
        <translation>تعذر تشغيل التسجيل الصوتي.</translation>
    </message>
    <message>
        <source>The page shown cannot be read.</source>
        <translation>تعذرت قراءة الصفحة المعروضة.</translation>
    </message>
    <message>
        <source>The selection of a book page cannot be read.</source>
        <translation>تعذرت قراءة النص المحدد في صفحة الكتاب.</translation>
    </message>
    <message>
        <source>The book shown cannot be read.</source>
        <translation>تعذرت قراءة الكتاب المعروض.</translation>
    </message>
    <message>
        <source>A place of the book cannot be read.</source>
        <translation>تعذرت قراءة موضع من الكتاب.</translation>
    </message>
    <message>
        <source>The book cannot be read again.</source>
        <translation>تعذرت إعادة قراءة الكتاب.</translation>
    </message>
    <message>
        <source>The book&apos;s texts cannot be read again.</source>
        <translation>تعذرت إعادة قراءة نصوص الكتاب.</translation>
    </message>
    <message>
        <source>An item click of the book cannot be followed.</source>
        <translation>تعذرت متابعة النقر على عنصر في الكتاب.</translation>
    </message>
    <message>
        <source>A page mark&apos;s volume cannot be opened.</source>
        <translation>تعذر فتح مجلد علامة الصفحة.</translation>
    </message>
    <message>
        <source>The page marks cannot be read.</source>
        <translation>تعذرت قراءة علامات الصفحات.</translation>
    </message>
    <message>
        <source>The page&apos;s mark cannot be shown.</source>
        <translation>تعذر عرض علامة هذه الصفحة.</translation>
    </message>
    <message>
        <source>The page cannot be drawn again.</source>
        <translation>تعذرت إعادة رسم الصفحة.</translation>
    </message>
    <message>
        <source>A section of the book cannot be read.</source>
        <translation>تعذرت قراءة قسم من الكتاب.</translation>
    </message>
    <message>
        <source>A page of the book cannot be read.</source>
        <translation>تعذرت قراءة صفحة من الكتاب.</translation>
    </message>
    <message>
        <source>The place shown cannot be read.</source>
        <translation>تعذرت قراءة الموضع المعروض.</translation>
    </message>
    <message>
        <source>The selection of the book cannot be read.</source>
        <translation>تعذرت قراءة النص المحدد في الكتاب.</translation>
    </message>
    <message>
        <source>The notes of the book cannot be read.</source>
        <translation>تعذرت قراءة ملاحظات الكتاب.</translation>
    </message>
    <message>
        <source>A note&apos;s place in the book cannot be read.</source>
        <translation>تعذرت قراءة موضع الملاحظة في الكتاب.</translation>
    </message>
    <message>
        <source>The selection cannot be cleared.</source>
        <translation>تعذر إلغاء التحديد.</translation>
    </message>
    <message>
        <source>The book&apos;s series cannot be read.</source>
        <translation>تعذرت قراءة سلسلة الكتاب.</translation>
    </message>
    <message>
        <source>The related books cannot be read.</source>
        <translation>تعذرت قراءة الكتب ذات الصلة.</translation>
    </message>
    <message>
        <source>The related book cannot be opened.</source>
        <translation>تعذر فتح الكتاب ذي الصلة.</translation>
    </message>
    <message>
        <source>The book cannot be opened.</source>
        <translation>تعذر فتح الكتاب.</translation>
    </message>
    <message>
        <source>File exist</source>
        <translation>الملف غير موجود</translation>
    </message>
    <message>
        <source>Copy from Disk</source>
        <translation>النسخ من القرص</translation>
    </message>
    <message>
        <source>Play from Disk</source>
        <translation>التشغيل من القرص</translation>
    </message>
    <message>
        <source>%1 is not in the folder %2.</source>
        <translation>%1 غير موجود في المجلد %2.</translation>
    </message>
    <message>
        <source>Choose the disk or folder that holds %1</source>
        <translation>اختر القرص أو المجلد الذي يحتوي على %1</translation>
    </message>
    <message>
        <source>The file could not be copied from %1.</source>
        <translation>تعذر نسخ الملف من %1.</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>كتم الصوت</translation>
    </message>
    <message>
        <source>Copy File</source>
        <translation>نسخ الملف</translation>
    </message>
    <message>
        <source>Sound volume</source>
        <translation>مستوى الصوت</translation>
    </message>
    <message>
        <source>The subject database is locked and no database key is set. Subject search is not available.</source>
        <translation>قاعدة بيانات فهرس الموضوعات مقفلة ولم يُعيَّن مفتاح قاعدة البيانات. البحث في الموضوعات غير متاح.</translation>
    </message>
    <message>
        <source>Please enter your text for search</source>
        <translation>اكتب نص البحث</translation>
    </message>
    <message>
        <source>All book Context</source>
        <translation>كل نص الكتاب</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>العناوين</translation>
    </message>
    <message>
        <source>Ayates</source>
        <translation>الآيات</translation>
    </message>
    <message>
        <source>Revaiat</source>
        <translation>الروايات</translation>
    </message>
    <message>
        <source>All book Parts</source>
        <translation>كل أجزاء الكتاب</translation>
    </message>
    <message>
        <source>Main Text</source>
        <translation>المتن الأصلي</translation>
    </message>
    <message>
        <source>FootNote</source>
        <translation>الحاشية</translation>
    </message>
    <message>
        <source>Preface</source>
        <translation>المقدمة</translation>
    </message>
    <message>
        <source>Book</source>
        <translation>كتاب</translation>
    </message>
    <message>
        <source>Search Parts</source>
        <translation>أجزاء البحث</translation>
    </message>
    <message>
        <source>Book Type</source>
        <translation>نوع الكتاب</translation>
    </message>
    <message>
        <source>Results Order By Date</source>
        <translation>ترتيب النتائج حسب التاريخ</translation>
    </message>
    <message>
        <source>Select Domain</source>
        <translation>اختيار النطاق</translation>
    </message>
    <message>
        <source>Search is not completed.Some books has not downloaded or indexed.</source>
        <translation>البحث غير مكتمل: بعض الكتب لم تُنزَّل أو لم تُفهرَس.</translation>
    </message>
    <message>
        <source>The PDF book in the package %1 is damaged and cannot be read.</source>
        <translation>كتاب PDF الذي في الحزمة %1 تالف ولا يمكن قراءته.</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so it cannot be opened now.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>مكتبتك قيد الاستخدام من برنامج آخر، لذا لا يمكن فتحها الآن.
أغلق ذلك البرنامج أو انتظر حتى ينتهي، ثم حاول مرة أخرى. لم يتغيّر شيء في مكتبتك.</translation>
    </message>
    <message>
        <source>Book and PDF-book packages</source>
        <translation>حزم الكتب وكتب PDF</translation>
    </message>
    <message>
        <source>Importing books</source>
        <translation>جارٍ استيراد الكتب</translation>
    </message>
    <message>
        <source>%1 of %2 book files were imported.</source>
        <translation>استُورد %1 من %2 من ملفات الكتب.</translation>
    </message>
    <message>
        <source>Delete %1 book(s) and their files from the library? Your notes, page marks and collections stay.</source>
        <translation>أتحذف %1 من الكتب وملفاتها من المكتبة؟ تبقى ملاحظاتك وعلامات الصفحات ومجموعاتك.</translation>
    </message>
    <message>
        <source>Import book or PDF-book files into the library (Ctrl+O)</source>
        <translation>استيراد ملفات الكتب أو كتب PDF إلى المكتبة (Ctrl+O)</translation>
    </message>
    <message>
        <source>Importing %1</source>
        <translation>جارٍ استيراد %1</translation>
    </message>
    <message>
        <source>The book could not be imported.</source>
        <translation>تعذّر استيراد الكتاب.</translation>
    </message>
    <message>
        <source>The program closed unexpectedly last time. A crash report was written to:
%1</source>
        <translation>أُغلق البرنامج على نحو غير متوقع في المرة السابقة. كُتب تقرير العطل في:
%1</translation>
    </message>
    <message>
        <source>The program closed unexpectedly %L1 times. Crash reports were written to the folder:
%2</source>
        <translation>أُغلق البرنامج على نحو غير متوقع %L1 مرات. كُتبت تقارير الأعطال في المجلد:
%2</translation>
    </message>
    <message>
        <source>fa</source>
        <translation>الفارسية</translation>
    </message>
    <message>
        <source>ar</source>
        <translation>العربية</translation>
    </message>
    <message>
        <source>en</source>
        <translation>الإنجليزية</translation>
    </message>
    <message>
        <source>Download from Internet</source>
        <translation>التنزيل من الإنترنت</translation>
    </message>
    <message>
        <source>%1 cannot be downloaded.</source>
        <translation>لا يمكن تنزيل %1.</translation>
    </message>
    <message>
        <source>The folder where your library is kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>لا يمكن الكتابة في المجلد الذي تُحفظ فيه مكتبتك:
%1
اجعله قابلاً للكتابة لمستخدمك ثم ابدأ من جديد.</translation>
    </message>
    <message>
        <source>The folder where your settings are kept cannot be written:
%1
Make it writable for your user and start again.</source>
        <translation>لا يمكن الكتابة في المجلد الذي تُحفظ فيه إعداداتك:
%1
اجعله قابلاً للكتابة لمستخدمك ثم ابدأ من جديد.</translation>
    </message>
    <message>
        <source>Crash reports cannot be kept: their folder cannot be made or written:
%1
The program works as usual, but should it close unexpectedly, no report of it is written.</source>
        <translation>لا يمكن الاحتفاظ بتقارير الأعطال: لا يمكن إنشاء مجلدها أو الكتابة فيه:
%1
يعمل البرنامج كالمعتاد، لكن إن أُغلق فجأة فلن يُكتب تقرير عن ذلك.</translation>
    </message>
    <message>
        <source>This part of the query cannot be searched: %1</source>
        <translation>لا يمكن البحث عن هذا الجزء من عبارة البحث: %1</translation>
    </message>
    <message>
        <source>This part of the query stands for too many words to search: %1</source>
        <translation>هذا الجزء من عبارة البحث يشمل كلمات أكثر من أن يُبحث عنها: %1</translation>
    </message>
    <message>
        <source>Your library is in use by another program, so what you asked for was not done.
Close that program or wait until it is done, then try again. Nothing in your library has been changed.</source>
        <translation>مكتبتك قيد الاستخدام من برنامج آخر، لذا لم يُنفَّذ ما طلبته.
أغلق ذلك البرنامج أو انتظر حتى ينتهي، ثم حاول مرة أخرى. لم يتغيّر شيء في مكتبتك.</translation>
    </message>
    <message>
        <source>No book matches the filter.</source>
        <translation>لا يوجد كتاب يطابق هذه التصفية.</translation>
    </message>
    <message>
        <source>The update patch is damaged and cannot be unpacked. Nothing was changed.</source>
        <translation>رقعة التحديث تالفة ولا يمكن فكّها. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>The update patch is damaged or is no archive, and cannot be unpacked. Nothing was changed.</source>
        <translation>رقعة التحديث تالفة أو ليست أرشيفاً، ولا يمكن فكّها. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>There is not enough memory to unpack the update patch. Nothing was changed.</source>
        <translation>لا تكفي الذاكرة لفكّ رقعة التحديث. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: it holds files that may not be unpacked, or the temporary folder %1 cannot be written. Nothing was changed.</source>
        <translation>لا يمكن فكّ رقعة التحديث: فإمّا أنها تحوي ملفات لا يجوز فكّها، وإمّا أنه لا تمكن الكتابة في المجلد المؤقت %1. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>The update patch cannot be unpacked: no temporary folder can be made in %1. Nothing was changed.</source>
        <translation>لا يمكن فكّ رقعة التحديث: تعذّر إنشاء مجلد مؤقت في %1. لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>The PDF viewer</source>
        <translation>عارض PDF</translation>
    </message>
    <message>
        <source>The text view</source>
        <translation>عارض النصوص</translation>
    </message>
    <message>
        <source>The search engine</source>
        <translation>محرّك البحث</translation>
    </message>
    <message>
        <source>The unpacker of updates</source>
        <translation>أداة فكّ التحديثات</translation>
    </message>
    <message>
        <source>A part of the program</source>
        <translation>جزء من البرنامج</translation>
    </message>
    <message>
        <source>The Flash movie %1 has %2 frames, which the player cannot show.</source>
        <translation>لا يستطيع المشغّل عرض فيلم فلاش %1، فهو يتألف من %2 إطارًا.</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>الدرجة</translation>
    </message>
    <message>
        <source>%1 is missing: the file %2 is not in the installation. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>لم يُعثر على %1: الملف %2 غير موجود في مجلد تثبيت البرنامج. لإعادته أصلِح التثبيت من عنصر القائمة «%3».</translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 cannot be loaded. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>تعذّر تشغيل %1: الملف %2 تالف ولا يمكن تحميله. لإعادته سليماً أصلِح التثبيت من عنصر القائمة «%3».</translation>
    </message>
    <message>
        <source>%1 is damaged: the file %2 lacks what the program needs of it. Repair the installation from the menu entry &quot;%3&quot; to put it back.</source>
        <translation>تعذّر تشغيل %1: الملف %2 تالف، إذ ينقصه ما يحتاجه البرنامج منه. لإعادته سليماً أصلِح التثبيت من عنصر القائمة «%3».</translation>
    </message>
    <message>
        <source>B</source>
        <translation>بايت</translation>
    </message>
    <message>
        <source>TB</source>
        <translation>تيرابايت</translation>
    </message>
</context>
</TS>
