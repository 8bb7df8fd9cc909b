<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa_IR">
<context>
    <name>ChangeSelection</name>
    <message>
        <source>Complete Setup</source>
        <translation>تکمیل نصب</translation>
    </message>
    <message>
        <source>Reoair Program</source>
        <translation>ترمیم برنامه</translation>
    </message>
    <message>
        <source>Remove program</source>
        <translation>حذف برنامه</translation>
    </message>
</context>
<context>
    <name>CopyPathSelection</name>
    <message>
        <source>Incomplete Setup</source>
        <translation>نصب ناقص</translation>
    </message>
    <message>
        <source>Complete Setup</source>
        <translation>نصب کامل</translation>
    </message>
    <message>
        <source>Setup Path :</source>
        <translation>مسیر نصب:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>انتخاب</translation>
    </message>
</context>
<context>
    <name>LanguageSelection</name>
    <message>
        <source>Persian</source>
        <translation>فارسی</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>عربی</translation>
    </message>
    <message>
        <source>Program Name</source>
        <translation>نام برنامه</translation>
    </message>
</context>
<context>
    <name>LicenceAgreement</name>
    <message>
        <source>Licence Agreement</source>
        <translation>موافقت‌نامه</translation>
    </message>
    <message>
        <source>I agree</source>
        <translation>موافقم</translation>
    </message>
</context>
<context>
    <name>MyMessageBox</name>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>تأیید</translation>
    </message>
</context>
<context>
    <name>Requirment</name>
    <message>
        <source>Prerequisites</source>
        <translation>پیش‌نیازها</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>Setup</source>
        <translation>نصب</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>تأیید</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>بعدی</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>نصب</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>قبلی</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>SetupCopyRun</name>
    <message>
        <source>The installer file is incomplete: its download was cut short. Download it again.</source>
        <translation>پروندهٔ نصب‌کننده کامل نیست: دریافت آن نیمه‌کاره مانده است. آن را دوباره دریافت کنید.</translation>
    </message>
    <message>
        <source>The installer file is damaged. Download it again.</source>
        <translation>پروندهٔ نصب‌کننده آسیب دیده است. آن را دوباره دریافت کنید.</translation>
    </message>
    <message>
        <source>Setup finds no installation files beside it. Start the installer file you downloaded, or the setup on the installation medium.</source>
        <translation>برنامهٔ نصب پرونده‌های نصب را کنار خود نمی‌یابد. پروندهٔ نصب‌کننده‌ای را که دریافت کرده‌اید یا برنامهٔ نصب روی رسانهٔ نصب را اجرا کنید.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>نصب</translation>
    </message>
    <message>
        <source>The installer file holds an entry it may not unpack (%1), so nothing was installed. Download the installer again from its maker.</source>
        <translation>پروندهٔ نصب‌کننده چیزی دارد که نباید باز شود (%1)، پس چیزی نصب نشد. پروندهٔ نصب‌کننده را دوباره از سازنده‌اش دریافت کنید.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 to unpack the installation files. Free some space and start the installer again.</source>
        <translation>در %1 فضای خالی کافی برای باز کردن پرونده‌های نصب نیست. کمی فضا آزاد کنید و نصب‌کننده را دوباره اجرا کنید.</translation>
    </message>
    <message>
        <source>The installation files cannot be written to %1.</source>
        <translation>پرونده‌های نصب را نمی‌توان در %1 نوشت.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2</source>
        <translation>پرونده‌های برنامه را نمی‌توان در %1 رونویسی کرد: %2</translation>
    </message>
    <message>
        <source>The setup wizard cannot be started.</source>
        <translation>برنامهٔ نصب را نمی‌توان اجرا کرد.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then start the installer again:
%1</source>
        <translation>برنامهٔ نصب نمی‌تواند پوشهٔ موقتی برای پرونده‌های نصب بسازد. مطمئن شوید یکی از این پوشه‌ها وجود دارد و می‌توان در آن نوشت، سپس نصب‌کننده را دوباره اجرا کنید:
%1</translation>
    </message>
</context>
<context>
    <name>SetupCopyRunClass</name>
    <message>
        <source>Setup</source>
        <translation>نصب</translation>
    </message>
