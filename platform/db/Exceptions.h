#pragma once

#include "platform/os/Export.h"

#include <stdexcept>
#include <string>

namespace Vesk::Db {

// Every error of the data layer; the texts are English and never carry a key.
class VESK_EXPORT Exception : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An error reported by SQLite, with its result code.
class VESK_EXPORT DatabaseException : public Exception
{
public:
    DatabaseException(int code, const std::string& message);
    int code() const { return m_code; }

private:
    int m_code;
};

class VESK_EXPORT ObjectNotPersistent : public Exception
{
public:
    ObjectNotPersistent() : Exception("object not persistent") {}
};

class VESK_EXPORT ObjectAlreadyPersistent : public Exception
{
public:
    ObjectAlreadyPersistent() : Exception("object already persistent") {}
};

class VESK_EXPORT ObjectChanged : public Exception
{
public:
    ObjectChanged() : Exception("object changed concurrently") {}
};

class VESK_EXPORT NoTypeInfo : public Exception
{
public:
    NoTypeInfo() : Exception("no type information") {}
};

class VESK_EXPORT NotInTransaction : public Exception
{
public:
    NotInTransaction() : Exception("operation can only be performed in transaction") {}
};

} // namespace Vesk::Db
