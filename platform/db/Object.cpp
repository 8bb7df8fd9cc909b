/*
 * Makes a persistent object share ownership of its Database, whatever the event.
 */
#include "platform/db/Object.h"

namespace Vesk {

BaseDaoEnabled::~BaseDaoEnabled() = default;

void BaseDaoEnabled::init(Db::CallbackEvent, Db::Database& db) const
{
    m_db = db.shared_from_this();
}

} // namespace Vesk
