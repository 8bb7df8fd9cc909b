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
        <translation>مسار التثبيت:</translation>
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
    <name>SetupCopyRun</name>
    <message>
        <source>The installer file is incomplete: its download was cut short. Download it again.</source>
        <translation>ملف التثبيت غير مكتمل: انقطع تنزيله قبل تمامه. نزّله مرة أخرى.</translation>
    </message>
    <message>
        <source>The installer file is damaged. Download it again.</source>
        <translation>ملف التثبيت تالف. نزّله مرة أخرى.</translation>
    </message>
    <message>
        <source>Setup finds no installation files beside it. Start the installer file you downloaded, or the setup on the installation medium.</source>
        <translation>لا يجد برنامج التثبيت ملفات التثبيت بجانبه. شغّل ملف التثبيت الذي نزّلته، أو برنامج التثبيت على وسيط التثبيت.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>التثبيت</translation>
    </message>
    <message>
        <source>The installer file holds an entry it may not unpack (%1), so nothing was installed. Download the installer again from its maker.</source>
        <translation>يحوي ملف التثبيت مدخلاً لا يجوز فكّه (%1)، فلم يُثبَّت شيء. نزّل ملف التثبيت مرة أخرى من صانعه.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 to unpack the installation files. Free some space and start the installer again.</source>
        <translation>لا توجد في %1 مساحة فارغة كافية لفكّ ملفات التثبيت. أفرغ بعض المساحة وشغّل ملف التثبيت مرة أخرى.</translation>
    </message>
    <message>
        <source>The installation files cannot be written to %1.</source>
        <translation>لا يمكن كتابة ملفات التثبيت في %1.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2</source>
        <translation>لا يمكن نسخ ملفات البرنامج إلى %1: %2</translation>
    </message>
    <message>
        <source>The setup wizard cannot be started.</source>
        <translation>لا يمكن تشغيل معالج التثبيت.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then start the installer again:
%1</source>
        <translation>لا يستطيع برنامج التثبيت إنشاء مجلد مؤقت لملفات التثبيت. تأكّد من وجود أحد هذه المجلدات ومن إمكان الكتابة فيه، ثم شغّل برنامج التثبيت مرة أخرى:
%1</translation>
    </message>
</context>
<context>
    <name>SetupCopyRunClass</name>
    <message>
        <source>Setup</source>
        <translation>التثبيت</translation>
    </message>
