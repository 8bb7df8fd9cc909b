#pragma once

// The books the book page's tests share: a series of two volumes, and a
// text that a commentary links into.

#include <QString>
#include <QtGlobal>

namespace Fixture {

// Volume 1: a preface of two pages, then a part of three pages numbered
// from 1 again. Volume 2: one part of two pages.
inline const char* const volumeOne = R"(story 1 MainText
section 1 Chapter 1 : مقدمه
section 2 Chapter 2 : بخش یکم
item 1 story=1 section=1 : به نام خداوند جان و خرد. این کتاب برای آزمودن صفحهٔ کتاب نوشته شده است.
item 2 story=1 section=1 : بند دوم مقدمه از صفحهٔ دوم آغاز می‌شود.
item 3 story=1 section=2 : آغاز <b>بخش یکم</b>.
item 4 story=1 section=2 : بند دوم بخش یکم.
item 5 story=1 section=2 : بند سوم بخش یکم.
item 6 story=1 section=2 : پایان بخش یکم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
page 3 serial=3 number=1 layout=1
page 4 serial=4 number=2 layout=1
page 5 serial=5 number=3 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
break page=3 item=3 offset=0
break page=4 item=4 offset=0
break page=5 item=6 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : مقدمه
toc 3 level=1 parent=1 item=3 : بخش یکم
)";

inline const char* const volumeTwo = R"(story 1 MainText
section 1 Chapter 1 : بخش دوم
item 1 story=1 section=1 : آغاز جلد دوم.
item 2 story=1 section=1 : بند دوم جلد دوم.
item 3 story=1 section=1 : پایان جلد دوم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=3 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : بخش دوم
)";

inline const QString bookTitle = QStringLiteral("کتاب نمونه");

// A text whose second item holds the destination of a commentary's link.
inline const char* const linkTarget = R"(story 1 MainText
section 1 Chapter 1 : متن
item 1 story=1 section=1 : آغاز متن اصلی.
item 2 story=1 section=1 : پیش از مقصد<format class="sharh" Id="4"/> این بند شرح می‌شود.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
toc 1 level=0 : فهرست
toc 2 level=1 parent=1 item=1 : متن
)";

// A test that runs part of itself in a process of its own is that process.
inline bool isChild()
{
    return qEnvironmentVariableIsSet("VESK_TEST_CHILD");
}

} // namespace Fixture
