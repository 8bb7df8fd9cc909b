/*
 * Changes the settings a parser renders with: flags are added and cleared bit by bit, and
 * setParserSettings replaces the book lists as well.
 */
#include "core/document/IParser.h"

namespace Vesk {

const ParserSettings ParserSettings::DEFAULT_SETTINGS{ParserSettings::ShowDiacritics, {}, {}};

IParser::~IParser() = default;

void IParser::setFlags(int flags)
{
    m_settings.flags |= flags;
}

void IParser::resetFlags(int flags)
{
    m_settings.flags &= ~flags;
}

void IParser::resetAllFlags()
{
    m_settings.flags = 0;
}

void IParser::setParserSettings(const ParserSettings& settings)
{
    m_settings = settings;
}

} // namespace Vesk
