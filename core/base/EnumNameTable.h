#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <map>
#include <stdexcept>
#include <utility>

namespace Vesk {

// A case-sensitive table between the names of an enumeration and its values,
// for names stored in files: each qualified text ("StoryType::MainText") is
// entered by the part after its first "::". A name that is not in the table
// is an error; a value without exactly one name has the empty name.
template <class E> class EnumNameTable
{
public:
    EnumNameTable(std::initializer_list<std::pair<E, const char*>> qualified)
    {
        for (const auto& [value, text] : qualified) {
            QByteArray name(text);
            const int cut = name.indexOf("::");
            if (cut >= 0)
                name = name.mid(cut + 2);
            m_names.emplace(name, value);
        }
    }

    E value(const QByteArray& name) const
    {
        auto it = m_names.find(name);
        if (it == m_names.end())
            throw std::runtime_error("the conversion failed");
        return it->second;
    }
    E value(const QString& name) const { return value(name.toUtf8()); }

    bool contains(const QByteArray& name) const { return m_names.count(name) != 0; }

    QString name(E value) const
    {
        QString found;
        int count = 0;
        for (const auto& [n, v] : m_names) {
            if (v == value) {
                found = QString::fromUtf8(n);
                ++count;
            }
        }
        return count == 1 ? found : QString(QLatin1String(""));
    }

private:
    std::map<QByteArray, E> m_names;
};

} // namespace Vesk
