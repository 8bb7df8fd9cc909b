/*
 * Defines the virtual destructor of the table-name interface out of line.
 */
#include "core/dbtree/ODBTreeNode.h"

namespace Vesk {

IODBTreeNode::~IODBTreeNode() = default;

} // namespace Vesk
