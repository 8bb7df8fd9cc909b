#pragma once

// Lucene++'s headers compile only after its umbrella header.
#include <lucene++/LuceneHeaders.h>

#include <lucene++/DefaultSimilarity.h>
#include <lucene++/OffsetAttribute.h>
#include <lucene++/PositionIncrementAttribute.h>
#include <lucene++/TermAttribute.h>
#include <lucene++/TypeAttribute.h>

#include <QString>

#include <string>

namespace Vesk::Search::LucenePlusPlus::Private {

// Lucene++'s class macros name its string type unqualified.
using Lucene::String;

// Lucene++ keeps text as wide strings (32-bit wchar_t here); Qt as UTF-16.
inline std::wstring toWide(const QString& text)
{
    return text.toStdWString();
}

inline QString fromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

inline QString fromWide(const wchar_t* text, int length)
{
    return QString::fromWCharArray(text, length);
}

inline QString fromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

} // namespace Vesk::Search::LucenePlusPlus::Private