</context>
<context>
    <name>SetupLocks</name>
    <message>
        <source>XDG_RUNTIME_DIR names %1, which is not an absolute path.</source>
        <translation>XDG_RUNTIME_DIR مسیر %1 را نام می‌برد که مسیری کامل از ریشه نیست.</translation>
    </message>
    <message>
        <source>There is no folder at %1.</source>
        <translation>در %1 پوشه‌ای نیست.</translation>
    </message>
    <message>
        <source>%1 belongs to another user.</source>
        <translation>%1 از آنِ کاربر دیگری است.</translation>
    </message>
    <message>
        <source>Other users can write in %1.</source>
        <translation>کاربران دیگر می‌توانند در %1 بنویسند.</translation>
    </message>
    <message>
        <source>%1 cannot be made or opened: %2.</source>
        <translation>%1 را نمی‌توان ساخت یا باز کرد: %2.</translation>
    </message>
    <message>
        <source>No lock file can be written in %1.</source>
        <translation>در %1 نمی‌توان پروندهٔ قفل نوشت.</translation>
    </message>
    <message>
        <source>Setup cannot start: it needs a folder that no other user can change, to note there that it runs, and it finds none.</source>
        <translation>برنامهٔ نصب نمی‌تواند آغاز شود: به پوشه‌ای نیاز دارد که هیچ کاربر دیگری نتواند آن را تغییر دهد تا در آن یادداشت کند که در حال اجراست، و چنین پوشه‌ای نمی‌یابد.</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>نصب</translation>
    </message>
</context>
<context>
    <name>SetupMessage</name>
    <message>
        <source>Create desktop shortcut</source>
        <translation>ساختن میان‌بر روی میز کار</translation>
    </message>
    <message>
        <source>Run application</source>
        <translation>اجرای برنامه</translation>
    </message>
</context>
<context>
    <name>SetupType</name>
    <message>
        <source>Typical Install</source>
        <translation>نصب معمول</translation>
    </message>
    <message>
        <source>Complete Install</source>
        <translation>نصب کامل</translation>
    </message>
    <message>
        <source>Custom Install</source>
        <translation>نصب دلخواه</translation>
    </message>
</context>
<context>
    <name>Vesk</name>
    <message>
        <source>are you sure to remove program ?</source>
        <translation>آیا برنامه حذف شود؟</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>لطفاً صبر کنید...</translation>
    </message>
    <message>
        <source>Some files could not be removed:
%1</source>
        <translation>برخی پرونده‌ها حذف نشدند:
%1</translation>
    </message>
    <message>
        <source>are you sure to cancel installation?</source>
        <translation>آیا نصب لغو شود؟</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>در حال نصب...</translation>
    </message>
    <message>
        <source>Installation finished Successfully.</source>
        <translation>نصب با موفقیت انجام شد.</translation>
    </message>
    <message>
        <source>Installation canceled.</source>
        <translation>نصب لغو شد.</translation>
    </message>
    <message>
        <source>Remove finished.</source>
        <translation>حذف انجام شد.</translation>
    </message>
    <message>
        <source>complete description.</source>
        <translation>پرونده‌هایی را که در نصب ناقص کپی نشده‌اند اضافه می‌کند.</translation>
    </message>
    <message>
        <source>repair description.</source>
        <translation>پرونده‌های برنامه را دوباره از منبع نصب کپی می‌کند.</translation>
    </message>
    <message>
        <source>remove description.</source>
        <translation>برنامه را از این رایانه حذف می‌کند. کتاب‌ها و یادداشت‌های شما می‌مانند.</translation>
    </message>
    <message>
        <source>CompleteDescription.</source>
        <translation>همهٔ پرونده‌های برنامه نصب می‌شوند.</translation>
    </message>
    <message>
        <source>Incomplete description.</source>
        <translation>فقط پرونده‌های لازم نصب می‌شوند؛ بقیه را بعداً می‌توانید اضافه کنید.</translation>
    </message>
    <message>
        <source>The installed packages could not be checked. This program needs these Debian packages:
%1</source>
        <translation>بسته‌های نصب‌شده بررسی نشدند. این برنامه به این بسته‌های دبیان نیاز دارد:
%1</translation>
    </message>
    <message>
        <source>Every Debian package this program needs is installed.</source>
        <translation>همهٔ بسته‌های دبیان که این برنامه لازم دارد نصب شده‌اند.</translation>
    </message>
    <message>
        <source>These Debian packages are missing; install them before you start the program:
%1

For example: sudo apt-get install %1</source>
        <translation>این بسته‌های دبیان نصب نیستند؛ پیش از اجرای برنامه نصبشان کنید:
%1

