/*
 * Holds the one current set of display settings, and compares, replaces and streams such sets.
 */
#include "Vesk/UI/Core/DocumentSetting/DocumentSettingData.h"

#include "core/controller/ApplicationController.h"

#include <QDataStream>

namespace Vesk::UI::Core {

namespace {
// Created with the default settings on first use, so no static initialisation order matters.
DocumentSettingData& current()
{
    static DocumentSettingData value;
    return value;
}
} // namespace

bool DocumentSettingData::operator==(const DocumentSettingData& other) const
{
    return backColor == other.backColor && showPageBreak == other.showPageBreak &&
           showCaret == other.showCaret && showDiacritics == other.showDiacritics &&
           showEndOfLine == other.showEndOfLine && showFootnote == other.showFootnote &&
           style == other.style && zoomFactor == other.zoomFactor;
}

const DocumentSettingData& DocumentSettingData::instance()
{
    return current();
}

void DocumentSettingData::setGlobalDocumentSettingData(const DocumentSettingData& data)
{
    // A set that differs only in styleIndex counts as equal here and is neither stored nor
    // announced.
    if (current() == data)
        return;
    // Stored before the signal goes out, so that a directly connected slot reading instance() gets
    // the new value.
    current() = data;
    emit Vesk::ApplicationController::instance()->broadCastGlobalDocumentSettings();
}

QDataStream& operator<<(QDataStream& stream, const DocumentSettingData& data)
{
    // The style comes before the colour: the stored form's order.
    stream << data.showFootnote << data.showCaret << data.showPageBreak << data.showDiacritics
           << data.showEndOfLine << data.style << data.backColor << data.styleIndex << data.zoomFactor;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DocumentSettingData& data)
{
    // Must read in exactly the order operator<< writes. Nothing is checked here; after a short
    // read the stream's status tells the caller.
    stream >> data.showFootnote >> data.showCaret >> data.showPageBreak >> data.showDiacritics >>
        data.showEndOfLine >> data.style >> data.backColor >> data.styleIndex >> data.zoomFactor;
    return stream;
}

} // namespace Vesk::UI::Core