</context>
<context>
    <name>SetupLocks</name>
    <message>
        <source>XDG_RUNTIME_DIR names %1, which is not an absolute path.</source>
        <translation>يسمّي XDG_RUNTIME_DIR المسار %1، وهو ليس مسارًا مطلقًا.</translation>
    </message>
    <message>
        <source>There is no folder at %1.</source>
        <translation>لا يوجد مجلد في %1.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 يخص مستخدمًا آخر.</translation>
    </message>
    <message>
        <source>Other users can write in %1.</source>
        <translation>يستطيع مستخدمون آخرون الكتابة في %1.</translation>
    </message>
    <message>
        <source>%1 cannot be made or opened: %2.</source>
        <translation>تعذّر إنشاء %1 أو فتحه: %2.</translation>
    </message>
    <message>
        <source>No lock file can be written in %1.</source>
        <translation>لا يمكن كتابة ملف قفل في %1.</translation>
    </message>
    <message>
        <source>Setup cannot start: it needs a folder that no other user can change, to note there that it runs, and it finds none.</source>
        <translation>لا يستطيع برنامج التثبيت أن يبدأ: فهو يحتاج إلى مجلد لا يستطيع أي مستخدم آخر تغييره، ليسجّل فيه أنه قيد التشغيل، ولا يجد مثل هذا المجلد.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>التثبيت</translation>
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
        <source>%1 is not a folder.</source>
        <translation>%1 ليس مجلدًا.</translation>
    </message>
    <message>
        <source>%1 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>%1 رابط إلى مكان آخر، وبرنامج التثبيت لا يكتب شيئًا عبر رابط.</translation>
    </message>
    <message>
        <source>%1 belongs to another user, who could change what is installed in it.</source>
        <translation>%1 يخص مستخدمًا آخر يستطيع أن يغيّر ما يُثبَّت فيه.</translation>
    </message>
    <message>
        <source>Other users can write in %1, and so could change what is installed in it.</source>
        <translation>يستطيع مستخدمون آخرون الكتابة في %1، ولذلك يستطيعون تغيير ما يُثبَّت فيه.</translation>
    </message>
    <message>
        <source>%1 goes through &quot;..&quot;: write the folder&apos;s path without it.</source>
        <translation>%1 يمرّ عبر «..»: اكتب مسار المجلد من دونه.</translation>
    </message>
    <message>
        <source>Choose another folder for the program.</source>
        <translation>اختر مجلدًا آخر للبرنامج.</translation>
    </message>
    <message>
        <source>%1 is a folder of the system itself.</source>
        <translation>%1 مجلد من مجلدات النظام نفسه.</translation>
    </message>
    <message>
        <source>So Setup does not repair or change the program there.</source>
        <translation>لذلك لا يُصلح برنامج التثبيت البرنامج هناك ولا يغيّره.</translation>
    </message>
    <message>
        <source>So Setup does not remove the program there. To remove it by hand, check first who owns each folder on the way to %1 and who may write in it, and that %1 itself is a folder and not a link to another place: a user who can change a folder on the way can put a link there that leads elsewhere. Once the folder is gone, remove the program again: Setup then removes only its records and menu entries.</source>
        <translation>لذلك لا يُزيل برنامج التثبيت البرنامج من هناك. لإزالته يدويًا، تحقّق أولًا ممّن يملك كل مجلد في الطريق إلى %1 ومن يستطيع الكتابة فيه، ومن أنّ %1 نفسه مجلد وليس رابطًا إلى مكان آخر: فالمستخدم الذي يستطيع تغيير مجلد في هذا الطريق يستطيع أن يضع فيه رابطًا يؤدي إلى مكان آخر. وبعد أن يُحذف المجلد أزل البرنامج مرة أخرى: عندها لا يُزيل برنامج التثبيت إلا سجلات التثبيت وعناصر القائمة.</translation>
    </message>
    <message>
        <source>The program is installed, but Setup could not keep a copy of its installer as %1, and repairing or changing the program needs that copy. To repair or change it later, remove it and install it anew.</source>
        <translation>ثُبِّت البرنامج، لكن برنامج التثبيت لم يستطع الاحتفاظ بنسخة من ملف التثبيت باسم %1، وإصلاح البرنامج أو تغييره يحتاج إلى تلك النسخة. لإصلاحه أو تغييره لاحقًا، أزل البرنامج وثبّته من جديد.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installer, which Setup could not keep when it installed the program. Remove the program and install it anew.</source>
        <translation>يحتاج إصلاح البرنامج أو تغييره إلى ملف تثبيته، الذي لم يستطع برنامج التثبيت الاحتفاظ به عند تثبيت البرنامج. أزل البرنامج وثبّته من جديد.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>لا يمكن نسخ ملفات البرنامج إلى %1: %2 رابط إلى مكان آخر، وبرنامج التثبيت لا يكتب شيئًا عبر رابط.</translation>
    </message>
    <message>
        <source>The installation&apos;s records are damaged, so it cannot be changed.</source>
        <translation>سجلات التثبيت تالفة، فلا يمكن تغييره.</translation>
    </message>
    <message>
        <source>Space Exist : </source>
        <translation>المساحة المتاحة: </translation>
    </message>
    <message>
        <source>Space Required : </source>
        <translation>المساحة اللازمة: </translation>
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
        <source>The administrator&apos;s rights cannot be asked for: pkexec is not installed (the Debian package pkexec or policykit-1).</source>
        <translation>لا يمكن طلب صلاحيات مدير النظام: برنامج pkexec غير مثبّت (حزمة ديبيان pkexec أو policykit-1).</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was installed.</source>
        <translation>لم تُمنح صلاحيات مدير النظام، لذلك لم يُثبَّت شيء.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was changed.</source>
        <translation>لم تُمنح صلاحيات مدير النظام، لذلك لم يتغيّر شيء.</translation>
    </message>
    <message>
        <source>The administrator&apos;s setup takes the program&apos;s files only from where no other user can change them, and users other than the administrator can change %1. Remove the program and install it anew.</source>
        <translation>لا يأخذ برنامج التثبيت لدى مدير النظام ملفات البرنامج إلا من مكان لا يستطيع أي مستخدم آخر تغييره، ويستطيع مستخدمون غير مدير النظام تغيير %1. أزل البرنامج وثبّته من جديد.</translation>
    </message>
    <message>
        <source>Users other than the administrator can change the installation in %1, so Setup does not run it with the administrator&apos;s rights.</source>
        <translation>يستطيع مستخدمون غير مدير النظام تغيير البرنامج المثبّت في %1، لذلك لا يشغّله برنامج التثبيت بصلاحيات مدير النظام.</translation>
    </message>
    <message>
        <source>The installation files cannot be handed to the administrator&apos;s setup: %1</source>
        <translation>لا يمكن تسليم ملفات التثبيت إلى برنامج التثبيت لدى مدير النظام: %1</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs the installer it was installed from, %1, which is no longer there or is damaged. Download it again to that place, or remove the program and install it anew.</source>
        <translation>يحتاج إصلاح البرنامج أو تغييره إلى ملف التثبيت الذي ثُبِّت منه، %1، وهو لم يعد هناك أو أصابه تلف. نزّله مرة أخرى إلى ذلك المكان، أو أزل البرنامج وثبّته من جديد.</translation>
    </message>
    <message>
        <source>The installation files cannot be unpacked to %1: there is not enough free space.</source>
        <translation>لا يمكن فكّ ملفات التثبيت في %1: لا توجد مساحة فارغة كافية.</translation>
    </message>
    <message>
        <source>The program is installed for all users: changing or removing it needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>البرنامج مثبَّت لكل المستخدمين: يحتاج تغييره أو إزالته إلى صلاحيات المدير. سيبدأ برنامج التثبيت من جديد بها.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installation files, which are no longer at %1.</source>
        <translation>يحتاج إصلاح البرنامج أو تغييره إلى ملفات تثبيته، وهي لم تعد في %1.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 for the program&apos;s files. Free some space and start the setup again.</source>
        <translation>لا توجد في %1 مساحة فارغة كافية لملفات البرنامج. أفرغ بعض المساحة وشغّل برنامج التثبيت مرة أخرى.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1. Check that the folder can be written and start the setup again.</source>
        <translation>لا يمكن نسخ ملفات البرنامج إلى %1. تأكّد من إمكان الكتابة في هذا المجلد وشغّل برنامج التثبيت مرة أخرى.</translation>
    </message>
    <message>
        <source>Setup did not finish: the program&apos;s files could not be copied.</source>
        <translation>لم يكتمل التثبيت: تعذّر نسخ ملفات البرنامج.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then try again:
%1</source>
        <translation>لا يستطيع برنامج التثبيت إنشاء مجلد مؤقت لملفات التثبيت. تأكّد من وجود أحد هذه المجلدات ومن إمكان الكتابة فيه، ثم حاول مرة أخرى:
%1</translation>
    </message>
    <message>
        <source>Please run Vesk.Setup.run</source>
        <translation>يُرجى تشغيل ملف التثبيت Vesk.Setup.run.</translation>
    </message>
    <message>
        <source>Your access limited Please contact with administrator</source>
        <translation>صلاحياتك محدودة. يُرجى التواصل مع مدير النظام.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطأ</translation>
    </message>
</context>
</TS>