برای نمونه: sudo apt-get install %1</translation>
    </message>
    <message>
        <source>cant find required space.</source>
        <translation>فضای لازم پیدا نشد.</translation>
    </message>
    <message>
        <source>cant find selected derive.</source>
        <translation>محل انتخاب‌شده پیدا نشد.</translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 پوشه نیست.</translation>
    </message>
    <message>
        <source>%1 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>%1 پیوندی به جای دیگری است و برنامهٔ نصب از راه پیوند چیزی نمی‌نویسد.</translation>
    </message>
    <message>
        <source>%1 belongs to another user, who could change what is installed in it.</source>
        <translation>%1 از آنِ کاربر دیگری است که می‌تواند آنچه را در آن نصب شود تغییر دهد.</translation>
    </message>
    <message>
        <source>Other users can write in %1, and so could change what is installed in it.</source>
        <translation>کاربران دیگر می‌توانند در %1 بنویسند و از این رو آنچه را در آن نصب شود تغییر دهند.</translation>
    </message>
    <message>
        <source>%1 goes through &quot;..&quot;: write the folder&apos;s path without it.</source>
        <translation>%1 از «..» می‌گذرد: مسیر پوشه را بدون آن بنویسید.</translation>
    </message>
    <message>
        <source>Choose another folder for the program.</source>
        <translation>پوشهٔ دیگری برای برنامه انتخاب کنید.</translation>
    </message>
    <message>
        <source>%1 is a folder of the system itself.</source>
        <translation>%1 پوشه‌ای از خودِ سیستم است.</translation>
    </message>
    <message>
        <source>So Setup does not repair or change the program there.</source>
        <translation>از این رو برنامهٔ نصب، برنامه را در آنجا ترمیم یا تغییر نمی‌دهد.</translation>
    </message>
    <message>
        <source>So Setup does not remove the program there. To remove it by hand, check first who owns each folder on the way to %1 and who may write in it, and that %1 itself is a folder and not a link to another place: a user who can change a folder on the way can put a link there that leads elsewhere. Once the folder is gone, remove the program again: Setup then removes only its records and menu entries.</source>
        <translation>از این رو برنامهٔ نصب، برنامه را از آنجا حذف نمی‌کند. برای حذف دستی، نخست ببینید هر پوشه در مسیر %1 از آنِ کیست و چه کسی می‌تواند در آن بنویسد، و اینکه خودِ %1 پوشه است و نه پیوندی به جای دیگر: کاربری که بتواند پوشه‌ای در این مسیر را تغییر دهد، می‌تواند پیوندی در آن بگذارد که به جای دیگری می‌رود. پس از آنکه پوشه پاک شد، دوباره برنامه را حذف کنید: آنگاه برنامهٔ نصب فقط اطلاعات نصب و ورودی‌های منوی آن را حذف می‌کند.</translation>
    </message>
    <message>
        <source>The program is installed, but Setup could not keep a copy of its installer as %1, and repairing or changing the program needs that copy. To repair or change it later, remove it and install it anew.</source>
        <translation>برنامه نصب شد، اما برنامهٔ نصب نتوانست نسخه‌ای از نصب‌کنندهٔ آن را به نام %1 نگه دارد، و ترمیم یا تغییر برنامه به همین نسخه نیاز دارد. برای ترمیم یا تغییر آن در آینده، برنامه را حذف و از نو نصب کنید.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installer, which Setup could not keep when it installed the program. Remove the program and install it anew.</source>
        <translation>ترمیم یا تغییر برنامه به نصب‌کنندهٔ آن نیاز دارد، که برنامهٔ نصب هنگام نصب برنامه نتوانست آن را نگه دارد. برنامه را حذف و از نو نصب کنید.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1: %2 is a link to another place, and Setup writes nothing through a link.</source>
        <translation>پرونده‌های برنامه را نمی‌توان در %1 کپی کرد: %2 پیوندی به جای دیگری است و برنامهٔ نصب از راه پیوند چیزی نمی‌نویسد.</translation>
    </message>
    <message>
        <source>The installation&apos;s records are damaged, so it cannot be changed.</source>
        <translation>اطلاعات نصب آسیب دیده است و نمی‌توان آن را تغییر داد.</translation>
    </message>
    <message>
        <source>Space Exist : </source>
        <translation>فضای موجود: </translation>
    </message>
    <message>
        <source>Space Required : </source>
        <translation>فضای لازم: </translation>
    </message>
    <message>
        <source>B</source>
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
        <source>TB</source>
        <translation>ترابایت</translation>
    </message>
    <message>
        <source>Installing into this folder, for all users, needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>نصب در این پوشه، برای همهٔ کاربران، به اجازهٔ مدیر سیستم نیاز دارد. برنامهٔ نصب با این اجازه دوباره آغاز می‌شود.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights cannot be asked for: pkexec is not installed (the Debian package pkexec or policykit-1).</source>
        <translation>نمی‌توان اجازهٔ مدیر سیستم را درخواست کرد: برنامهٔ pkexec نصب نیست (بستهٔ دبیان pkexec یا policykit-1).</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was installed.</source>
        <translation>اجازهٔ مدیر سیستم داده نشد، پس چیزی نصب نشد.</translation>
    </message>
    <message>
        <source>The administrator&apos;s rights were not given, so nothing was changed.</source>
        <translation>اجازهٔ مدیر سیستم داده نشد، پس چیزی تغییر نکرد.</translation>
    </message>
    <message>
        <source>The administrator&apos;s setup takes the program&apos;s files only from where no other user can change them, and users other than the administrator can change %1. Remove the program and install it anew.</source>
        <translation>برنامهٔ نصبِ مدیر سیستم پرونده‌های برنامه را فقط از جایی برمی‌دارد که هیچ کاربر دیگری نتواند آن‌ها را تغییر دهد، و کاربرانی جز مدیر سیستم می‌توانند %1 را تغییر دهند. برنامه را حذف و از نو نصب کنید.</translation>
    </message>
    <message>
        <source>Users other than the administrator can change the installation in %1, so Setup does not run it with the administrator&apos;s rights.</source>
        <translation>کاربرانی جز مدیر سیستم می‌توانند برنامهٔ نصب‌شده در %1 را تغییر دهند، پس برنامهٔ نصب آن را با اجازهٔ مدیر سیستم اجرا نمی‌کند.</translation>
    </message>
    <message>
        <source>The installation files cannot be handed to the administrator&apos;s setup: %1</source>
        <translation>پرونده‌های نصب را نمی‌توان به برنامهٔ نصبِ مدیر سیستم سپرد: %1</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs the installer it was installed from, %1, which is no longer there or is damaged. Download it again to that place, or remove the program and install it anew.</source>
        <translation>ترمیم یا تغییر برنامه به نصب‌کننده‌ای نیاز دارد که برنامه از آن نصب شده است، %1، و آن دیگر آنجا نیست یا آسیب دیده است. آن را دوباره در همان‌جا دریافت کنید، یا برنامه را حذف و از نو نصب کنید.</translation>
    </message>
    <message>
        <source>The installation files cannot be unpacked to %1: there is not enough free space.</source>
        <translation>پرونده‌های نصب را نمی‌توان در %1 باز کرد: فضای خالی کافی نیست.</translation>
    </message>
    <message>
        <source>The program is installed for all users: changing or removing it needs the administrator&apos;s rights. Setup will start again with them.</source>
        <translation>برنامه برای همهٔ کاربران نصب شده است: تغییر یا حذف آن به اجازهٔ مدیر سیستم نیاز دارد. برنامهٔ نصب با این اجازه دوباره اجرا می‌شود.</translation>
    </message>
    <message>
        <source>Repairing or changing the program needs its installation files, which are no longer at %1.</source>
        <translation>ترمیم یا تغییر برنامه به پرونده‌های نصب آن نیاز دارد که دیگر در %1 نیستند.</translation>
    </message>
    <message>
        <source>There is not enough free space in %1 for the program&apos;s files. Free some space and start the setup again.</source>
        <translation>در %1 فضای خالی کافی برای پرونده‌های برنامه نیست. کمی فضا آزاد کنید و برنامهٔ نصب را دوباره اجرا کنید.</translation>
    </message>
    <message>
        <source>The program&apos;s files cannot be copied to %1. Check that the folder can be written and start the setup again.</source>
        <translation>پرونده‌های برنامه در %1 کپی نمی‌شوند. مطمئن شوید که در این پوشه می‌توان نوشت و برنامهٔ نصب را دوباره اجرا کنید.</translation>
    </message>
    <message>
        <source>Setup did not finish: the program&apos;s files could not be copied.</source>
        <translation>نصب به پایان نرسید: پرونده‌های برنامه کپی نشدند.</translation>
    </message>
    <message>
        <source>Setup cannot make a temporary folder for the installation files. Make sure one of these folders exists and can be written, then try again:
%1</source>
        <translation>برنامهٔ نصب نمی‌تواند پوشهٔ موقتی برای پرونده‌های نصب بسازد. مطمئن شوید یکی از این پوشه‌ها وجود دارد و می‌توان در آن نوشت، سپس دوباره تلاش کنید:
%1</translation>
    </message>
    <message>
        <source>Please run Vesk.Setup.run</source>
        <translation>لطفاً نصب‌کنندهٔ Vesk.Setup.run را اجرا کنید.</translation>
    </message>
    <message>
        <source>Your access limited Please contact with administrator</source>
        <translation>دسترسی شما محدود است. لطفاً با مدیر سیستم تماس بگیرید.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>خطا</translation>
    </message>
</context>
</TS>
