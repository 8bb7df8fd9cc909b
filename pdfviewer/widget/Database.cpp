/*
 * Creates the one Database on first use as a child of the application object; its destructor
 * clears the pointer.
 */
#include "pdfviewer/widget/Database.h"

#include <QCoreApplication>

Database* Database::s_instance = nullptr;

Database* Database::instance()
{
    if (!s_instance)
        s_instance = new Database(QCoreApplication::instance());
    return s_instance;
}

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database()
{
    s_instance = nullptr;
}
