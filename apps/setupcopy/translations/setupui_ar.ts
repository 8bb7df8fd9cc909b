<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar">
<context>
    <name>ChangeSelection</name>
    <message>
        <source>Complete Setup</source>
        <translation>إكمال التثبيت</translation>
    </message>
    <message>
        <source>Reoair Program</source>
        <translation>إصلاح البرنامج</translation>
    </message>
    <message>
        <source>Remove program</source>
        <translation>إزالة البرنامج</translation>
    </message>
</context>
<context>
    <name>CopyPathSelection</name>
    <message>
        <source>Incomplete Setup</source>
        <translation>تثبيت جزئي</translation>
    </message>
    <message>
        <source>Complete Setup</source>
        <translation>تثبيت كامل</translation>
    </message>
    <message>
        <source>Setup Path :</source>
        <translation>مسار التثبيت :</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>استعراض</translation>
    </message>
</context>
<context>
    <name>LanguageSelection</name>
    <message>
        <source>Persian</source>
        <translation>الفارسية</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>العربية</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>اسم البرنامج</translation>
    </message>
</context>
<context>
    <name>LicenceAgreement</name>
    <message>
        <source>Licence Agreement</source>
        <translation>اتفاقية الترخيص</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>أوافق</translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>موافق</translation>
    </message>
</context>
<context>
    <name>Requirment</name>
    <message>
        <source>Prerequisites</source>
        <translation>المتطلبات</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>Setup</source>
        <translation>التثبيت</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>موافق</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>التالي</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>تثبيت</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>السابق</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>SetupMessage</name>
    <message>
        <source>Create desktop shortcut</source>
        <translation>إنشاء اختصار على سطح المكتب</translation>
    </message>
    <message>
        <source>Run application</source>
        <translation>تشغيل البرنامج</translation>
    </message>
</context>
<context>
    <name>SetupType</name>
    <message>
        <source>Typical Install</source>
        <translation>تثبيت عادي</translation>
    </message>
    <message>
        <source>Complete Install</source>
        <translation>تثبيت كامل</translation>
    </message>
    <message>
        <source>Custom Install</source>
        <translation>تثبيت مخصص</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>are you sure to remove program ?</source>
        <translation>هل تريد إزالة البرنامج؟</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>يرجى الانتظار...</translation>
    </message>
    <message>
        <source>Some files could not be removed:
%1</source>
        <translation>تعذرت إزالة بعض الملفات:
%1</translation>
    </message>
    <message>
        <source>are you sure to cancel installation?</source>
        <translation>هل تريد إلغاء التثبيت؟</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>جارٍ التثبيت...</translation>
    </message>
    <message>
        <source>Installation finished Successfully.</source>
        <translation>اكتمل التثبيت بنجاح.</translation>
    </message>
    <message>
        <source>Installation canceled.</source>
        <translation>أُلغي التثبيت.</translation>
    </message>
    <message>
        <source>Remove finished.</source>
        <translation>اكتملت الإزالة.</translation>
    </message>
    <message>
        <source>complete description.</source>
        <translation>يضيف الملفات التي لم تُنسخ في التثبيت الجزئي.</translation>
    </message>
    <message>
        <source>repair description.</source>
        <translation>ينسخ ملفات البرنامج من مصدر التثبيت مرة أخرى.</translation>
    </message>
    <message>
        <source>remove description.</source>
        <translation>يزيل البرنامج من هذا الحاسوب. تبقى كتبك وملاحظاتك.</translation>
    </message>
    <message>
        <source>CompleteDescription.</source>
        <translation>تُثبَّت جميع ملفات البرنامج.</translation>
    </message>
    <message>
        <source>Incomplete description.</source>
        <translation>تُثبَّت الملفات الضرورية فقط؛ يمكنك إضافة الباقي لاحقاً.</translation>
    </message>
    <message>
        <source>The installed packages could not be checked. This program needs these Debian packages:
%1</source>
        <translation>تعذر فحص الحزم المثبتة. يحتاج هذا البرنامج إلى حزم دبيان التالية:
%1</translation>
    </message>
    <message>
        <source>Every Debian package this program needs is installed.</source>
        <translation>جميع حزم دبيان التي يحتاجها هذا البرنامج مثبتة.</translation>
    </message>
    <message>
        <source>These Debian packages are missing; install them before you start the program:
%1

For example: sudo apt-get install %1</source>
        <translation>حزم دبيان التالية غير مثبتة؛ ثبّتها قبل تشغيل البرنامج:
%1

مثلاً: sudo apt-get install %1</translation>
    </message>
    <message>
        <source>cant find required space.</source>
        <translation>لا توجد المساحة اللازمة.</translation>
    </message>
    <message>
        <source>cant find selected derive.</source>
        <translation>لم يُعثر على الموضع المختار.</translation>
    </message>
    <message>
        <source>The installation&apos;s records are damaged, so it cannot be changed.</source>
        <translation>سجلات التثبيت تالفة، فلا يمكن تغييره.</translation>
    </message>
    <message>
        <source>Space Exist : </source>
        <translation>المساحة المتاحة : </translation>
    </message>
    <message>
        <source>Space Required : </source>
        <translation>المساحة اللازمة : </translation>
    </message>
    <message>
        <source>B</source>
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
        <source>TB</source>
        <translation>تيرابايت</translation>
    </message>
    <message>
        <source>Installing into this folder, for all users, needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>يحتاج التثبيت في هذا المجلد، لجميع المستخدمين، إلى صلاحيات مدير النظام. سيبدأ برنامج التثبيت من جديد بهذه الصلاحيات.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights cannot be asked for (pkexec is missing).</source>
        <translation>لا يمكن طلب صلاحيات مدير النظام (برنامج pkexec غير مثبّت).</translation>
    </message>
</context>
</TS>
