#pragma once

#include "platform/os/Export.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>

namespace Vesk::UI::Document {

// The one place where the book page turns the exceptions of the data layer
// and of its books into reports. A step of the page's work runs under the
// guard; when it throws, the technical text goes to the log and the reader
// hears at most a plain sentence of what could not be done, never the text
// of the database.
class VESK_EXPORT PageGuard
{
public:
    enum class Report
    {
        Log,    // the reader is not told: the page stays as it was
        Warn,   // a message box says what could not be done
        Refuse, // the page is disabled and a message box says why
    };

    explicit PageGuard(QWidget* page = nullptr) : m_page(page) {}

    // Runs the step and answers whether it ran through. `failure` is the
    // English sentence of what could not be done; the reader sees its
    // translation, with %1 filled with `name` when one is given. Callers mark
    // it with QT_TRANSLATE_NOOP("vesk", ...) so the translation tool sees it.
    template <class Step>
    bool run(Report report, const char* failure, Step&& step, const QString& name = QString()) const
    {
        try {
            step();
            return true;
        } catch (const std::exception& e) {
            failed(report, failure, name, &e);
        } catch (...) {
            failed(report, failure, name, nullptr);
        }
        return false;
    }

    // Disables the page and tells the reader why, once the caller is done:
    // a tab that asked is closed when its page refuses.
    void refuse(const QString& message) const;
    // Writes what failed, and the technical cause, to the log.
    static void log(const QString& failure, const std::exception* cause);

private:
    void failed(Report report, const char* failure, const QString& name, const std::exception* cause) const;

    QPointer<QWidget> m_page;
};

} // namespace Vesk::UI::Document
