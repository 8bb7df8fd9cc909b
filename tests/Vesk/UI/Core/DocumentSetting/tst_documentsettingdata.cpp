/*
 * Checks the stored byte form of the document settings, what their comparison covers, and how a
 * new current value is published. Settings are streamed to bytes and read back into a second
 * object, so a change in field order or width shows at once. The last case works on the
 * process-wide current value and leaves the caret switched on there, so a case added after it
 * cannot count on the defaults.
 */
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"

#include "core/controller/ApplicationController.h"
#include "tests/support/TestSupport.h"

using Vesk::UI::Core::DocumentSettingData;

namespace {
QByteArray streamed(const DocumentSettingData& data)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << data;
    return bytes;
}
} // namespace

class TestDocumentSettingData : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndStoredForm()
    {
        const DocumentSettingData d;
        QVERIFY(d.showFootnote && !d.showCaret && d.showPageBreak && d.showDiacritics && !d.showEndOfLine);
        QVERIFY(d.backColor.isNull() && d.style.isNull());
        QCOMPARE(d.styleIndex, 0);
        QCOMPARE(d.zoomFactor, 1.0);
        const QByteArray bytes = streamed(d);
        // 25 bytes: five one-byte flags, two null strings (QDataStream writes the length ff ff ff
        // ff, where an empty string would give zeros), the index in four bytes, and 1.0 as a
        // big-endian double.
        QCOMPARE(bytes.toHex(' '), QByteArray("01 00 01 01 00 ff ff ff ff ff ff ff ff 00 00 00 00 "
                                              "3f f0 00 00 00 00 00 00"));
        DocumentSettingData back;
        // Values other than the defaults show that reading overwrites both fields. They are
        // checked one by one below because == does not look at styleIndex.
        back.styleIndex = 3;
        back.style = "x";
        QDataStream in(bytes);
        in >> back;
        QVERIFY(back == d);
        QCOMPARE(back.styleIndex, 0);
        QVERIFY(back.style.isNull());
    }

    void styleIsStoredBeforeColour()
    {
        DocumentSettingData d;
        d.style = "S";
        d.backColor = "C";
        d.styleIndex = 2;
        d.zoomFactor = 1.5;
        const QByteArray bytes = streamed(d);
        // QString is streamed as big-endian UTF-16, so "S" is 00 53. The length 2 is needed
        // because the literal starts with a NUL.
        QVERIFY(bytes.indexOf(QByteArray("\0S", 2)) < bytes.indexOf(QByteArray("\0C", 2)));
        DocumentSettingData back;
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back.style, QString("S"));
        QCOMPARE(back.backColor, QString("C"));
        QCOMPARE(back.styleIndex, 2);
        QCOMPARE(back.zoomFactor, 1.5);
    }

    void equality()
    {
        DocumentSettingData a, b;
        b.styleIndex = 4;
        QVERIFY(a == b);
        b.backColor = QLatin1String("");
        QVERIFY(a == b);
        // A difference of 1e-7 already makes two settings unequal, so even a tiny zoom step is
        // stored and announced.
        b.zoomFactor = 1.0000001;
        QVERIFY(!(a == b));
    }

    // Only a change is stored and announced; handlers already see it.
    void currentValueAndBroadcast()
    {
        auto* controller = Vesk::ApplicationController::instance();
        QList<bool> seen;
        // The handler reads instance() itself, so the list records the value in force while the
        // signal is being sent.
        auto connection = connect(controller, &Vesk::ApplicationController::broadCastGlobalDocumentSettings,
                                  this, [&] { seen << DocumentSettingData::instance().showCaret; });
        DocumentSettingData same = DocumentSettingData::instance();
        same.styleIndex = 3; // not compared: dropped, styleIndex included
        DocumentSettingData::setGlobalDocumentSettingData(same);
        QVERIFY(seen.isEmpty());
        QCOMPARE(DocumentSettingData::instance().styleIndex, 0);

        // Built from the dropped copy, so it still carries styleIndex 3. One compared field
        // differs now, and the whole value is stored, the index with it.
        DocumentSettingData changed = same;
        changed.showCaret = true;
        DocumentSettingData::setGlobalDocumentSettingData(changed);
        QCOMPARE(seen, QList<bool>{true});
        QCOMPARE(DocumentSettingData::instance().styleIndex, 3);
        DocumentSettingData::setGlobalDocumentSettingData(changed);
        QCOMPARE(seen.size(), 1);
        // The lambda holds a reference to the local list, and the controller outlives this case.
        disconnect(connection);
    }
};

VESK_TEST_MAIN(TestDocumentSettingData)
#include "tst_documentsettingdata.moc"
